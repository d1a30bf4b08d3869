// SPDX-License-Identifier: MIT
// Hours of random input in one process: whatever the player types, presses or pushes, the game
// must go on to the end of its time without a crash, keep every rule in its trace, open every
// screen of the menu, hold its stack and its memory flat and keep the high-score file as the
// table it holds. The length comes from PIRAMELO_SOAK_HOURS (virtual hours; one when unset), the
// seed of the input from PIRAMELO_SOAK_SEED (kSoakSeed when unset); with PIRAMELO_SOAK_DIR the
// script, the trace and QZ.SCO are kept there. The program itself then plays the same script,
// and must write the same trace and the same QZ.SCO.
#include <gtest/gtest.h>
#include <malloc.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <set>

#include "game/flow/program.h"
#include "game/state/high_scores.h"
#include "harness/harness.h"
#include "harness/trace.h"
#include "machine/errors.h"
#include "support/random_script.h"
#include "support/run_piramelo.h"
#include "support/trace_checker.h"

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer's count of the heap in use; GCC ships no header that declares it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace piramelo::game::flow {
namespace {

namespace fs = std::filesystem;
using port::Point;

constexpr double kDefaultHours = 1.0;
constexpr machine::Micros kMicrosPerHour = 3'600'000'000;
// Room for what legitimately comes and goes between two visits of the menu: keys typed ahead,
// a trace record being written.
constexpr std::size_t kHeapSlackBytes = 1 << 20;

// The seed of the input; another one (PIRAMELO_SOAK_SEED) plays other hours.
std::uint64_t soakSeed() {
  const char* text = std::getenv("PIRAMELO_SOAK_SEED");
  return text != nullptr ? std::strtoull(text, nullptr, 10) : test_support::kSoakSeed;
}

double soakHours() {
  const char* text = std::getenv("PIRAMELO_SOAK_HOURS");
  return text != nullptr ? std::strtod(text, nullptr) : kDefaultHours;
}

// Bytes the program holds on the heap right now. The address sanitizer keeps freed blocks
// back for a while, so there it is asked for the blocks still in use.
std::size_t liveHeapBytes() {
#if defined(__SANITIZE_ADDRESS__)
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

std::uintptr_t frameAddress() {
  return reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
}

// Notes the depth of the stack at the first clock advance after each arrival at the menu and
// at each turn, and the heap at every arrival at the menu once the run has settled.
class SoakWatcher : public machine::Host {
 public:
  explicit SoakWatcher(machine::Micros settled) : settled_(settled) {}

  void advanced(machine::Machine& m) override {
    const int menus = harness->script().visits(Point::Menu);
    if (menus != menusSeen_) {
      menusSeen_ = menus;
      menuDepths.insert(frameAddress());
      noteHeap(m.now());
    }
    const int turns = harness->script().visits(Point::Turn);
    if (turns != turnsSeen_) {
      turnsSeen_ = turns;
      turnDepths.insert(frameAddress());
    }
  }

  const harness::Harness* harness = nullptr;
  std::set<std::uintptr_t> menuDepths;
  std::set<std::uintptr_t> turnDepths;
  std::size_t heapWhenSettled = 0;
  std::size_t mostHeapAfter = 0;

 private:
  void noteHeap(machine::Micros now) {
    if (now < settled_) return;
    const std::size_t heap = liveHeapBytes();
    if (heapWhenSettled == 0) heapWhenSettled = heap;
    mostHeapAfter = std::max(mostHeapAfter, heap);
  }

  machine::Micros settled_;
  int menusSeen_ = 0;
  int turnsSeen_ = 0;
};

// Where the run's files go: a kept directory when asked for, a temporary one otherwise.
class SoakDirectory {
 public:
  SoakDirectory() {
    if (const char* kept = std::getenv("PIRAMELO_SOAK_DIR")) {
      path_ = fs::absolute(kept);
      fs::create_directories(path_);
      fs::remove(path_ / state::kHighScoreFileName);
    } else {
      temporary_ = std::make_unique<test_support::TempDir>();
      path_ = temporary_->path();
    }
  }
  const fs::path& path() const { return path_; }

 private:
  std::unique_ptr<test_support::TempDir> temporary_;
  fs::path path_;
};

struct SoakRun {
  int code = -1;
  machine::Micros ended = 0;
  std::array<int, port::kPointCount> visits{};
  state::HighScoreTable table;
};

SoakRun runSoak(const fs::path& dir, machine::Micros length, SoakWatcher& watcher) {
  const fs::path script = dir / "soak.script";
  test_support::writeFile(script, test_support::randomScript(soakSeed(), length));
  machine::MachineConfig config;
  config.maxTime = length;
  machine::Machine machine(config);
  harness::Harness harness(machine, &watcher);
  watcher.harness = &harness;
  harness.setScript(harness::ScriptPlayer(harness::loadScript(script.string())));
  harness::Trace trace((dir / "soak.jsonl").string());
  harness.setTrace(&trace);
  state::Game game(machine, harness, state::GameConfig{dir});
  SoakRun run;
  run.code = runToExit(game);
  run.ended = machine.now();
  for (int i = 0; i < port::kPointCount; ++i)
    run.visits[i] = harness.script().visits(static_cast<Point>(i));
  run.table = game.highScores;
  return run;
}

std::string millisText(machine::Micros micros) {
  const std::string fraction = std::to_string(1000 + micros % 1000).substr(1);
  return std::to_string(micros / 1000) + "." + fraction;
}

// The same script through the program itself, in a directory of its own with no QZ.SCO yet.
int runProgram(const fs::path& dir, const fs::path& script, machine::Micros length) {
  fs::create_directories(dir);
  fs::remove(dir / state::kHighScoreFileName);
  const auto run = test_support::runPiramelo({"--headless", "--script", script.string(), "--trace",
                                              "soak.jsonl", "--max-ms", millisText(length)},
                                             dir);
  if (run.exitCode != 0) std::cerr << run.err;
  return run.exitCode;
}

void printSummary(double hours, double seconds, const SoakRun& run, const SoakWatcher& watcher,
                  const test_support::TraceChecker& checker) {
  std::cout << "soak: " << hours << " virtual hours in " << seconds << " s, seed " << soakSeed()
            << ", heap " << watcher.heapWhenSettled << " bytes when settled, at most "
            << watcher.mostHeapAfter << " after\nsoak: points";
  for (int i = 0; i < port::kPointCount; ++i)
    std::cout << " " << port::pointName(static_cast<Point>(i)) << "=" << run.visits[i];
  std::cout << "\nsoak: records";
  for (const auto& [ev, count] : checker.counts())
    std::cout << " " << ev << "=" << count;
  std::cout << std::endl;
}

TEST(Soak, RandomInputForHoursKeepsEveryRuleAndAFlatStackAndHeap) {
  const double hours = soakHours();
  const auto length = static_cast<machine::Micros>(hours * static_cast<double>(kMicrosPerHour));
  ASSERT_GT(length, 0) << "PIRAMELO_SOAK_HOURS must be a positive number of hours";
  SoakDirectory dir;
  SoakWatcher watcher(length / 10);
  const auto started = std::chrono::steady_clock::now();
  const SoakRun run = runSoak(dir.path(), length, watcher);
  const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - started;

  std::ifstream traceFile(dir.path() / "soak.jsonl");
  const test_support::TraceChecker checker = test_support::checkTrace(traceFile);
  printSummary(hours, wall.count(), run, watcher, checker);

  // It ran to the end of its time: no error report, no early end.
  EXPECT_EQ(run.code, machine::kExitNormal);
  EXPECT_GT(run.ended, length);
  EXPECT_TRUE(checker.faults().empty()) << checker.report();
  EXPECT_EQ(checker.turnsReplayed(), checker.counts().at("turn"));
  // Every screen of the menu was opened, and the game's own waiting places were reached; the
  // seed's input does all that within its first hour.
  if (hours >= 1.0) {
    for (const Point point : {Point::Menu, Point::Pause, Point::Turn, Point::Ask, Point::Line,
                              Point::Page, Point::Colors, Point::Calibrate}) {
      EXPECT_GT(run.visits[static_cast<int>(point)], 0) << port::pointName(point);
    }
    EXPECT_GT(checker.counts().count("saved"), 0u) << "no name was ever entered";
  }
  // However long it runs, the menu and the turns are reached at one depth of the stack.
  EXPECT_EQ(watcher.menuDepths.size(), 1u);
  EXPECT_EQ(watcher.turnDepths.size(), 1u);
  EXPECT_LT(watcher.mostHeapAfter - watcher.heapWhenSettled, kHeapSlackBytes)
      << "heap bytes when settled: " << watcher.heapWhenSettled;
  // What the game holds is what the file holds.
  const std::string scores = test_support::readFile(dir.path() / state::kHighScoreFileName);
  EXPECT_EQ(scores, state::formatHighScoreFile(run.table));

  // The program, given the same script, plays the very same hours.
  const fs::path program = dir.path() / "program";
  ASSERT_EQ(runProgram(program, dir.path() / "soak.script", length), 0);
  EXPECT_TRUE(test_support::readFile(program / "soak.jsonl") ==
              test_support::readFile(dir.path() / "soak.jsonl"))
      << "the program's trace differs from the soak's";
  EXPECT_EQ(test_support::readFile(program / state::kHighScoreFileName), scores);
}

}  // namespace
}  // namespace piramelo::game::flow
