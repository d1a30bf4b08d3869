#pragma once
// Screenshots: a 320 x 200 PNG with an indexed colour table of exactly four entries, each
// pixel's index its value 0..3, the table the colours those values show now. No time chunk, so
// the same screen always gives the same bytes.
#include <string>

#include "machine/screen.h"

namespace platform {

// Returns false (and leaves no partial file) when the file cannot be written.
bool writeShot(const std::string& path, const Screen& screen);

}  // namespace platform
