/*
 * Forwards each sound call to the JavaScript object Module.page through functions defined with
 * EM_JS. That object must already have its tone, silence and toggleMute methods when the matching
 * call is made.
 */
#include "platform/web/page_audio.h"

#include <emscripten.h>

namespace platform::web {

namespace {

// clang-format off
EM_JS(void, pageTone, (double startMillis, int hz, double durationMillis), {
  Module["page"]["tone"](startMillis, hz, durationMillis);
});
EM_JS(void, pageSilence, (), { Module["page"]["silence"](); });
EM_JS(void, pageToggleMute, (), { Module["page"]["toggleMute"](); });
// clang-format on

}  // namespace

void scheduleTone(double startMillis, int hz, double durationMillis) {
  pageTone(startMillis, hz, durationMillis);
}

void silenceTones() {
  pageSilence();
}

void toggleMute() {
  pageToggleMute();
}

}  // namespace platform::web
