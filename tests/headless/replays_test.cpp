// SPDX-License-Identifier: MIT
// Every entry saved into QZ.SCO keeps its replay in replays/ beside it, and `--verify` plays a
// replay again from power-on to check it: the games recorded here verify, and a replay changed
// by one event, one byte of its header or one line of its starting QZ.SCO does not.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "game/state/high_scores.h"
#include "harness/replay_file.h"
#include "harness/replay_store.h"
#include "support/run_piramelo.h"

namespace state = piramelo::game::state;
namespace test_support = piramelo::test_support;

namespace {

namespace fs = std::filesystem;
using test_support::readFile;
using test_support::runPiramelo;
using test_support::TempDir;
using test_support::writeFile;

// Two short games in one session, Ana's and then Bia's: the second game's replay holds the
// first game too.
std::string twoShortGames() {
  return readFile(test_support::shortGameScript()) +
         "on line type Ana\n"
         "on line key enter\n"
         "on menu 2 key esc\n"
         "on pause 5 key space\n"
         "on turn 6 key 5\n"
         "on turn 7 key 5\n"
         "on turn 8 key 8\n"
         "on pause 6 key space\n"
         "on turn 9 key 8\n"
         "on pause 7 key space\n"
         "on turn 10 key 8\n"
         "on pause 8 key space\n"
         "on ask 2 key y\n"
         "on line 2 type Bia\n"
         "on line 2 key enter\n"
         "on menu 3 quit\n";
}

std::set<std::string> filesIn(const fs::path& dir) {
  std::set<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir))
    names.insert(entry.path().filename().string());
  return names;
}

// A session of two games played in `dir`, whose replays are then there.
void playTwoGames(const TempDir& dir) {
  writeFile(dir / "s.script", twoShortGames());
  const auto run = runPiramelo({"--headless", "--script", "s.script"}, dir.path());
  ASSERT_EQ(run.exitCode, 0) << run.err;
}

TEST(Replays, EachEntrySavedKeepsAReplayThatVerifies) {
  TempDir dir;
  playTwoGames(dir);
  const std::string table = readFile(dir / "QZ.SCO");
  ASSERT_EQ(table.rfind("Ana\r\n", 0), 0u) << table;
  EXPECT_EQ(filesIn(dir / "replays"),
            (std::set<std::string>{"1-20-Ana.replay", "2-20-Bia.replay"}));
  // QZ.SCO itself stays in its old format: five entries, nothing more.
  EXPECT_EQ(state::formatHighScoreFile(state::parseHighScoreFile(table)), table);

  const auto check = runPiramelo({"--verify", "replays"}, dir.path());
  EXPECT_EQ(check.exitCode, 0) << check.out << check.err;
  EXPECT_NE(check.out.find("replays/1-20-Ana.replay: verified: 'Ana', 20 points, place 1, round 1"),
            std::string::npos)
      << check.out;
  EXPECT_NE(check.out.find("replays/2-20-Bia.replay: verified: 'Bia', 20 points, place 2"),
            std::string::npos)
      << check.out;
  // The check plays in a folder of its own: the player's table is as it was.
  EXPECT_EQ(readFile(dir / "QZ.SCO"), table);
  // A replay made by another version is checked all the same, and the difference is said.
  std::string older = readFile(dir / "replays" / "1-20-Ana.replay");
  older.replace(older.find("# version piramelo 1.0"), 22, "# version piramelo 0.9");
  writeFile(dir / "older.replay", older);
  const auto olderCheck = runPiramelo({"--verify", "older.replay"}, dir.path());
  EXPECT_EQ(olderCheck.exitCode, 0) << olderCheck.out << olderCheck.err;
  EXPECT_NE(olderCheck.out.find("older.replay: made by piramelo 0.9, checked by piramelo 1.0\n"
                                "older.replay: verified"),
            std::string::npos)
      << olderCheck.out;
  // A replay is a script too: it plays the session again.
  EXPECT_TRUE(readFile(dir / "replays" / "2-20-Bia.replay").find("at ") != std::string::npos);
}

// One change in a copy of Bia's replay, and what the check then says.
struct Change {
  const char* what;
  std::string from;
  std::string to;
  std::string said;
};

// The line of the text that starts with `head`, its line end included.
std::string lineOf(const std::string& text, const std::string& head) {
  const std::size_t at = text.find("\n" + head) + 1;
  return text.substr(at, text.find('\n', at) + 1 - at);
}

