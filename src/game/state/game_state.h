// SPDX-License-Identifier: MIT
#pragma once
// The one record of game variables that every part of the game reads and writes.
#include <array>
#include <string>

#include "game/state/move.h"
#include "machine/sprite_image.h"

namespace piramelo::game::state {

inline constexpr int kTileCount = 28;

// The four move keys, one character each, compared exactly as stored.
struct KeyMap {
  std::string keyUpRight = "8";
  std::string keyUpLeft = "7";
  std::string keyDownLeft = "4";
  std::string keyDownRight = "5";
};

using TileColors = std::array<int, kTileCount + 1>;  // index = tile number; 0 = off the board

struct GameState {
  // Settings, for the whole run.
  int backgroundColor = 0;
  int paletteNumber = 0;
  int joyCenterX = 0;
  int joyCenterY = 0;
  bool joystickEnabled = false;
  bool testMode = false;
  bool demoMode = false;
  KeyMap keyMap{"", "", "", ""};

  // Board colours. Entry 0 becomes 3 during the title, so that tile 0 reads as finished.
  TileColors topColor{};
  TileColors leftColor{};
  TileColors rightColor{};

  // Level values in force, copied from the level table at every round start.
  int snakeMinTiles = 0;
  int snakeMinTurns = 0;
  int snakeMoveInterval = 0;
  int turnDelay = 0;
  float fruitThreshold = 0.0f;

  // Progress of the game. The score stays within 0..32767; the turn counters are wide enough
  // never to wrap, however long a life lasts.
  int roundNumber = 0;
  int lives = 0;
  int score = 0;
  int tilesDone = 0;
  int pendingBonus = 0;
  long long turnCount = 0;
  bool landingPending = false;

  // Actors: where each image is stamped, and the tile it stands on (0: not on the board).
  int zumoX = 0;
  int zumoY = 0;
  int zumoTile = 0;
  int snakeX = 0;
  int snakeY = 0;
  int snakeTile = 0;
  long long snakeLastMoveTurn = 0;
  int fruitX = 0;
  int fruitY = 0;
  int fruitTile = 0;
  Move moveDir = Move::Unset;  // the move chosen for this turn

  // Face colours of the next drawTile; they keep their values between calls.
  int drawTop = 0;
  int drawLeft = 0;
  int drawRight = 0;

  machine::SpriteImage zumoImage;
  machine::SpriteImage snakeImage;
  machine::SpriteImage fruitImage;
};

}  // namespace piramelo::game::state
