// SPDX-License-Identifier: MIT
#include "backends/web/page_clock.h"

#include <emscripten.h>

#include <algorithm>

namespace platform::web {

namespace {

constexpr double kMicrosPerMilli = 1000.0;

// clang-format off
EM_JS(double, pageMillis, (), { return performance.now(); });

EM_ASYNC_JS(void, pageNextFrame, (), {
  await new Promise(function(resolve) { requestAnimationFrame(function() { resolve(); }); });
});
// clang-format on

}  // namespace

Micros wallNow() {
  return static_cast<Micros>(pageMillis() * kMicrosPerMilli);
}

void waitForNextFrame() {
  pageNextFrame();
}

void sleepFor(Micros duration) {
  const Micros millis = duration / static_cast<Micros>(kMicrosPerMilli);
  emscripten_sleep(static_cast<unsigned>(std::max<Micros>(millis, 1)));
}

}  // namespace platform::web