// The line with its last digit one higher (a 9 becomes an 8).
std::string bumped(std::string line) {
  char& digit = line[line.size() - 2];
  digit = digit == '9' ? '8' : static_cast<char>(digit + 1);
  return line;
}

std::string changed(std::string text, const Change& change) {
  const std::size_t at = text.find(change.from);
  EXPECT_NE(at, std::string::npos) << change.what;
  if (at != std::string::npos) text.replace(at, change.from.size(), change.to);
  return text;
}

TEST(Replays, AChangedReplayIsNotVerified) {
  TempDir dir;
  playTwoGames(dir);
  const std::string replay = readFile(dir / "replays" / "2-20-Bia.replay");
  // The second game's first jump, and the third line of the fresh QZ.SCO (an empty name).
  const std::size_t jump =
      replay.find(" key 5\n", replay.find("key esc", replay.find("key esc") + 1));
  ASSERT_NE(jump, std::string::npos) << replay;
  const std::string jumpLine =
      replay.substr(replay.rfind('\n', jump) + 1, jump - replay.rfind('\n', jump) + 6);
  std::string earlier = jumpLine;
  earlier.replace(earlier.find(" key 5"), 6, " key 8");
  const std::vector<Change> changes = {
      {"one event", jumpLine, earlier, "not verified"},
      {"the score", "# score 20\n", "# score 21\n", "the score: the replay says 21"},
      {"the name", "# name 426961\n", "# name 426962\n", "the name: the replay says 'Bib'"},
      {"the place", "# place 2\n", "# place 1\n", "the place: the replay says 1"},
      {"the round", "# round 1\n", "# round 2\n", "the round: the replay says 2"},
      {"the table found at the save", "416e610d0a203230200d0a", "416e610d0a203135200d0a",
       "the place: the replay says 2, the replayed game took 1"},
      {"the game's start", lineOf(replay, "# game-start"), bumped(lineOf(replay, "# game-start")),
       "the game's start"},
      {"the game's end", lineOf(replay, "# game-end"), bumped(lineOf(replay, "# game-end")),
       "not verified"},
      {"a line of QZ.SCO", "# qzsco 2030200d0a\n# qzsco 0d0a\n# qzsco 2030200d0a\n# qzsco 0d0a",
       "# qzsco 2030200d0a\n# qzsco 0d0a\n# qzsco 2039200d0a\n# qzsco 0d0a", "not verified"},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    writeFile(dir / "changed.replay", changed(replay, change));
    const auto check = runPiramelo({"--verify", "changed.replay"}, dir.path());
    EXPECT_EQ(check.exitCode, 1) << check.out << check.err;
    EXPECT_NE(check.out.find(change.said), std::string::npos) << check.out << check.err;
  }
}

TEST(Replays, BadInputIsSaidAndEndsWithExitCodeOne) {
  TempDir dir;
  playTwoGames(dir);
  const std::string replay = readFile(dir / "replays" / "1-20-Ana.replay");
  struct BadCase {
    const char* what;
    std::string text;
    std::string said;
  };
  const std::vector<BadCase> cases = {
      {"a script", readFile(dir / "s.script"), "this is not a replay of Piramelo"},
      {"empty", "", "the file is empty"},
      {"cut short", replay.substr(0, replay.find('\n', replay.size() * 9 / 10) + 1),
       "the file ends before its '# end-of-input' line"},
      {"a later format", changed(replay, {"", "# format 1\n", "# format 2\n", ""}),
       "a replay of format 2, made by a later version"},
      {"a place off the table", changed(replay, {"", "# place 1\n", "# place 9\n", ""}),
       "place '9' is not a number from 1 to 5"},
      {"a game that ends before it starts",
       changed(replay, {"", "# game-start ", "# game-start 9", ""}), "ends before it starts"},
      {"a save without its table", changed(replay, {"", "# save 1\n", "# save 2\n", ""}),
       "a table at each save is expected, 2 of them"},
      {"a wrong count", changed(replay, {"", "# end-of-input ", "# end-of-input 1", ""}),
       "not what its end says"},
      {"a shot in the input",
       changed(replay, {"", "# end-of-input", "at 1 shot x.png\n# end-of-input", ""}), "lines"},
      {"a table that is none",
       changed(replay, {"", "# qzsco 2030200d0a\n", "# qzsco 6162630d0a\n", ""}),
       "the QZ.SCO in its header is no table: line 2: 'abc' is not a score"},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.what);
    writeFile(dir / "bad.replay", c.text);
    const auto check = runPiramelo({"--verify", "bad.replay"}, dir.path());
    EXPECT_EQ(check.exitCode, 1) << check.out << check.err;
    EXPECT_NE(check.err.find("bad.replay"), std::string::npos) << check.err;
    EXPECT_NE(check.err.find(c.said), std::string::npos) << check.err;
  }
  // Larger than any replay can be: refused before it is read.
  fs::resize_file(dir / "bad.replay", piramelo::harness::kMostReplayBytes + 1);
  const auto large = runPiramelo({"--verify", "bad.replay", "replays"}, dir.path());
  EXPECT_EQ(large.exitCode, 1);
  EXPECT_NE(large.err.find("larger than a replay can be"), std::string::npos) << large.err;
  // The good ones beside it are still checked and said.
  EXPECT_NE(large.out.find("1-20-Ana.replay: verified"), std::string::npos) << large.out;
  const auto missing = runPiramelo({"--verify", "nothing.replay"}, dir.path());
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.err.find("nothing.replay: cannot open"), std::string::npos) << missing.err;
}

