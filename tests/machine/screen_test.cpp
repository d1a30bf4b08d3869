// SPDX-License-Identifier: MIT
#include "machine/screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "machine/font.h"

namespace piramelo::machine {
namespace {

// --- Helpers -------------------------------------------------------------------------------

struct Bounds {
  // The box starts inside out, with left beyond right and top beyond bottom, so the first matching
  // pixel sets all four edges through min and max. When nothing matches it stays that way, with
  // count 0, so check count before trusting the edges.
  int left = kScreenWidth;
  int top = kScreenHeight;
  int right = -1;
  int bottom = -1;
  int count = 0;
};

// Tests every pixel of the screen through pixel(), not the raw buffer, and both the edges and the
// count come from the same matches. The edges are inclusive, so a single match at (40, 30) gives
// left and right 40, top and bottom 30, count 1.
Bounds boundsOf(const Screen& s, const std::function<bool(int)>& matches) {
  Bounds b;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      if (!matches(s.pixel(x, y))) continue;
      b.left = std::min(b.left, x);
      b.right = std::max(b.right, x);
      b.top = std::min(b.top, y);
      b.bottom = std::max(b.bottom, y);
      ++b.count;
    }
  }
  return b;
}

Bounds boundsOfColor(const Screen& s, int color) {
  return boundsOf(s, [color](int v) { return v == color; });
}

// Row and column count from 1, as in locate(), so cell (3, 5) starts at pixel x 32, y 16. A glyph
// holds one byte per pixel row with the leftmost pixel in the top bit. Lit pixels must be colour 3
// and the rest 0, so leftovers of an old drawing in the cell also fail the check.
bool cellShows(const Screen& s, int row, int column, unsigned char c) {
  const Glyph& g = glyph(c);
  for (int y = 0; y < kCellSize; ++y) {
    for (int x = 0; x < kCellSize; ++x) {
      const int expected = (g[static_cast<std::size_t>(y)] & (0x80 >> x)) != 0 ? 3 : 0;
      if (s.pixel((column - 1) * kCellSize + x, (row - 1) * kCellSize + y) != expected) {
        return false;
      }
    }
  }
  return true;
}

// Blank means colour 0 in all 64 pixels. A cell in which a space was printed and one that was
// never written look the same here.
bool cellBlank(const Screen& s, int row, int column) {
  for (int y = 0; y < kCellSize; ++y) {
    for (int x = 0; x < kCellSize; ++x) {
      if (s.pixel((column - 1) * kCellSize + x, (row - 1) * kCellSize + y) != 0) return false;
    }
  }
  return true;
}

// Repeats the alphabet so that neighbouring cells differ. letters(40) runs from A to Z and then
// from A to N, which fills one row exactly, and its index 38 is 'M' because 38 % 26 is 12.
std::string letters(int n) {
  std::string text;
  for (int i = 0; i < n; ++i)
    text += static_cast<char>('A' + i % 26);
  return text;
}

// --- Pixel and video memory ----------------------------------------------------------------

TEST(ScreenPixels, OutsideTheScreenReadsZeroAndWritesAreDropped) {
  Screen s;
  // One point just past each side of the 320 by 200 screen.
  for (const PenPoint p : {PenPoint{-1, 0}, PenPoint{0, -1}, PenPoint{320, 0}, PenPoint{0, 200}}) {
    s.setPixel(p.x, p.y, 3);
    EXPECT_EQ(s.pixel(p.x, p.y), 0);
  }
  // Reading back zero is not enough: with rows stored one after another, an unchecked write to
  // (320, 0) would land on (0, 1). Scanning the whole screen catches a write that ended up
  // somewhere else.
  EXPECT_EQ(boundsOf(s, [](int v) { return v != 0; }).count, 0);
  // The last valid pixel is still writable, and a colour keeps just its low two bits: 7 & 3 is 3.
  s.setPixel(319, 199, 7);
  EXPECT_EQ(s.pixel(319, 199), 3);
}

// Pairs a byte offset with the leftmost of the four pixels that the byte holds.
struct VideoByteCase {
  int offset;
  PenPoint firstPixel;
};

TEST(ScreenVideoMemory, BytesMapToInterleavedRows) {
  // A row takes 80 bytes of four pixels each. Even rows follow one another from offset 0 and odd
  // rows from 0x2000, so offset 80 is row 2, not row 1. Offset 7999 is 99 * 80 + 79, the last byte
  // of the hundredth even row: y 198, x 79 * 4 = 316.
  const VideoByteCase cases[] = {
      {0, {0, 0}},      {2, {8, 0}},           {79, {316, 0}},     {80, {0, 2}},
      {0x2000, {0, 1}}, {0x2000 + 80, {0, 3}}, {7999, {316, 198}}, {0x2000 + 7999, {316, 199}},
  };
  for (const VideoByteCase& c : cases) {
    SCOPED_TRACE(c.offset);
    Screen s;
    s.writeVideoByte(c.offset, 0x1B);  // pixels 0, 1, 2, 3 from the left
    for (int k = 0; k < 4; ++k)
      EXPECT_EQ(s.pixel(c.firstPixel.x + k, c.firstPixel.y), k);
    // Three and not four, because the leftmost pixel of 0x1B has colour 0. A higher count would
    // mean the byte spilled into other pixels.
    EXPECT_EQ(boundsOf(s, [](int v) { return v != 0; }).count, 3);
    EXPECT_EQ(s.readVideoByte(c.offset), 0x1B);
  }
}

TEST(ScreenVideoMemory, AdapterTestPatternsRoundTripOnlyWithAnAdapter) {
  // With no adapter, writes are lost and reads give 0xFF, so a program that writes a pattern and
  // reads it back can tell the two cases apart. Neither pattern equals 0xFF, which keeps the
  // answers distinct.
  for (const bool present : {true, false}) {
    SCOPED_TRACE(present);
    Screen s;
    s.setAdapterPresent(present);
    s.writeVideoByte(0, 0xAA);
    s.writeVideoByte(2, 0x55);
    const std::uint8_t expected0 = present ? 0xAA : 0xFF;
    const std::uint8_t expected2 = present ? 0x55 : 0xFF;
    EXPECT_EQ(s.readVideoByte(0), expected0);
    EXPECT_EQ(s.readVideoByte(2), expected2);
    // 0xAA is the bit pair 10 four times, colour 2, and 0x55 is 01 four times, colour 1. Byte 2
    // begins at pixel 8, since bytes 0 and 1 cover pixels 0 to 7.
    EXPECT_EQ(s.pixel(0, 0), present ? 2 : 0);
    EXPECT_EQ(s.pixel(8, 0), present ? 1 : 0);
  }
}

TEST(ScreenVideoMemory, ReadsShowWhatWasDrawnAndBadOffsetsAreHarmless) {
  Screen s;
  s.setPixel(0, 0, 3);
  s.setPixel(2, 0, 1);
  s.setPixel(3, 0, 2);
  // The first four pixels are 3, 0, 1, 2, which pack from the left as 11 00 01 10, or 0xC6. Pixel
  // 1 was not set and still counts as 00.
  EXPECT_EQ(s.readVideoByte(0), 0xC6);
  // One offset before the memory, the first one past its end and one far beyond. A read there
  // gives 0xFF, the same value as was written, so the pixel count at the end is what shows that
  // nothing was stored.
  for (const int offset : {-1, kVideoMemoryBytes, 100000}) {
    s.writeVideoByte(offset, 0xFF);
    EXPECT_EQ(s.readVideoByte(offset), 0xFF);
  }
  EXPECT_EQ(boundsOf(s, [](int v) { return v != 0; }).count, 3);
}

TEST(ScreenColors, RegistersKeepTheirValidBits) {
  Screen s;
  // The background keeps four bits, so 17 becomes 1, and the palette keeps one bit, so 2 becomes
  // 0. Entry 0 of the colour table follows the background, while entry 3 comes from the chosen
  // palette.
  s.setColors(17, 2);
  EXPECT_EQ(s.background(), 1);
  EXPECT_EQ(s.palette(), 0);
  EXPECT_EQ(s.colorTable()[0], kStandardColors[1]);
  EXPECT_EQ(s.colorTable()[3], kStandardColors[6]);
}

// --- Text ----------------------------------------------------------------------------------

TEST(ScreenText, CharactersFillTheirWholeCell) {
  Screen s;
  // Covers columns 5 and 6 of text row 3. Printing must put colour 0 where the glyph has no dot,
  // not just add the lit pixels, or this colour would show through between the strokes.
  for (int y = 16; y < 24; ++y) {
    for (int x = 32; x < 48; ++x)
      s.setPixel(x, y, 1);  // old drawing under the cells
  }
  s.locate(3, 5);
  // Starts at a value putText cannot leave by accident, so reading 0 afterwards proves that it was
  // written even when nothing scrolled.
  int scrolled = -1;
  EXPECT_EQ(s.putText("AB", false, &scrolled), 2);
  EXPECT_EQ(scrolled, 0);
  EXPECT_TRUE(cellShows(s, 3, 5, 'A'));
  EXPECT_TRUE(cellShows(s, 3, 6, 'B'));
  EXPECT_EQ(s.row(), 3);
  EXPECT_EQ(s.column(), 7);
}

