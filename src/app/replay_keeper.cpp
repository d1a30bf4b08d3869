// SPDX-License-Identifier: MIT
#include "app/replay_keeper.h"

#include <vector>

#include "harness/replay_store.h"
#include "harness/version.h"

namespace piramelo::app {

namespace {

// Follows one session through two hooks: the first keeps the score bytes as loaded, the second
// runs at each save, builds a replay of the input so far and hands it to the store with the rows
// from before. The replay's header draws on state gathered over the session, so that state must be
// up to date before the replay is built.
std::vector<harness::KeptEntry> keptEntries(const game::state::HighScoreTable& table) {
  std::vector<harness::KeptEntry> entries;
  for (const game::state::HighScoreEntry& entry : table)
    entries.push_back({entry.name, entry.score});
  return entries;
}

}  // namespace

game::state::ReplayHooks ReplayKeeper::hooks() {
  game::state::ReplayHooks hooks;
  hooks.scoresLoaded = [this](const std::string& bytes) { scoresAtStart_ = bytes; };
  hooks.entrySaved = [this](const game::state::SavedGame& saved) { entrySaved(saved); };
  return hooks;
}

// Reads the count and the tables as they stand, so the result tells of the saves noted so far.
std::string ReplayKeeper::replayOf(const game::state::SavedGame& saved) const {
  harness::ReplayHeader header;
  header.version = harness::kVersionText;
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
  return harness::formatReplay(header, session_.text(), session_.lines());
}

void ReplayKeeper::entrySaved(const game::state::SavedGame& saved) {
  // Both updates precede replayOf, so the first save's header has save 1 and one table.
  ++saves_;
  tablesAtSaves_.push_back(game::state::formatHighScoreFile(saved.before));
  // A session past its recording's bound keeps its entries without replays; the others still
  // take their new rows.
  const std::string replay = session_.whole() ? replayOf(saved) : std::string();
  harness::ReplayStore(saved.directory, calls_)
      .keep(keptEntries(saved.before), saved.place, {saved.entry.name, saved.entry.score}, replay);
}

}  // namespace piramelo::app
