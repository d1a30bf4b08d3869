// SPDX-License-Identifier: MIT
#include "backends/web/page_clock.h"

#include <emscripten.h>

#include <algorithm>

namespace piramelo::backends::web {

using machine::Micros;

namespace {

constexpr double kMicrosPerMilli = 1000.0;

// clang-format off
EM_JS(double, pageMillis, (), { return performance.now(); });

EM_ASYNC_JS(void, pageNextFrame, (), {
  await new Promise(function(resolve) { requestAnimationFrame(function() { resolve(); }); });
});

// Sleeps `millis`, or less when a key or a touch comes first: the game then goes on just after
// the page's own handlers have queued what came.
EM_ASYNC_JS(void, pageSleep, (double millis), {
  await new Promise(function(resolve) {
    var woken = false;
    var timer = 0;
    var wake = function() {
      if (woken) return;
      woken = true;
      clearTimeout(timer);
      window.removeEventListener("keydown", early, true);
      window.removeEventListener("pointerdown", early, true);
      resolve();
    };
    var early = function() { setTimeout(wake, 0); };
    timer = setTimeout(wake, millis);
    window.addEventListener("keydown", early, true);
    window.addEventListener("pointerdown", early, true);
  });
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
  pageSleep(static_cast<double>(std::max<Micros>(millis, 1)));
}

}  // namespace piramelo::backends::web
