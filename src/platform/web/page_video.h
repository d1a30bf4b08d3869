#pragma once
// The emulated screen on the page's canvas. The 2-bit pixel values become colours only here,
// through the colour table in force, so a palette or background change shows at the next frame.
// The page scales the 320 x 200 canvas to the old monitor's 4:3 shape without smoothing.
#include "platform/screen.h"

namespace platform::web {

void showFrame(const Screen& screen);

}  // namespace platform::web
