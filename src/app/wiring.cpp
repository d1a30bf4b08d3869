// SPDX-License-Identifier: MIT
#include "app/wiring.h"

#include <utility>

#include "game/flow/program.h"
#include "harness/harness.h"

namespace piramelo::app {

// Builds the machine, then the harness on it, then the game on both, and plays until the game
// gives its exit code. Everything is attached before the game starts, and the locals go in reverse
// order.
RunEnd playRun(Run run) {
  machine::MachineConfig config = run.machine;
  // Replaces any stopAsked set in run.machine, even with null.
  config.stopAsked = run.stopAsked;
  machine::Machine machine(config);
  harness::Harness harness(machine, run.backEnd);
  for (machine::SoundListener* listener : run.listeners)
    machine.speaker().addListener(listener);
  harness.setWatcher(run.watcher);
  harness.setScript(std::move(run.script));
  harness.recordScriptInput(run.session);
  if (run.trace != nullptr) harness.setTrace(run.trace);
  harness.setFrameLog(run.frameLog);
  for (files::OutputFile* file : run.watched)
    harness.watchOutput(file);
  game::state::Game game(machine, harness, std::move(run.game));
  const int code = game::flow::runToExit(game);
  return {code, machine.now()};
}

}  // namespace piramelo::app
