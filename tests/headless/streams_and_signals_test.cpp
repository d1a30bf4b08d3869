// SPDX-License-Identifier: MIT
// The outputs of a run as a shell hands them over (its pipes, its files opened with >>, named
// pipes) and the ends a run may meet (a reader that leaves, a reader that never reads, the
// terminal closed): each output is written in place or whole, and the run ends with a word.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/run_piramelo.h"

namespace test_support = piramelo::test_support;

namespace {

namespace fs = std::filesystem;
using test_support::readFile;
using test_support::TempDir;
using test_support::writeFile;

// Runs a shell command in `dir`, where $game is the program; the command's status.
int shell(const TempDir& dir, const std::string& command) {
  const std::string full =
      "cd '" + dir.path().string() + "' && game='" + PIRAMELO_BINARY + "' && { " + command + " ; }";
  return std::system(full.c_str());
}

// The names in `dir`, for a failure's message.
std::string namesIn(const fs::path& dir) {
  std::string names;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir))
    names += entry.path().filename().string() + " ";
  return names;
}

// Shell steps that wait, a bounded while, until the game has opened its outputs (the sound log
// is the last, and its signals are caught by then), or has said that it waits for the score lock.
const std::string kUntilItWrites =
    "for i in $(seq 400); do ls s.log.tmp-* >/dev/null 2>&1 && break; sleep 0.05; done; ";
// Both outputs' temporaries made, however loaded the machine (the trace's besides the stranger's).
const std::string kUntilBothWrite =
    "for i in $(seq 400); do [ \"$(ls -d s.log.tmp-* t.jsonl.tmp-* 2>/dev/null | wc -l)\" -ge 3 ] "
    "&& break; sleep 0.05; done; ";
const std::string kUntilItSays =
    "for i in $(seq 400); do grep -q waiting err && break; sleep 0.05; done; ";

bool hasTemporaryFile(const TempDir& dir) {
  for (const fs::directory_entry& entry : fs::directory_iterator(dir.path())) {
    if (entry.path().filename().string().find(".tmp-") != std::string::npos) return true;
  }
  return false;
}

TEST(Streams, StandardOutputIntoAPipeCarriesTheTrace) {
  TempDir dir;
  ASSERT_EQ(shell(dir,
                  "\"$game\" --headless --max-ms 60000 --trace /dev/stdout | cat >t.jsonl; "
                  "echo $? >code"),
            0);
  EXPECT_EQ(readFile(dir / "code"), "0\n");
  const std::string trace = readFile(dir / "t.jsonl");
  EXPECT_EQ(trace.rfind("{\"ev\":", 0), 0u) << trace.substr(0, 200);
  EXPECT_NE(trace.find("\"ev\":\"exit\""), std::string::npos);
}

