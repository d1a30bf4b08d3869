// SPDX-License-Identifier: MIT
#include "backends/support/viewer.h"

#include <algorithm>

#include "machine/keyboard.h"

namespace piramelo::backends::support {

using machine::Micros;

namespace {

constexpr int kSlowest = -2;
constexpr int kFastest = 4;

// A positive step shortens the span and a negative one stretches it: 1000 becomes 250 at step 2
// and 4000 at step -2. The right shift drops the remainder, so 1003 at step 2 comes back from
// unpaced() as 1000.
Micros scaled(Micros span, int step) {
  return step >= 0 ? span >> step : span << -step;
}

}  // namespace

bool Viewer::key(const std::string& key, Micros now) {
  if (key == std::string(1, machine::keys::kEsc)) return true;
  if (key == " ") {
    paused_ = !paused_;
    ++changes_;
  } else if (key == machine::keys::extended(machine::keys::kScanRight)) {
    changeSpeed(std::min(speedStep_ + 1, kFastest), now);
  } else if (key == machine::keys::extended(machine::keys::kScanLeft)) {
    changeSpeed(std::max(speedStep_ - 1, kSlowest), now);
  }
  return false;
}

void Viewer::changeSpeed(int step, Micros now) {
  // At either end of the range key() passes the clamped, unchanged step, which must not count as a
  // change.
  if (step == speedStep_) return;
  // Taken while the old step and anchor still stand, so that paced time goes on from the same
  // value at the new speed instead of jumping.
  anchorPaced_ = paced(now);
  anchorVirtual_ = now;
  speedStep_ = step;
  ++changes_;
}

Micros Viewer::paced(Micros now) const {
  return anchorPaced_ + scaled(now - anchorVirtual_, speedStep_);
}

Micros Viewer::unpaced(Micros paced) const {
  return anchorVirtual_ + scaled(paced - anchorPaced_, -speedStep_);
}

std::string Viewer::title(Micros now) const {
  std::string title = "watching " + watching_.what;
  if (skipping(now)) return title + " (skipping to the game)";
  if (paused_) return title + " (paused)";
  if (speedStep_ > 0) return title + " (" + std::to_string(1 << speedStep_) + "x)";
  if (speedStep_ < 0) return title + " (1/" + std::to_string(1 << -speedStep_) + "x)";
  return title;
}

}  // namespace piramelo::backends::support
