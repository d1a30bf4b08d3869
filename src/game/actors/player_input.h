// SPDX-License-Identifier: MIT
#pragma once
// The move of each turn: a key, a held joystick button, or in a demonstration game the
// computer player.
#include <functional>
#include <string>

#include "game/state/game.h"

namespace piramelo::game::actors {

enum class InputResult {
  Move,       // moveDir holds the turn's move
  NextRound,  // the test key ended the round: the turn goes no further
};

// Sets moveDir from what is there at this moment; never waits.
InputResult readPlayerInput(state::Game& game);

// The move for a stick reading against the calibrated centre: no dead zone, strict tests.
state::Move stickMove(int x, int y, int centreX, int centreY);

// What the computer player knows of one candidate move.
struct AutoCandidate {
  int tile = 0;  // the tile the move leads to (0: off the board)
  int zumoTile = 0;
  int snakeTile = 0;
  int fruitTile = 0;
  int topColor = 0;         // the candidate tile's top colour (3 for tile 0)
  bool sameAsLast = false;  // the move is the one accepted last
  int sweep = 1;            // sweeps over the five candidates so far
};

// The computer player's judgement of a candidate. `draw` gives one fresh random value per test
// reached, five at most.
bool judgeCandidate(const AutoCandidate& candidate, const std::function<float()>& draw);

// The computer player: tries the five candidates until one is accepted; sets moveDir.
void chooseAutoMove(state::Game& game);
// The same with the values drawn by `draw` instead of the machine's generator.
void chooseAutoMove(state::Game& game, const std::function<float()>& draw);
// Judges the move in moveDir leading to candidateTile; on acceptance it becomes lastAutoDir.
bool judgeAutoMove(state::Game& game, int candidateTile, int autoSweep,
                   const std::function<float()>& draw);

}  // namespace piramelo::game::actors
