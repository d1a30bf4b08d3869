#include "game/screens/error_handler.h"

#include <iostream>
#include <optional>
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

// The replay of a saved entry is kept beside it; a failure there is kept for the report, so
// that it never costs the entry.
HighScoreFile::Alongside keepReplay(core::Game& game, const HighScoreEntry& entry,
                                    std::optional<std::string>& failure) {
  if (!game.config.replays.entrySaved) return {};
  return [&game, &entry, &failure](const std::filesystem::path& directory,
                                   const HighScoreTable& before, int place) {
    core::SavedGame saved{
        directory,         before, place, entry, game.state.roundNumber, game.gameStart,
        game.machine.now()};
    try {
      game.config.replays.entrySaved(saved);
    } catch (const platform::FileError& error) {
      failure = error.what();
    }
  };
}

}  // namespace

HighScoreTable loadHighScores(core::Game& game) {
  try {
    if (game.config.fetchScores) game.config.fetchScores();
    if (game.config.replays.scoresLoaded) {
      std::string bytes;
      HighScoreTable table = scoreFileOf(game).load(&bytes);
      game.config.replays.scoresLoaded(bytes);
      return table;
    }
    return scoreFileOf(game).load();
  } catch (const HighScoreFileError& error) {
    stopWithErrorReport(game, error.what());
  }
}

int saveHighScores(core::Game& game, const HighScoreEntry& entry) {
  std::optional<std::string> replayFailure;
  try {
    if (game.config.replays.savingEntry) game.config.replays.savingEntry();
    SavedEntry saved =
        scoreFileOf(game).saveEntry(game.highScores, entry, keepReplay(game, entry, replayFailure));
    game.highScores = std::move(saved.table);
    if (game.config.storeScores) game.config.storeScores();
    if (replayFailure) stopWithErrorReport(game, *replayFailure);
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
