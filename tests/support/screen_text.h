// SPDX-License-Identifier: MIT
#pragma once
// Reads text back off the emulated screen by matching each 8 x 8 cell against the font, so
// tests can check what a screen says.
#include <string>

#include "machine/screen.h"

namespace piramelo::test_support {

// The characters of `length` cells from (row, column), 1-based; '~' for a cell that is no
// character of the font.
std::string textAt(const machine::Screen& screen, int row, int column, int length);
// A whole row of 40 cells, with trailing blanks removed.
std::string rowText(const machine::Screen& screen, int row);

}  // namespace piramelo::test_support
