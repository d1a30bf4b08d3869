// SPDX-License-Identifier: MIT
#pragma once
// The harness around the emulated machine: the input script, the named points and the trace.
// The game reaches it only through HarnessPort; the machine sees it as its host, standing in
// front of the back end (window, page or none), so that the script's input goes in when the
// game reads input, and the back end still hears of every advance of the clock.
#include <functional>
#include <string_view>
#include <vector>

#include "files/output_file.h"
#include "harness/frame_log.h"
#include "harness/game_watcher.h"
#include "harness/recorder.h"
#include "harness/script.h"
#include "harness/trace_sink.h"
#include "machine/host.h"
#include "machine/machine.h"
#include "port/harness_port.h"

namespace piramelo::harness {

class Harness : public port::HarnessPort, public machine::Host {
 public:
  // Becomes the machine's host; `backEnd` may be null (headless, or a test).
  explicit Harness(machine::Machine& machine, machine::Host* backEnd = nullptr);
  // The machine goes back to the back end alone.
  ~Harness() override;
  Harness(const Harness&) = delete;
  Harness& operator=(const Harness&) = delete;

  void setScript(ScriptPlayer script) { script_ = std::move(script); }
  const ScriptPlayer& script() const { return script_; }
  // The random draws of each turn are kept for the trace only while it is written.
  void setTrace(TraceSink* trace);
  // The frame log looks at the screen each time the clock moves on, only while it is written.
  void setFrameLog(FrameLog* frameLog) {
    frameLog_ = frameLog;
    updateHearing();
  }
  // An output file (trace, sound log, recording) whose failed write ends the run at the next
  // step, with the failure's FileError.
  void watchOutput(files::OutputFile* file);
  machine::Host* backEnd() const { return backEnd_; }
  // Told of every named point and of the game's controls; may be null.
  void setWatcher(GameWatcher* watcher) { watcher_ = watcher; }
  // The script's input, as the game takes it, goes into the session's recording too (the real
  // input gets there through the back end's recorder).
  void recordScriptInput(SessionRecording* session) { scriptInput_.keepIn(session); }

  // What the game tells the harness.
  void reach(port::Point point) override;
  void showControls(const port::PlayerControls& controls) override;
  bool tracing() const override { return trace_ != nullptr && trace_->enabled(); }
  void record(std::string_view ev, const port::TraceRecord& fields = {}) override;
  // Runs the `exit` point, writes the `exit` record and tells the back end.
  void finish(int code) override;

  // What the machine tells its host.
  void advanced(machine::Machine& machine) override;
  void goingOn(machine::Machine& machine) override;
  void polling(machine::Machine& machine) override;
  // Without a back end, only the script's next timed event can bring input.
  std::optional<machine::Micros> quietUntil(const machine::Machine& machine) const override;
  void holdErrorReport(machine::Machine& machine) override;
  bool stopAsked() const override;

 private:
  void run(const std::vector<const ScriptAction*>& actions);
  // The machine calls advanced() and goingOn() only while there is a back end to tell, a
  // frame log to look at the screen, or an output whose write has failed to report.
  void updateHearing();
  Applied give(const InputEvent& event);

  machine::Machine& machine_;
  machine::Host* backEnd_;
  GameWatcher* watcher_ = nullptr;
  ScriptPlayer script_;
  Recorder scriptInput_;
  TraceSink* trace_ = nullptr;
  FrameLog* frameLog_ = nullptr;
  std::vector<files::OutputFile*> outputs_;
  bool outputFailed_ = false;  // a watched output's write has failed since it was watched
  bool finishing_ = false;
};

}  // namespace piramelo::harness
