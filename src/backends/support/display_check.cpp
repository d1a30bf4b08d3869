#include "backends/support/display_check.h"

#include <cstdlib>

namespace platform::sdl {

namespace {

[[maybe_unused]] bool environmentHas(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

}  // namespace

std::optional<std::string> missingDisplay() {
#if defined(__unix__) && !defined(__APPLE__) && !defined(__EMSCRIPTEN__)
  if (!environmentHas("SDL_VIDEODRIVER") && !environmentHas("DISPLAY") &&
      !environmentHas("WAYLAND_DISPLAY")) {
    return "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
  }
#endif
  return std::nullopt;
}

}  // namespace platform::sdl
