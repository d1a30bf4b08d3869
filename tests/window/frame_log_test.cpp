// SPDX-License-Identifier: MIT
// The window draws what the headless run computes: the same script gives the same frame log
// (and the same trace) in a real window under a virtual X server as headless.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "support/run_piramelo.h"

namespace test_support = piramelo::test_support;

namespace {

using test_support::readFile;
using test_support::runPiramelo;
using test_support::TempDir;
using test_support::writeFile;

// A game's start, two jumps and a fall, with the title, the menu and a pause on the way.
constexpr const char* kScript =
    "on title key space\n"
    "on menu key esc\n"
    "on pause 1 key space\n"
    "on turn 1 key 5\n"
    "on turn 2 key 8\n"
    "on turn 3 key 8\n"
    "on pause 2 key space\n";
constexpr const char* kMaxMs = "12000";

bool onPath(const std::string& tool) {
  return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

TEST(Window, WritesTheFrameLogOfTheHeadlessRun) {
  if (!onPath("xvfb-run")) {
    GTEST_SKIP() << "needs xvfb-run (Debian packages xvfb and xauth) to open a window";
  }
  const TempDir dir;
  writeFile(dir / "s.script", kScript);
  const std::string command =
      "cd '" + dir.path().string() +
      "' && SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 "
      "1280x1024x24' '" +
      PIRAMELO_BINARY + "' --no-config --script s.script --frame-log window.log --trace " +
      "window.jsonl --max-ms " + kMaxMs + " >out.txt 2>&1";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << readFile(dir / "out.txt");

  const auto headless =
      runPiramelo({"--headless", "--script", "s.script", "--frame-log", "headless.log", "--trace",
                   "headless.jsonl", "--max-ms", kMaxMs},
                  dir.path());
  ASSERT_EQ(headless.exitCode, 0) << headless.err;
  const std::string frames = readFile(dir / "headless.log");
  EXPECT_GT(std::count(frames.begin(), frames.end(), '\n'), 100) << frames;
  EXPECT_EQ(readFile(dir / "window.log"), frames);
  EXPECT_EQ(readFile(dir / "window.jsonl"), readFile(dir / "headless.jsonl"));
}

}  // namespace
