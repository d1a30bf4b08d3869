// SPDX-License-Identifier: MIT
// The files a headless run writes (trace, sound log, recording, shots), when they cannot be
// written or should not be: a device is written as it stands, a full one or a file-size limit
// ends the run with exit code 1 and a message naming the file and the reason, and no output may
// name an input or another output.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/run_piramelo.h"

namespace test_support = piramelo::test_support;

namespace {

namespace fs = std::filesystem;
using test_support::readFile;
using test_support::runPiramelo;
using test_support::TempDir;
using test_support::writeFile;

// To the menu and a shot of it, then the end.
const std::string kToTheMenu = "on menu shot SHOT\non menu key Q\n";

std::string scriptShooting(const std::string& shot) {
  std::string script = kToTheMenu;
  script.replace(script.find("SHOT"), 4, shot);
  return script;
}

struct OutputCase {
  std::string what;
  std::vector<std::string> args;  // after --headless --script s.script
  std::string shot;               // where the script's shot goes
};

// A headless run in a folder of its own whose script takes the case's shot at the menu.
test_support::RunResult runCase(const OutputCase& c) {
  const TempDir dir;
  writeFile(dir / "s.script", scriptShooting(c.shot));
  std::vector<std::string> args = {"--headless", "--script", "s.script"};
  args.insert(args.end(), c.args.begin(), c.args.end());
  return runPiramelo(args, dir.path());
}

bool hasNoHint(const std::string& err) {
  return err.find("--help") == std::string::npos;
}

TEST(OutputFiles, EachOutputOnADeviceIsWrittenThere) {
  const std::vector<OutputCase> cases = {
      {"the trace", {"--trace", "/dev/null"}, "menu.png"},
      {"the sound log", {"--sound-log", "/dev/null"}, "menu.png"},
      {"the recording", {"--record", "/dev/null"}, "menu.png"},
      {"a shot", {}, "/dev/null"},
      {"all at once", {"--trace", "/dev/null", "--sound-log", "/dev/null"}, "/dev/null"},
  };
  for (const OutputCase& c : cases) {
    SCOPED_TRACE(c.what);
    const auto run = runCase(c);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
  }
}

TEST(OutputFiles, AFullDeviceEndsTheRunWithItsReason) {
  const std::vector<OutputCase> cases = {
      {"the trace", {"--trace", "/dev/full"}, "menu.png"},
      {"the sound log", {"--sound-log", "/dev/full"}, "menu.png"},
      {"the frame log", {"--frame-log", "/dev/full"}, "menu.png"},
      {"the recording", {"--record", "/dev/full"}, "menu.png"},
      {"a shot", {}, "/dev/full"},
  };
  for (const OutputCase& c : cases) {
    SCOPED_TRACE(c.what);
    const auto run = runCase(c);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("/dev/full: cannot write: No space left on device"), std::string::npos)
        << run.err;
    EXPECT_TRUE(hasNoHint(run.err)) << run.err;
  }
}

TEST(OutputFiles, AnOutputThatCannotBeMadeIsAFileErrorWithoutTheUsageHint) {
  const std::vector<OutputCase> cases = {
      {"a trace in a missing directory", {"--trace", "no/such/dir/t.jsonl"}, "menu.png"},
      {"a sound log that is a directory", {"--sound-log", "."}, "menu.png"},
      {"a shot in a missing directory", {}, "no/such/dir/menu.png"},
  };
  const std::vector<std::string> messages = {
      "no/such/dir/t.jsonl: cannot write: No such file or directory",
      ".: cannot write: Is a directory",
      "no/such/dir/menu.png: cannot write: No such file or directory",
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const OutputCase& c = cases[i];
    SCOPED_TRACE(c.what);
    const auto run = runCase(c);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find(messages[i]), std::string::npos) << run.err;
    EXPECT_TRUE(hasNoHint(run.err)) << run.err;
  }
}

// A trace cut short by the file-size limit (the shell's `ulimit -f`) is reported, and the
// trace that was there before stays as it was.
TEST(OutputFiles, AFileSizeLimitEndsTheRunAndKeepsTheOldFile) {
  TempDir dir;
  writeFile(dir / "t.jsonl", "the old trace\n");
  const std::string command = "cd '" + dir.path().string() + "' && ulimit -f 8 && '" +
                              PIRAMELO_BINARY +
                              "' --headless --max-ms 120000 --trace t.jsonl 2>.stderr";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  const std::string err = readFile(dir / ".stderr");
  EXPECT_NE(err.find("t.jsonl: cannot write: File too large"), std::string::npos) << err;
  EXPECT_EQ(readFile(dir / "t.jsonl"), "the old trace\n");
  for (const fs::directory_entry& entry : fs::directory_iterator(dir.path()))
    EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos);
}