TEST(ScreenText, LocateClampsToTheGrid) {
  struct Case {
    int row, column, expectedRow, expectedColumn;
  };
  // Row and column are clamped separately to 1..25 and 1..40, so a bad row does not disturb a good
  // column: (-5, 20) becomes (1, 20).
  const Case cases[] = {{0, 0, 1, 1}, {26, 41, 25, 40}, {-5, 20, 1, 20}, {12, 99, 12, 40}};
  Screen s;
  for (const Case& c : cases) {
    s.locate(c.row, c.column);
    EXPECT_EQ(s.row(), c.expectedRow);
    EXPECT_EQ(s.column(), c.expectedColumn);
  }
}

TEST(ScreenText, ALineEndStartsTheNextRow) {
  Screen s;
  s.locate(5, 10);
  // The second argument ends the line after the text. Without it the cursor would stay in row 5 at
  // column 11.
  s.putText("A", true);
  EXPECT_EQ(s.row(), 6);
  EXPECT_EQ(s.column(), 1);
}

TEST(ScreenText, WritingPastColumn40WrapsToTheNextRow) {
  Screen s;
  // Two columns are left in row 2, so A and B take them and C has to open row 3. The cursor then
  // stands after C, in column 2.
  s.locate(2, 39);
  s.putText("ABC", false);
  EXPECT_TRUE(cellShows(s, 2, 39, 'A'));
  EXPECT_TRUE(cellShows(s, 2, 40, 'B'));
  EXPECT_TRUE(cellShows(s, 3, 1, 'C'));
  EXPECT_EQ(s.row(), 3);
  EXPECT_EQ(s.column(), 2);
}

TEST(ScreenText, AFullRowThenALineEndLeavesNoEmptyRow) {
  Screen s;
  s.locate(2, 1);
  s.putText(letters(40), false);
  EXPECT_EQ(s.row(), 2);  // waiting in the last column until something follows
  // The waiting wrap and the line end are merged into one step down. If both were carried out, the
  // cursor would be in row 4 with an empty row above it.
  s.putText("", true);
  EXPECT_EQ(s.row(), 3);
  EXPECT_EQ(s.column(), 1);

  // The same with text and line end in one call: the 40 letters fill row 3 and the cursor moves to
  // row 4.
  s.putText(letters(40), true);
  EXPECT_EQ(s.row(), 4);
  s.putText(letters(40), false);
  // Here a character follows the full row instead of a line end. The pending wrap is carried out
  // first, so Z lands in row 5, column 1, and does not overwrite the end of row 4.
  s.putText("Z", false);
  EXPECT_TRUE(cellShows(s, 5, 1, 'Z'));
}

TEST(ScreenText, LocateCancelsAPendingWrap) {
  Screen s;
  s.locate(2, 1);
  s.putText(letters(40), false);
  // Column 40 of row 2 was just filled, so a wrap is waiting. Placing the cursor has to drop it,
  // or Q would be moved off the cell that was asked for.
  s.locate(7, 3);
  s.putText("Q", false);
  EXPECT_TRUE(cellShows(s, 7, 3, 'Q'));
  EXPECT_TRUE(cellBlank(s, 3, 1));
}

TEST(ScreenText, MovingBelowRow25ScrollsOneRow) {
  Screen s;
  s.locate(1, 1);
  s.putText("T", false);
  // Row 2 gets a mark of its own, because after the scroll row 1 must show the S and no longer the
  // T.
  s.locate(2, 1);
  s.putText("S", false);
  s.locate(25, 1);
  s.putText("Y", false);
  int scrolled = 0;
  // An empty text with a line end writes no character, so the scroll comes from the cursor's move
  // below row 25 alone. The cursor stays in row 25, which is blank again.
  s.putText("", true, &scrolled);
  EXPECT_EQ(scrolled, 1);
  EXPECT_EQ(s.row(), 25);
  EXPECT_EQ(s.column(), 1);
  EXPECT_TRUE(cellShows(s, 1, 1, 'S'));  // row 1 scrolled away
  EXPECT_TRUE(cellShows(s, 24, 1, 'Y'));
  EXPECT_TRUE(cellBlank(s, 25, 1));
}

TEST(ScreenText, WrappingOffTheLastRowScrolls) {
  Screen s;
  s.locate(25, 40);
  int scrolled = 0;
  // A fits in the last cell, and B forces the wrap that scrolls. A therefore moves up with its row
  // to row 24, and B is written into the fresh row 25.
  s.putText("AB", false, &scrolled);
  EXPECT_EQ(scrolled, 1);
  EXPECT_TRUE(cellShows(s, 24, 40, 'A'));
  EXPECT_TRUE(cellShows(s, 25, 1, 'B'));

  s.locate(25, 1);
  // The same variable is passed again and must read 1, not 2: the count belongs to a single call
  // and is not added up.
  s.putText(letters(40), true, &scrolled);
  EXPECT_EQ(scrolled, 1);  // the full row and its line end make one new row, not two
  EXPECT_TRUE(cellShows(s, 24, 1, 'A'));
  EXPECT_TRUE(cellBlank(s, 25, 1));
}

// Whoever shows the screen learns of every screen row a print wrote, on each text row it
// reached, and of no row beyond them.
TEST(ScreenText, APrintMarksTheRowsOfEveryTextRowItWrote) {
  Screen s;
  s.locate(3, 30);
  // Taken before the print, so rowChangedSince() reports what happened after this point and
  // ignores earlier changes.
  const std::uint64_t seen = s.changeCount();
  // The text has 23 characters. From column 30, eleven fit in row 3 and the other twelve go to row
  // 4.
  s.putText("wraps onto the next row", false);
  for (int y = 0; y < kScreenHeight; ++y) {
    // Text rows 3 and 4 are pixel rows 16 to 31. The whole height of a cell counts as written,
    // including pixel rows in which no glyph has a dot.
    const bool written = y >= 2 * kCellSize && y < 4 * kCellSize;
    EXPECT_EQ(s.rowChangedSince(y, seen), written) << y;
  }
}

TEST(ScreenText, ClearBlanksEverythingAndGoesHome) {
  Screen s;
  s.locate(10, 10);
  s.putText("X", false);
  s.drawLine(0, 0, 319, 199, 2);
  // Clearing removes text and drawing alike, since both are in the same pixels, and puts the
  // cursor back to row 1, column 1.
  s.clear();
  EXPECT_EQ(boundsOf(s, [](int v) { return v != 0; }).count, 0);
  EXPECT_EQ(s.row(), 1);
  EXPECT_EQ(s.column(), 1);
}

TEST(ScreenText, EraseBackStepsBackAndBlanks) {
  Screen s;
  s.locate(3, 4);
  s.putText("A", false);
  // The cursor stands in column 5 after the A, so one step back reaches the cell to blank, and the
  // cursor stays there.
  s.eraseBack();
  EXPECT_TRUE(cellBlank(s, 3, 4));
  EXPECT_EQ(s.column(), 4);

  s.locate(2, 40);
  s.putText("B", false);
  // From column 1 the step back goes to column 40 of the row above. The explicit locate() matters:
  // it drops the wrap left waiting by the B, so this is the ordinary case of a cursor at the start
  // of a row.
  s.locate(3, 1);
  s.eraseBack();
  EXPECT_TRUE(cellBlank(s, 2, 40));
  EXPECT_EQ(s.row(), 2);
  EXPECT_EQ(s.column(), 40);
}

TEST(ScreenText, EraseBackAfterTheLastColumnErasesThatCharacter) {
  Screen s;
  s.locate(2, 1);
  s.putText(letters(40), false);
  // With the wrap still waiting, the cursor is reported in column 40, on the character just
  // written. That cell is the one to erase. Stepping left first would remove the letter in column
  // 39 and leave the last one standing.
  s.eraseBack();
  EXPECT_TRUE(cellBlank(s, 2, 40));
  EXPECT_TRUE(cellShows(s, 2, 39, letters(40)[38]));
  // Erasing also ends the wait, so the next character goes into column 40 again and not into row
  // 3.
  s.putText("Z", false);
  EXPECT_TRUE(cellShows(s, 2, 40, 'Z'));
}

TEST(ScreenText, EraseBackStopsAtTheFirstCell) {
  Screen s;
  s.locate(1, 2);
  s.putText("Q", false);
  s.locate(1, 1);
  // There is no cell before (1, 1), so the cursor must not move to row 0. The Q beside it shows
  // that nothing else was erased or shifted.
  s.eraseBack();
  EXPECT_EQ(s.row(), 1);
  EXPECT_EQ(s.column(), 1);
  EXPECT_TRUE(cellShows(s, 1, 2, 'Q'));
}

