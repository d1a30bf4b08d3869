// SPDX-License-Identifier: MIT
// The program from its start to the end of the title's wait, driven through the headless mode.
#include <gtest/gtest.h>

#include <sstream>

#include "support/run_piramelo.h"

namespace test_support = piramelo::test_support;

namespace {

using test_support::readFile;
using test_support::runPiramelo;
using test_support::TempDir;
using test_support::writeFile;

// Reference files that a run's output is compared with; the root of the path is a macro,
// PIRAMELO_TEST_DATA, which the build must define.
const std::filesystem::path kGolden =
    std::filesystem::path(PIRAMELO_TEST_DATA) / "headless" / "golden";

// Both runs use the same script in the same folder, so any difference in the picture or the sound
// log comes from the program itself.
TEST(Startup, TheTitleScreenIsTheSameOnEveryRun) {
  TempDir dir;
  writeFile(dir / "s.script", "on title shot title.png\non title quit\n");
  const auto first =
      runPiramelo({"--headless", "--script", "s.script", "--sound-log", "a.csv"}, dir.path());
  ASSERT_EQ(first.exitCode, 0) << first.err;
  // The second run writes title.png again, so the first picture has to move away before it;
  // otherwise the comparison below would read one file twice.
  std::filesystem::rename(dir / "title.png", dir / "first.png");
  const auto second =
      runPiramelo({"--headless", "--script", "s.script", "--sound-log", "b.csv"}, dir.path());
  ASSERT_EQ(second.exitCode, 0) << second.err;
  EXPECT_EQ(readFile(dir / "first.png"), readFile(dir / "title.png"));
  EXPECT_EQ(readFile(dir / "a.csv"), readFile(dir / "b.csv"));
  // The files are compared as bytes, not as pixels: the same picture encoded differently as PNG
  // fails here too.
  EXPECT_EQ(readFile(dir / "title.png"), readFile(kGolden / "title.png"))
      << "the finished title screen changed; look at " << (dir / "title.png");
}

// Splits at every comma and knows no quoting. The header stays as row 0, an empty line gives a row
// without fields, and an empty field after a last comma is dropped.
std::vector<std::vector<std::string>> csvRows(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::vector<std::string> fields;
    std::istringstream cells(line);
    std::string cell;
    while (std::getline(cells, cell, ','))
      fields.push_back(cell);
    rows.push_back(fields);
  }
  return rows;
}

TEST(Startup, TheTitlePlaysItsTonesAndFortyHopNotes) {
  TempDir dir;
  writeFile(dir / "s.script", "on title quit\n");
  const auto run =
      runPiramelo({"--headless", "--script", "s.script", "--sound-log", "s.csv"}, dir.path());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto rows = csvRows(readFile(dir / "s.csv"));
  // The header, 2 tones, 40 hop notes and 3 closing notes make 46 rows, 0 to 45. This must stop
  // the test on a mismatch, because the fixed row indexes below would otherwise read past the end.
  ASSERT_EQ(rows.size(), 1u + 2 + 40 + 3);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"start_ms", "hz", "duration_ms"}));
  EXPECT_EQ(rows[1][1], "80");
  EXPECT_EQ(rows[2][1], "90");
  const std::string hopNotes[4] = {"622", "880", "1109", "784"};
  // The four pitches repeat ten times from row 3 on: i = 5 reads row 8 and expects 880, and i = 39
  // reads row 42 and expects 784.
  for (int i = 0; i < 40; ++i)
    EXPECT_EQ(rows[3 + i][1], hopNotes[i % 4]) << i;
  EXPECT_EQ(rows[43][1], "50");
  EXPECT_EQ(rows[44][1], "60");
  EXPECT_EQ(rows[45][1], "40");
}

// The refusal ends with code 1, unlike the code 2 of a usage error, and the trace is still written
// with its exit event.
TEST(Startup, WithoutAColourAdapterTheProgramRefusesAndTouchesNoFile) {
  TempDir dir;
  const auto run =
      runPiramelo({"--headless", "--no-color-adapter", "--trace", "t.jsonl"}, dir.path());
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("Color Graphics card not available"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir / "QZ.SCO"));
  EXPECT_NE(readFile(dir / "t.jsonl").find("{\"ev\":\"exit\""), std::string::npos);
}

// The script acts only at the exit and presses no key, so nothing but the passing of time can end
// the title's wait. Reaching the limit counts as a normal end, code 0.
TEST(Startup, LeftAloneTheTitleGoesOnToTheMenuAndTheRunEndsAtItsTimeLimit) {
  TempDir dir;
  writeFile(dir / "s.script", "on exit shot end.png\n");
  const auto run =
      runPiramelo({"--headless", "--script", "s.script", "--trace", "t.jsonl", "--max-ms", "60000"},
                  dir.path());
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(std::filesystem::exists(dir / "end.png"));
  const std::string trace = readFile(dir / "t.jsonl");
  // Searching backwards from position 0 can match only at the very start, so this also checks that
  // the menu is the first event traced.
  EXPECT_EQ(trace.rfind("{\"ev\":\"menu\",", 0), 0u) << "the title's wait ended in the menu";
  EXPECT_NE(trace.find("{\"ev\":\"exit\""), std::string::npos);
}

// The message is a part of the error output, not the whole of it.
struct UsageCase {
  std::vector<std::string> args;
  std::string script;  // written to s.script when not empty
  std::string message;
};

TEST(Startup, UsageErrorsEndWithCodeTwoAndSayWhatIsWrong) {
  const UsageCase cases[] = {
      {{"--bogus"}, "", "--bogus"},
      {{"--headless", "--trace"}, "", "--trace"},
      {{"--headless", "--script", "s.script"}, "on title jump\n", "s.script:1"},
      {{"--headless", "--script", "s.script"}, "# fine\nat 1x key a\n", "s.script:2"},
      {{"--headless", "--script", "missing.script"}, "", "missing.script"},
      {{"--headless", "--script", "."}, "", "."},
      {{"game.script"}, "", "unexpected argument 'game.script'"},
      {{"--headless=yes"}, "", "option --headless takes no argument"},
      {{"--no-color-adapter"}, "", "--no-color-adapter works only with --headless"},
      {{"--headless", "--script="}, "", "option --script needs FILE"},
      {{"--headless", "--max-ms", "99999999999999999999"}, "", "'99999999999999999999'"},
      {{"--headless", "--max-ms", "1.0005"}, "", "'1.0005'"},
      {{"--headless", "--script", "s.script"},
       "on menu stick A 300 0\n",
       "s.script:1: stick value 300 out of range 0..255"},
      {{"--headless", "--script", "s.script"},
       "on menu 99999999999 quit\n",
       "s.script:1: bad count"},
      {{"--headless", "--script", "s.script"},
       "at 99999999999999999999 quit\n",
       "s.script:1: bad time"},
      {{"--headless", "--script", "s.script"},
       "on title quit\non menu type " + std::string(5000, 'x') + "\n",
       "s.script:2: line longer than 4096 characters"},
      {{"--headless", "--script", "s.script"},
       std::string(1 << 20, '#'),
       "s.script:1: line longer than 4096 characters"},
  };
  for (const UsageCase& c : cases) {
    TempDir dir;
    // Cases without a script leave the folder empty, so missing.script really is missing there.
    if (!c.script.empty()) writeFile(dir / "s.script", c.script);
    const auto run = runPiramelo(c.args, dir.path());
    // The last argument labels a failure, so each case needs at least one.
    EXPECT_EQ(run.exitCode, 2) << c.args.back();
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
}

}  // namespace
