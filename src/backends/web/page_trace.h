// SPDX-License-Identifier: MIT
#pragma once
// The trace (or the frame log) on its way to the page. Each line goes to the page as soon as it
// is complete, so the page can offer the trace for download, and a test can read it, while the
// game still runs.
#include <string>
#include <string_view>

#include "files/text_out.h"

namespace piramelo::backends::web {

class PageTraceOut : public files::TextOut {
 public:
  enum class Text { Trace, FrameLog };
  explicit PageTraceOut(Text text = Text::Trace) : text_(text) {}

  void write(std::string_view text) override;
  // Sends a line not yet ended, if any.
  void flush() override;

 private:
  void send(std::string_view line);

  Text text_;
  std::string pending_;  // the start of a line not yet ended
};

}  // namespace piramelo::backends::web