// --- Paths ---------------------------------------------------------------------------------

struct PathCase {
  const char* path;
  PenPoint penAfter;
  int colorAfter;
  // Counts the commands that were carried out. Colour changes and blank moves count too, but a
  // command that could not be read does not.
  int commands;
  // Adds up what each line set on the screen, both ends included, so a corner shared by two lines
  // counts twice: "r5;d5;l5;u5" gives four times 6, or 24.
  int pixels;
  std::vector<PenPoint> lit;  // pixels that must carry the path colour afterwards
};

// Draws the case's path from (100, 100) on a fresh screen and checks where it left the pen,
// the colour, the work reported and the pixels it should have lit.
void checkPath(const PathCase& c) {
  SCOPED_TRACE(c.path);
  Screen s;
  s.movePen(100, 100);
  const DrawWork work = s.drawPath(c.path);
  EXPECT_EQ(s.pen(), c.penAfter);
  EXPECT_EQ(s.pathColor(), c.colorAfter);
  EXPECT_EQ(work.commands, c.commands);
  EXPECT_EQ(work.pixels, c.pixels);
  for (const PenPoint p : c.lit)
    EXPECT_EQ(s.pixel(p.x, p.y), c.colorAfter);
}

// A sign on the first number makes both numbers relative, so "m+3,4" goes to (103, 104), while
// "m10,-5" is absolute and really goes to y -5. The prefix b moves without drawing, and n draws
// and then returns the pen. Letters may be in either case, and spaces and semicolons between
// commands are optional.
TEST(ScreenPath, CommandsFromThePen) {
  // A line has as many pixels as its longer side plus one. "m10,-5" covers 90 across and 105 up,
  // which makes 106 pixels, but the five with a negative y are off the screen and 101 remain. In
  // "c6" the colour keeps two bits and becomes 2.
  const PathCase cases[] = {
      {"m110,100", {110, 100}, 3, 1, 11, {{100, 100}, {110, 100}}},
      {"m0,5", {0, 5}, 3, 1, 101, {{0, 5}, {100, 100}}},
      {"m+10,+0", {110, 100}, 3, 1, 11, {{110, 100}}},
      {"m-0,+5", {100, 105}, 3, 1, 6, {{100, 105}}},
      {"m+0,-5", {100, 95}, 3, 1, 6, {{100, 95}}},
      {"m+3,4", {103, 104}, 3, 1, 5, {{103, 104}}},
      {"m10,-5", {10, -5}, 3, 1, 101, {}},
      {"M 105 , 100", {105, 100}, 3, 1, 6, {{105, 100}}},
      {"bm50,60", {50, 60}, 3, 1, 0, {}},
      {"BM50,60;M60,60", {60, 60}, 3, 2, 11, {{50, 60}, {60, 60}}},
      {"bm+0,-3", {100, 97}, 3, 1, 0, {}},
      {"c2m+5,0", {105, 100}, 2, 2, 6, {{105, 100}}},
      {"r5;d5;l5;u5", {100, 100}, 3, 4, 24, {{105, 100}, {105, 105}, {100, 105}}},
      {"R2D2L2U2", {100, 100}, 3, 4, 12, {{102, 102}}},
      {"r-3", {97, 100}, 3, 1, 4, {{97, 100}}},
      {"  c1 ; r 3 ;; ", {103, 100}, 1, 2, 4, {{103, 100}}},
      {"c6;r1", {101, 100}, 2, 2, 2, {{101, 100}}},
      {"nm+5,+5;r1", {101, 100}, 3, 2, 8, {{105, 105}, {101, 100}}},
      {"", {100, 100}, 3, 0, 0, {}},
      {";;;", {100, 100}, 3, 0, 0, {}},
  };
  for (const PathCase& c : cases)
    checkPath(c);
}

TEST(ScreenPath, CommandsItCannotReadAreSkipped) {
  // Reading goes on after the part that makes no sense, so "x5r2" still draws r2. In
  // "m10,20,30;r1" the move is complete after two numbers and is drawn with 91 pixels. The
  // leftover ",30" is skipped, and r1 adds 2 for a total of 93. A letter without its number is not
  // counted and does not move the pen.
  const PathCase cases[] = {
      {"x5;r2", {102, 100}, 3, 1, 3, {{102, 100}}},
      {"x5r2", {102, 100}, 3, 1, 3, {{102, 100}}},
      {"r;d2", {100, 102}, 3, 1, 3, {{100, 102}}},
      {"m10;r1", {101, 100}, 3, 1, 2, {{101, 100}}},
      {"m10,;r1", {101, 100}, 3, 1, 2, {{101, 100}}},
      {"m,5;r1", {101, 100}, 3, 1, 2, {{101, 100}}},
      {"mx,y;r1", {101, 100}, 3, 1, 2, {{101, 100}}},
      {"c;r1", {101, 100}, 3, 1, 2, {{101, 100}}},
      {"m10,20,30;r1", {11, 20}, 3, 2, 93, {{11, 20}}},
      {"bq;r1", {101, 100}, 3, 1, 2, {{101, 100}}},
      {"5,5;*;r1", {101, 100}, 3, 1, 2, {{101, 100}}},
      {"r+", {100, 100}, 3, 0, 0, {}},
      {"b", {100, 100}, 3, 0, 0, {}},
  };
  for (const PathCase& c : cases)
    checkPath(c);
}

TEST(ScreenPath, PenAndColourLastFromCallToCall) {
  Screen s;
  // The colour and the pen belong to the screen, not to one call, so the next path goes on from
  // (202, 165) in colour 1.
  s.drawPath("c1;bm202,165;");
  EXPECT_EQ(s.pen(), (PenPoint{202, 165}));
  s.drawPath("m+16,0");
  EXPECT_EQ(s.pen(), (PenPoint{218, 165}));
  EXPECT_EQ(s.pixel(218, 165), 1);
  // Moving the pen from outside leaves the path colour alone, so the line to (12, 10) is still
  // drawn in colour 1.
  s.movePen(10, 10);
  s.drawPath("r2");
  EXPECT_EQ(s.pixel(12, 10), 1);
}

TEST(ScreenPath, HugeNumbersAndFarPensStayHarmless) {
  Screen s;
  s.movePen(2000000000, -2000000000);
  // These distances do not fit a 32-bit int, and the pen already starts near the limits of one.
  // The final absolute move does not depend on where the pen got to, so it must end at (1, 1) with
  // that pixel lit.
  s.drawPath("r99999999999;d99999999999;m-99999,+99999;m1,1");
  EXPECT_EQ(s.pen(), (PenPoint{1, 1}));
  EXPECT_EQ(s.pixel(1, 1), 3);
}

// --- Tiles -----------------------------------------------------------------------------------

constexpr const char* kTilePath =
    "c3;m-15,+7;m+0,+7;m+15,+7;m+15,-7;m+0,-7;m-15,-7;m-15,+7;m+15,+7;m+0,+7;m+0,-7;m+15,-7;"
    "m-15,-7";

// The three faces of the cube that kTilePath outlines.
enum class Face { Top, Left, Right };

// Whether (x, y) lies in the face of the tile whose top corner is (cx, cy), edges included.
bool inFace(Face face, int cx, int cy, int x, int y) {
  // The tests below work on offsets from the top corner and are cross-multiplied, so the 7 in 15
  // slope of the edges is checked without division or rounding.
  const int dx = x - cx;
  const int dy = y - cy;
  switch (face) {
    case Face::Top:
      // A diamond centred 7 below the top corner, reaching 15 to each side and 7 up and down. The
      // side corner at (15, 7) gives 7 * 15 + 0 = 105, exactly on the edge.
      return 7 * std::abs(dx) + 15 * std::abs(dy - 7) <= 105;
    case Face::Left:
      // The band between the upper edge, which falls from (-15, 7) to (0, 14), and the same edge 7
      // lower. At dx -15 it allows dy from 7 to 14, and at dx 0 from 14 to 21.
      return dx >= -15 && dx <= 0 && 15 * (dy - 14) >= 7 * dx && 15 * (dy - 21) <= 7 * dx;
    case Face::Right:
      // The left face mirrored, hence the sign change on dx. The two share the vertical edge at dx
      // 0.
      return dx >= 0 && dx <= 15 && 15 * (dy - 14) >= -7 * dx && 15 * (dy - 21) <= -7 * dx;
  }
  return false;
}

// Number of pixels painted in each face, used to compare one tile with another.
struct FaceFills {
  int top = 0;
  int left = 0;
  int right = 0;
};

// Draws the outline in colour 3 and then fills the faces up to that colour. The starting points
// lie well inside: 13 to the left, the face runs from about 8 to 15 below the corner, so 11 is
// near its middle.
FaceFills drawTileAt(Screen& s, int x, int y, int top, int left, int right) {
  // The path is relative, so the pen has to be set for each tile. The fills move the pen to their
  // starting points, and the next tile cannot rely on where this one left it.
  s.movePen(x, y);
  s.drawPath(kTilePath);
  FaceFills fills;
  fills.top = s.paintRegion(x, y + 2, top, 3).pixels;
  fills.left = s.paintRegion(x - 13, y + 11, left, 3).pixels;
  fills.right = s.paintRegion(x + 13, y + 11, right, 3).pixels;
  return fills;
}

