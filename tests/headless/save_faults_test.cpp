// SPDX-License-Identifier: MIT
// The score file when the machine lets the game down, through the headless mode: a save that
// the system cuts off half-way, and files that are not what they should be at start-up. Each
// stops the program with the error report and exit code 1, and leaves the table that was on
// disk whole.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "game/flow/program.h"
#include "game/state/high_scores.h"
#include "harness/harness.h"
#include "support/failing_file_calls.h"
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

// The short game with a name typed at the prompt.
std::string shortGameNamed(const std::string& name) {
  return readFile(test_support::shortGameScript()) + "on line type " + name +
         "\non line key enter\non menu 2 quit\n";
}

std::set<std::string> entries(const fs::path& dir) {
  std::set<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (name[0] != '.') names.insert(name);  // not the captured output
  }
  return names;
}

// A table whose names are long enough that the next save needs more than 512 bytes, and whose
// scores any game of 2 points or more beats.
std::string tableWithLongNames() {
  state::HighScoreTable table;
  for (int i = 0; i < state::kHighScoreEntries; ++i)
    table[static_cast<std::size_t>(i)] = {std::string(200, static_cast<char>('a' + i)), 1};
  return state::formatHighScoreFile(table);
}

std::string quoted(const std::string& s) {
  return "'" + s + "'";
}

// Runs the short game with files limited to 512 bytes (the shell's `ulimit -f 1`): the program
// itself sees to it that a write past the limit fails as a full disk would.
test_support::RunResult runWithFileSizeLimit(const fs::path& dir) {
  writeFile(dir / "s.script", shortGameNamed("Ana"));
  const std::string command = "cd " + quoted(dir.string()) + " && ulimit -f 1 && " +
                              quoted(PIRAMELO_BINARY) +
                              " --headless --script s.script >.stdout 2>.stderr";
  const int status = std::system(command.c_str());
  test_support::RunResult result;
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.err = readFile(dir / ".stderr");
  return result;
}

TEST(SaveFaults, AWriteCutOffHalfWayStopsTheGameAndTheOldTableStaysWhole) {
  TempDir dir;
  const std::string old = tableWithLongNames();
  writeFile(dir / "QZ.SCO", old);
  const auto run = runWithFileSizeLimit(dir.path());
  EXPECT_EQ(run.exitCode, 1) << run.err;
  EXPECT_NE(run.err.find("QZ.SCO: cannot write: File too large"), std::string::npos) << run.err;
  EXPECT_EQ(readFile(dir / "QZ.SCO"), old);
  EXPECT_EQ(entries(dir.path()), (std::set<std::string>{"QZ.SCO", "s.script"}));
}

struct StartCase {
  std::string what;
  std::function<void(const fs::path&)> prepare;
  std::string message;
};

TEST(SaveFaults, AScoreFileThatIsNoFileStopsTheStartAndStays) {
  const std::vector<StartCase> cases = {
      {"a directory", [](const fs::path& d) { fs::create_directory(d / "QZ.SCO"); },
       "QZ.SCO: cannot read: Is a directory"},
      {"a FIFO", [](const fs::path& d) { ::mkfifo((d / "QZ.SCO").c_str(), 0600); },
       "QZ.SCO: cannot read: Invalid argument"},
      {"a link to itself", [](const fs::path& d) { fs::create_symlink("QZ.SCO", d / "QZ.SCO"); },
       "QZ.SCO: cannot open: Too many levels of symbolic links"},
  };
  for (const StartCase& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    c.prepare(dir.path());
    const auto before = fs::symlink_status(dir / "QZ.SCO").type();
    const auto run = runPiramelo({"--headless", "--max-ms", "60000"}, dir.path());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(fs::symlink_status(dir / "QZ.SCO").type(), before);
    EXPECT_EQ(entries(dir.path()), std::set<std::string>{"QZ.SCO"});
  }
}

// The system refuses the opening (as permission bits would for anyone but root): the game
// stops at its start with the error report, and the file stays.
TEST(SaveFaults, AnUnreadableScoreFileStopsTheStartAndStays) {
  TempDir dir;
  const std::string old = tableWithLongNames();
  writeFile(dir / "QZ.SCO", old);
  test_support::FailingFileCalls calls;
  calls.failOn(piramelo::files::FileCall::Open, EACCES, 1, "QZ.SCO");
  piramelo::machine::Machine machine;
  piramelo::harness::Harness harness(machine);
  state::GameConfig config{dir.path()};
  config.fileCalls = &calls;
  state::Game game(machine, harness, config);
  ::testing::internal::CaptureStderr();
  const int code = piramelo::game::flow::runToExit(game);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(code, 1);
  const std::string message = (dir / "QZ.SCO").string() + ": cannot open: Permission denied";
  EXPECT_NE(err.find(message), std::string::npos) << err;
  EXPECT_EQ(test_support::textAt(machine.screen(), 1, 1, 40).rfind(message.substr(0, 40), 0), 0u);
  EXPECT_EQ(readFile(dir / "QZ.SCO"), old);
}

struct SaveCase {
  std::string what;
  std::function<void(const fs::path&)> prepare;  // done to a directory that holds the table
  int code;
  std::string message;  // "" for a save that goes through
};

