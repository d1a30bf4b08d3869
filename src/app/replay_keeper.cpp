// SPDX-License-Identifier: MIT
#include "app/replay_keeper.h"

#include <vector>

#include "harness/replay_store.h"
#include "harness/version.h"

namespace app {

namespace {

std::vector<platform::KeptEntry> keptEntries(const scoring::HighScoreTable& table) {
  std::vector<platform::KeptEntry> entries;
  for (const scoring::HighScoreEntry& entry : table)
    entries.push_back({entry.name, entry.score});
  return entries;
}

}  // namespace

core::ReplayHooks ReplayKeeper::hooks() {
  core::ReplayHooks hooks;
  hooks.scoresLoaded = [this](const std::string& bytes) { scoresAtStart_ = bytes; };
  hooks.entrySaved = [this](const core::SavedGame& saved) { entrySaved(saved); };
  return hooks;
}

std::string ReplayKeeper::replayOf(const core::SavedGame& saved) const {
  platform::ReplayHeader header;
  header.version = platform::kVersionText;
  header.score = saved.entry.score;
  header.name = saved.entry.name;
  header.place = saved.place;
  header.round = saved.round;
  header.save = saves_;
  header.gameStart = saved.gameStart;
  header.gameEnd = saved.gameEnd;
  header.colorAdapter = colorAdapter_;
  header.tablesAtSaves = tablesAtSaves_;
  header.scores = scoresAtStart_;
  return platform::formatReplay(header, session_.text(), session_.lines());
}

void ReplayKeeper::entrySaved(const core::SavedGame& saved) {
  ++saves_;
  tablesAtSaves_.push_back(scoring::formatHighScoreFile(saved.before));
  // A session past its recording's bound keeps its entries without replays; the others still
  // take their new rows.
  const std::string replay = session_.whole() ? replayOf(saved) : std::string();
  platform::ReplayStore(saved.directory, calls_)
      .keep(keptEntries(saved.before), saved.place, {saved.entry.name, saved.entry.score}, replay);
}

}  // namespace app
