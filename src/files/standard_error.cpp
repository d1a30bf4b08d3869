// SPDX-License-Identifier: MIT
#include "files/standard_error.h"

#include <unistd.h>

#include <cerrno>
#include <string>

namespace piramelo::files {

namespace {

class StandardError : public TextOut {
 public:
  // What a signal interrupts, or the descriptor takes in part, is written on from where it
  // stopped.
  void write(std::string_view text) override {
    while (!text.empty()) {
      const ssize_t written = ::write(STDERR_FILENO, text.data(), text.size());
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) return;
      text.remove_prefix(static_cast<std::size_t>(written));
    }
  }
};

}  // namespace

TextOut& standardError() {
  static StandardError out;
  return out;
}

// One write for the whole line, so that a message is not split by another process's.
void sayToStandardError(std::string_view message) {
  std::string line = "piramelo: ";
  line.append(message);
  line += '\n';
  standardError().write(line);
}

}  // namespace piramelo::files
