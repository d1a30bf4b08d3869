// SPDX-License-Identifier: MIT
// A player's game that reaches the save of a new high score while something has happened to
// the score file since the start: the program stops with the error report on the screen and on
// standard error, exit code 1, and what was on disk stays as it was.
#include "game/screens/end_game.h"

#include "game/screens/high_score_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "files/directory_lock.h"
#include "game/flow/program.h"
#include "harness/harness.h"
#include "machine/errors.h"
#include "support/failing_file_calls.h"
#include "support/run_piramelo.h"
#include "support/screen_text.h"

namespace piramelo::game::screens {

using state::formatHighScoreFile;
using state::HighScoreTable;
using state::insertEntry;
namespace {

namespace fs = std::filesystem;
using port::Point;
using test_support::readFile;

// The short game scores more than 1, which takes entry 1 of this table.
const HighScoreTable kOldTable = {{{"Eva", 1}, {"Rui", 1}, {"Lia", 1}, {"Ana", 1}, {"", 0}}};

std::string shortGameNamed(const std::string& name) {
  return readFile(test_support::shortGameScript()) + "on line type " + name +
         "\non line key enter\non menu 2 quit\n";
}

// Does something to the files once the game asks whether the player wants to enter a name.
class AtTheQuestion : public machine::Host {
 public:
  const harness::Harness* harness = nullptr;
  // `then`, when given, is called at every step after the fault.
  explicit AtTheQuestion(std::function<void()> fault,
                         std::function<void(machine::Machine&)> then = nullptr)
      : fault_(std::move(fault)), then_(std::move(then)) {}
  void advanced(machine::Machine& m) override {
    if (done_ && then_) then_(m);
    if (done_ || harness->script().visits(Point::Ask) == 0) return;
    done_ = true;
    fault_();
  }

 private:
  std::function<void()> fault_;
  std::function<void(machine::Machine&)> then_;
  bool done_ = false;
};

// The whole screen as one text, row after row, so that a wrapped message reads as one.
std::string screenText(const machine::Screen& screen) {
  std::string text;
  for (int row = 1; row <= 25; ++row)
    text += test_support::textAt(screen, row, 1, 40);
  return text;
}

struct GameEnd {
  int code = -1;
  int score = 0;
  std::string screen;
  std::string err;
};

class SaveAfterAFault : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ofstream(dir.path() / state::kHighScoreFileName, std::ios::binary)
        << formatHighScoreFile(kOldTable);
  }
  void TearDown() override { fs::permissions(dir.path(), fs::perms::owner_all); }

  GameEnd play(std::function<void()> fault, files::FileCalls* calls = nullptr,
               std::function<void(machine::Machine&)> then = nullptr) {
    AtTheQuestion host(std::move(fault), std::move(then));
    machine::Machine machine;
    harness::Harness harness(machine, &host);
    host.harness = &harness;
    harness.setScript(
        harness::ScriptPlayer(harness::parseScript(shortGameNamed("Ana Zumo"), "short")));
    state::GameConfig config{dir.path()};
    config.fileCalls = calls;
    config.scoreLockBound = std::chrono::milliseconds(100);
    state::Game game(machine, harness, config);
    GameEnd end;
    ::testing::internal::CaptureStderr();
    try {
      flow::runGame(game);
      end.code = machine::kExitNormal;
    } catch (const machine::ProgramExit& exit) {
      end.code = exit.code;
    }
    end.err = ::testing::internal::GetCapturedStderr();
    end.score = game.state.score;
    end.screen = screenText(machine.screen());
    return end;
  }

  fs::path scoreFile() const { return dir.path() / state::kHighScoreFileName; }
  bool noTemporaryFile() const {
    for (const fs::directory_entry& entry : fs::directory_iterator(dir.path())) {
      if (entry.path().filename().string().rfind("QZ.SCO.tmp-", 0) == 0) return false;
    }
    return true;
  }

  test_support::TempDir dir;
};

TEST_F(SaveAfterAFault, ADirectoryInPlaceOfTheFileStopsTheGameAndStays) {
  const fs::path moved = dir.path() / "moved.sco";
  const GameEnd end = play([&] {
    fs::rename(scoreFile(), moved);
    fs::create_directory(scoreFile());
  });
  const std::string message = scoreFile().string() + ": cannot write: Is a directory";
  EXPECT_EQ(end.code, machine::kExitError);
  EXPECT_NE(end.screen.find(message), std::string::npos) << end.screen;
  EXPECT_NE(end.err.find(message), std::string::npos) << end.err;
  EXPECT_TRUE(fs::is_directory(scoreFile()));
  EXPECT_TRUE(fs::is_empty(scoreFile()));
  EXPECT_EQ(readFile(moved), formatHighScoreFile(kOldTable));
  EXPECT_TRUE(noTemporaryFile());
}