// A file the shell opened for appending keeps what it held; the run adds to it.
TEST(Streams, AnAppendedFileKeepsItsEarlierLines) {
  const struct {
    const char* what;
    const char* command;
    const char* file;
  } cases[] = {
      {"the trace on standard output",
       "\"$game\" --headless --max-ms 60000 --trace /dev/stdout >>all.txt", "all.txt"},
      {"the sound log on standard error",
       "\"$game\" --headless --max-ms 60000 --sound-log /dev/stderr 2>>all.txt", "all.txt"},
      {"the trace on descriptor 3",
       "\"$game\" --headless --max-ms 60000 --trace /dev/fd/3 3>>all.txt", "all.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    writeFile(dir / c.file, "earlier line\n");
    ASSERT_EQ(shell(dir, c.command), 0);
    const std::string text = readFile(dir / c.file);
    EXPECT_EQ(text.rfind("earlier line\n", 0), 0u) << text.substr(0, 100);
    EXPECT_GT(text.size(), 1000u);
    EXPECT_FALSE(hasTemporaryFile(dir));
  }
}

// A reader that leaves ends the run with the reason and exit code 1, never a death by SIGPIPE.
TEST(Streams, AReaderThatLeavesEndsTheRunWithExitCodeOne) {
  const struct {
    const char* what;
    const char* command;
  } cases[] = {
      {"a shell's pipe",
       "{ \"$game\" --headless --max-ms 3600000 --trace /dev/stdout 2>err; echo $? >code; } "
       "| head -c 100 >/dev/null"},
      {"a named pipe",
       // The reader holds the pipe open before the game starts, however loaded the machine:
       // opened for reading and writing, the shell's open does not wait for a writer.
       "mkfifo p; exec 3<>p; head -c 100 <&3 >/dev/null 3<&- & exec 3<&-; "
       "\"$game\" --headless --max-ms 3600000 --trace p 2>err; echo $? >code; wait"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    ASSERT_EQ(shell(dir, c.command), 0);
    EXPECT_EQ(readFile(dir / "code"), "1\n");
    EXPECT_NE(readFile(dir / "err").find("cannot write: Broken pipe"), std::string::npos)
        << readFile(dir / "err");
  }
}

// A reader that never reads holds the writes up; SIGTERM still ends the run, at once.
TEST(Signals, TerminationEndsAWriteToAStalledReader) {
  TempDir dir;
  ASSERT_EQ(shell(dir,
                  // One SIGTERM, as a user's kill sends, and a watchdog in case it is not
                  // heeded; a sanitizer build's leak check at the end is left out, as it
                  // stops the world for a while on a loaded machine.
                  "mkfifo p; exec 3<>p; sleep 30 <&3 3<&- & reader=$!; exec 3<&-; "
                  "ASAN_OPTIONS=detect_leaks=0 \"$game\" --headless --max-ms 3600000 "
                  "--trace p 2>err & game_pid=$!; "
                  "{ sleep 20; kill -KILL $game_pid; } >/dev/null 2>&1 & dog=$!; "
                  "sleep 1.5; kill -TERM $game_pid; wait $game_pid; "
                  "echo $? >code; kill $reader $dog"),
            0);
  EXPECT_EQ(readFile(dir / "code"), "1\n") << readFile(dir / "err");
  EXPECT_NE(readFile(dir / "err").find("p: cannot write: Interrupted system call"),
            std::string::npos)
      << readFile(dir / "err");
}

// The terminal closed (SIGHUP) ends a run as SIGTERM does: every output whole, none of its
// temporary files left.
TEST(Signals, AHangUpLeavesEveryOutputWhole) {
  TempDir dir;
  ASSERT_EQ(shell(dir,
                  "\"$game\" --headless --max-ms 999999999999 --trace t.jsonl --sound-log "
                  "s.log & game_pid=$!; " +
                      kUntilItWrites +
                      "kill -HUP $game_pid; wait $game_pid; "
                      "echo $? >code"),
            0);
  EXPECT_EQ(readFile(dir / "code"), "0\n");
  const std::string trace = readFile(dir / "t.jsonl");
  EXPECT_NE(trace.find("\"ev\":\"exit\""), std::string::npos);
  EXPECT_TRUE(fs::is_regular_file(dir / "s.log"));
  EXPECT_FALSE(hasTemporaryFile(dir));
}

}  // namespace

namespace {

// Another process holds the score folder's lock (any user who can open the folder can): the
// start says what it waits for, and SIGTERM ends the wait as it ends a game.
TEST(Signals, TerminationEndsTheWaitForTheScoreLock) {
  TempDir dir;
  ASSERT_EQ(shell(dir,
                  "flock -o . sleep 60 </dev/null >/dev/null 2>&1 & holder=$!; "
                  "until ! flock -n . true; do sleep 0.05; done; "
                  "timeout -s KILL 30 \"$game\" --headless --max-ms 999999999999 2>err & "
                  "game_pid=$!; " +
                      kUntilItSays +
                      "kill -TERM $game_pid; wait $game_pid; echo $? >code; "
                      "kill $(pgrep -P $holder) $holder"),
            0);
  EXPECT_EQ(readFile(dir / "code"), "0\n") << readFile(dir / "err");
  EXPECT_NE(readFile(dir / "err").find("waiting for another game to finish saving"),
            std::string::npos)
      << readFile(dir / "err");
}

}  // namespace

namespace {

// A run killed outright (SIGKILL) leaves its temporary files; the next start that writes the
// same outputs removes them, and only them: a file of that name pattern without the mark of
// ours stays.
TEST(Signals, TheNextStartRemovesTheTemporaryFilesOfAKilledRun) {
  TempDir dir;
  writeFile(dir / "t.jsonl.tmp-abc123", "someone else's");
  ASSERT_EQ(shell(dir,
                  "\"$game\" --headless --max-ms 999999999999 --trace t.jsonl --sound-log "
                  "s.log & game_pid=$!; " +
                      kUntilBothWrite +
                      "kill -KILL $game_pid; wait $game_pid; "
                      "true"),
            0);
  // The kill may also land while the start's own QZ.SCO is being written, leaving its
  // temporary as well: only the trace's and the sound log's are counted here.
  int traceLeft = 0;
  int soundLeft = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir.path())) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("t.jsonl.tmp-", 0) == 0 && name != "t.jsonl.tmp-abc123") ++traceLeft;
    if (name.rfind("s.log.tmp-", 0) == 0) ++soundLeft;
  }
  EXPECT_EQ(traceLeft, 1) << namesIn(dir.path());
  EXPECT_EQ(soundLeft, 1) << namesIn(dir.path());
  ASSERT_EQ(shell(dir, "\"$game\" --headless --max-ms 60000 --trace t.jsonl --sound-log s.log"), 0);
  int after = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir.path())) {
    if (entry.path().filename().string().find(".tmp-") != std::string::npos) ++after;
  }
  EXPECT_EQ(after, 1);
  EXPECT_EQ(readFile(dir / "t.jsonl.tmp-abc123"), "someone else's");
}

}  // namespace
