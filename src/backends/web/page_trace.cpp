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

PageTraceBuffer::int_type PageTraceBuffer::overflow(int_type c) {
  if (!traits_type::eq_int_type(c, traits_type::eof())) add(traits_type::to_char_type(c));
  return traits_type::not_eof(c);
}

std::streamsize PageTraceBuffer::xsputn(const char* text, std::streamsize count) {
  for (std::streamsize i = 0; i < count; ++i)
    add(text[i]);
  return count;
}

int PageTraceBuffer::sync() {
  send();
  return 0;
}

void PageTraceBuffer::add(char c) {
  pending_ += c;
  if (c == '\n') send();
}

void PageTraceBuffer::send() {
  if (pending_.empty()) return;
  if (text_ == Text::FrameLog) {
    pageFrameLogText(pending_.data(), static_cast<int>(pending_.size()));
  } else {
    pageTraceText(pending_.data(), static_cast<int>(pending_.size()));
  }
  pending_.clear();
}

}  // namespace piramelo::backends::web
