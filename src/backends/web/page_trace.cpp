// SPDX-License-Identifier: MIT
#include "backends/web/page_trace.h"

#include <emscripten.h>

namespace piramelo::backends::web {

namespace {

// clang-format off
EM_JS(void, pageTraceText, (const char* text, int bytes), {
  Module["page"]["traceText"](UTF8ToString(text, bytes));
});
EM_JS(void, pageFrameLogText, (const char* text, int bytes), {
  Module["page"]["frameLogText"](UTF8ToString(text, bytes));
});
// clang-format on

}  // namespace

// Each whole line is sent as it stands, joined to the start that an earlier write left, if any.
void PageTraceOut::write(std::string_view text) {
  for (std::size_t end = text.find('\n'); end != std::string_view::npos; end = text.find('\n')) {
    const std::string_view line = text.substr(0, end + 1);
    if (pending_.empty()) {
      send(line);
    } else {
      pending_.append(line);
      flush();
    }
    text.remove_prefix(end + 1);
  }
  pending_.append(text);
}

void PageTraceOut::flush() {
  if (pending_.empty()) return;
  send(pending_);
  pending_.clear();
}

void PageTraceOut::send(std::string_view line) {
  if (text_ == Text::FrameLog) {
    pageFrameLogText(line.data(), static_cast<int>(line.size()));
  } else {
    pageTraceText(line.data(), static_cast<int>(line.size()));
  }
}

}  // namespace piramelo::backends::web
