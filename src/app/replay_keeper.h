// SPDX-License-Identifier: MIT
#pragma once
// Keeps, beside QZ.SCO, the replay of every entry the session saves: the session's input from
// power-on to the save, under a header that says how the session started and what it saved.
#include <string>
#include <vector>

#include "files/file_calls.h"
#include "game/state/replay_hooks.h"
#include "harness/replay_file.h"
#include "harness/session_recording.h"

namespace piramelo::app {

class ReplayKeeper {
 public:
  ReplayKeeper(const harness::SessionRecording& session, bool colorAdapter,
               files::FileCalls& calls = files::systemFileCalls())
      : session_(session), colorAdapter_(colorAdapter), calls_(calls) {}

  // The hooks for the game's configuration; they refer to this keeper, which outlives the run.
  game::state::ReplayHooks hooks();

  // The replay of a saved entry as it would be written now.
  std::string replayOf(const game::state::SavedGame& saved) const;

 private:
  void entrySaved(const game::state::SavedGame& saved);

  const harness::SessionRecording& session_;
  bool colorAdapter_;
  files::FileCalls& calls_;
  std::string scoresAtStart_;
  std::vector<std::string> tablesAtSaves_;
  int saves_ = 0;
};

}  // namespace piramelo::app
