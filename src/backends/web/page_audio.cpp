// SPDX-License-Identifier: MIT
#include "backends/web/page_audio.h"

#include <emscripten.h>

namespace piramelo::backends::web {

namespace {

// clang-format off
EM_JS(int, pageSoundRoom, (), { return Module["page"]["audioRoom"](); });
// HEAPF32 counts in floats, so the byte address is divided by 4: address 4096 is index 1024.
// subarray is a view of the game's memory, not a copy, so the page must not keep it beyond the
// call.
EM_JS(void, pageSamples, (const float* data, int count), {
  Module["page"]["samples"](HEAPF32.subarray(data >> 2, (data >> 2) + count));
});
EM_JS(void, pageSkip, (int count), { Module["page"]["skipSamples"](count); });
EM_JS(void, pageToggleMute, (), { Module["page"]["toggleMute"](); });
// clang-format on

}  // namespace

int pageAudioRoom() {
  return pageSoundRoom();
}

void playSamples(const float* samples, int count) {
  pageSamples(samples, count);
}

void skipSamples(int count) {
  pageSkip(count);
}

void toggleMute() {
  pageToggleMute();
}

}  // namespace piramelo::backends::web
