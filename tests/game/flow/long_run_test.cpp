// SPDX-License-Identifier: MIT
// A thousand demonstration games in one process: the flow from game to game must not grow the
// stack or the memory, and every game keeps the rules.
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "game/flow/program.h"
#include "harness/harness.h"
#include "harness/trace.h"
#include "machine/errors.h"
#include "support/run_piramelo.h"
#include "support/trace_checker.h"

namespace piramelo::game::flow {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif

long residentKilobytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return 0;
}

// Watches the main menu: at the first clock advance after each arrival there it notes how deep
// the stack is and, now and then, how much memory the process holds.
class MenuWatcher : public machine::Host {
 public:
  explicit MenuWatcher(int games) : games_(games) {}
  void advanced(machine::Machine& /*m*/) override {
    const int visits = harness->script().visits(port::Point::Menu);
    if (visits == seen_) return;
    seen_ = visits;
    char here = 0;
    stackDepths.insert(reinterpret_cast<std::uintptr_t>(&here));
    if (visits == 11) memoryAfterTenGames = residentKilobytes();
    if (visits == games_ + 1) {
      memoryAtTheEnd = residentKilobytes();
      throw machine::ProgramExit{0};
    }
  }
  const harness::Harness* harness = nullptr;
  std::set<std::uintptr_t> stackDepths;
  long memoryAfterTenGames = 0;
  long memoryAtTheEnd = 0;

 private:
  int games_;
  int seen_ = 0;
};

TEST(LongRun, AThousandDemonstrationGamesKeepTheStackAndMemoryFlat) {
  constexpr int kGames = 1000;
  MenuWatcher watcher(kGames);
  machine::Machine machine;
  harness::Harness harness(machine, &watcher);
  watcher.harness = &harness;
  // Every game is played again from the rules as its trace is written.
  test_support::TraceChecker checker;
  test_support::CheckingOut lines(checker);
  harness::Trace trace(&lines);
  harness.setTrace(&trace);
  test_support::TempDir dir;
  state::Game game(machine, harness, state::GameConfig{dir.path()});
  EXPECT_THROW(runGame(game), machine::ProgramExit);
  ASSERT_EQ(harness.script().visits(port::Point::Menu), kGames + 1);
  EXPECT_TRUE(checker.faults().empty()) << checker.report();
  EXPECT_EQ(checker.counts().at("gameover"), kGames);
  EXPECT_EQ(checker.turnsReplayed(), checker.counts().at("turn"));
  // Every arrival at the menu is at the same depth of the stack.
  EXPECT_EQ(watcher.stackDepths.size(), 1u);
  // With the address sanitizer, freed memory is held back on purpose; its leak check covers
  // the memory there.
  if (!kAddressSanitizer) {
    EXPECT_LT(watcher.memoryAtTheEnd - watcher.memoryAfterTenGames, 2048)
        << "kB after ten games: " << watcher.memoryAfterTenGames;
  }
}

}  // namespace
}  // namespace piramelo::game::flow
