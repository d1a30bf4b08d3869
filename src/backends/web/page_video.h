// SPDX-License-Identifier: MIT
#pragma once
// The emulated screen on the page's canvas. The 2-bit pixel values become colours only here,
// through the colour table in force, so a palette or background change shows at the next frame.
// The canvas is placed by the window's own rule for the picture (letterbox.h).
#include "machine/screen.h"

namespace piramelo::backends::web {

void showFrame(const machine::Screen& screen);
// Over the frame shown: the picture dimmed and the "PAUSA" banner (pause_banner.h), drawn on
// the canvas only; the next frame shown covers it.
void showPauseOverlay();

struct PageRoom {
  int width = 0;  // device pixels
  int height = 0;
  friend bool operator==(const PageRoom&, const PageRoom&) = default;
};
// The room the page gives the screen.
PageRoom pageScreenRoom();
// Shows the canvas at this size in device pixels, centred in its room, without smoothing.
void placeScreen(int width, int height);

}  // namespace piramelo::backends::web