TEST(ScreenTile, PathDrawsTheCubeAndReturnsThePen) {
  Screen s;
  s.movePen(150, 25);
  const DrawWork work = s.drawPath(kTilePath);
  // One colour command and twelve moves. They go round the outer hexagon, then back through the
  // left corner to the inner corner (150, 39), down to the bottom and up again, and out by the
  // right corner to the top.
  EXPECT_EQ(work.commands, 13);
  EXPECT_EQ(s.pen(), (PenPoint{150, 25}));
  for (const PenPoint p :
       {PenPoint{150, 25}, PenPoint{135, 32}, PenPoint{135, 39}, PenPoint{150, 46},
        PenPoint{165, 39}, PenPoint{165, 32}, PenPoint{150, 39}}) {
    EXPECT_EQ(s.pixel(p.x, p.y), 3) << p.x << "," << p.y;
  }
}

TEST(ScreenTile, EachFillStaysInItsFace) {
  struct Case {
    Face face;
    PenPoint start;
  };
  const Case cases[] = {{Face::Top, {150, 27}}, {Face::Left, {137, 36}}, {Face::Right, {163, 36}}};
  for (const Case& c : cases) {
    Screen s;
    s.movePen(150, 25);
    s.drawPath(kTilePath);
    // The fresh screen holds no colour but 0 and 3 at this point, so the pixels of colour 1 found
    // next are exactly those of this fill.
    const int painted = s.paintRegion(c.start.x, c.start.y, 1, 3).pixels;
    const Bounds fill = boundsOfColor(s, 1);
    EXPECT_EQ(fill.count, painted);
    EXPECT_GT(painted, 60);  // a real face, not a pocket at a corner
    for (int y = fill.top; y <= fill.bottom; ++y) {
      for (int x = fill.left; x <= fill.right; ++x) {
        // The faces are slanted, so their bounding box also contains border and background pixels,
        // which are passed over.
        if (s.pixel(x, y) != 1) continue;
        EXPECT_TRUE(inFace(c.face, 150, 25, x, y)) << x << "," << y;
      }
    }
  }
}

TEST(ScreenTile, ThePyramidsFillsDoNotLeakBetweenNeighbours) {
  Screen lone;
  // One tile alone on an empty screen gives the expected counts. Its colours differ from those
  // used below, which does not matter, since a count depends on the outline and not on the paint.
  const FaceFills reference = drawTileAt(lone, 150, 25, 0, 1, 2);

  // Tiles in pyramid order: each row 15 px further left and 14 px lower, tiles 30 px apart.
  Screen s;
  for (int row = 1; row <= 7; ++row) {
    for (int c = 1; c <= row; ++c) {
      // Row 1 has its tile at (150, 25), row 2 at x 135 and 165 with y 39, and row 7 runs from x
      // 60 to 240 at y 109. The tile at (135, 39) shares the edge to (150, 46) with the one above
      // it, so a fill that crossed an edge would change the counts.
      const int x = 150 - 15 * (row - 1) + 30 * (c - 1);
      const int y = 25 + 14 * (row - 1);
      SCOPED_TRACE(testing::Message() << "tile at " << x << "," << y);
      const FaceFills fills = drawTileAt(s, x, y, 1, 1, 2);
      EXPECT_EQ(fills.top, reference.top);
      EXPECT_EQ(fills.left, reference.left);
      EXPECT_EQ(fills.right, reference.right);
    }
  }
  // Everything left of colour 0 is background outside the cubes.
  const Bounds background = boundsOfColor(s, 0);
  EXPECT_EQ(s.pixel(150, 24), 0);
  EXPECT_GT(background.count, 0);
  EXPECT_EQ(s.pixel(150, 27), 1);
  EXPECT_EQ(s.pixel(137, 36), 1);
  EXPECT_EQ(s.pixel(163, 36), 2);
}

// --- Fills -----------------------------------------------------------------------------------

TEST(ScreenFill, AStartOnTheBorderOrOffTheScreenPaintsNothing) {
  struct Case {
    PenPoint start;
  };
  // A corner of the box, a pixel on its right side, and one point past the left and one past the
  // bottom of the screen.
  const Case cases[] = {{{10, 10}}, {{20, 15}}, {{-1, 15}}, {{15, 200}}};
  for (const Case& c : cases) {
    Screen s;
    s.drawBox(10, 10, 20, 20, 3);
    // A copy, so that the comparison is with the pixels as they were before the fill.
    const Screen::Pixels before = s.pixels();
    EXPECT_EQ(s.paintRegion(c.start.x, c.start.y, 1, 3).pixels, 0);
    EXPECT_EQ(s.pixels(), before);
    // The pen goes to the starting point even though nothing is painted, and even when that point
    // is off the screen.
    EXPECT_EQ(s.pen(), c.start);
  }
}

TEST(ScreenFill, FillsTheInsideOfABoxUpToItsBorder) {
  Screen s;
  s.drawBox(10, 10, 20, 20, 3);
  s.setPixel(15, 15, 2);  // other colours are painted over
  const DrawWork work = s.paintRegion(12, 12, 1, 3);
  // The box runs from 10 to 20 in both directions, so its inside is 11 to 19: 9 by 9, or 81
  // pixels.
  EXPECT_EQ(work.pixels, 81);
  EXPECT_EQ(boundsOfColor(s, 1).count, 81);
  EXPECT_EQ(s.pen(), (PenPoint{12, 12}));
}

TEST(ScreenFill, CoversTheWholeScreenEvenInItsOwnColour) {
  // The screen starts in colour 0, so painting with 0 changes no pixel yet must still cover and
  // count all 64000. A fill that took a pixel in the paint colour as already done would stop at
  // once.
  for (const int paint : {0, 2}) {
    Screen s;
    EXPECT_EQ(s.paintRegion(160, 100, paint, 3).pixels, kScreenWidth * kScreenHeight);
    EXPECT_EQ(boundsOfColor(s, paint).count, kScreenWidth * kScreenHeight);
  }
}

TEST(ScreenFill, PaintInTheBorderColourMakesASolidShape) {
  Screen s;
  s.drawBox(10, 10, 20, 20, 3);
  s.paintRegion(15, 15, 3, 3);
  // The 81 inside pixels and the 40 of the outline make the full 11 by 11 square.
  EXPECT_EQ(boundsOfColor(s, 3).count, 121);
}

TEST(ScreenFill, DoesNotSlipThroughADiagonalLine) {
  Screen s;
  // The pixels of this line touch just at their corners. A fill that stepped diagonally would pass
  // between them, while one that moves across and up or down cannot.
  s.drawLine(0, 0, 199, 199, 3);
  // Carries the wall on from the end of the diagonal to the right edge, so the upper right part is
  // fully closed off.
  s.drawLine(199, 199, 319, 199, 3);
  s.paintRegion(150, 20, 1, 3);
  EXPECT_EQ(s.pixel(20, 150), 0);
  EXPECT_EQ(s.pixel(319, 0), 1);
}

TEST(ScreenFill, KeepsWorkingAfterItsMarksWrapAround) {
  Screen s;
  s.drawBox(10, 10, 20, 20, 3);
  // The hole is the pixel (31, 31), which keeps the many fills below short and makes each of them
  // count 1.
  s.drawBox(30, 30, 32, 32, 3);  // a single-pixel hole
  const int first = s.paintRegion(15, 15, 1, 3).pixels;
  // Enough fills in between that the next one is given the first one's mark again.
  int holeFills = 0;
  for (int i = 0; i < 65535; ++i)
    holeFills += s.paintRegion(31, 31, i & 1, 3).pixels;
  EXPECT_EQ(holeFills, 65535);
  // Must match the first fill. If marks from that fill were still taken as visited, some or all of
  // the box would be left out. Colour 2 has not been used before, so the next line counts this
  // fill alone.
  EXPECT_EQ(s.paintRegion(15, 15, 2, 3).pixels, first);
  EXPECT_EQ(boundsOfColor(s, 2).count, first);
}

