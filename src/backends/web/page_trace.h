// SPDX-License-Identifier: MIT
#pragma once
// The trace (or the frame log) on its way to the page. Each line goes to the page as soon as it
// is complete, so the page can offer the trace for download, and a test can read it, while the
// game still runs.
#include <streambuf>
#include <string>

namespace piramelo::backends::web {

class PageTraceBuffer : public std::streambuf {
 public:
  enum class Text { Trace, FrameLog };
  explicit PageTraceBuffer(Text text = Text::Trace) : text_(text) {}

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* text, std::streamsize count) override;
  int sync() override;

 private:
  void add(char c);
  void send();

  Text text_;
  std::string pending_;
};

}  // namespace piramelo::backends::web