mode_t modeOf(const fs::path& file) {
  struct stat info {};
  ::stat(file.c_str(), &info);
  return info.st_mode & 07777;
}

// What stands at QZ.SCO when a game is saved, through the whole program.
TEST(SaveFaults, TheScoreFileKeepsWhatItIs) {
  const std::vector<SaveCase> cases = {
      {"marked read-only", [](const fs::path& d) { ::chmod((d / "QZ.SCO").c_str(), 0444); }, 1,
       "QZ.SCO: cannot write: the file is read-only"},
      {"private", [](const fs::path& d) { ::chmod((d / "QZ.SCO").c_str(), 0600); }, 0, ""},
      {"left with a temporary file by a save that was cut off",
       [](const fs::path& d) { writeFile(d / "QZ.SCO.tmp-a1B2c3", "half a table"); }, 0, ""},
  };
  for (const SaveCase& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string old = tableWithLongNames();
    writeFile(dir / "QZ.SCO", old);
    writeFile(dir / "s.script", shortGameNamed("Ana"));
    c.prepare(dir.path());
    const mode_t mode = modeOf(dir / "QZ.SCO");
    const auto run = runPiramelo({"--headless", "--script", "s.script"}, dir.path());
    EXPECT_EQ(run.exitCode, c.code) << run.err;
    EXPECT_EQ(modeOf(dir / "QZ.SCO"), mode);
    // A saved entry keeps its replay beside the table.
    std::set<std::string> expected{"QZ.SCO", "s.script"};
    if (c.message.empty()) expected.insert("replays");
    EXPECT_EQ(entries(dir.path()), expected);
    if (c.message.empty()) {
      EXPECT_NE(readFile(dir / "QZ.SCO").find("Ana\r\n"), std::string::npos);
    } else {
      EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
      EXPECT_EQ(readFile(dir / "QZ.SCO"), old);
    }
  }
}

// A link read at the start is the file written at the save: the link stays, its target
// takes the new table.
TEST(SaveFaults, ALinkedScoreFileStaysALink) {
  TempDir dir;
  fs::create_directory(dir / "shared");
  writeFile(dir / "shared" / "scores", tableWithLongNames());
  fs::create_symlink("shared/scores", dir / "QZ.SCO");
  writeFile(dir / "s.script", shortGameNamed("Ana"));
  const auto run = runPiramelo({"--headless", "--script", "s.script"}, dir.path());
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(fs::is_symlink(dir / "QZ.SCO"));
  EXPECT_EQ(readFile(dir / "shared" / "scores").rfind("Ana\r\n", 0), 0u);
  // The replays are kept beside the table itself, under its lock.
  EXPECT_EQ(entries(dir / "shared"), (std::set<std::string>{"replays", "scores"}));
}

// A ".." after a linked folder goes up from where the folder really is, as the system says:
// the game reads and saves the table the links lead to, never a decoy where their text points.
TEST(SaveFaults, LinksLeadWhereTheSystemSays) {
  TempDir dir;
  fs::create_directories(dir / "real" / "deep" / "games");
  fs::create_directories(dir / "real" / "deep" / "scores");
  fs::create_directories(dir / "scores");
  writeFile(dir / "real" / "deep" / "scores" / "QZ.SCO", tableWithLongNames());
  writeFile(dir / "scores" / "QZ.SCO", "decoy");
  fs::create_directory_symlink("real/deep/games", dir / "games");
  fs::create_symlink("../scores/QZ.SCO", dir / "real" / "deep" / "games" / "QZ.SCO");
  writeFile(dir / "s.script", shortGameNamed("Ana"));
  const auto run =
      runPiramelo({"--headless", "--script", "s.script", "--dir", "games"}, dir.path());
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(readFile(dir / "real" / "deep" / "scores" / "QZ.SCO").rfind("Ana\r\n", 0), 0u);
  EXPECT_EQ(readFile(dir / "scores" / "QZ.SCO"), "decoy");
}

// A link that leads nowhere yet, to where QZ.SCO is to be made, is QZ.SCO all the same: no
// output may go through it.
TEST(SaveFaults, ADanglingLinkToTheScoreFileIsNoOutput) {
  const struct {
    const char* what;
    std::vector<std::string> args;
  } cases[] = {
      {"a shot", {"--script", "s.script"}},
      {"the trace", {"--trace", "link", "--max-ms", "60000"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    fs::create_symlink("QZ.SCO", dir / "link");
    writeFile(dir / "s.script", "on menu shot link\non menu key Q\n");
    std::vector<std::string> args = {"--headless"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const auto run = runPiramelo(args, dir.path());
    EXPECT_EQ(run.exitCode, 2) << run.err;
    EXPECT_NE(run.err.find("is the high-score file QZ.SCO"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(dir / "QZ.SCO"));
  }
}

TEST(SaveFaults, ADirectoryOptionThatNamesAFileStopsTheStart) {
  TempDir dir;
  writeFile(dir / "plain.txt", "text");
  const auto run =
      runPiramelo({"--headless", "--dir", "plain.txt", "--max-ms", "60000"}, dir.path());
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("plain.txt: cannot open the directory: Not a directory"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(readFile(dir / "plain.txt"), "text");
}

}  // namespace
