// SPDX-License-Identifier: MIT
#pragma once
// The page's wall clock and its one way to let the browser run: waiting for the next animation
// frame. While the game waits there the browser draws, takes input and plays sound; the game's
// own loops go on where they stopped (the build unwinds and rewinds them with ASYNCIFY).
#include "machine/cost_model.h"

namespace piramelo::backends::web {

// The page's monotonic clock (performance.now), in microseconds.
machine::Micros wallNow();
// Returns at the browser's next animation frame.
void waitForNextFrame();
// Returns after `duration` (at least a millisecond), or as soon as a key or a touch arrives,
// with nothing drawn: a still screen asks the browser for no frames at all.
void sleepFor(machine::Micros duration);

}  // namespace piramelo::backends::web
