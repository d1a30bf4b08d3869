// SPDX-License-Identifier: MIT
#pragma once
// Input scripts: one event a line, `TRIGGER ACTION [ARGS]`.
//   triggers: `at MS` (up to three decimals) and `on POINT [N]`
//   actions:  `key K ...`, `type TEXT`, `button A|B down|up`, `stick A|B X Y`, `shot FILE`, `quit`
// Blank lines and lines starting with '#' are ignored.
#include <array>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "harness/input_event.h"
#include "machine/cost_model.h"
#include "port/points.h"

namespace piramelo::harness {

// A line's action: input for the machine, or a shot of the screen.
struct ScriptAction {
  InputEvent input;
  std::string shot;  // the file a `shot` writes; "" for input
  bool isShot() const { return !shot.empty(); }
};

struct ScriptEvent {
  bool timed = false;  // `at MS` when true, `on POINT N` otherwise
  machine::Micros at = 0;
  port::Point point = port::Point::Title;
  int count = 1;
  ScriptAction action;
  int line = 0;  // line in the file, from 1
};

// Throws UsageError naming `fileName`, the line and what is wrong.
std::vector<ScriptEvent> parseScript(std::string_view text, const std::string& fileName);
// Reads and parses a file; a missing or unreadable file, or a directory, is a UsageError.
// `firstLine`, when given, gets the file's first line (at most 512 bytes of it), so that a
// caller never opens the file twice: a FIFO would wait for a second writer.
std::vector<ScriptEvent> loadScript(const std::string& path, std::string* firstLine = nullptr);

// Milliseconds written with up to three decimals ("1500", "0.25") as microseconds, exactly;
// nullopt for anything else (a sign, an exponent, more decimals, too large). Also --max-ms.
std::optional<machine::Micros> parseMillis(std::string_view text);

// The key that a script's key name stands for ("space", "esc", "f1", "Q"...); "" if unknown.
std::string keyFromName(std::string_view name);

// Hands out the actions of a script as the program reaches their triggers.
class ScriptPlayer {
 public:
  static constexpr machine::Micros kNever = std::numeric_limits<machine::Micros>::max();

  ScriptPlayer() = default;
  explicit ScriptPlayer(std::vector<ScriptEvent> events);

  // The actions of every `at` event due at `now` not yet run, in order of time, then of file.
  std::vector<const ScriptAction*> due(machine::Micros now);
  // When the next `at` event is due; kNever when none is left. A poll before it has nothing to do.
  machine::Micros nextTime() const {
    return nextTimed_ < timed_.size() ? timed_[nextTimed_].at : kNever;
  }
  // Counts a visit of `point` and returns the actions of the `on` events it fires.
  std::vector<const ScriptAction*> reached(port::Point point);
  bool finished() const { return remaining_ == 0; }
  int visits(port::Point point) const { return visits_[static_cast<int>(point)]; }

 private:
  std::vector<ScriptEvent> timed_;  // sorted by time, stable
  std::size_t nextTimed_ = 0;
  // Per point, its `on` events sorted by visit, stable; visits count up one at a time, so the
  // next events to fire are always those at the cursor.
  std::array<std::vector<ScriptEvent>, port::kPointCount> onPoint_;
  std::array<std::size_t, port::kPointCount> nextOnPoint_{};
  std::array<int, port::kPointCount> visits_{};
  std::size_t remaining_ = 0;
};

}  // namespace piramelo::harness
