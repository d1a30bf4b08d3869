// SPDX-License-Identifier: MIT
// Names as players type them, through the headless mode: the short game of
// scripts/short_game.script with the name lines of each case. Each name is saved to QZ.SCO byte
// for byte, and at the next start the menu lists it in its 25-character field, while an entry
// whose score is 0 stays off the list whatever its name.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "game/flow/program.h"
#include "game/state/high_scores.h"
#include "harness/harness.h"
#include "machine/code_page.h"
#include "machine/errors.h"
#include "support/run_piramelo.h"
#include "support/screen_text.h"

namespace state = piramelo::game::state;
namespace test_support = piramelo::test_support;

namespace {

namespace fs = std::filesystem;
using test_support::readFile;
using test_support::runPiramelo;
using test_support::TempDir;
using test_support::writeFile;

// On disk before the game: any score of 2 or more goes in above Eva; Zeca's 0 keeps him
// unlisted.
const state::HighScoreTable kOldTable = {{{"Eva", 1}, {"Zeca", 0}, {"", 0}, {"", 0}, {"", 0}}};

// Every printable character in turn, the blank first, as many as asked for.
std::string printableRun(std::size_t length) {
  std::string text;
  for (std::size_t i = 0; i < length; ++i)
    text += static_cast<char>(0x20 + i % 95);
  return text;
}

std::string times(const std::string& part, int count) {
  std::string all;
  for (int i = 0; i < count; ++i)
    all += part;
  return all;
}

// The short game with these lines at the name prompt.
std::string shortGameTyping(const std::string& nameLines) {
  return readFile(test_support::shortGameScript()) + nameLines + "on menu 2 quit\n";
}

std::string savedName(const std::string& trace) {
  std::istringstream lines(trace);
  std::string line;
  while (std::getline(lines, line)) {
    const nlohmann::json record = nlohmann::json::parse(line);
    if (record["ev"] == "saved") return record["name"];
  }
  return "(nothing saved)";
}

// Starts the game again on the same directory and reads the menu's rows 17 to 21.
std::vector<std::string> menuRowsAtTheNextStart(const fs::path& dir) {
  piramelo::machine::Machine machine;
  piramelo::harness::Harness harness(machine);
  harness.setScript(
      piramelo::harness::ScriptPlayer(piramelo::harness::parseScript("on menu quit\n", "next")));
  state::Game game(machine, harness, state::GameConfig{dir});
  EXPECT_THROW(piramelo::game::flow::runGame(game), piramelo::machine::ProgramExit);
  std::vector<std::string> rows;
  for (int row = 17; row <= 21; ++row)
    rows.push_back(test_support::textAt(machine.screen(), row, 1, 40));
  return rows;
}

// A score right-aligned in five places, a blank, the name field, after the menu's indent.
std::string menuRow(int score, const std::string& field) {
  char number[16];
  std::snprintf(number, sizeof number, "%5d", score);
  return "    " + std::string(number) + " " + field;
}

std::string paddedRow(const std::string& text) {
  return text + std::string(40 - text.size(), ' ');
}

struct NameCase {
  std::string what;
  std::string nameLines;  // what the script does at the prompt
  std::string name;       // what the table keeps
};

TEST(Names, EveryNameIsSavedWholeAndShownInItsField) {
  const std::vector<NameCase> cases = {
      {"a short name", "on line type Ana Zumo\non line key enter\n", "Ana Zumo"},
      {"Enter alone", "on line key enter\n", ""},
      {"255 characters, every printable one",
       "on line type " + printableRun(255) + "\non line key enter\n", printableRun(255)},
      {"a longer line keeps its first 255",
       "on line type " + printableRun(300) + "\non line key enter\n", printableRun(255)},
      {"edited with Backspace",
       "on line type Anx\non line key backspace backspace backspace backspace\n"
       "on line type Ana\non line key enter\n",
       "Ana"},
      {"edited back across the end of a row",
       "on line type " + printableRun(45) + "\non line key" + times(" backspace", 10) +
           "\non line type xyz\non line key enter\n",
       printableRun(35) + "xyz"},
      {"Portuguese letters, typed in UTF-8, kept as their code page bytes",
       "on line type Jo\u00e3o \u00c7a\non line key enter\n",
       "Jo\x84o \x80"
       "a"},
      {"cursor and function keys are no characters",
       "on line type Rui\non line key up f1 tab esc\non line key enter\n", "Rui"},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    writeFile(dir / "QZ.SCO", state::formatHighScoreFile(kOldTable));
    writeFile(dir / "s.script", shortGameTyping(c.nameLines));
    const auto run =
        runPiramelo({"--headless", "--script", "s.script", "--trace", "t.jsonl"}, dir.path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string trace = readFile(dir / "t.jsonl");
    EXPECT_EQ(savedName(trace), piramelo::machine::toUtf8(c.name));
    const int score = test_support::gameOverScore(trace);
    ASSERT_GE(score, 2) << "the short game must score above Eva";

    state::HighScoreTable expected = kOldTable;
    state::insertEntry(expected, 1, c.name, score);
    EXPECT_EQ(readFile(dir / "QZ.SCO"), state::formatHighScoreFile(expected));

    std::string field = c.name.substr(0, 25);
    field.resize(25, ' ');
    const std::vector<std::string> rows = {
        paddedRow("****** Boas Marcas ******"),
        paddedRow(""),
        paddedRow(menuRow(score, field)),
        paddedRow(menuRow(1, "Eva" + std::string(22, ' '))),
        paddedRow(""),  // Zeca, with a score of 0
    };
    EXPECT_EQ(menuRowsAtTheNextStart(dir.path()), rows);
  }
}

}  // namespace
