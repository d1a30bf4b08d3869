// SPDX-License-Identifier: MIT
// Games that save into one directory at the same moment: each pair of games is started
// together on the same table and enters two names; every entry of a game that ended well is in
// the final table with its replay that verifies, no replay is left without its entry, and no
// temporary file is left.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "game/state/high_scores.h"
#include "harness/replay_store.h"
#include "support/run_piramelo.h"

namespace state = piramelo::game::state;
namespace test_support = piramelo::test_support;

namespace {

namespace fs = std::filesystem;
using test_support::readFile;
using test_support::TempDir;
using test_support::writeFile;

constexpr int kPairs = 40;
// Any score of 2 or more takes the first row of this table, and two of them both enter it.
const state::HighScoreTable kTable = {{{"Eva", 1}, {"Rui", 1}, {"Lia", 1}, {"", 0}, {"", 0}}};

std::string shortGameNamed(const std::string& name) {
  return readFile(test_support::shortGameScript()) + "on line type " + name +
         "\non line key enter\non menu 2 quit\n";
}

// Both games at once; their exit codes land in a.code and b.code.
void playPair(const fs::path& dir) {
  const std::string program = std::string("'") + PIRAMELO_BINARY + "'";
  const std::string command =
      "cd '" + dir.string() + "' && { (" + program +
      " --headless --script a.script >/dev/null 2>a.err; echo $? >a.code) & (" + program +
      " --headless --script b.script >/dev/null 2>b.err; echo $? >b.code) & wait; }";
  ASSERT_EQ(std::system(command.c_str()), 0);
}

// Each replay in the folder is the replay of the entry at its row, and each entry of these
// games has its replay.
void expectEveryEntryWithItsReplay(const fs::path& scores) {
  const state::HighScoreTable table = state::parseHighScoreFile(readFile(scores / "QZ.SCO"));
  std::set<std::string> expected;
  for (int row = 1; row <= state::kHighScoreEntries; ++row) {
    const state::HighScoreEntry& entry = table[static_cast<std::size_t>(row - 1)];
    if (entry.score > 1)
      expected.insert(piramelo::harness::ReplayStore::fileName(row, {entry.name, entry.score}));
  }
  std::set<std::string> found;
  for (const fs::directory_entry& entry : fs::directory_iterator(scores / "replays"))
    found.insert(entry.path().filename().string());
  EXPECT_EQ(found, expected);
  // Each verifies, though the other game's entry came in between: a check puts on disk, at
  // each save, the table its game found there.
  const auto check = test_support::runPiramelo({"--verify", "replays"}, scores);
  EXPECT_EQ(check.exitCode, 0) << check.out << check.err;
}

TEST(ConcurrentSaves, NoEntryOfAGameThatEndedWellIsLost) {
  TempDir dir;
  fs::create_directory(dir / "scores");
  for (int pair = 0; pair < kPairs; ++pair) {
    SCOPED_TRACE("pair " + std::to_string(pair));
    const fs::path scores = dir / "scores";
    writeFile(scores / "QZ.SCO", state::formatHighScoreFile(kTable));
    fs::remove_all(scores / "replays");
    const std::string a = "Ana" + std::to_string(pair);
    const std::string b = "Bia" + std::to_string(pair);
    writeFile(scores / "a.script", shortGameNamed(a));
    writeFile(scores / "b.script", shortGameNamed(b));
    playPair(scores);
    const std::string table = readFile(scores / "QZ.SCO");
    for (const auto& [name, game] : {std::pair{a, "a"}, std::pair{b, "b"}}) {
      const std::string code = readFile(scores / (std::string(game) + ".code"));
      if (code != "0\n") {
        ADD_FAILURE() << name << " ended with " << code
                      << readFile(scores / (std::string(game) + ".err"));
        continue;
      }
      EXPECT_NE(table.find(name + "\r\n"), std::string::npos) << name << " is lost";
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(scores))
      EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
    expectEveryEntryWithItsReplay(scores);
  }
}

}  // namespace