struct ClashCase {
  std::string what;
  std::vector<std::string> args;
  std::string script;
  std::string message;
};

// Refused before anything is opened: the script and QZ.SCO stay as they were.
TEST(OutputFiles, NoOutputMayNameAnInputOrAnotherOutput) {
  const std::string script = "on menu key Q\n";
  const std::vector<ClashCase> cases = {
      {"a recording over its own script",
       {"--record", "s.script", "--script", "s.script"},
       script,
       "the recording s.script is the script s.script"},
      {"a recording over the script by another name",
       {"--record", "./sub/../s.script", "--script", "s.script"},
       script,
       "is the script s.script"},
      {"a trace over QZ.SCO", {"--trace", "QZ.SCO"}, script, "is the high-score file QZ.SCO"},
      {"a sound log over QZ.SCO in --dir",
       {"--dir", "sub", "--sound-log", "sub/QZ.SCO"},
       script,
       "is the high-score file sub/QZ.SCO"},
      {"a shot over the script",
       {"--script", "s.script"},
       "on menu shot s.script\non menu key Q\n",
       "the shot s.script is the script s.script"},
      {"a shot over QZ.SCO",
       {"--script", "s.script"},
       "on menu shot QZ.SCO\non menu key Q\n",
       "is the high-score file QZ.SCO"},
      {"a trace and a sound log in one file",
       {"--trace", "out.txt", "--sound-log", "out.txt"},
       script,
       "the sound log out.txt is the trace out.txt"},
      {"a frame log over the script",
       {"--script", "s.script", "--frame-log", "s.script"},
       script,
       "the frame log s.script is the script s.script"},
  };
  for (const ClashCase& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    fs::create_directory(dir / "sub");
    writeFile(dir / "s.script", c.script);
    writeFile(dir / "QZ.SCO", "the table");
    writeFile(dir / "sub" / "QZ.SCO", "the other table");
    std::vector<std::string> args = {"--headless"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const auto run = runPiramelo(args, dir.path());
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(readFile(dir / "s.script"), c.script);
    EXPECT_EQ(readFile(dir / "QZ.SCO"), "the table");
    EXPECT_EQ(readFile(dir / "sub" / "QZ.SCO"), "the other table");
    EXPECT_FALSE(fs::exists(dir / "out.txt"));
  }
}

// A shot taken twice under one name is no clash: the second replaces the first.
TEST(OutputFiles, AScriptMayTakeOneShotNameTwice) {
  TempDir dir;
  writeFile(dir / "s.script", "on title shot a.png\non menu shot a.png\non menu key Q\n");
  const auto run = runPiramelo({"--headless", "--script", "s.script"}, dir.path());
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(fs::is_regular_file(dir / "a.png"));
}

}  // namespace

namespace {

// SIGTERM (and Ctrl+C) end a run as its normal end does: exit code 0, the trace closed in
// place with its exit record.
TEST(OutputFiles, ATerminatedRunStillLeavesItsWholeTrace) {
  TempDir dir;
  const std::string command = "cd '" + dir.path().string() + "' && { '" + PIRAMELO_BINARY +
                              "' --headless --max-ms 999999999999 --trace t.jsonl & game=$!; "
                              "sleep 1; kill -TERM $game; wait $game; echo $? >code; }";
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(readFile(dir / "code"), "0\n");
  const std::string trace = readFile(dir / "t.jsonl");
  ASSERT_GT(trace.size(), 1u);
  const std::size_t last = trace.rfind('\n', trace.size() - 2);
  EXPECT_NE(trace.find("\"ev\":\"exit\"", last == std::string::npos ? 0 : last), std::string::npos)
      << trace.substr(last == std::string::npos ? 0 : last);
}

// Without a display the window cannot be seen: the program says so at once, and names
// --headless, instead of running unseen. Nothing else is read first: not even a settings file
// that would hold the start up (a FIFO).
TEST(OutputFiles, NoDisplayEndsAWindowedRunAtOnce) {
  TempDir dir;
  fs::create_directories(dir / "config" / "piramelo");
  ASSERT_EQ(::mkfifo((dir / "config" / "piramelo" / "piramelo.toml").c_str(), 0600), 0);
  const std::string command = "cd '" + dir.path().string() +
                              "' && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "
                              "XDG_CONFIG_HOME='" +
                              (dir / "config").string() + "' timeout 20 '" + PIRAMELO_BINARY +
                              "' --max-ms 60000 2>.stderr";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  const std::string err = readFile(dir / ".stderr");
  EXPECT_NE(err.find("no display"), std::string::npos) << err;
  EXPECT_NE(err.find("--headless"), std::string::npos) << err;
  EXPECT_FALSE(fs::exists(dir / "QZ.SCO"));
}

}  // namespace
