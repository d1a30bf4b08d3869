// SPDX-License-Identifier: MIT
#pragma once
// The fixture most tests of the game start from: a game on a machine of its own.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "game/state/game.h"
#include "harness/harness.h"
#include "machine/machine.h"

namespace piramelo::test_support {

// A script from its text, as tests write them.
harness::ScriptPlayer scriptOf(const std::string& text);

// The move of a two-letter code as the trace writes it ("UR", "LL", "NM"; "" for none yet).
game::state::Move moveOf(std::string_view code);

class GameTest : public ::testing::Test {
 protected:
  // `host` stands for the back end behind the harness.
  explicit GameTest(machine::MachineConfig config = {}, machine::Host* host = nullptr)
      : machine(std::move(config)), harness(machine, host) {}

  // The harness plays this script from now on.
  void play(const std::string& script) { harness.setScript(scriptOf(script)); }

  machine::Machine machine;
  harness::Harness harness;
  game::state::Game game{machine, harness};
  game::state::GameState& s = game.state;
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
  explicit WatchedGameTest(machine::MachineConfig config = {})
      : GameTest(std::move(config), &this->watcher) {}
};

}  // namespace piramelo::test_support
