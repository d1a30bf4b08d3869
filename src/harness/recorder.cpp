// SPDX-License-Identifier: MIT
#include "harness/recorder.h"

#include <cerrno>
#include <cstring>

#include "harness/version.h"
#include "machine/code_page.h"
#include "machine/errors.h"
#include "machine/keyboard.h"

namespace piramelo::harness {

using machine::Micros;

namespace {

// Turns input events into script lines and sends them to an output, to the session's recording, or
// to both. record() words the line by the event's kind, key() chooses between a typed letter, a
// key's name and a remark, and writeLine() sets the time in front before put() hands the line on.
// A Recorder made with an output writes its header line at once; one made by default stays idle
// until keepIn() gives it a session.
constexpr Micros kMicrosPerMilli = 1000;
constexpr int kFunctionKeys = 10;

std::string controlKeyName(char c) {
  switch (c) {
    case ' ':
      return "space";
    case machine::keys::kEsc:
      return "esc";
    case machine::keys::kEnter:
      return "enter";
    case machine::keys::kBackspace:
      return "backspace";
    case machine::keys::kTab:
      return "tab";
    default:
      return {};
  }
}

std::string extendedKeyName(unsigned char scan) {
  switch (scan) {
    case machine::keys::kScanUp:
      return "up";
    case machine::keys::kScanDown:
      return "down";
    case machine::keys::kScanLeft:
      return "left";
    case machine::keys::kScanRight:
      return "right";
    default:
      break;
  }
  // The function keys' scan codes run in sequence from kScanF1, so kScanF1 + 9 gives "f10".
  if (scan >= machine::keys::kScanF1 && scan < machine::keys::kScanF1 + kFunctionKeys) {
    return "f" + std::to_string(scan - machine::keys::kScanF1 + 1);
  }
  return {};
}

// Any number but 0 comes out as B.
const char* joystickName(int joystick) {
  return joystick == 0 ? "A" : "B";
}

}  // namespace

std::string scriptKeyName(std::string_view key) {
  if (key.size() == 1) {
    const char c = key[0];
    if (c > ' ' && c < 127) return std::string(key);
    return controlKeyName(c);
  }
  // An extended key is two bytes, a zero and then the scan code.
  if (key.size() == 2 && key[0] == '\0') return extendedKeyName(static_cast<unsigned char>(key[1]));
  return {};
}

std::string scriptMillis(Micros micros) {
  std::string text = std::to_string(micros / kMicrosPerMilli);
  const Micros fraction = micros % kMicrosPerMilli;
  if (fraction == 0) return text;
  // Adding 1000 keeps the leading zeros: for 1500250 microseconds the fraction is 250, "1250"
  // loses its first digit, and trimming leaves "1500.25"; 1 microsecond gives "0.001". The
  // fraction is not zero here, so the trimming loop stops at a digit.
  std::string decimals = std::to_string(kMicrosPerMilli + fraction).substr(1);
  while (decimals.back() == '0')
    decimals.pop_back();
  return text + "." + decimals;
}

Recorder::Recorder(const std::string& path) : file_(std::make_unique<files::OutputFile>(path)) {
  out_ = file_.get();
  writeHeader();
}

Recorder::Recorder(files::TextOut* out) : out_(out) {
  writeHeader();
}

// Shared by writeHeader() and recordedVersion(), so that the reader knows what the writer wrote.
// The version ends at the first ':', so its text must not hold one.
constexpr std::string_view kHeaderStart = "# Piramelo input recording by ";

void Recorder::writeHeader() {
  out_->write(std::string(kHeaderStart) + kVersionText +
              ": play it again with piramelo --script FILE\n");
  out_->flush();
}

void Recorder::record(const InputEvent& event) {
  if (!enabled()) return;
  switch (event.kind) {
    case InputEvent::Kind::Key:
    case InputEvent::Kind::Text:
      // A text of several keys becomes one line a key, all with the event's time, so their order
      // in the file is what keeps them in order.
      for (const std::string& k : machine::keys::split(event.keys))
        key(event.at, k);
      return;
    case InputEvent::Kind::Button:
      writeLine(event.at, std::string("button ") + joystickName(event.joystick) +
                              (event.down ? " down" : " up"));
      return;
    case InputEvent::Kind::Stick:
      writeLine(event.at, std::string("stick ") + joystickName(event.joystick) + " " +
                              std::to_string(event.x) + " " + std::to_string(event.y));
      return;
    case InputEvent::Kind::Quit:
      // The end goes to the file alone: a session's recording is cut at each save, never ended.
      if (out_ == nullptr) return;
      // Goes round put(), which would add the line to the session too.
      out_->write("at " + scriptMillis(event.at) + " quit\n");
      out_->flush();
      return;
  }
}

std::string recordedVersion(std::string_view firstLine) {
  if (firstLine.substr(0, kHeaderStart.size()) != kHeaderStart) return {};
  firstLine.remove_prefix(kHeaderStart.size());
  return std::string(firstLine.substr(0, firstLine.find(':')));
}

// A one-byte key that is a letter of the code page is written in UTF-8 after `type`; the rest go
// by scriptKeyName.
void Recorder::key(Micros at, std::string_view key) {
  if (key.size() == 1) {
    const std::optional<char32_t> letter =
        machine::codePageLetter(static_cast<unsigned char>(key[0]));
    if (letter) return writeLine(at, "type " + machine::encodeUtf8(*letter));
  }
  const std::string name = scriptKeyName(key);
  // The window hands the game only keys that have names; anything else would be lost here.
  if (name.empty()) {
    // The '#' makes this a comment to a script, and a replay's reader lets remarks of this form
    // stand among the input.
    put("# at " + scriptMillis(at) + " a key with no name\n");
    return;
  }
  writeLine(at, "key " + name);
}

// Each line goes out at once, so a session that is killed still leaves its input behind, in the
// temporary file beside the recording (output_file.h).
void Recorder::writeLine(Micros at, const std::string& action) {
  put("at " + scriptMillis(at) + ' ' + action + '\n');
}

void Recorder::put(const std::string& line) {
  if (session_ != nullptr) session_->add(line);
  if (out_ == nullptr) return;
  out_->write(line);
  out_->flush();
}

}  // namespace piramelo::harness
