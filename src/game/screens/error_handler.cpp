/*
 * Turns a failure of the high-score file into the end of the program. Loading and saving pass the
 * error's text to stopWithErrorReport, which throws ProgramExit for runToExit to catch.
 */
#include "game/screens/error_handler.h"

#include <iostream>

#include "game/screens/high_score_file.h"
#include "machine/errors.h"

namespace scoring {

HighScoreTable loadHighScores(core::Game& game) {
  try {
    // The optional fetch comes first, so the load reads what it brought.
    if (game.config.fetchScores) game.config.fetchScores();
    return HighScoreFile(game.config.scoreDirectory).load();
  } catch (const HighScoreFileError& error) {
    stopWithErrorReport(game, error.what());
  }
}

void saveHighScores(core::Game& game) {
  try {
    HighScoreFile(game.config.scoreDirectory).save(game.highScores);
    // Runs only once the save has succeeded, since a failed save throws past it.
    if (game.config.storeScores) game.config.storeScores();
  } catch (const HighScoreFileError& error) {
    stopWithErrorReport(game, error.what());
  }
}

void stopWithErrorReport(core::Game& game, const std::string& message) {
  platform::Machine& m = game.machine;
  // The report starts on a line of its own, as the old interpreter's did.
  if (m.screen().column() != 1) m.printText("", true);
  m.printText(message, true);
  std::cerr << "piramelo: " << message << "\n";
  throw platform::ProgramExit{platform::kExitError};
}

}  // namespace scoring