// A replay's header: enough of it for the store to take it for ours.
std::string headerOf(int score, const std::string& nameHex) {
  return "# Piramelo replay: piramelo --verify FILE checks it, piramelo --watch FILE plays it\n"
         "# format 1\n# version piramelo 1.0\n# score " +
         std::to_string(score) + "\n# name " + nameHex + "\n";
}

TEST(Replays, EntriesThatMoveDownTakeTheirReplaysAndTheOnePushedOutLosesItsOwn) {
  TempDir dir;
  const state::HighScoreTable table = {
      {{"Eva", 9}, {"Rui", 8}, {"Lia", 7}, {"Gil", 6}, {"Ivo", 5}}};
  writeFile(dir / "QZ.SCO", state::formatHighScoreFile(table));
  fs::create_directory(dir / "replays");
  writeFile(dir / "replays" / "4-6-Gil.replay", headerOf(6, "47696c"));
  writeFile(dir / "replays" / "5-5-Ivo.replay", headerOf(5, "49766f"));
  // Not ours: a note, a file that only has a replay's name, another row's replay that does
  // not match its entry, and a folder.
  writeFile(dir / "replays" / "notes.txt", "mine");
  writeFile(dir / "replays" / "3-7-Lia.replay", "a file of my own");
  writeFile(dir / "replays" / "2-99-Rui.replay", headerOf(99, "527569"));
  fs::create_directory(dir / "replays" / "1-9-Eva.replay");
  writeFile(dir / "s.script", readFile(test_support::shortGameScript()) +
                                  "on line type Ana\non line key enter\non menu 2 quit\n");
  const auto run = runPiramelo({"--headless", "--script", "s.script"}, dir.path());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(filesIn(dir / "replays"),
            (std::set<std::string>{"1-20-Ana.replay", "5-6-Gil.replay", "notes.txt",
                                   "3-7-Lia.replay", "2-99-Rui.replay", "1-9-Eva.replay"}));
  EXPECT_EQ(readFile(dir / "replays" / "5-6-Gil.replay"), headerOf(6, "47696c"));
  EXPECT_EQ(readFile(dir / "replays" / "3-7-Lia.replay"), "a file of my own");
  EXPECT_EQ(readFile(dir / "replays" / "notes.txt"), "mine");
}

TEST(ReplayStore, NamesShowThePlaceTheScoreAndTheNameMadeSafe) {
  const struct {
    int place;
    int score;
    std::string name;
    std::string file;
  } cases[] = {
      {1, 1250, "Ana", "1-1250-Ana.replay"},
      {2, 30, "", "2-30.replay"},
      {3, 40, "../x y/*", "3-40-.._x_y__.replay"},
      {4, 50, "S\x84o Jo\x84o", "4-50-Sao_Joao.replay"},  // São João in the old code page
      {5, 60, std::string(60, 'z'), "5-60-" + std::string(40, 'z') + ".replay"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(piramelo::harness::ReplayStore::fileName(c.place, {c.name, c.score}), c.file);
  }
}

}  // namespace
