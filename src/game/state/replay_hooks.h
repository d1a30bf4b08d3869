// SPDX-License-Identifier: MIT
#pragma once
// What the game tells whoever keeps its replays beside QZ.SCO: the file's bytes as they were
// read at start-up, and every entry saved, while the file's lock is still held.
#include <filesystem>
#include <functional>
#include <string>

#include "game/state/high_scores.h"
#include "machine/cost_model.h"

namespace piramelo::game::state {

struct SavedGame {
  std::filesystem::path directory;  // the folder QZ.SCO really lives in
  state::HighScoreTable before;     // the table on disk just before the entry went in
  int place = 0;                    // the row the entry took
  state::HighScoreEntry entry;
  int round = 0;  // the round the game reached
  machine::Micros gameStart = 0;
  machine::Micros gameEnd = 0;  // now: the entry is saved
};

struct ReplayHooks {
  std::function<void(const std::string& bytes)> scoresLoaded{};
  // Runs just before an entry is saved (a check of a replay puts the table on disk then).
  std::function<void()> savingEntry{};
  // Runs once the table with the entry is on disk. It may throw platform::FileError: the entry
  // stays saved, and the error is reported as every other file error is.
  std::function<void(const SavedGame&)> entrySaved{};
};

}  // namespace piramelo::game::state
