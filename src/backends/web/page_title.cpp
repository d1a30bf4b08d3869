// SPDX-License-Identifier: MIT
#include "backends/web/page_title.h"

#include <emscripten.h>

namespace piramelo::backends::web {

namespace {

// clang-format off
EM_JS(void, pageShowWatching, (const char* text), {
  Module["page"]["watching"](UTF8ToString(text));
});
// clang-format on

}  // namespace

void showWatching(const std::string& text) {
  pageShowWatching(text.c_str());
}

}  // namespace piramelo::backends::web
