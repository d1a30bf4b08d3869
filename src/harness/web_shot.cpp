// SPDX-License-Identifier: MIT
// The browser build has no PNG library, so a script's `shot` is not written there: it is
// passed over, and the run goes on.
#include "harness/png_shot.h"

namespace platform {

void writeShot(const std::string& /*path*/, const Screen& /*screen*/) {}

}  // namespace platform
