// SPDX-License-Identifier: MIT
#include "backends/support/pacer.h"

namespace piramelo::backends::support {

using machine::Micros;

// Measures how far virtual time, stretched by the speed setting, runs ahead of wall time since a
// common base.
Micros Pacer::lead(Micros wall, Micros virtualTime) {
  if (!based_) rebase(wall, virtualTime);
  const Micros lead =
      (virtualTime - baseVirtual_) * kFullSpeed / speedPercent_ - (wall - baseWall_);
  // A lag this long is forgiven, not caught up in a rush.
  if (lead < -longestLag_) {
    rebase(wall, virtualTime);
    return 0;
  }
  return lead;
}

void Pacer::setSpeed(int percent) {
  speedPercent_ = percent;
  // A fresh base keeps time already run from being rescaled at the new speed.
  based_ = false;
}

void Pacer::rebase(Micros wall, Micros virtualTime) {
  baseWall_ = wall;
  baseVirtual_ = virtualTime;
  based_ = true;
}

}  // namespace piramelo::backends::support
