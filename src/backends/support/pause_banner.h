// SPDX-License-Identifier: MIT
#pragma once
// What the window and the page draw over the picture while the player has paused the game:
// the picture dimmed and a small "PAUSA" banner in its middle, in the game's own font. It is
// drawn over the picture as it is shown, never into the emulated screen, so shots, traces and
// frame logs know nothing of it. Knows nothing of SDL or the browser: it gives the areas to
// fill, in output pixels.
#include <string_view>
#include <vector>

#include "backends/support/letterbox.h"

namespace piramelo::backends::support {

inline constexpr std::string_view kPauseWord = "PAUSA";
// How dark the dimmed picture is: the alpha of black laid over it, 0..255.
inline constexpr int kPauseDimAlpha = 144;

struct PauseBanner {
  Area box;               // filled dark, behind the word
  std::vector<Area> lit;  // the word's pixels, filled bright
};

// The banner for a picture shown in `picture`: the word at twice the picture's own text size.
PauseBanner pauseBanner(const Area& picture);

}  // namespace piramelo::backends::support
