// SPDX-License-Identifier: MIT
#pragma once
// Screenshots: a 320 x 200 PNG with an indexed colour table of exactly four entries, each
// pixel's index its value 0..3, the table the colours those values show now. No time chunk, so
// the same screen always gives the same bytes.
#include <cstdint>
#include <string>
#include <vector>

#include "machine/screen.h"

namespace piramelo::harness {

// The PNG's bytes.
std::string encodeShot(const machine::Screen& screen);

// Writes the shot as every output file is written (output_file.h): whole or not at all, a
// device directly. Throws FileError naming the file and the reason.
void writeShot(const std::string& path, const machine::Screen& screen);

// A picture of any size in true colour (0xAARRGGBB row after row, alpha not kept), for the
// window's picture as it shows it; written as writeShot writes.
std::string encodePicture(int width, int height, const std::vector<std::uint32_t>& argb);
void writePicture(const std::string& path, int width, int height,
                  const std::vector<std::uint32_t>& argb);

}  // namespace piramelo::harness
