// SPDX-License-Identifier: MIT
#pragma once
// The program's one error handler. A missing score file at start-up is created and the load
// goes on; every other error stops the program with the error report.
#include <string>

#include "game/state/game.h"

namespace piramelo::game::screens {

// Loads the table from QZ.SCO in the game's score directory, creating a fresh file when there
// is none. Any other failure stops the program with the error report.
state::HighScoreTable loadHighScores(state::Game& game);

// Enters (name, score) into the table on disk (the game's own, unless another game has saved
// into the same directory since) and writes it; the game's table becomes the table written.
// Returns the row the entry took, 0 if none. A failure stops the program with the error report
// and leaves the previous file whole; a lock that another game holds too long is reported and
// the player may try again (any key) or give up (Esc). The same holds for the load.
int saveHighScores(state::Game& game, const state::HighScoreEntry& entry);

// Shows the message on the screen and on standard error and ends the program with exit code 1.
[[noreturn]] void stopWithErrorReport(state::Game& game, const std::string& message);

// The error report alone: the message on the screen, on a line of its own, and on standard
// error.
void showErrorReport(state::Game& game, const std::string& message);

}  // namespace piramelo::game::screens
