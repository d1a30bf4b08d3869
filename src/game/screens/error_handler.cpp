// SPDX-License-Identifier: MIT
#include "game/screens/error_handler.h"

#include <optional>
#include <utility>

#include "files/directory_lock.h"
#include "files/standard_error.h"
#include "game/screens/high_score_file.h"
#include "machine/errors.h"

namespace piramelo::game::screens {

using state::HighScoreTable;

namespace {

constexpr const char* kWaitingMessage = "waiting for another game to finish saving\u2026";
constexpr const char* kRetryMessage = "Press a key to try again, Esc to give up.";
constexpr machine::Micros kRetryPoll = 10'000;

// The lock is waited for with a bound, and a stop (Ctrl+C, SIGTERM) ends the wait as it ends a
// game. The player hears of the wait on the terminal, as a file error is reported.
HighScoreFile scoreFileOf(state::Game& game) {
  files::FileCalls& calls =
      game.config.fileCalls ? *game.config.fileCalls : files::systemFileCalls();
  files::LockWait wait;
  wait.bound = game.config.scoreLockBound;
  wait.stopAsked = [&game] { return game.machine.stopAsked(); };
  wait.waiting = [] { files::sayToStandardError(kWaitingMessage); };
  return HighScoreFile(game.config.scoreDirectory, calls, std::move(wait));
}

// After the error report of a lock held too long: true for a key (try again), false for Esc.
bool askToTryAgain(state::Game& game) {
  machine::Machine& m = game.machine;
  m.printText(kRetryMessage, true);
  for (;;) {
    const std::string key = m.pollKey();
    if (key == "\x1b") return false;
    if (!key.empty()) return true;
    m.wait(kRetryPoll);
  }
}

// Runs a load or a save; a lock that another game holds past the bound is reported, and the
// player may try again (the entry is still in hand) or give up, which ends the program as every
// other file error does. A stop during the wait ends the program normally.
template <typename Action>
auto withRetries(state::Game& game, Action action) {
  for (;;) {
    try {
      return action();
    } catch (const files::LockTimedOut& error) {
      showErrorReport(game, error.what());
      if (!askToTryAgain(game)) throw machine::ProgramExit{machine::kExitError};
    } catch (const files::LockWaitStopped&) {
      throw machine::ProgramExit{machine::kExitNormal};
    } catch (const HighScoreFileError& error) {
      stopWithErrorReport(game, error.what());
    }
  }
}

// The replay of a saved entry is kept beside it; a failure there is kept for the report, so
// that it never costs the entry.
HighScoreFile::Alongside keepReplay(state::Game& game, const state::HighScoreEntry& entry,
                                    std::optional<std::string>& failure) {
  if (!game.config.replays.entrySaved) return {};
  return [&game, &entry, &failure](const std::filesystem::path& directory,
                                   const HighScoreTable& before, int place) {
    state::SavedGame saved{
        directory,         before, place, entry, game.state.roundNumber, game.gameStart,
        game.machine.now()};
    try {
      game.config.replays.entrySaved(saved);
    } catch (const files::FileError& error) {
      failure = error.what();
    }
  };
}

}  // namespace

HighScoreTable loadHighScores(state::Game& game) {
  return withRetries(game, [&game] {
    if (game.config.fetchScores) game.config.fetchScores();
    if (game.config.replays.scoresLoaded) {
      std::string bytes;
      HighScoreTable table = scoreFileOf(game).load(&bytes);
      game.config.replays.scoresLoaded(bytes);
      return table;
    }
    return scoreFileOf(game).load();
  });
}

int saveHighScores(state::Game& game, const state::HighScoreEntry& entry) {
  return withRetries(game, [&game, &entry] {
    std::optional<std::string> replayFailure;
    if (game.config.replays.savingEntry) game.config.replays.savingEntry();
    SavedEntry saved =
        scoreFileOf(game).saveEntry(game.highScores, entry, keepReplay(game, entry, replayFailure));
    game.highScores = std::move(saved.table);
    if (game.config.storeScores) game.config.storeScores();
    if (replayFailure) stopWithErrorReport(game, *replayFailure);
    return saved.entry;
  });
}

void stopWithErrorReport(state::Game& game, const std::string& message) {
  showErrorReport(game, message);
  throw machine::ProgramExit{machine::kExitError};
}

void showErrorReport(state::Game& game, const std::string& message) {
  files::sayToStandardError(message);
  machine::Machine& m = game.machine;
  // The report starts on a line of its own, as the old interpreter's did.
  if (m.screen().column() != 1) m.printText("", true);
  m.printText(message, true);
}

}  // namespace piramelo::game::screens