// A fill done the plain way, a pixel at a time, to hold the screen's own fill against.
int referenceFill(Screen::Pixels& pixels, int x, int y, int paint, int border) {
  const auto at = [](int px, int py) { return static_cast<std::size_t>(py * kScreenWidth + px); };
  if (x < 0 || x >= kScreenWidth || y < 0 || y >= kScreenHeight || pixels[at(x, y)] == border)
    return 0;
  // Visited pixels are tracked apart from their colour, so the result is right even when the paint
  // equals the colour already there or the border colour.
  std::vector<bool> seen(pixels.size());
  std::vector<PenPoint> todo = {{x, y}};
  // Pixels are marked when they are put on the list, not when they are taken off. Otherwise one
  // reached from two sides would be listed and counted twice.
  seen[at(x, y)] = true;
  int painted = 0;
  while (!todo.empty()) {
    const PenPoint p = todo.back();
    todo.pop_back();
    pixels[at(p.x, p.y)] = static_cast<std::uint8_t>(paint);
    ++painted;
    const PenPoint next[] = {{p.x - 1, p.y}, {p.x + 1, p.y}, {p.x, p.y - 1}, {p.x, p.y + 1}};
    for (const PenPoint n : next) {
      if (n.x < 0 || n.x >= kScreenWidth || n.y < 0 || n.y >= kScreenHeight) continue;
      // The border test reads pixels this fill may have painted already, but those are marked as
      // seen. For an unseen pixel the colour is still the one it had before the fill.
      if (seen[at(n.x, n.y)] || pixels[at(n.x, n.y)] == border) continue;
      seen[at(n.x, n.y)] = true;
      todo.push_back(n);
    }
  }
  return painted;
}

// Colour 3 walls in a rough pattern from a fixed seed, the other pixels any of 0..2.
void drawNoise(Screen& s, unsigned wallsInEight) {
  unsigned state = 12345;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      // Unsigned arithmetic wraps around by definition, so the sequence is the same on every run.
      state = state * 1103515245U + 12345U;
      // The low bits of such a generator repeat after a few steps, so the higher ones are used.
      const unsigned r = state >> 16;
      // Three bits decide about a wall: with wallsInEight 2 about a quarter of the pixels become
      // walls, with 3 about three eighths. The bits above them choose the colour of the others.
      s.setPixel(x, y, (r & 7) < wallsInEight ? 3 : static_cast<int>((r >> 3) % 3));
    }
  }
}

void drawSpiral(Screen& s) {
  int left = 20, top = 10, right = 300, bottom = 190;
  s.drawLine(left, top, right, top, 3);
  while (right - left > 8 && bottom - top > 8) {
    s.drawLine(right, top, right, bottom, 3);
    s.drawLine(right, bottom, left, bottom, 3);
    // The left wall stops 4 short of the top, which leaves the way into the next ring open. In the
    // first ring it ends at (20, 14), so the corridor, three pixels wide, opens to the outside at
    // x 20, y 11 to 13.
    s.drawLine(left, bottom, left, top + 4, 3);
    left += 4;
    top += 4;
    right -= 4;
    bottom -= 4;
    // Starts at the old left edge, where the wall above ended, so the wall is one unbroken line
    // from (20, 14) on to the right.
    s.drawLine(left - 4, top, right, top, 3);
  }
}

// Teeth hanging from the top and rising from the bottom, so that the fill must turn back into
// the rows it came from again and again.
void drawCombs(Screen& s) {
  s.drawBox(0, 0, kScreenWidth - 1, kScreenHeight - 1, 3);
  // Teeth from above stand at x 4, 10, 16 and teeth from below at 7, 13, 19. Between neighbours
  // two columns stay free, and as each kind stops short of the opposite side, the free space winds
  // up and down across the whole screen.
  for (int x = 4; x < kScreenWidth - 4; x += 6) {
    s.drawLine(x, 0, x, 150, 3);
    s.drawLine(x + 3, 50, x + 3, kScreenHeight - 1, 3);
  }
}

TEST(ScreenFill, PaintsWhatAPixelByPixelFillPaints) {
  struct Case {
    const char* name;
    std::function<void(Screen&)> draw;
    PenPoint start;
    int paint;
  };
  const Case cases[] = {
      {"a box with holes",
       [](Screen& s) {
         s.drawBox(10, 10, 200, 150, 3);
         for (int i = 0; i < 12; ++i)
           s.drawBox(20 + 14 * i, 20 + 9 * i, 27 + 14 * i, 24 + 9 * i, 3);
         // The start lies in the first small box, whose inside is x 21 to 26, y 21 to 23. Painted
         // in colour 3 it becomes part of the border for the fill under test.
         s.paintRegion(22, 22, 3, 3);  // one hole solid
       },
       {12, 12},
       1},
      {"a spiral", drawSpiral, {22, 12}, 2},
      {"the inside of a spiral", drawSpiral, {160, 100}, 1},
      {"a region touching every border",
       [](Screen& s) {
         s.drawBox(40, 40, 280, 160, 3);
         // Joins the box to the left edge, so a fill from the top left corner has to go round the
         // box on the right to reach what lies under this line.
         s.drawLine(0, 100, 39, 100, 3);
       },
       {0, 0},
       1},
      {"through a one-pixel gap",
       [](Screen& s) {
         s.drawBox(50, 50, 100, 100, 3);
         // The way out of the outer box is one pixel high, so the fill must find it in a single
         // row and then spread over the rest of the screen.
         s.setPixel(100, 75, 0);
         s.drawBox(60, 60, 70, 70, 3);
       },
       {75, 75},
       2},
      {"a one-pixel gap at a corner is no gap",
       [](Screen& s) {
         s.drawLine(50, 50, 100, 50, 3);
         s.drawLine(100, 51, 100, 100, 3);
         s.drawLine(50, 51, 50, 100, 3);
         s.drawLine(51, 100, 99, 100, 3);
         // The corner pixel touches the inside at (99, 51) just diagonally, and both pixels beside
         // it on the inner side are walls. The fill must therefore stay in the box.
         s.setPixel(100, 50, 0);
       },
       {75, 75},
       1},
      {"combs", drawCombs, {5, 160}, 1},
      {"combs in the border colour", drawCombs, {5, 160}, 3},
      {"sparse noise", [](Screen& s) { drawNoise(s, 2); }, {160, 100}, 1},
      {"dense noise", [](Screen& s) { drawNoise(s, 3); }, {161, 101}, 2},
      {"single pixels between walls",
       [](Screen& s) {
         // Walls on all even rows leave the odd rows free. The loop after it opens one pixel in
         // each wall at a shifting x, so the rows hang together through single pixels.
         for (int y = 0; y < kScreenHeight; y += 2)
           s.drawLine(0, y, kScreenWidth - 1, y, 3);
         for (int y = 0; y < kScreenHeight; y += 2)
           s.setPixel((y * 37) % kScreenWidth, y, 1);
       },
       {5, 1},
       2},
  };
  for (const Case& c : cases) {
    Screen s;
    c.draw(s);
    // A copy, which referenceFill() paints in place while the screen stays untouched for its own
    // fill.
    Screen::Pixels expected = s.pixels();
    const int painted = referenceFill(expected, c.start.x, c.start.y, c.paint, 3);
    // In the noise cases the starting pixel may happen to be a wall. Then both fills must report
    // 0, so a positive count is asked for just where the start is free.
    if (s.pixel(c.start.x, c.start.y) != 3) {
      EXPECT_GT(painted, 0) << c.name;
    }
    EXPECT_EQ(s.paintRegion(c.start.x, c.start.y, c.paint, 3).pixels, painted) << c.name;
    EXPECT_TRUE(s.pixels() == expected) << c.name;
    // A second fill of a different colour finds the same region: nothing was left marked.
    Screen::Pixels again = s.pixels();
    // Paint 1 is followed by 2, and the others by 1. When the first paint was the border colour 3,
    // the starting pixel is now border, and both fills have to paint nothing.
    const int repainted = referenceFill(again, c.start.x, c.start.y, c.paint == 1 ? 2 : 1, 3);
    EXPECT_EQ(s.paintRegion(c.start.x, c.start.y, c.paint == 1 ? 2 : 1, 3).pixels, repainted)
        << c.name;
    EXPECT_TRUE(s.pixels() == again) << c.name;
  }
}

// --- Lines and boxes -------------------------------------------------------------------------

TEST(ScreenLine, IncludesBothEndsAndMatchesItsReverse) {
  struct Case {
    int x1, y1, x2, y2, pixels;
  };
  // The count is the longer of the two distances plus one: from (135, 39) to (150, 46) it is 15 +
  // 1 = 16. The cases cover flat, steep, vertical and diagonal lines and a single point.
  const Case cases[] = {{135, 39, 150, 46, 16}, {10, 10, 10, 10, 1},  {5, 50, 5, 40, 11},
                        {0, 0, 7, 3, 8},        {20, 20, 26, 34, 15}, {3, 9, 9, 3, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2);
    Screen forward;
    Screen backward;
    const DrawWork work = forward.drawLine(c.x1, c.y1, c.x2, c.y2, 2);
    // Where a line passes halfway between two pixels, rounding could depend on the direction of
    // travel. Both directions have to choose the same pixels, so that a line drawn back over
    // itself adds none.
    backward.drawLine(c.x2, c.y2, c.x1, c.y1, 2);
    EXPECT_EQ(work.commands, 1);
    EXPECT_EQ(work.pixels, c.pixels);
    EXPECT_EQ(forward.pixel(c.x1, c.y1), 2);
    EXPECT_EQ(forward.pixel(c.x2, c.y2), 2);
    EXPECT_EQ(forward.pixels(), backward.pixels());
  }
}

