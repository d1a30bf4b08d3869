// SPDX-License-Identifier: MIT
// Fuzzes the reader of input scripts. Whatever a script holds, reading it gives events or a
// UsageError that names the file and a line of it, nothing else; every event it gives is one the
// machine can run; and the player hands each event out once.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "harness/script.h"
#include "machine/errors.h"
#include "machine/keyboard.h"

namespace harness = piramelo::harness;
namespace machine = piramelo::machine;

namespace {

using harness::ScriptAction;
using harness::ScriptEvent;

constexpr const char* kFileName = "fuzz.script";

void require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "script fuzzer: %s\n", what);
  std::abort();
}

int lineCount(std::string_view text) {
  int lines = 0;
  for (std::size_t start = 0; start < text.size(); ++lines) {
    const std::size_t end = text.find('\n', start);
    start = end == std::string_view::npos ? text.size() : end + 1;
  }
  return lines;
}

// "fuzz.script:LINE: what is wrong", LINE one of the script's lines.
void checkMessage(const std::string& message, int lines) {
  const std::string head = std::string(kFileName) + ":";
  require(message.rfind(head, 0) == 0, "the message does not start with the file's name");
  std::size_t at = head.size();
  int line = 0;
  while (at < message.size() && message[at] >= '0' && message[at] <= '9' && line <= lines)
    line = line * 10 + (message[at++] - '0');
  require(line >= 1 && line <= lines, "the message names no line of the script");
  require(message.compare(at, 2, ": ") == 0 && message.size() > at + 2,
          "the message does not say what is wrong");
}

bool isKey(const std::string& key) {
  return key.size() == 1 || (key.size() == 2 && key[0] == '\0');
}

void checkAction(const ScriptAction& action) {
  if (action.isShot()) return;  // a shot's file is never empty: isShot() says so
  const harness::InputEvent& a = action.input;
  switch (a.kind) {
    case harness::InputEvent::Kind::Key:
    case harness::InputEvent::Kind::Text:
      require(!a.keys.empty(), "a key action without keys");
      for (const std::string& key : machine::keys::split(a.keys))
        require(isKey(key), "a key that the keyboard cannot give");
      break;
    case harness::InputEvent::Kind::Button:
      require(a.joystick == 0 || a.joystick == 1, "a button of no joystick");
      break;
    case harness::InputEvent::Kind::Stick:
      require(a.joystick == 0 || a.joystick == 1, "a stick of no joystick");
      require(a.x >= 0 && a.x <= 255 && a.y >= 0 && a.y <= 255, "a stick reading out of range");
      break;
    case harness::InputEvent::Kind::Quit:
      break;
  }
}

void checkEvents(const std::vector<ScriptEvent>& events, int lines) {
  int lastLine = 0;
  std::size_t timed = 0;
  for (const ScriptEvent& event : events) {
    require(event.line > lastLine && event.line <= lines, "events out of the script's lines");
    lastLine = event.line;
    require(event.count >= 1, "a count below 1");
    require(event.at >= 0, "a time before 0");
    if (event.timed) ++timed;
    checkAction(event.action);
  }
  // Every timed event comes due once by the end of time, in order of time.
  harness::ScriptPlayer player(events);
  const std::vector<const ScriptAction*> due =
      player.due(std::numeric_limits<machine::Micros>::max());
  require(due.size() == timed, "a timed event did not come due");
  require(player.due(std::numeric_limits<machine::Micros>::max()).empty(), "an event ran twice");
  for (int i = 0; i < piramelo::port::kPointCount; ++i)
    player.reached(static_cast<piramelo::port::Point>(i));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const int lines = lineCount(text);
  try {
    checkEvents(harness::parseScript(text, kFileName), lines);
  } catch (const machine::UsageError& error) {
    checkMessage(error.what(), lines);
  }
  // The same reader takes the value of --max-ms.
  const std::optional<machine::Micros> millis = harness::parseMillis(text);
  require(!millis || *millis >= 0, "a negative time");
  return 0;
}
