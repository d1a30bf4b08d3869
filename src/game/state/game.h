// SPDX-License-Identifier: MIT
#pragma once
// The game object: the one GameState, the high-score table beside it, and the machine it runs
// on. Every part of the game reaches all three through it.
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "files/file_calls.h"
#include "game/state/game_state.h"
#include "game/state/high_scores.h"
#include "game/state/replay_hooks.h"
#include "machine/machine.h"
#include "port/harness_port.h"

namespace piramelo::game::state {

struct GameConfig {
  std::filesystem::path scoreDirectory = ".";
  // Where QZ.SCO is kept beyond the score directory, as in a browser's storage: `fetchScores`
  // brings it into the directory before the table is read, `storeScores` sends it out after
  // every save. Either may throw scoring::HighScoreFileError. Empty on the desktop. (The braces
  // keep `GameConfig{directory}` free of missing-initializer warnings.)
  std::function<void()> fetchScores{};
  std::function<void()> storeScores{};
  // The system calls that write QZ.SCO; a test hands in calls that fail. Null: the system's.
  files::FileCalls* fileCalls = nullptr;
  // How long another game may hold the score folder's lock before a save asks the player
  // whether to try again.
  std::chrono::milliseconds scoreLockBound{10000};
  ReplayHooks replays{};
};

// What the trace says of the turn in progress.
struct TurnLog {
  long long number = 0;  // turns since the program started, over all games
  std::string key;       // the key the turn's input read took, "" if none
};

struct Game {
  Game(machine::Machine& m, port::HarnessPort& h, GameConfig c = {})
      : machine(m), harness(h), config(std::move(c)) {}

  machine::Machine& machine;
  port::HarnessPort& harness;  // the named points and the trace
  GameConfig config;
  GameState state;
  state::HighScoreTable highScores;
  // The move the computer player accepted last; it lives for the whole run.
  Move lastAutoDir = Move::Unset;
  TurnLog turn;
  machine::Micros gameStart = 0;  // the virtual time the game in progress started
};

// Busy wait of 10 x n empty loop iterations, on the machine's clock.
void delayUnits(Game& game, long n);

}  // namespace piramelo::game::state
