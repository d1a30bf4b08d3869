// SPDX-License-Identifier: MIT
#pragma once
// The one door from the game to the harness around the machine: the named points the game
// reaches (where input scripts wait) and the trace records it writes. The game knows nothing
// else of scripts, traces or files.
#include <string_view>

#include "port/player_controls.h"
#include "port/points.h"
#include "port/trace_record.h"

namespace piramelo::port {

class HarnessPort {
 public:
  virtual ~HarnessPort() = default;
  // The game has come to a named point, just before it first polls there.
  virtual void reach(Point point) = 0;
  // The move keys or the joystick's switch may have changed; nothing is traced for it.
  virtual void showControls(const PlayerControls& /*controls*/) {}
  // Whether records are written at all; a record costs nothing to skip.
  virtual bool tracing() const = 0;
  virtual void record(std::string_view ev, const TraceRecord& fields = {}) = 0;
  // The program is about to end with this exit code: the `exit` point and record.
  virtual void finish(int code) = 0;
};

}  // namespace piramelo::port
