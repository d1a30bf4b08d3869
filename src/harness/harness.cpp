// SPDX-License-Identifier: MIT
#include "harness/harness.h"

#include <utility>

#include <algorithm>

#include "harness/png_shot.h"
#include "machine/errors.h"

namespace piramelo::harness {

using machine::Machine;

Harness::Harness(Machine& machine, machine::Host* backEnd) : machine_(machine), backEnd_(backEnd) {
  updateHearing();
  machine_.setHost(this);
}

Harness::~Harness() {
  for (files::OutputFile* file : outputs_)
    file->onFailure(nullptr);
  machine_.setHost(backEnd_);
}

void Harness::watchOutput(files::OutputFile* file) {
  if (file == nullptr) return;
  outputs_.push_back(file);
  file->onFailure([this] {
    outputFailed_ = true;
    updateHearing();
  });
}

void Harness::updateHearing() {
  setHearsAdvances(backEnd_ != nullptr || frameLog_ != nullptr || outputFailed_);
}

void Harness::setTrace(TraceSink* trace) {
  trace_ = trace;
  machine_.keepRandomDraws(tracing());
}

void Harness::advanced(Machine& machine) {
  if (frameLog_ != nullptr) frameLog_->advanced(machine.screen(), machine.now());
  if (backEnd_ != nullptr) backEnd_->advanced(machine);
}

void Harness::goingOn(Machine& /*machine*/) {
  for (files::OutputFile* file : outputs_)
    file->throwIfFailed();
}

void Harness::holdErrorReport(Machine& machine) {
  if (backEnd_ != nullptr) backEnd_->holdErrorReport(machine);
}

bool Harness::stopAsked() const {
  return backEnd_ != nullptr && backEnd_->stopAsked();
}

void Harness::polling(Machine& machine) {
  if (script_.nextTime() <= machine.now()) run(script_.due(machine.now()));
}

std::optional<machine::Micros> Harness::quietUntil(const Machine& machine) const {
  if (backEnd_ == nullptr) return script_.nextTime();
  // A back end that says when its own input may come still meets the script's at its time.
  const std::optional<machine::Micros> quiet = backEnd_->quietUntil(machine);
  if (!quiet) return std::nullopt;
  return std::min(*quiet, script_.nextTime());
}

void Harness::reach(port::Point point) {
  const std::vector<const ScriptAction*> actions = script_.reached(point);
  if (watcher_ != nullptr) watcher_->pointReached(machine_, point);
  if (backEnd_ != nullptr) backEnd_->reached(machine_, port::pointName(point));
  run(actions);
}

void Harness::showControls(const port::PlayerControls& controls) {
  if (watcher_ != nullptr) watcher_->controlsShown(controls);
}

void Harness::run(const std::vector<const ScriptAction*>& actions) {
  for (const ScriptAction* action : actions) {
    if (action->isShot()) {
      // A shot that cannot be written ends the run (FileError), as any output file does.
      writeShot(action->shot, machine_.screen());
    } else if (give(action->input) == Applied::Quit && !finishing_) {
      throw machine::ProgramExit{machine::kExitNormal};
    }
  }
}

// The script's input goes into the session's recording as the game takes it, a key at a time:
// a key lost to a full keyboard never reached the game.
Applied Harness::give(const InputEvent& event) {
  if ((event.kind == InputEvent::Kind::Key || event.kind == InputEvent::Kind::Text) &&
      machine::keys::firstKeyLength(event.keys) < event.keys.size()) {
    for (std::string& key : machine::keys::split(event.keys))
      give(keyEvent(0, std::move(key)));
    return Applied::Taken;
  }
  InputEvent taken = event;
  taken.at = machine_.now();
  const Applied applied = applyInput(machine_, taken);
  if (applied == Applied::Taken) scriptInput_.record(taken);
  return applied;
}

void Harness::record(std::string_view ev, const port::TraceRecord& fields) {
  if (!tracing()) return;
  trace_->write(ev, machine_.now(), fields);
}

void Harness::finish(int code) {
  if (finishing_) return;
  finishing_ = true;
  // Asked to stop, the last records must not wait for a reader that has stopped reading.
  if (machine_.stopAsked()) {
    for (files::OutputFile* file : outputs_)
      file->stopWaiting();
  }
  machine_.endRun();
  reach(port::Point::Exit);
  machine_.speaker().finish();
  if (frameLog_ != nullptr) frameLog_->finish(machine_.screen(), machine_.now());
  record("exit", port::TraceRecord().add("code", code));
  if (trace_ != nullptr) trace_->flush();
  if (backEnd_ != nullptr) backEnd_->finishing(machine_);
}

}  // namespace piramelo::harness
