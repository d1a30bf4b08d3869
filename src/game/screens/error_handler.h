#pragma once
// The program's one error handler. A missing score file at start-up is created and the load
// goes on; every other error stops the program with the error report.
#include <string>

#include "game/state/game.h"

namespace scoring {

// Loads the table from QZ.SCO in the game's score directory, creating a fresh file when there
// is none. Any other failure stops the program with the error report.
HighScoreTable loadHighScores(core::Game& game);

// Writes the table to QZ.SCO; a failure stops the program with the error report and leaves the
// previous file whole.
void saveHighScores(core::Game& game);

// Shows the message on the screen and on standard error and ends the program with exit code 1.
[[noreturn]] void stopWithErrorReport(core::Game& game, const std::string& message);

}  // namespace scoring