TEST(ScreenLine, ClipsPixelByPixel) {
  Screen s;
  // Counts what is on the screen, not the length of the line: 200001 steps but 320 pixels.
  EXPECT_EQ(s.drawLine(-100000, 5, 100000, 5, 1).pixels, kScreenWidth);
  EXPECT_EQ(boundsOfColor(s, 1).count, kScreenWidth);
  EXPECT_EQ(s.drawLine(-10, -10, -1, -20, 1).pixels, 0);
  const DrawWork across = s.drawLine(-50, -50, 400, 400, 2);
  // The line runs along x = y, so it is visible from (0, 0) to (199, 199), where the bottom of the
  // screen ends it.
  EXPECT_EQ(across.pixels, kScreenHeight);
  EXPECT_EQ(s.pixel(199, 199), 2);
}

TEST(ScreenBox, DrawsTheOutlineWithItsCorners) {
  for (const bool swapped : {false, true}) {
    Screen s;
    // Opposite corners may be given in either order.
    const DrawWork work = swapped ? s.drawBox(30, 40, 10, 20, 3) : s.drawBox(10, 20, 30, 40, 3);
    EXPECT_EQ(work.commands, 4);
    const Bounds box = boundsOfColor(s, 3);
    EXPECT_EQ(box.left, 10);
    EXPECT_EQ(box.right, 30);
    EXPECT_EQ(box.top, 20);
    EXPECT_EQ(box.bottom, 40);
    // A square of 21 by 21 has four sides of 21 pixels, less the four corners that two sides
    // share: 84 - 4 = 80.
    EXPECT_EQ(box.count, 80);
    EXPECT_EQ(s.pixel(20, 30), 0);
  }
}

// --- Circles ---------------------------------------------------------------------------------

TEST(ScreenCircle, ExtentsFollowTheAspect) {
  struct Case {
    const char* what;
    int x, y, r;
    float aspect;
    Bounds expected;
  };
  // Up to an aspect of 1 the radius holds across and is multiplied by the aspect up and down.
  // Above 1 it holds up and down and is divided by the aspect across: radius 8 with aspect 2
  // reaches 8 up and down but 4 to each side. The last number of the bounds is a filler and is not
  // compared.
  const Case cases[] = {
      {"zumo body", 150, 152, 8, 2.0f, {146, 144, 154, 160, 0}},
      {"fruit", 90, 159, 10, Screen::kDefaultAspect, {80, 151, 100, 167, 0}},
      // 2.5 up and down: the half goes away from the centre, to single pixels at 142 and 148.
      {"snake head", 214, 145, 5, 0.5f, {209, 142, 219, 148, 0}},
      {"round", 50, 50, 6, 1.0f, {44, 44, 56, 56, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Screen s;
    const DrawWork work = s.drawCircle(c.x, c.y, c.r, 3, false, 0, 0, c.aspect);
    const Bounds b = boundsOfColor(s, 3);
    EXPECT_EQ(work.commands, 1);
    EXPECT_EQ(work.pixels, b.count);  // each outline pixel set once
    EXPECT_EQ(b.left, c.expected.left);
    EXPECT_EQ(b.top, c.expected.top);
    EXPECT_EQ(b.right, c.expected.right);
    EXPECT_EQ(b.bottom, c.expected.bottom);
  }
}

TEST(ScreenCircle, OutlinesAreClosedSoFillsStayInside) {
  struct Case {
    int r;
    float aspect;
  };
  const Case cases[] = {{1, Screen::kDefaultAspect},
                        {2, 0.5f},
                        {2, Screen::kDefaultAspect},
                        {3, 1.0f},
                        {5, 0.5f},
                        {8, 2.0f},
                        {10, Screen::kDefaultAspect},
                        {20, 0.3f},
                        {15, 5.0f},
                        {60, Screen::kDefaultAspect},
                        {90, 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "r " << c.r << " aspect " << c.aspect);
    Screen s;
    s.drawCircle(160, 100, c.r, 3, false, 0, 0, c.aspect);
    const Bounds outline = boundsOfColor(s, 3);
    // If the centre were on the outline, the fill would paint nothing and the checks after it
    // would say nothing about leaks, so the test stops here.
    ASSERT_NE(s.pixel(160, 100), 3);
    const int painted = s.paintRegion(160, 100, 1, 3).pixels;
    const Bounds fill = boundsOfColor(s, 1);
    EXPECT_GT(painted, 0);
    // The comparisons are strict: the fill must stay at least one pixel inside the outline on all
    // four sides. A leak would spread towards the edges of the screen and break them.
    EXPECT_GT(fill.left, outline.left);
    EXPECT_LT(fill.right, outline.right);
    EXPECT_GT(fill.top, outline.top);
    EXPECT_LT(fill.bottom, outline.bottom);
  }
}

TEST(ScreenCircle, RadiusZeroIsOnePixel) {
  Screen s;
  const DrawWork work = s.drawCircle(40, 30, 0, 2, false, 0, 0, Screen::kDefaultAspect);
  EXPECT_EQ(work.pixels, 1);
  EXPECT_EQ(s.pixel(40, 30), 2);
  EXPECT_EQ(boundsOfColor(s, 2).count, 1);
}

TEST(ScreenCircle, CirclesOffTheEdgeAreClipped) {
  Screen s;
  const DrawWork work = s.drawCircle(0, 0, 10, 3, false, 0, 0, 1.0f);
  // The reported work leaves out the pixels beyond the top and left edges, so it matches what can
  // be counted on the screen.
  EXPECT_EQ(work.pixels, boundsOfColor(s, 3).count);
  EXPECT_EQ(s.pixel(10, 0), 3);
  EXPECT_EQ(s.pixel(0, 10), 3);
}

TEST(ScreenCircle, TheSpeechBubbleArcOpensToTheLeft) {
  Screen s;
  // The start angle 4.0 is larger than the end angle 3.0, so the arc runs on through 0 and covers
  // everything except the stretch from 3.0 to 4.0.
  s.drawCircle(180, 140, 10, 3, true, 4.0f, 3.0f, Screen::kDefaultAspect);
  // Turns an angle into the outline pixel nearest to it. Angles grow counter-clockwise while y
  // grows downwards, so the sine is subtracted, and it is scaled by the aspect because the circle
  // is flattened.
  const auto at = [&](double angle) {
    return s.pixel(
        180 + static_cast<int>(std::lround(10 * std::cos(angle))),
        140 - static_cast<int>(std::lround(10 * Screen::kDefaultAspect * std::sin(angle))));
  };
  for (const double angle : {4.2, 5.0, 6.0, 0.0, 1.0, 1.57, 2.5, 2.9}) {
    EXPECT_EQ(at(angle), 3) << angle;
  }
  // 3.5 lies in the gap, a little past pi, which is why the opening is on the left and slightly
  // below the centre.
  EXPECT_EQ(at(3.5), 0);
  EXPECT_EQ(s.pixel(170, 142), 0);  // left and a little below the centre
  // The gap is open: a fill from the centre runs out onto the whole screen.
  EXPECT_GT(s.paintRegion(180, 140, 1, 3).pixels, 1000);
}

TEST(ScreenCircle, AnArcCoversOnlyItsAngles) {
  Screen s;
  // From 0 to a quarter turn is the upper right quarter: it begins at (112, 100) and ends at (100,
  // 88), both included.
  s.drawCircle(100, 100, 12, 3, true, 0.0f, 1.5707964f, 1.0f);
  const Bounds arc = boundsOfColor(s, 3);
  EXPECT_EQ(arc.left, 100);
  EXPECT_EQ(arc.right, 112);
  EXPECT_EQ(arc.top, 88);
  EXPECT_EQ(arc.bottom, 100);
}

TEST(ScreenCircle, TheFiguresFillsStayInTheirOutlines) {
  Screen s;
  s.drawCircle(150, 152, 8, 3, false, 0, 0, 2.0f);
  // The paint is the border colour, so outline and inside become one shape. Its bounds must still
  // be those of the outline, while a leak would have widened them.
  s.paintRegion(150, 153, 3, 3);
  const Bounds body = boundsOfColor(s, 3);
  EXPECT_EQ(body.left, 146);
  EXPECT_EQ(body.right, 154);
  EXPECT_EQ(body.top, 144);
  EXPECT_EQ(body.bottom, 160);
  EXPECT_GT(body.count, 80);

  s.drawCircle(90, 159, 10, 3, false, 0, 0, Screen::kDefaultAspect);
  s.paintRegion(90, 159, 2, 3);
  const Bounds flesh = boundsOfColor(s, 2);
  // The outline spans x 80 to 100 and y 151 to 167, so the flesh may reach one pixel less on each
  // side.
  EXPECT_GE(flesh.left, 81);
  EXPECT_LE(flesh.right, 99);
  EXPECT_GE(flesh.top, 152);
  EXPECT_LE(flesh.bottom, 166);
  EXPECT_GT(flesh.count, 150);
}

// --- Sprites ---------------------------------------------------------------------------------

// A fill made again from the same place paints what it painted before when the pixels it looked
// at are the border where they were (it is kept from its second time on); each change below
// comes before the third, which must still paint what a pixel-by-pixel fill paints.
TEST(ScreenFill, AFillMadeAgainPaintsWhatAPixelByPixelFillPaints) {
  struct Case {
    const char* name;
    std::function<void(Screen&)> change;
    int paint;
  };
  const Case cases[] = {
      {"nothing changed", [](Screen&) {}, 2},
      {"the inside in other colours", [](Screen& s) { s.drawLine(12, 12, 30, 20, 2); }, 1},
      {"a gap in the border", [](Screen& s) { s.setPixel(40, 20, 0); }, 2},
      {"a gap in the hole's border", [](Screen& s) { s.setPixel(20, 16, 1); }, 2},
      {"a wall across the inside", [](Screen& s) { s.drawLine(25, 10, 25, 30, 3); }, 2},
      {"a border pixel inside", [](Screen& s) { s.setPixel(12, 12, 3); }, 2},
      {"beyond the border, beside it", [](Screen& s) { s.setPixel(41, 20, 3); }, 2},
      {"beyond the border's corner", [](Screen& s) { s.setPixel(9, 9, 3); }, 2},
      {"the inside in the border colour", [](Screen& s) { s.paintRegion(15, 15, 3, 3); }, 2},
      {"painted in the border colour again", [](Screen&) {}, 3},
  };
  for (const Case& c : cases) {
    Screen s;
    s.drawBox(10, 10, 40, 30, 3);
    s.drawBox(18, 14, 22, 18, 3);  // a hole
    // With paint 3 the first of these fills turns the starting pixel itself into border, so the
    // ones after it, the compared one included, must paint nothing.
    for (int k = 0; k < 2; ++k)
      s.paintRegion(15, 15, c.paint == 3 ? 3 : 1, 3);
    c.change(s);
    // Taken after the change, so the reference works from the pixels as the third fill finds them.
    Screen::Pixels expected = s.pixels();
    const int painted = referenceFill(expected, 15, 15, c.paint, 3);
    EXPECT_EQ(s.paintRegion(15, 15, c.paint, 3).pixels, painted) << c.name;
    EXPECT_TRUE(s.pixels() == expected) << c.name;
  }
}

// The same at the screen's edges, where what a fill looks at is cut off.
TEST(ScreenFill, AFillMadeAgainAtTheEdgesPaintsWhatAPixelByPixelFillPaints) {
  const PenPoint corners[] = {
      {0, 0}, {kScreenWidth - 1, 0}, {0, kScreenHeight - 1}, {kScreenWidth - 1, kScreenHeight - 1}};
  for (const PenPoint corner : corners) {
    // Places the two walls so that they cut off 12 by 8 pixels in whichever corner is meant: x 0
    // to 11 or 308 to 319, and y 0 to 7 or 192 to 199.
    const int x = corner.x == 0 ? 12 : kScreenWidth - 13;
    const int y = corner.y == 0 ? 8 : kScreenHeight - 9;
    for (const bool opened : {false, true}) {
      Screen s;
      s.drawLine(x, corner.y, x, y, 3);
      s.drawLine(corner.x, y, x, y, 3);
      for (int k = 0; k < 2; ++k)
        s.paintRegion(corner.x, corner.y, 1, 3);
      // Breaks the upright wall halfway along, at y 4 or y 195, after the fill has been made
      // twice. The third fill then has to run out over the rest of the screen.
      if (opened) s.setPixel(x, (corner.y + y) / 2, 0);
      Screen::Pixels expected = s.pixels();
      const int painted = referenceFill(expected, corner.x, corner.y, 2, 3);
      EXPECT_EQ(s.paintRegion(corner.x, corner.y, 2, 3).pixels, painted)
          << corner.x << "," << corner.y << (opened ? " opened" : "");
      EXPECT_TRUE(s.pixels() == expected) << corner.x << "," << corner.y;
    }
  }
}

// A path of one colour and relative moves is drawn the second time from its pixels' offsets
// round the pen, where all its corners fall on the screen: it must set what its lines set, at
// the screen's edges (where the lines are drawn one by one) as in the middle. The lines one by
// one come from the same path after a move to the pen, which no offsets can stand for.
TEST(ScreenPath, APathDrawnAgainSetsWhatItsLinesSet) {
  const char* const paths[] = {kTilePath, "c2;r5;bd3;nl4;m-2,+6;u9", "c1;m+40,-1;m-80,+3"};
  // From (15, 0) and (304, 178) the tile just fits, touching the left and top edges or the right
  // and bottom ones. From (0, 100), (5, 50), (310, 50) and (40, 199) part of it is off the screen.
  const PenPoint pens[] = {{150, 25}, {15, 0}, {0, 100}, {5, 50}, {310, 50}, {304, 178}, {40, 199}};
  for (const char* path : paths) {
    for (const PenPoint pen : pens) {
      SCOPED_TRACE(testing::Message() << path << " from " << pen.x << "," << pen.y);
      Screen once;
      drawNoise(once, 2);
      Screen again = once;
      const std::string moved =
          "bm" + std::to_string(pen.x) + "," + std::to_string(pen.y) + ";" + path;
      const DrawWork lineByLine = once.drawPath(moved);
      for (int k = 0; k < 2; ++k) {
        // Two of the paths end away from their start, the second one 3 pixels to the right, so the
        // pen must be put back before each round.
        again.movePen(pen.x, pen.y);
        const DrawWork work = again.drawPath(path);
        // The path with the leading move reports one command more, and that blank move adds no
        // pixels.
        EXPECT_EQ(work.commands + 1, lineByLine.commands);
        EXPECT_EQ(work.pixels, lineByLine.pixels);
      }
      EXPECT_TRUE(again.pixels() == once.pixels());
      EXPECT_EQ(again.pen(), once.pen());
      EXPECT_EQ(again.pathColor(), once.pathColor());
    }
  }
}

// Colours change from each pixel to the next, by 3 across and by 1 down, modulo 4. An image taken
// one column or one row off would show other colours.
Screen patterned() {
  Screen s;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x)
      s.setPixel(x, y, (x * 3 + y) % 4);
  }
  return s;
}

