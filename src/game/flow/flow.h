// SPDX-License-Identifier: MIT
#pragma once
// The places where control goes on after a screen, a life or a game is over. The game's flow
// never returns up a chain of calls: each step hands back the next place, and one loop goes
// there, so the stack stays flat however long the program runs.
namespace piramelo::game::flow {

enum class Flow {
  MainMenu,    // draw the menu and wait for the player
  NewGame,     // the first round's intro and the game's starting values
  StartRound,  // the pause before play, clear colours, the level row
  StartLife,   // a new life, or the end of the game when none is left
  NextRound,   // the bonus, the next round's intro
  EndGame,     // game over: the high-score entry
  Quit,        // the program ends
};

// How a turn ended; the trace names each one.
enum class TurnEnd {
  Completed,  // the whole turn was played: the next turn follows ("on")
  Fall,       // ZUMO jumped off the board
  Hit,        // ZUMO met the FRUIT
  Caught,     // ZUMO met the SNAKE
  SnakeOff,   // the SNAKE fell off the board or met the FRUIT
  Round,      // the board is finished
  Skip,       // the test key for the next round
};

}  // namespace piramelo::game::flow
