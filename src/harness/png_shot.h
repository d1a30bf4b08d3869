// SPDX-License-Identifier: MIT
#pragma once
// Screenshots: a 320 x 200 PNG with an indexed colour table of exactly four entries, each
// pixel's index its value 0..3, the table the colours those values show now. No time chunk, so
// the same screen always gives the same bytes.
#include <string>

#include "machine/screen.h"

namespace platform {

// The PNG's bytes.
std::string encodeShot(const Screen& screen);

// Writes the shot as every output file is written (output_file.h): whole or not at all, a
// device directly. Throws FileError naming the file and the reason.
void writeShot(const std::string& path, const Screen& screen);

}  // namespace platform
