// SPDX-License-Identifier: MIT
// An idle loop that passes its quiet polls in one step must end exactly as the same loop polling
// one by one: same clock, same rounds, same way out. A back end that does nothing makes the
// machine poll one by one, which gives the reference.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "harness/harness.h"
#include "machine/errors.h"
#include "machine/machine.h"

namespace piramelo::harness {

using machine::Host;
using machine::Machine;
using machine::Micros;
namespace {

class SilentHost : public Host {
 public:
  void advanced(Machine& /*machine*/) override {}
};

// A back end, like the page, whose own input can come only now and then: the script's events
// must still arrive at their polls.
class NowAndThenHost : public Host {
 public:
  void advanced(Machine& /*machine*/) override {}
  std::optional<Micros> quietUntil(const Machine& machine) const override {
    return machine.now() + 7'777;
  }
};

struct LoopEnd {
  std::string how;  // "q", "button", "timeout" or "limit"
  Micros clock = 0;
  long rounds = 0;
  bool operator==(const LoopEnd&) const = default;
};

// The shape of the menu's wait: a key poll and two button reads a round, Q or (when the
// buttons count) a held button leaves, other keys are dropped, the polls run out.
LoopEnd menuShapedLoop(Machine& m, long polls, bool buttonsCount) {
  LoopEnd end;
  long countdown = polls;
  try {
    while (true) {
      ++end.rounds;
      const std::string key = m.pollKey();
      if (key == "q") {
        end.how = "q";
        break;
      }
      const bool a = m.readTrigger(1);
      const bool b = m.readTrigger(3);
      if (buttonsCount && (a || b)) {
        end.how = "button";
        break;
      }
      if (--countdown <= 0) {
        end.how = "timeout";
        break;
      }
      const long skipped = m.skipQuietPolls(countdown - 1, machine::kKeyAndButtonsPoll);
      countdown -= skipped;
      end.rounds += skipped;
    }
  } catch (const machine::ProgramExit&) {
    end.how = "limit";
  }
  end.clock = m.now();
  return end;
}

struct QuietCase {
  const char* name;
  const char* script;
  std::optional<Micros> maxTime;
  bool buttonsCount;
};

LoopEnd runCase(const QuietCase& c, Host* host) {
  machine::MachineConfig config;
  config.maxTime = c.maxTime;
  Machine m(config);
  Harness harness(m, host);  // the host, if any, stands for a back end behind the harness
  harness.setScript(ScriptPlayer(parseScript(c.script, "quiet.script")));
  m.wait(1);  // the loop starts off a round boundary
  return menuShapedLoop(m, 20000, c.buttonsCount);
}

TEST(QuietPolls, PassingThemInOneStepEndsAsPollingOneByOne) {
  const QuietCase cases[] = {
      {"nothing happens", "", std::nullopt, true},
      {"a key between two polls", "at 1234.567 key q\n", std::nullopt, true},
      {"a key on a round's first poll", "at 5.001 key q\n", std::nullopt, true},
      {"a key on a button read", "at 5.481 key q\n", std::nullopt, true},
      {"a key just before a round", "at 5 key q\n", std::nullopt, true},
      {"a dropped key, then the way out", "at 100 key x\nat 2000.5 key q\n", std::nullopt, true},
      {"a press that leaves", "at 3000 button A down\n", std::nullopt, true},
      {"a held button that does not count", "at 0 button B down\nat 4000 button B up\n",
       std::nullopt, false},
      {"the time limit in the middle", "", 7'777'500, true},
      {"the time limit on a round's end", "", 1'000'001, true},
      {"the time limit before a key", "at 9000 key q\n", 8'000'000, true},
      {"a key after the polls run out", "at 20000 key q\n", std::nullopt, true},
  };
  for (const QuietCase& c : cases) {
    SCOPED_TRACE(c.name);
    SilentHost host;
    const LoopEnd oneByOne = runCase(c, &host);
    const LoopEnd skipping = runCase(c, nullptr);
    EXPECT_EQ(skipping.how, oneByOne.how);
    EXPECT_EQ(skipping.clock, oneByOne.clock);
    EXPECT_EQ(skipping.rounds, oneByOne.rounds);
    NowAndThenHost nowAndThen;
    EXPECT_EQ(runCase(c, &nowAndThen), oneByOne);
  }
}

TEST(QuietPolls, NothingIsPassedWhileAKeyWaitsOrWithABackEnd) {
  Machine m;
  m.keyboard().push("a");
  EXPECT_EQ(m.skipQuietPolls(100, machine::kKeyPoll), 0);
  SilentHost host;
  Machine window(machine::MachineConfig{}, &host);
  EXPECT_EQ(window.skipQuietPolls(100, machine::kKeyPoll), 0);
  EXPECT_EQ(window.now(), 0);
}

TEST(QuietPolls, AWaitWithoutEndNeverRunsTheClockOver) {
  Machine m;
  while (m.skipQuietPolls(machine::kPollForever, machine::kKeyAndButtonsPoll) > 0) {
  }
  EXPECT_EQ(m.pollKey(), "");
  EXPECT_GT(m.now(), 0);
}

}  // namespace
}  // namespace piramelo::harness
