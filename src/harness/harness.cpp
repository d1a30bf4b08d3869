#include "harness/harness.h"

#include "harness/png_shot.h"
#include "harness/trace_fields.h"
#include "machine/errors.h"

namespace platform {

Harness::Harness(Machine& machine, Host* backEnd) : machine_(machine), backEnd_(backEnd) {
  machine_.setHost(this);
}

Harness::~Harness() {
  machine_.setHost(backEnd_);
}

void Harness::setTrace(Trace* trace) {
  trace_ = trace;
  machine_.keepRandomDraws(tracing());
}

void Harness::advanced(Machine& machine) {
  if (backEnd_ != nullptr) backEnd_->advanced(machine);
}

void Harness::goingOn(Machine& /*machine*/) {
  for (OutputFile* file : outputs_)
    file->throwIfFailed();
}

void Harness::holdErrorReport(Machine& machine) {
  if (backEnd_ != nullptr) backEnd_->holdErrorReport(machine);
}

void Harness::polling(Machine& machine) {
  if (script_.nextTime() <= machine.now()) run(script_.due(machine.now()));
}

std::optional<Micros> Harness::quietUntil(const Machine& machine) const {
  if (backEnd_ != nullptr) return backEnd_->quietUntil(machine);
  return script_.nextTime();
}

void Harness::reach(Point point) {
  const std::vector<const ScriptAction*> actions = script_.reached(point);
  if (backEnd_ != nullptr) backEnd_->reached(machine_);
  run(actions);
}

void Harness::run(const std::vector<const ScriptAction*>& actions) {
  for (const ScriptAction* action : actions) {
    switch (action->kind) {
      case ScriptAction::Kind::Keys:
        for (const std::string& key : action->keys) {
          // A key lost to a full keyboard never reached the game.
          if (machine_.keyboard().push(key)) scriptInput_.key(machine_.now(), key);
        }
        break;
      case ScriptAction::Kind::Button:
        machine_.joysticks().setButton(action->joystick, action->down);
        scriptInput_.button(machine_.now(), action->joystick, action->down);
        break;
      case ScriptAction::Kind::Stick:
        machine_.joysticks().setStick(action->joystick, action->x, action->y);
        scriptInput_.stick(machine_.now(), action->joystick, action->x, action->y);
        break;
      case ScriptAction::Kind::Shot:
        // A shot that cannot be written ends the run (FileError), as any output file does.
        writeShot(action->file, machine_.screen());
        break;
      case ScriptAction::Kind::Quit:
        if (!finishing_) throw ProgramExit{kExitNormal};
        break;
    }
  }
}

void Harness::record(std::string_view ev, const TraceRecord& fields) {
  if (!tracing()) return;
  fields_.clear();
  addTraceFields(fields_, fields);
  trace_->write(ev, machine_.now(), fields_);
}

void Harness::finish(int code) {
  if (finishing_) return;
  finishing_ = true;
  machine_.endRun();
  reach(Point::Exit);
  machine_.speaker().finish();
  record("exit", TraceRecord().add("code", code));
  if (trace_ != nullptr) trace_->flush();
  if (backEnd_ != nullptr) backEnd_->finishing(machine_);
}

}  // namespace platform
