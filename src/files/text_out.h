// SPDX-License-Identifier: MIT
#pragma once
// Where the text the program writes as it runs goes: a file (output_file.h), the page, or a
// test's string. A plain sink of bytes rather than a C++ stream, whose locale library the page
// would otherwise download whole (money, time and wide-character facets the program never uses).
#include <string>
#include <string_view>

namespace piramelo::files {

class TextOut {
 public:
  virtual ~TextOut() = default;
  // Takes the text as it is, byte for byte. A sink that can fail keeps the failure itself.
  virtual void write(std::string_view text) = 0;
  // Sends on whatever is held back, so that a reader sees every line written so far.
  virtual void flush() {}
};

// Keeps everything written to it, for a test to read.
class TextCollector : public TextOut {
 public:
  void write(std::string_view text) override { text_.append(text); }
  const std::string& text() const { return text_; }
  void clear() { text_.clear(); }

 private:
  std::string text_;
};

}  // namespace piramelo::files
