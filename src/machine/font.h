// SPDX-License-Identifier: MIT
#pragma once
// Piramelo's own 8 x 8 font: printable ASCII (32..126) and the letters of the old Portuguese code
// page at their code page 860 places; every other byte shows a placeholder.
#include <array>
#include <cstdint>

namespace piramelo::machine {

using Glyph = std::array<std::uint8_t, 8>;  // rows top to bottom, bit 7 the leftmost pixel

const Glyph& glyph(unsigned char c);

}  // namespace piramelo::machine