// Every width from one pixel to past two words, stamped in the open, against the right and the
// bottom edges and in the last corner, against a pixel-by-pixel XOR.
TEST(ScreenStamp, XorsEachPixelOfTheImageOnceWhereverItFalls) {
  for (int width = 1; width <= 40; ++width) {
    SpriteImage image;
    image.width = width;
    image.height = 5;
    for (int i = 0; i < width * image.height; ++i)
      image.pixels.push_back(static_cast<std::uint8_t>((i * 7 + width) % 4));
    // In the second place about half of the columns are on the screen: width 40 starts at x 299
    // and shows 21. In the third, three of the five rows fit, and the last leaves room for 3 by 2
    // pixels.
    const PenPoint places[] = {{3, 4}, {kScreenWidth - width / 2 - 1, 60}, {100, 197}, {317, 198}};
    for (const PenPoint at : places) {
      Screen s;
      drawNoise(s, 2);
      Screen::Pixels expected = s.pixels();
      int touched = 0;
      for (int y = 0; y < image.height && at.y + y < kScreenHeight; ++y) {
        for (int x = 0; x < width && at.x + x < kScreenWidth; ++x) {
          // The expected picture is built with the plain rule, one XOR per pixel that falls on the
          // screen. Pixels of colour 0 change nothing but still count as touched.
          expected[static_cast<std::size_t>((at.y + y) * kScreenWidth + at.x + x)] ^=
              static_cast<std::uint8_t>(image.at(x, y));
          ++touched;
        }
      }
      EXPECT_EQ(s.stamp(at.x, at.y, image), touched) << width << " at " << at.x << "," << at.y;
      EXPECT_TRUE(s.pixels() == expected) << width << " at " << at.x << "," << at.y;
    }
  }
}

TEST(ScreenCapture, TakesTheInclusiveRectangleInEitherOrder) {
  const Screen s = patterned();
  // Both corners belong to the rectangle: x 10 to 20 is 11 columns and y 25 to 30 is 6 rows, 66
  // pixels in all. Position (0, 0) of the image is the top left corner, whichever corner was given
  // first.
  const SpriteImage image = s.capture(20, 30, 10, 25);
  ASSERT_EQ(image.width, 11);
  ASSERT_EQ(image.height, 6);
  ASSERT_EQ(image.pixels.size(), 66u);
  EXPECT_EQ(image.at(0, 0), s.pixel(10, 25));
  EXPECT_EQ(image.at(10, 5), s.pixel(20, 30));
  EXPECT_EQ(image.at(4, 2), s.pixel(14, 27));
}

