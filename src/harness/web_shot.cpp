// SPDX-License-Identifier: MIT
// The browser build has no PNG library, so a script's `shot` is not written there: it is
// passed over, and the run goes on.
#include "harness/png_shot.h"

namespace piramelo::harness {

void writeShot(const std::string& /*path*/, const machine::Screen& /*screen*/) {}

void writePicture(const std::string& /*path*/, int /*width*/, int /*height*/,
                  const std::vector<std::uint32_t>& /*argb*/) {}

}  // namespace piramelo::harness
