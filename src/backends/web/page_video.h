// SPDX-License-Identifier: MIT
#pragma once
// The emulated screen on the page's canvas. The 2-bit pixel values become colours only here,
// through the colour table in force, so a palette or background change shows at the next frame.
// The canvas is placed by the window's own rule for the picture (letterbox.h).
#include "machine/screen.h"

namespace platform::web {

void showFrame(const Screen& screen);

struct PageRoom {
  int width = 0;  // device pixels
  int height = 0;
  friend bool operator==(const PageRoom&, const PageRoom&) = default;
};
// The room the page gives the screen.
PageRoom pageScreenRoom();
// Shows the canvas at this size in device pixels, centred in its room, without smoothing.
void placeScreen(int width, int height);

}  // namespace platform::web