// A directory the player may not write: the system refuses the temporary file.
TEST_F(SaveAfterAFault, AReadOnlyDirectoryStopsTheGameAndTheOldTableStaysWhole) {
  test_support::FailingFileCalls calls;
  calls.failOn(files::FileCall::Open, EACCES, 1, ".tmp-");
  const GameEnd end = play([] {}, &calls);
  EXPECT_EQ(end.code, machine::kExitError);
  const std::string message = scoreFile().string() + ": cannot write: Permission denied";
  EXPECT_NE(end.screen.find(message), std::string::npos) << end.screen;
  EXPECT_NE(end.err.find(message), std::string::npos) << end.err;
  EXPECT_EQ(readFile(scoreFile()), formatHighScoreFile(kOldTable));
  EXPECT_TRUE(noTemporaryFile());
}

TEST_F(SaveAfterAFault, AFileMarkedReadOnlyStopsTheGameAndStays) {
  const GameEnd end = play([&] { ::chmod(scoreFile().c_str(), 0444); });
  const std::string message = scoreFile().string() + ": cannot write: the file is read-only";
  EXPECT_EQ(end.code, machine::kExitError);
  EXPECT_NE(end.screen.find(message), std::string::npos) << end.screen;
  EXPECT_EQ(readFile(scoreFile()), formatHighScoreFile(kOldTable));
  EXPECT_TRUE(noTemporaryFile());
}

// Another game saved into the directory while this one was played: both entries stay.
TEST_F(SaveAfterAFault, AnEntrySavedMeanwhileByAnotherGameIsKept) {
  const GameEnd end = play([&] { HighScoreFile(dir.path()).saveEntry(kOldTable, {"Bia", 900}); });
  ASSERT_EQ(end.code, machine::kExitNormal) << end.err;
  HighScoreTable expected = kOldTable;
  insertEntry(expected, 1, "Bia", 900);
  insertEntry(expected, state::qualifyingEntry(expected, end.score), "Ana Zumo", end.score);
  EXPECT_EQ(readFile(scoreFile()), formatHighScoreFile(expected));
}

TEST_F(SaveAfterAFault, AFifoAtTheTemporaryNameNeitherStopsNorHoldsUpTheSave) {
  const fs::path temporary = scoreFile().string() + ".tmp";
  int reader = -1;
  const GameEnd end = play([&] {
    ::mkfifo(temporary.c_str(), 0600);
    // A reader at the other end, so that a save that opened the FIFO would go on and fail
    // here instead of waiting for one for ever.
    reader = ::open(temporary.c_str(), O_RDONLY | O_NONBLOCK);
  });
  ::close(reader);
  EXPECT_EQ(end.code, machine::kExitNormal) << end.err;
  HighScoreTable expected = kOldTable;
  insertEntry(expected, 1, "Ana Zumo", end.score);
  EXPECT_EQ(readFile(scoreFile()), formatHighScoreFile(expected));
  EXPECT_TRUE(fs::is_fifo(temporary));
  EXPECT_TRUE(noTemporaryFile());
}

// Another program holds the folder's lock past the bound: the save says so, keeps the entry, and
// a key tries again once the lock is free; Esc gives up, as every file error ends the program.
TEST_F(SaveAfterAFault, ALockHeldTooLongAsksWhetherToTryAgain) {
  const struct {
    const char* what;
    const char* key;
    int code;
    bool saved;
  } cases[] = {
      {"a key tries again", "r", machine::kExitNormal, true},
      {"Esc gives up", "\x1b", machine::kExitError, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    std::optional<files::DirectoryLock> other;
    const GameEnd end =
        play([&] { other.emplace(files::systemFileCalls(), dir.path()); }, nullptr,
             [&](machine::Machine& m) {
               if (!other || screenText(m.screen()).find("Esc to give up") == std::string::npos) {
                 return;
               }
               other.reset();
               m.keyboard().push(c.key);
             });
    EXPECT_EQ(end.code, c.code) << end.err;
    EXPECT_NE(end.err.find("waiting for another game to finish saving"), std::string::npos)
        << end.err;
    EXPECT_NE(end.err.find(": cannot lock: another game has held the lock for 100 ms"),
              std::string::npos)
        << end.err;
    HighScoreTable expected = kOldTable;
    if (c.saved) insertEntry(expected, 1, "Ana Zumo", end.score);
    EXPECT_EQ(readFile(scoreFile()), formatHighScoreFile(expected));
    EXPECT_TRUE(noTemporaryFile());
  }
}

}  // namespace
}  // namespace piramelo::game::screens
