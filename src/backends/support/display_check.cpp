// SPDX-License-Identifier: MIT
#include "backends/support/display_check.h"

#include <cstdlib>

namespace piramelo::backends::support {

// Only an X or Wayland desktop names its display in the environment; elsewhere (the page,
// another system) SDL itself is asked.
#if defined(__unix__) && !defined(__APPLE__) && !defined(__EMSCRIPTEN__)
namespace {

bool environmentHas(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

}  // namespace

std::optional<std::string> missingDisplay() {
  if (!environmentHas("SDL_VIDEODRIVER") && !environmentHas("DISPLAY") &&
      !environmentHas("WAYLAND_DISPLAY")) {
    return "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
  }
  return std::nullopt;
}
#else
std::optional<std::string> missingDisplay() {
  return std::nullopt;
}
#endif

}  // namespace piramelo::backends::support
