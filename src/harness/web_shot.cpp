// The browser build has no PNG library, so a script's `shot` is not written there: the machine
// reports it as a shot that failed, and the run goes on as it does on the desktop.
#include "harness/png_shot.h"

namespace platform {

bool writeShot(const std::string& /*path*/, const Screen& /*screen*/) {
  return false;
}

}  // namespace platform
