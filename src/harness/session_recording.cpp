// SPDX-License-Identifier: MIT
#include "harness/session_recording.h"

#include <string>

namespace piramelo::harness {

// The first line that would pass either bound turns whole_ false for good, so text_ stays an
// unbroken start of the session.
void SessionRecording::add(std::string_view line) {
  if (!whole_) return;
  // A line that lands exactly on a bound is still kept.
  if (lines_ + 1 > mostLines_ || text_.size() + line.size() > mostBytes_) {
    whole_ = false;
    if (warnings_ != nullptr) {
      warnings_->write("piramelo: warning: this session's input passed " +
                       std::to_string(mostLines_) +
                       " events; the games it still plays are kept without their replays\n");
    }
    return;
  }
  text_.append(line);
  ++lines_;
}

}  // namespace piramelo::harness
