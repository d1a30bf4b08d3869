// SPDX-License-Identifier: MIT
#pragma once
// The fixture most tests of the game start from: a game on a machine of its own.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "game/state/game.h"
#include "harness/harness.h"
#include "machine/machine.h"

namespace testing_support {

// A script from its text, as tests write them.
platform::ScriptPlayer scriptOf(const std::string& text);

// The move of a two-letter code as the trace writes it ("UR", "LL", "NM"; "" for none yet).
core::Move moveOf(std::string_view code);

class GameTest : public ::testing::Test {
 protected:
  // `host` stands for the back end behind the harness.
  explicit GameTest(platform::MachineConfig config = {}, platform::Host* host = nullptr)
      : machine(std::move(config)), harness(machine, host) {}

  // The harness plays this script from now on.
  void play(const std::string& script) { harness.setScript(scriptOf(script)); }

  platform::Machine machine;
  platform::Harness harness;
  core::Game game{machine, harness};
  core::GameState& s = game.state;
};

// The watcher is a host behind the harness that sees the machine advance; it is built before the
// machine.
template <class Watcher>
struct WatcherOf {
  Watcher watcher;
};

template <class Watcher>
class WatchedGameTest : protected WatcherOf<Watcher>, public GameTest {
 protected:
  explicit WatchedGameTest(platform::MachineConfig config = {})
      : GameTest(std::move(config), &this->watcher) {}
};

}  // namespace testing_support
