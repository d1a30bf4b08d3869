// SPDX-License-Identifier: MIT
#pragma once
// The SNAKE: where it waits, when it enters and moves, its choice of direction, its hop and
// its fall off the board.
#include "game/state/game.h"

namespace piramelo::game::actors {

// What the SNAKE's part of a turn came to.
enum class SnakeStep {
  Stayed,      // it waits below the pyramid, entered on tile 13, or stands or hopped on the board
  KnockedOff,  // it jumped off the board or onto the FRUIT: its fall has been shown
};

// The start of a life: the SNAKE waits below the pyramid, off the board.
void sendSnakeToWait(state::Game& game);
// The SNAKE's part of a turn, at its pace: it may enter on tile 13 once enough tiles are done
// and turns have passed, and once on the board it moves every snakeMoveInterval turns.
SnakeStep takeSnakeTurn(state::Game& game);

// The direction the SNAKE takes towards ZUMO, given the two random values drawn for its errors.
// Pure, for the table test.
state::Move snakeDirection(const state::GameState& s, float verticalDraw, float horizontalDraw);

// Draws exactly two random values and returns one of the four diagonals.
state::Move chooseSnakeDirection(state::Game& game);
// Moves the SNAKE one tile; returns false when the move left the board: the SNAKE has then been
// knocked off (`knockSnakeOff`) and the life is over.
bool moveSnake(state::Game& game, state::Move direction);
void hopSnake(state::Game& game, int x1, int y1);
// The fall off the board and the bonus it earns; the life is over, and the next one is given
// back (`giveSnakeLifeBack`) after the bonus and pause screen.
void knockSnakeOff(state::Game& game);
// The next life spends one, so the SNAKE's fall costs the player nothing.
void giveSnakeLifeBack(state::Game& game);

}  // namespace piramelo::game::actors
