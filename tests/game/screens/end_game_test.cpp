// A player's game that reaches the save of a new high score while something has happened to
// the score file since the start: the program stops with the error report on the screen and on
// standard error, exit code 1, and what was on disk stays as it was.
#include "game/screens/end_game.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "game/flow/program.h"
#include "harness/harness.h"
#include "machine/errors.h"
#include "support/run_piramelo.h"
#include "support/screen_text.h"

namespace scoring {
namespace {

namespace fs = std::filesystem;
using platform::Point;
using testing_support::readFile;

const fs::path kPlayerGame = testing_support::playerGameScript();
// The player's game scores 405, which takes entry 1 of this table.
const HighScoreTable kOldTable = {{{"Eva", 300}, {"Rui", 200}, {"Lia", 100}, {"Ana", 50}, {"", 0}}};

// Does something to the files once the game asks whether the player wants to enter a name.
class AtTheQuestion : public platform::Host {
 public:
  const platform::Harness* harness = nullptr;
  explicit AtTheQuestion(std::function<void()> fault) : fault_(std::move(fault)) {}
  void advanced(platform::Machine& /*m*/) override {
    if (done_ || harness->script().visits(Point::Ask) == 0) return;
    done_ = true;
    fault_();
  }

 private:
  std::function<void()> fault_;
  bool done_ = false;
};

// The whole screen as one text, row after row, so that a wrapped message reads as one.
std::string screenText(const platform::Screen& screen) {
  std::string text;
  for (int row = 1; row <= 25; ++row)
    text += testing_support::textAt(screen, row, 1, 40);
  return text;
}

struct GameEnd {
  int code = -1;
  std::string screen;
  std::string err;
};

class SaveAfterAFault : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ofstream(dir.path() / kHighScoreFileName, std::ios::binary)
        << formatHighScoreFile(kOldTable);
  }
  void TearDown() override { fs::permissions(dir.path(), fs::perms::owner_all); }

  GameEnd play(std::function<void()> fault) {
    AtTheQuestion host(std::move(fault));
    platform::Machine machine;
    platform::Harness harness(machine, &host);
    host.harness = &harness;
    harness.setScript(platform::ScriptPlayer(platform::loadScript(kPlayerGame.string())));
    core::Game game(machine, harness, core::GameConfig{dir.path()});
    GameEnd end;
    ::testing::internal::CaptureStderr();
    end.code = core::runToExit(game);
    end.err = ::testing::internal::GetCapturedStderr();
    end.screen = screenText(machine.screen());
    return end;
  }

  fs::path scoreFile() const { return dir.path() / kHighScoreFileName; }
  bool noTemporaryFile() const {
    return !fs::exists(fs::symlink_status(scoreFile().string() + ".tmp"));
  }

  testing_support::TempDir dir;
};

TEST_F(SaveAfterAFault, ADirectoryInPlaceOfTheFileStopsTheGameAndStays) {
  const fs::path moved = dir.path() / "moved.sco";
  const GameEnd end = play([&] {
    fs::rename(scoreFile(), moved);
    fs::create_directory(scoreFile());
  });
  const std::string message = scoreFile().string() + ": cannot write: Is a directory";
  EXPECT_EQ(end.code, platform::kExitError);
  EXPECT_NE(end.screen.find(message), std::string::npos) << end.screen;
  EXPECT_NE(end.err.find(message), std::string::npos) << end.err;
  EXPECT_TRUE(fs::is_directory(scoreFile()));
  EXPECT_TRUE(fs::is_empty(scoreFile()));
  EXPECT_EQ(readFile(moved), formatHighScoreFile(kOldTable));
  EXPECT_TRUE(noTemporaryFile());
}

TEST_F(SaveAfterAFault, AReadOnlyDirectoryStopsTheGameAndTheOldTableStaysWhole) {
  const GameEnd end =
      play([&] { fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec); });
  if (end.code == platform::kExitNormal) {
    GTEST_SKIP() << "permission bits do not stop this user's writes (root); "
                    "SaveFaults.AWriteCutOffHalfWay... covers a failed save in a game";
  }
  EXPECT_EQ(end.code, platform::kExitError);
  EXPECT_NE(end.screen.find(scoreFile().string() + ": cannot write: Permission denied"),
            std::string::npos)
      << end.screen;
  EXPECT_EQ(readFile(scoreFile()), formatHighScoreFile(kOldTable));
  EXPECT_TRUE(noTemporaryFile());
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
  EXPECT_EQ(end.code, platform::kExitNormal) << end.err;
  HighScoreTable expected = kOldTable;
  insertEntry(expected, 1, "Ana Zumo", 405);
  EXPECT_EQ(readFile(scoreFile()), formatHighScoreFile(expected));
  EXPECT_TRUE(noTemporaryFile());
}

}  // namespace
}  // namespace scoring
