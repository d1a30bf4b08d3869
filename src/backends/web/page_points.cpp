// SPDX-License-Identifier: MIT
#include "backends/web/page_points.h"

#include <emscripten.h>

namespace piramelo::backends::web {

namespace {

// clang-format off
EM_JS(void, pageReached, (const char* point, int length), {
  Module["page"]["reached"](UTF8ToString(point, length));
});
// clang-format on

}  // namespace

void tellPageReached(std::string_view point) {
  pageReached(point.data(), static_cast<int>(point.size()));
}

}  // namespace piramelo::backends::web
