// SPDX-License-Identifier: MIT
#pragma once
// Whether the environment names a display at all: without one, SDL falls back on a driver that
// draws nowhere, and the game would run unseen for ever. Asked before anything else of a
// windowed run is read (the window's settings), and again by the window itself.
#include <optional>
#include <string>

namespace piramelo::backends::support {

// Why no window can be seen ("no display (neither DISPLAY nor WAYLAND_DISPLAY is set)"), or
// nothing when one may be.
std::optional<std::string> missingDisplay();

}  // namespace piramelo::backends::support
