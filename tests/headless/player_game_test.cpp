// SPDX-License-Identifier: MIT
// A player's whole game through the headless mode: round 1 finished, round 2 entered through
// the flash, the bonus screen, the intro and the pause, game over, the name written to QZ.SCO.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "support/run_piramelo.h"

namespace test_support = piramelo::test_support;

namespace {

using test_support::readFile;
using test_support::runPiramelo;
using test_support::TempDir;
using test_support::writeFile;

const std::filesystem::path kHere = std::filesystem::path(PIRAMELO_TEST_DATA) / "headless";

// Keeps every record in file order, because the tests look at the neighbours of the one they find.
std::vector<nlohmann::json> records(const std::string& text) {
  std::vector<nlohmann::json> out;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line))
    out.push_back(nlohmann::json::parse(line));
  return out;
}

// Each test replays the whole game in a folder of its own, which lasts as long as the test, so its
// body can still read the files the run left there.
class PlayerGame : public ::testing::Test {
 protected:
  TempDir dir;
  test_support::RunResult run;
  std::vector<nlohmann::json> trace;

  // The exit code is not checked here: a test that depends on a normal end asserts it itself.
  void SetUp() override {
    run = runPiramelo(
        {"--headless", "--script", test_support::playerGameScript().string(), "--trace", "t.jsonl"},
        dir.path());
    trace = records(readFile(dir / "t.jsonl"));
  }
};

TEST_F(PlayerGame, ReplaysToTheSameTrace) {
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // Compared as raw text, so even a changed field order or number format calls for a new golden
  // file.
  EXPECT_EQ(readFile(dir / "t.jsonl"), readFile(kHere / "golden/player_game.jsonl"));
}

TEST_F(PlayerGame, RoundOneLeadsIntoRoundTwoThroughTheBonusAndThePause) {
  std::size_t i = 0;
  while (i < trace.size() && !(trace[i]["ev"] == "turn" && trace[i]["end"] == "round"))
    ++i;
  // The checks read up to four records past the one found. This also catches a search that ran off
  // the end, where i equals the size.
  ASSERT_LT(i + 4, trace.size()) << "round 1 was not finished";
  const auto& last = trace[i];
  EXPECT_EQ(last["round"], 1);
  EXPECT_EQ(last["tiles"], 28);
  // The end-of-round count is in the pending bonus; the bonus screen pays it out.
  const int count = last["bonus"];
  // 25 plus nought to three hundreds.
  EXPECT_TRUE(count == 25 || count == 125 || count == 225 || count == 325);
  EXPECT_EQ(trace[i + 1]["ev"], "bonus");
  EXPECT_EQ(trace[i + 1]["paid"], count);
  // The count is not yet in the turn's score: 1000 with a count of 125 must become 1125.
  EXPECT_EQ(trace[i + 1]["score"], last["score"].get<int>() + count);
  // The intro adds two lives; the pause before play shows no bonus.
  EXPECT_EQ(trace[i + 2]["ev"], "bonus");
  EXPECT_EQ(trace[i + 2]["paid"], 0);
  EXPECT_EQ(trace[i + 2]["lives"], trace[i + 1]["lives"].get<int>() + 2);
  EXPECT_EQ(trace[i + 3]["ev"], "round");
  EXPECT_EQ(trace[i + 3]["round"], 2);
  EXPECT_EQ(trace[i + 3]["level"], nlohmann::json({2, 5, 7, 850}));
  EXPECT_EQ(trace[i + 4]["ev"], "life");
  // The tile count starts afresh, after the 28 that ended round 1.
  EXPECT_EQ(trace[i + 4]["tiles"], 0);
}

TEST_F(PlayerGame, TheNameIsSavedByteForByteAndShownAtTheNextStart) {
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The lambda sees a const record, where operator[] cannot add a missing key, so every record
  // must have "ev".
  const auto saved = std::find_if(trace.begin(), trace.end(),
                                  [](const nlohmann::json& r) { return r["ev"] == "saved"; });
  ASSERT_NE(saved, trace.end());
  EXPECT_EQ((*saved)["entry"], 1);
  EXPECT_EQ((*saved)["name"], "Ana Zumo");
  const int score = (*saved)["score"];
  // The score comes from the trace, which ties the file to what the game reported. A score of 120
  // would give the lines "Ana Zumo" and " 120 ", each ended by CR LF.
  std::string expected = "Ana Zumo\r\n " + std::to_string(score) + " \r\n";
  // Four empty entries bring the table to five, two lines each.
  for (int i = 0; i < 4; ++i)
    expected += "\r\n 0 \r\n";
  expected += '\x1a';
  EXPECT_EQ(readFile(dir / "QZ.SCO"), expected);

  EXPECT_EQ(readFile(dir / "menu.png"), readFile(kHere / "golden/menu_after_save.png"));
  writeFile(dir / "menu.script", "on menu shot next.png\non menu quit\n");
  // Runs in the same folder, so this menu is drawn from the QZ.SCO just saved; equal shots show
  // that the table survives the write and the read.
  const auto next = runPiramelo({"--headless", "--script", "menu.script"}, dir.path());
  ASSERT_EQ(next.exitCode, 0) << next.err;
  EXPECT_EQ(readFile(dir / "next.png"), readFile(dir / "menu.png"));
}

struct BadFileCase {
  std::string bytes;
  std::string message;
};

TEST(ScoreFile, AnUnreadableTableStopsTheProgramAndStaysAsItWas) {
  const BadFileCase cases[] = {
      {"Ana\r\n 10 \r\n", "ends before its tenth line"},
      {"Ana\r\n abc \r\n\r\n 0 \r\n\r\n 0 \r\n\r\n 0 \r\n\r\n 0 \r\n\x1a", "line 2"},
  };
  for (const BadFileCase& c : cases) {
    TempDir dir;
    writeFile(dir / "QZ.SCO", c.bytes);
    const auto run = runPiramelo({"--headless", "--max-ms", "60000"}, dir.path());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("QZ.SCO"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    // Comparing the bytes shows that the failed start did not replace the table with an empty one.
    EXPECT_EQ(readFile(dir / "QZ.SCO"), c.bytes);
  }
}

TEST(ScoreFile, AMissingTableIsCreatedAndTheGameGoesOn) {
  TempDir dir;
  writeFile(dir / "s.script", "on menu quit\n");
  const auto run =
      runPiramelo({"--headless", "--script", "s.script", "--dir", "scores"}, dir.path());
  // The directory itself must exist: its absence is an error, not a silent new folder.
  EXPECT_EQ(run.exitCode, 1);
  std::filesystem::create_directory(dir / "scores");
  const auto again =
      runPiramelo({"--headless", "--script", "s.script", "--dir", "scores"}, dir.path());
  EXPECT_EQ(again.exitCode, 0) << again.err;
  // An empty entry is 7 bytes: CR LF, " 0 ", CR LF. Five of them and the closing 0x1A make 36.
  EXPECT_EQ(readFile(dir / "scores" / "QZ.SCO").size(), 36u);
}

}  // namespace
