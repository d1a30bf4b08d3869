// SPDX-License-Identifier: MIT
#pragma once
// The one wiring of a run, for the window and for the page alike: the machine, the harness
// around it with its script and trace, the back end behind the harness, the speaker's
// listeners, and the game on top. Each entry point reads its own command line, opens what it
// writes and hands the pieces over here.
#include <functional>
#include <vector>

#include "files/output_file.h"
#include "game/state/game.h"
#include "harness/frame_log.h"
#include "harness/game_watcher.h"
#include "harness/script.h"
#include "harness/session_recording.h"
#include "harness/trace_sink.h"
#include "machine/host.h"
#include "machine/machine.h"
#include "machine/speaker.h"

namespace piramelo::app {

struct Run {
  machine::MachineConfig machine;
  harness::ScriptPlayer script;                    // the input script; none by default
  harness::TraceSink* trace = nullptr;             // null (or a closed trace): nothing is traced
  harness::FrameLog* frameLog = nullptr;           // null: no frame log, and no look at the screen
  std::vector<files::OutputFile*> watched;         // a failed write to any of them ends the run
  machine::Host* backEnd = nullptr;                // the window or the page; null when headless
  harness::GameWatcher* watcher = nullptr;         // told of the game's points and controls
  std::vector<machine::SoundListener*> listeners;  // in the order they hear each sound
  game::state::GameConfig game;
  // The session's recording, which the script's input goes into as well; null: none.
  harness::SessionRecording* session = nullptr;
  bool (*stopAsked)() = nullptr;  // the stop signals' flag; none: nothing stops the run
};

struct RunEnd {
  int code = 0;               // the program's exit code
  machine::Micros clock = 0;  // the virtual clock when the run ended
};

// Plays the run to its end, however it comes.
RunEnd playRun(Run run);

}  // namespace piramelo::app
