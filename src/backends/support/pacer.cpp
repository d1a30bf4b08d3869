// SPDX-License-Identifier: MIT
#include "backends/support/pacer.h"

namespace platform::sdl {

Micros Pacer::lead(Micros wall, Micros virtualTime) {
  if (!based_) rebase(wall, virtualTime);
  const Micros lead = (virtualTime - baseVirtual_) - (wall - baseWall_);
  if (lead < -longestLag_) {
    rebase(wall, virtualTime);
    return 0;
  }
  return lead;
}

void Pacer::rebase(Micros wall, Micros virtualTime) {
  baseWall_ = wall;
  baseVirtual_ = virtualTime;
  based_ = true;
}

}  // namespace platform::sdl
