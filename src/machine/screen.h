// SPDX-License-Identifier: MIT
#pragma once
// The colour adapter's 320 x 200 four-colour graphics screen, with its text grid, its drawing
// operations and its sprite stamps. Pure memory: it knows nothing of time; the Machine charges
// each operation to the clock from the work it reports.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "machine/colors.h"
#include "machine/fill_memo.h"
#include "machine/sprite_image.h"

namespace piramelo::machine {

inline constexpr int kScreenWidth = 320;
inline constexpr int kScreenHeight = 200;
inline constexpr int kTextColumns = 40;
inline constexpr int kTextRows = 25;
inline constexpr int kCellSize = 8;
inline constexpr int kVideoMemoryBytes = 0x4000;

// How much work an operation did, for the cost model.
struct DrawWork {
  int commands = 0;  // path commands, line segments, box sides, circles
  int pixels = 0;    // pixels written
};

struct PenPoint {
  int x = 0;
  int y = 0;
  friend bool operator==(const PenPoint&, const PenPoint&) = default;
};

class Screen {
 public:
  using Pixels = std::array<std::uint8_t, kScreenWidth * kScreenHeight>;

  Screen();

  // Pixel memory. Reads outside the screen give 0; writes outside it are dropped.
  int pixel(int x, int y) const;
  void setPixel(int x, int y, int value);
  const Pixels& pixels() const {
    putDownHeldStamp();
    return pixels_;
  }

  // The adapter's video memory as the game's adapter test sees it: 80 bytes a row, four pixels
  // a byte (leftmost in the high bits), even rows from offset 0 and odd rows from 0x2000.
  // Without an adapter, writes are lost and reads give 0xFF.
  void setAdapterPresent(bool present) { adapterPresent_ = present; }
  std::uint8_t readVideoByte(int offset) const;
  void writeVideoByte(int offset, std::uint8_t value);

  // Colour registers: background 0..15, palette 0..1.
  void setColors(int background, int palette);
  int background() const { return background_; }
  int palette() const { return palette_; }
  std::array<Rgb, 4> colorTable() const { return machine::colorTable(background_, palette_); }

  // Text. Rows and columns are 1-based. Every character fills its whole 8 x 8 cell: glyph
  // pixels 3, the rest 0. Writing past column 40 wraps to the next row; a line end or a wrap
  // below row 25 scrolls the screen up one text row.
  void clear();  // all pixels 0, text position row 1, column 1
  void locate(int row, int column);
  int row() const { return row_; }
  int column() const { return column_; }
  // Returns the number of cells written and sets *scrolled to how many times it scrolled.
  int putText(std::string_view text, bool lineEnd, int* scrolled = nullptr);
  // Steps the text position back one cell (to the end of the previous row from column 1) and
  // blanks that cell. Used by line entry's Backspace.
  void eraseBack();

  // Drawing. Colours are pixel values 0..3.
  void movePen(int x, int y) { pen_ = {x, y}; }
  PenPoint pen() const { return pen_; }
  int pathColor() const { return pathColor_; }
  // The path language: commands separated by ";" (or nothing), letters in either case.
  //   C n      drawing colour (lasting from call to call; 3 at first)
  //   M x,y    line from the pen to (x, y); relative to the pen when x carries a sign ("+0")
  //   R n, D n, L n, U n   line right, down, left or up by n pixels
  //   B        prefix: the next command moves the pen without drawing
  // A command it does not know, or one missing its number, is skipped.
  DrawWork drawPath(std::string_view commands);
  // A path's command as read. The last path drawn is kept read, so that a path drawn again (each
  // tile's outline) is not read again: moves keep their offsets, as the pen differs each time.
  struct PathStep {
    bool setsColor = false;  // C n: x is the colour; otherwise a move to x, y
    bool relative = false;   // x, y added to the pen
    bool noDraw = false;
    bool returnPen = false;
    int x = 0;
    int y = 0;
  };
  // An ellipse or arc. aspect < 1: radii r across and r * aspect up and down; aspect >= 1: r
  // up and down and r / aspect across. With hasAngles, the arc runs counter-clockwise from
  // start to end (radians from the +x axis, y up on the screen).
  DrawWork drawCircle(int x, int y, int r, int color, bool hasAngles, float start, float end,
                      float aspect);
  static constexpr float kDefaultAspect = 213.0f / 256.0f;
  // Flood fill (4-connected, iterative) from (x, y) over every pixel that is not `border`.
  // A start on a border pixel, or off the screen, paints nothing. The pen moves to (x, y).
  DrawWork paintRegion(int x, int y, int paint, int border);
  DrawWork drawLine(int x1, int y1, int x2, int y2, int color);
  DrawWork drawBox(int x1, int y1, int x2, int y2, int color);

