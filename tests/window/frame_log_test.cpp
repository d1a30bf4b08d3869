// SPDX-License-Identifier: MIT
// The window draws what the headless run computes: the same script gives the same frame log
// (and the same trace) in a real window under a virtual X server as headless, at full speed
// and at half speed, which only stretches the game against the wall clock.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <chrono>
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

// Runs the script s.script in `dir` in a window with these options and the frame log, trace and
// sound log NAME.log, NAME.jsonl and NAME.csv, until the virtual clock passes `maxMs`; the wall
// time it took, in ms.
double runInWindow(const TempDir& dir, const std::string& name, const std::string& options,
                   const std::string& maxMs) {
  const std::string command =
      "cd '" + dir.path().string() +
      "' && SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 "
      "1280x1024x24' '" +
      PIRAMELO_BINARY + "' --no-config " + options + " --script s.script --frame-log " + name +
      ".log --trace " + name + ".jsonl --sound-log " + name + ".csv --max-ms " + maxMs + " >" +
      name + ".txt 2>&1";
  const auto start = std::chrono::steady_clock::now();
  const int status = std::system(command.c_str());
  const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << readFile(dir / (name + ".txt"));
  return took.count();
}

// The headless run of the same script, the same three outputs as headless.*; its frame log.
std::string runHeadless(const TempDir& dir, const std::string& maxMs) {
  const auto headless =
      runPiramelo({"--headless", "--script", "s.script", "--frame-log", "headless.log", "--trace",
                   "headless.jsonl", "--sound-log", "headless.csv", "--max-ms", maxMs},
                  dir.path());
  EXPECT_EQ(headless.exitCode, 0) << headless.err;
  return readFile(dir / "headless.log");
}

void expectTheHeadlessOutputs(const TempDir& dir, const std::string& name) {
  EXPECT_EQ(readFile(dir / (name + ".log")), readFile(dir / "headless.log"));
  EXPECT_EQ(readFile(dir / (name + ".jsonl")), readFile(dir / "headless.jsonl"));
  EXPECT_EQ(readFile(dir / (name + ".csv")), readFile(dir / "headless.csv"));
}

TEST(Window, WritesTheFrameLogOfTheHeadlessRun) {
  if (!onPath("xvfb-run")) {
    GTEST_SKIP() << "needs xvfb-run (Debian packages xvfb and xauth) to open a window";
  }
  const TempDir dir;
  writeFile(dir / "s.script", kScript);
  runInWindow(dir, "window", "", kMaxMs);
  const std::string frames = runHeadless(dir, kMaxMs);
  EXPECT_GT(std::count(frames.begin(), frames.end(), '\n'), 100) << frames;
  expectTheHeadlessOutputs(dir, "window");
}

// At half speed every virtual second takes two real ones (at least: a loaded machine only makes
// it slower), and the game, its picture and its sounds on the virtual clock are those of the
// full speed.
TEST(Window, AtHalfSpeedTakesTwiceTheTimeForTheSameGame) {
  if (!onPath("xvfb-run")) {
    GTEST_SKIP() << "needs xvfb-run (Debian packages xvfb and xauth) to open a window";
  }
  constexpr double kVirtualMs = 5000;
  const TempDir dir;
  writeFile(dir / "s.script", kScript);
  const double wallMs = runInWindow(dir, "half", "--speed 50", "5000");
  const std::string frames = runHeadless(dir, "5000");
  EXPECT_GT(std::count(frames.begin(), frames.end(), '\n'), 100) << frames;
  expectTheHeadlessOutputs(dir, "half");
  // A sixtieth of a second's slack for where the pacer starts and ends.
  EXPECT_GE(wallMs, 2 * kVirtualMs - 1000.0 / 60);
}

}  // namespace
