// SPDX-License-Identifier: MIT
#include "machine/font.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "machine/code_page.h"

namespace piramelo::machine {
namespace {

constexpr int kFirstPrintable = ' ';
constexpr int kLastPrintable = '~';

bool isLit(const Glyph& g, int row, int column) {
  return ((g[row] >> (7 - column)) & 1) != 0;
}

int litInRow(const Glyph& g, int row) {
  int lit = 0;
  for (int column = 0; column < 8; ++column) {
    lit += isLit(g, row, column) ? 1 : 0;
  }
  return lit;
}

int litPixels(const Glyph& g) {
  int lit = 0;
  for (int row = 0; row < 8; ++row) {
    lit += litInRow(g, row);
  }
  return lit;
}

int pixelsDiffering(const Glyph& a, const Glyph& b) {
  int differing = 0;
  for (int row = 0; row < 8; ++row) {
    for (int column = 0; column < 8; ++column) {
      differing += isLit(a, row, column) != isLit(b, row, column) ? 1 : 0;
    }
  }
  return differing;
}

std::string name(int c) {
  return "'" + std::string(1, static_cast<char>(c)) + "'";
}

bool isOneOf(int c, const std::string& set) {
  return set.find(static_cast<char>(c)) != std::string::npos;
}

// Every byte the font draws: printable ASCII and the code page's letters.
std::vector<int> drawnBytes() {
  std::vector<int> bytes;
  for (int c = 0; c < 256; ++c) {
    if (isTypable(static_cast<unsigned char>(c))) bytes.push_back(c);
  }
  return bytes;
}

constexpr unsigned char kCapitalCCedilla = 0x80;
constexpr unsigned char kSmallCCedilla = 0x87;

TEST(Font, SpaceIsEmptyAndEveryOtherPrintableHasInk) {
  EXPECT_EQ(litPixels(glyph(' ')), 0);
  for (int c = kFirstPrintable + 1; c <= kLastPrintable; ++c) {
    EXPECT_GT(litPixels(glyph(static_cast<unsigned char>(c))), 0) << name(c);
  }
}

TEST(Font, DrawnGlyphsAreAllDistinct) {
  const std::vector<int> bytes = drawnBytes();
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    for (std::size_t j = i + 1; j < bytes.size(); ++j) {
      const int a = bytes[i];
      const int b = bytes[j];
      EXPECT_NE(glyph(static_cast<unsigned char>(a)), glyph(static_cast<unsigned char>(b)))
          << name(a) << " and " << name(b);
    }
  }
}

TEST(Font, EveryOtherByteShowsThePlaceholder) {
  const Glyph& placeholder = glyph(0);
  for (int c = 0; c < 256; ++c) {
    const bool drawn = isTypable(static_cast<unsigned char>(c));
    EXPECT_EQ(glyph(static_cast<unsigned char>(c)) == placeholder, !drawn) << "byte " << c;
  }
}

// An accented letter is its base letter with the accent above: the letter must still show.
// (ª, º and ß reach the top rows as well.)
TEST(Font, CodePageLettersHaveInkAboveTheLetter) {
  for (int c : drawnBytes()) {
    if (c < 128) continue;
    const Glyph& g = glyph(static_cast<unsigned char>(c));
    const bool cedilla = c == kCapitalCCedilla || c == kSmallCCedilla;
    EXPECT_EQ(litInRow(g, 0) + litInRow(g, 1) > 0, c != kSmallCCedilla) << "byte " << c;
    EXPECT_EQ(litInRow(g, 7) > 0, cedilla) << "byte " << c;
    EXPECT_GT(litInRow(g, 6), 0) << "byte " << c;
    for (int row = 0; row < 8; ++row) {
      EXPECT_FALSE(isLit(g, row, 7)) << "byte " << c << " row " << row;
    }
  }
}

// Characters a player could mistake for each other must differ by more than a stray pixel or two.
TEST(Font, LookAlikesAreClearlyDifferent) {
  constexpr int kMinimumDifference = 4;
  const char* const pairs[] = {"O0", "o0", "l1", "lI", "1I", "I|", "l|", "S5", "B8",
                               "Z2", "38", "G6", "DO", "QO", "oc", "(<", ")>"};
  for (const char* pair : pairs) {
    EXPECT_GE(pixelsDiffering(glyph(static_cast<unsigned char>(pair[0])),
                              glyph(static_cast<unsigned char>(pair[1]))),
              kMinimumDifference)
        << name(pair[0]) << " and " << name(pair[1]);
  }
}

// Row 6 is the baseline; row 7 belongs to descenders, so a line of text never touches the next.
TEST(Font, TextStandsOnRow6AndOnlyDescendersReachRow7) {
  const std::string reachRow7 = "gjpqy,_|";
  for (int c = kFirstPrintable; c <= kLastPrintable; ++c) {
    const Glyph& g = glyph(static_cast<unsigned char>(c));
    EXPECT_EQ(litInRow(g, 7) > 0, isOneOf(c, reachRow7)) << name(c);
    if (std::isalnum(c) != 0 && !isOneOf(c, reachRow7)) {
      EXPECT_GT(litInRow(g, 6), 0) << name(c);
    }
  }
}

TEST(Font, RightmostColumnStaysDarkSoNeighboursNeverTouch) {
  for (int c = kFirstPrintable; c <= kLastPrintable; ++c) {
    if (c == '_') continue;  // an underline runs on into the next cell
    const Glyph& g = glyph(static_cast<unsigned char>(c));
    for (int row = 0; row < 8; ++row) {
      EXPECT_FALSE(isLit(g, row, 7)) << name(c) << " row " << row;
    }
  }
}

// A glyph flipped top to bottom or left to right would still pass every test above.
TEST(Font, RowsRunTopDownAndBit7IsTheLeftmostPixel) {
  const Glyph& slash = glyph('/');
  EXPECT_TRUE(isLit(slash, 0, 6));
  EXPECT_FALSE(isLit(slash, 0, 0));
  EXPECT_TRUE(isLit(slash, 6, 0));
  EXPECT_FALSE(isLit(slash, 6, 6));

  const Glyph& capitalL = glyph('L');
  EXPECT_GT(litInRow(capitalL, 6), litInRow(capitalL, 0));
  EXPECT_TRUE(isLit(capitalL, 0, 0));
}

}  // namespace
}  // namespace piramelo::machine