  // Sprites. The rectangle is inclusive and clipped to the screen.
  SpriteImage capture(int x1, int y1, int x2, int y2) const;
  // XOR of the image with its top-left at (x, y); a negative x or y counts as 0; what would
  // fall off the screen is clipped. Returns the pixels touched.
  // The last stamp is held back until something looks at or draws on the screen: the same image
  // stamped again at the same place before that (an animation's erase) undoes it, and neither is
  // drawn. Every pixel anyone reads is the same as if each stamp were drawn at once.
  int stamp(int x, int y, const SpriteImage& image);

  // Which rows may have changed, for whatever shows the screen: every write stamps the rows it
  // touched with a count that only grows, so that each reader (the window, a frame log) keeps the
  // count it last saw and asks which rows are newer, without taking the news from another.
  // The counts are kept for each text row's band of eight screen rows, not for each row: a
  // sprite's stamp marks four or five instead of thirty-one, and a reader compares the rows a
  // band holds with what it showed before it draws them again.
  std::uint64_t changeCount() const { return changes_; }
  bool rowChangedSince(int row, std::uint64_t seen) const {
    return bandChanges_[static_cast<std::size_t>(row / kCellSize)] > seen;
  }

 private:
  // Rows `from` to `to`, inclusive, clipped to the screen.
  void touchRows(int from, int to);
  void plot(int x, int y, int color, DrawWork& work);
  void lineTo(int x1, int y1, int x2, int y2, int color, DrawWork& work);
  void newLine(int* scrolled);
  void scrollUp();
  // The cell's pixels only: the caller marks its rows changed.
  void drawCell(int row, int column, unsigned char c);
  // Draws the stamp held back, if there is one: first thing in every operation but a stamp.
  void putDownHeldStamp() const;
  bool undoesHeldStamp(int left, int top, const SpriteImage& image) const;
  void xorImage(int left, int top, const SpriteImage& image) const;

  // Mutable so that a reader (const) can have the held stamp put down before it looks.
  mutable Pixels pixels_{};
  struct HeldStamp {
    bool held = false;
    int left = 0;
    int top = 0;
    SpriteImage image;  // a copy: the caller's image may change or go before it is drawn
  };
  mutable HeldStamp heldStamp_;
  std::array<std::uint64_t, kTextRows> bandChanges_{};
  std::uint64_t changes_ = 0;
  bool adapterPresent_ = true;
  int background_ = 0;
  int palette_ = 1;
  int row_ = 1;
  int column_ = 1;
  bool pendingWrap_ = false;
  PenPoint pen_{};
  int pathColor_ = 3;
  std::string lastPath_;
  std::vector<PathStep> lastPathSteps_;
  // The last path's pixels as offsets from the pen, for a path of one colour given first and
  // moves that are all relative (a tile's outline): wherever all its corners fall on the screen,
  // its lines set the same pixels around the pen, so it is drawn by setting those.
  struct PathStencil {
    bool usable = false;
    std::uint8_t color = 0;
    int commands = 0;
    int pixels = 0;
    PenPoint least;    // the smallest offsets of any corner from the pen
    PenPoint most;     // and the largest
    PenPoint end;      // where the pen ends, from where it started
    int firstRow = 0;  // the rows drawn on, from the pen's
    int lastRow = 0;
    std::vector<std::int32_t> offsets;
  };
  PathStencil lastPathStencil_;
  static PathStencil stencilOf(const std::vector<PathStep>& steps);
  bool drawStencil(DrawWork& work);
  // Fill bookkeeping, kept from fill to fill for its space: the rows still to look at, each with
  // the stretch of the run next to it that was painted and the way the fill goes on, and a bit
  // for the first pixel of every run painted, cleared over the rows reached when the fill ends.
  struct FillRun {
    int row = 0;
    int begin = 0;
    int end = 0;
    int step = 0;  // +1 downwards, -1 upwards, 0 for the first run (both ways)
  };
  static constexpr int kReachedWordsPerRow = kScreenWidth / 64;
  std::vector<FillRun> fillStack_;
  std::array<std::uint64_t, kReachedWordsPerRow * kScreenHeight> fillReached_{};
  std::vector<FillSpan> fillSpans_;  // the runs of the fill being made, in the order painted
  FillMemo fillMemo_;
};

}  // namespace piramelo::machine
