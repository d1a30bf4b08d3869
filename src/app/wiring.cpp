// SPDX-License-Identifier: MIT
#include "app/wiring.h"

#include <utility>

#include "game/flow/program.h"
#include "harness/harness.h"

namespace app {

RunEnd playRun(Run run) {
  platform::MachineConfig config = run.machine;
  config.stopAsked = run.stopAsked;
  platform::Machine machine(config);
  platform::Harness harness(machine, run.backEnd);
  for (platform::SoundListener* listener : run.listeners)
    machine.speaker().addListener(listener);
  harness.setWatcher(run.watcher);
  harness.setScript(std::move(run.script));
  harness.recordScriptInput(run.session);
  if (run.trace != nullptr) harness.setTrace(run.trace);
  harness.setFrameLog(run.frameLog);
  for (platform::OutputFile* file : run.watched)
    harness.watchOutput(file);
  core::Game game(machine, harness, std::move(run.game));
  const int code = core::runToExit(game);
  return {code, machine.now()};
}

}  // namespace app
