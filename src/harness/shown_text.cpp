// SPDX-License-Identifier: MIT
#include "harness/shown_text.h"

#include <cstdio>

namespace piramelo::harness {

// Copies byte by byte, escaping those below 0x20 and 0x7f: a newline becomes \x0A.
std::string shownText(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  for (const char c : text) {
    // Where char is signed, bytes from 0x80 up would otherwise compare below 0x20.
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte != 0x7f) {
      shown += c;
      continue;
    }
    char escaped[5];
    std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned>(byte));
    shown += escaped;
  }
  return shown;
}

}  // namespace piramelo::harness
