// SPDX-License-Identifier: MIT
#pragma once
// Writes down the real input of a session as a script that plays it again: one `at MS ...`
// line for every key, button and stick change the machine was given, stamped with the virtual
// clock at that moment. Scripted `at` events fire at the first poll or wait whose clock has
// reached their time, and every read of the keyboard, the buttons and the sticks is such a
// poll, so a replay hands the game the same input at the same poll.
#include <memory>
#include <string>
#include <string_view>

#include "files/output_file.h"
#include "files/text_out.h"
#include "harness/input_event.h"
#include "harness/session_recording.h"
#include "machine/cost_model.h"

namespace piramelo::harness {

// The name under which a script writes this key, so that keyFromName gives it back: a single
// printable non-blank character stands for itself, the others go by their names ("space",
// "esc", "up", "f1"...). "" for a key no script can name.
std::string scriptKeyName(std::string_view key);

// Microseconds as the milliseconds of an `at` trigger: "1500", "1500.25", "0.001".
std::string scriptMillis(machine::Micros micros);

// The program's version named in a recording's first line, "" when the line names none (a
// script written by hand).
std::string recordedVersion(std::string_view firstLine);

class Recorder {
 public:
  Recorder() = default;  // records nothing
  // Opens the file for writing (output_file.h); throws FileError when it cannot.
  explicit Recorder(const std::string& path);
  // For tests: write to a sink owned by the caller.
  explicit Recorder(files::TextOut* out);

  // Every line written from now on goes into the session's recording as well (the closing
  // `quit` excepted: a session's recording is cut at each save, never ended).
  void keepIn(SessionRecording* session) { session_ = session; }

  bool enabled() const { return out_ != nullptr || session_ != nullptr; }
  // The file written, if any (for the machine to watch), and the end of the run: the file is
  // closed and in place. Throws FileError.
  files::OutputFile* file() const { return file_.get(); }
  void close() {
    if (file_) file_->close();
  }
  // One line for each key of the event (a letter beyond ASCII as `type`), or one for a
  // button, a stick or the end; a quit is the end of the program, and of its replay.
  void record(const InputEvent& event);
  void finish(machine::Micros at) { record(quitEvent(at)); }

 private:
  void key(machine::Micros at, std::string_view key);
  void writeHeader();
  void writeLine(machine::Micros at, const std::string& action);
  void put(const std::string& line);

  std::unique_ptr<files::OutputFile> file_;
  files::TextOut* out_ = nullptr;
  SessionRecording* session_ = nullptr;
};

}  // namespace piramelo::harness
