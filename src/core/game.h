#pragma once
// The game object: the one GameState, the high-score table beside it, and the machine it runs
// on. Every part of the game reaches all three through it.
#include <filesystem>
#include <functional>
#include <string>

#include "core/game_state.h"
#include "platform/file_calls.h"
#include "platform/machine.h"
#include "scoring/high_scores.h"

namespace core {

struct GameConfig {
  std::filesystem::path scoreDirectory = ".";
  // Where QZ.SCO is kept beyond the score directory, as in a browser's storage: `fetchScores`
  // brings it into the directory before the table is read, `storeScores` sends it out after
  // every save. Either may throw scoring::HighScoreFileError. Empty on the desktop. (The braces
  // keep `GameConfig{directory}` free of missing-initializer warnings.)
  std::function<void()> fetchScores{};
  std::function<void()> storeScores{};
  // The system calls that write QZ.SCO; a test hands in calls that fail. Null: the system's.
  platform::FileCalls* fileCalls = nullptr;
};

// What the trace says of the turn in progress.
struct TurnLog {
  long long number = 0;  // turns since the program started, over all games
  std::string key;       // the key the turn's input read took, "" if none
};

struct Game {
  Game(platform::Machine& m, GameConfig c = {}) : machine(m), config(std::move(c)) {}

  platform::Machine& machine;
  GameConfig config;
  GameState state;
  scoring::HighScoreTable highScores;
  // The move the computer player accepted last; it lives for the whole run.
  std::string lastAutoDir;
  TurnLog turn;
};

// Busy wait of 10 x n empty loop iterations, on the machine's clock.
void delayUnits(Game& game, long n);

}  // namespace core