TEST(ScreenCapture, IsClippedToTheScreen) {
  const Screen s = patterned();
  // Columns 315 to 319 and rows 195 to 199 are left, so the image becomes smaller and is not
  // padded. A rectangle wholly off the screen gives an empty image.
  const SpriteImage corner = s.capture(315, 195, 330, 210);
  EXPECT_EQ(corner.width, 5);
  EXPECT_EQ(corner.height, 5);
  EXPECT_EQ(corner.at(4, 4), s.pixel(319, 199));
  EXPECT_TRUE(s.capture(400, 10, 420, 20).empty());
}

// Prepares a 31 by 32 image of a filled oval on colour 0, taken from a screen of its own, and a
// patterned screen to stamp it on.
struct StampFixture : testing::Test {
  void SetUp() override {
    Screen figure;
    figure.drawCircle(15, 15, 8, 3, false, 0, 0, 2.0f);
    figure.paintRegion(15, 16, 1, 3);
    image = figure.capture(0, 0, 30, 31);
    screen = patterned();
  }
  SpriteImage image;
  Screen screen;
};

TEST_F(StampFixture, StampingTwiceRestoresTheScreen) {
  const Screen::Pixels before = screen.pixels();
  EXPECT_EQ(screen.stamp(135, 8, image), 31 * 32);
  EXPECT_NE(screen.pixels(), before);
  // Image pixel (15, 15) is the centre of the oval and lands at (135 + 15, 8 + 15). It has the
  // fill colour 1, so the XOR really changes the screen there.
  EXPECT_EQ(screen.pixel(150, 23), before[23 * kScreenWidth + 150] ^ image.at(15, 15));
  screen.stamp(135, 8, image);
  EXPECT_EQ(screen.pixels(), before);
}

TEST_F(StampFixture, NegativePositionsCountAsZero) {
  Screen atOrigin = screen;
  atOrigin.stamp(0, 0, image);
  for (const PenPoint p : {PenPoint{-5, -3}, PenPoint{-1, 0}, PenPoint{0, -40}}) {
    Screen s = screen;
    // The image is moved to the edge, not cut: all 31 * 32 pixels are touched, and the result
    // equals a stamp at (0, 0) on that axis.
    EXPECT_EQ(s.stamp(p.x, p.y, image), 31 * 32);
    EXPECT_EQ(s.pixels(), atOrigin.pixels());
  }
}

TEST_F(StampFixture, WhatFallsOffTheEdgeIsClipped) {
  struct Case {
    PenPoint at;
    int touched;
  };
  // From (300, 190), 20 columns and 10 rows remain. From x 319 one column remains over the full 32
  // rows, and a start just past the right or bottom edge leaves nothing.
  const Case cases[] = {{{300, 190}, 20 * 10}, {{319, 0}, 32}, {{320, 0}, 0}, {{0, 200}, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
    Screen s = screen;
    EXPECT_EQ(s.stamp(c.at.x, c.at.y, image), c.touched);
    s.stamp(c.at.x, c.at.y, image);
    EXPECT_EQ(s.pixels(), screen.pixels());
  }
}

// The last stamp is held back until the screen is looked at or drawn on, and the same image
// stamped again at the same place undoes it: whatever comes between, every pixel read is what
// stamping each at once gives.
TEST_F(StampFixture, AStampHeldBackLooksAsIfDrawnAtOnce) {
  // A stamp, or a stamp with the screen looked at at once, so that none is held back.
  using Stamp = std::function<void(Screen&, int, int, const SpriteImage&)>;
  const Stamp held = [](Screen& s, int x, int y, const SpriteImage& i) { s.stamp(x, y, i); };
  const Stamp atOnce = [](Screen& s, int x, int y, const SpriteImage& i) {
    s.stamp(x, y, i);
    // The result is not needed: reading any pixel is enough to have the stamp carried out.
    s.pixel(0, 0);
  };
  struct Case {
    const char* name;
    std::function<void(Screen&, SpriteImage&, const Stamp&)> steps;
  };
  // Returns a changed copy and leaves the original alone. In an image 31 wide, index 40 is row 1,
  // column 9.
  const auto flipped = [](const SpriteImage& from) {
    SpriteImage other = from;
    other.pixels[40] ^= 1;
    return other;
  };
  const Case cases[] = {
      {"stamped and looked at",
       [](Screen& s, SpriteImage& i, const Stamp& stamp) { stamp(s, 40, 30, i); }},
      {"stamped twice in one place",
       [](Screen& s, SpriteImage& i, const Stamp& stamp) {
         stamp(s, 40, 30, i);
         stamp(s, 40, 30, i);
       }},
      {"stamped three times",
       [](Screen& s, SpriteImage& i, const Stamp& stamp) {
         for (int k = 0; k < 3; ++k)
           stamp(s, 40, 30, i);
       }},
      {"in two places",
       [](Screen& s, SpriteImage& i, const Stamp& stamp) {
         stamp(s, 40, 30, i);
         stamp(s, 41, 30, i);
       }},
      {"a negative place and zero",
       [](Screen& s, SpriteImage& i, const Stamp& stamp) {
         // Both places count as (0, 0), so the second stamp undoes the first although the
         // arguments differ.
         stamp(s, -3, 0, i);
         stamp(s, 0, 0, i);
       }},
      {"a different image in the same place",
       [flipped](Screen& s, SpriteImage& i, const Stamp& stamp) {
         stamp(s, 40, 30, i);
         // The second image differs in a single pixel, so the two stamps do not cancel and that
         // pixel must remain changed. It is also a temporary that is gone after this statement,
         // while its stamp may still be waiting.
         stamp(s, 40, 30, flipped(i));
       }},
      {"the same image changed in between",
       [](Screen& s, SpriteImage& i, const Stamp& stamp) {
         stamp(s, 40, 30, i);
         // Same object, other contents: recognising the image by its address would wrongly cancel
         // the two stamps. The first one has to count with the pixels it had when it was made.
         i.pixels[40] ^= 2;
         stamp(s, 40, 30, i);
       }},
      {"a pixel read in between",
       [](Screen& s, SpriteImage& i, const Stamp& stamp) {
         stamp(s, 40, 30, i);
         // Screen pixel (55, 45) is under image pixel (15, 15), so the read must already show the
         // stamp.
         EXPECT_EQ(s.pixel(55, 45), patterned().pixel(55, 45) ^ i.at(15, 15));
         stamp(s, 40, 30, i);
       }},
      {"a line drawn in between",
       [](Screen& s, SpriteImage& i, const Stamp& stamp) {
         stamp(s, 40, 30, i);
         s.drawLine(30, 40, 90, 40, 2);
         stamp(s, 40, 30, i);
       }},
      {"a fill in between",
       [](Screen& s, SpriteImage& i, const Stamp& stamp) {
         stamp(s, 40, 30, i);
         // The border is colour 0, and which pixels have that colour depends on the stamp. A fill
         // that ran before the stamp was carried out would cover another region.
         s.paintRegion(55, 46, 1, 0);
         stamp(s, 40, 30, i);
       }},
      {"text in between",
       [](Screen& s, SpriteImage& i, const Stamp& stamp) {
         stamp(s, 40, 30, i);
         // This cell begins at x 40, y 32, inside the stamped area. The text replaces pixels
         // there, so the second stamp cannot simply cancel the first.
         s.locate(5, 6);
         s.putText("AB", false);
         stamp(s, 40, 30, i);
       }},
      {"a capture in between",
       [](Screen& s, SpriteImage& i, const Stamp& stamp) {
         stamp(s, 40, 30, i);
         const SpriteImage taken = s.capture(40, 30, 70, 61);
         stamp(s, 40, 30, i);
         // Stamps what was captured, which brings any difference in the capture back onto the
         // screen where the final comparison sees it.
         stamp(s, 100, 100, taken);
       }},
      {"cleared after",
       [](Screen& s, SpriteImage& i, const Stamp& stamp) {
         stamp(s, 40, 30, i);
         // The stamp comes before the clear and must vanish with it. Carried out afterwards, it
         // would leave the figure on the blank screen.
         s.clear();
         stamp(s, 10, 10, i);
       }},
      {"off the corner",
       [](Screen& s, SpriteImage& i, const Stamp& stamp) {
         stamp(s, 300, 190, i);
         stamp(s, 300, 190, i);
         stamp(s, 310, 195, i);
       }},
  };
  for (const Case& c : cases) {
    Screen heldScreen = screen;
    Screen reference = screen;
    // One image per run, because some steps change it, and the second run has to begin with the
    // same pixels as the first.
    SpriteImage heldImage = image;
    SpriteImage referenceImage = image;
    c.steps(heldScreen, heldImage, held);
    c.steps(reference, referenceImage, atOnce);
    EXPECT_TRUE(heldScreen.pixels() == reference.pixels()) << c.name;
  }
}

TEST_F(StampFixture, AnEmptyImageTouchesNothing) {
  EXPECT_EQ(screen.stamp(10, 10, SpriteImage{}), 0);
}

}  // namespace
}  // namespace piramelo::machine
