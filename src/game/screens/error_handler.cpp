// SPDX-License-Identifier: MIT
#include "game/screens/error_handler.h"

#include <iostream>
#include <utility>

#include "game/screens/high_score_file.h"
#include "machine/errors.h"

namespace scoring {

namespace {

HighScoreFile scoreFileOf(const core::Game& game) {
  platform::FileCalls& calls =
      game.config.fileCalls ? *game.config.fileCalls : platform::systemFileCalls();
  return HighScoreFile(game.config.scoreDirectory, calls);
}

}  // namespace

HighScoreTable loadHighScores(core::Game& game) {
  try {
    if (game.config.fetchScores) game.config.fetchScores();
    return scoreFileOf(game).load();
  } catch (const HighScoreFileError& error) {
    stopWithErrorReport(game, error.what());
  }
}

int saveHighScores(core::Game& game, const HighScoreEntry& entry) {
  try {
    SavedEntry saved = scoreFileOf(game).saveEntry(game.highScores, entry);
    game.highScores = std::move(saved.table);
    if (game.config.storeScores) game.config.storeScores();
    return saved.entry;
  } catch (const HighScoreFileError& error) {
    stopWithErrorReport(game, error.what());
  }
}

void stopWithErrorReport(core::Game& game, const std::string& message) {
  showErrorReport(game, message);
  throw platform::ProgramExit{platform::kExitError};
}

void showErrorReport(core::Game& game, const std::string& message) {
  std::cerr << "piramelo: " << message << std::endl;
  platform::Machine& m = game.machine;
  // The report starts on a line of its own, as the old interpreter's did.
  if (m.screen().column() != 1) m.printText("", true);
  m.printText(message, true);
}

}  // namespace scoring
