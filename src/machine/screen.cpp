// SPDX-License-Identifier: MIT
#include "machine/screen.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <optional>

#include "machine/font.h"

namespace piramelo::machine {

namespace {

constexpr int kBytesPerRow = kScreenWidth / 4;
constexpr int kOddRowBank = 0x2000;
constexpr int kBankBytes = kBytesPerRow * (kScreenHeight / 2);
constexpr std::uint8_t kNoAdapter = 0xFF;
// The game's integers are 16 bits wide; keeping coordinates in that range keeps every line
// short enough to walk pixel by pixel.
constexpr int kSmallestCoordinate = -32768;
constexpr int kLargestCoordinate = 32767;
constexpr int kLargestNumber = 32767;
constexpr double kFullTurn = 6.283185307179586;
// Samples per pixel of an ellipse's radius and radian: enough that neighbouring samples never
// land more than a pixel apart, so the outline has no gaps.
constexpr double kSamplesPerPixel = 4.0;
constexpr std::uint64_t kEachPixel = 0x0101010101010101ULL;

bool onScreen(int x, int y) {
  return x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight;
}

std::size_t indexOf(int x, int y) {
  return static_cast<std::size_t>(y * kScreenWidth + x);
}

int clampCoordinate(long long v) {
  return static_cast<int>(std::clamp<long long>(v, kSmallestCoordinate, kLargestCoordinate));
}

// A Bresenham line's walk, always from the same end, so a line and its reverse set the same
// pixels and shared tile edges match.
struct LineWalk {
  bool steep;     // the long way is down the rows
  int x, y;       // the end the walk starts from
  int major;      // its length the long way
  int minor;      // and the short way
  int minorSign;  // the short way's direction
};

LineWalk lineWalk(int x1, int y1, int x2, int y2) {
  const bool steep = std::abs(y2 - y1) > std::abs(x2 - x1);
  if (steep ? y1 > y2 : x1 > x2) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  return {steep,
          x1,
          y1,
          steep ? y2 - y1 : x2 - x1,
          std::abs(steep ? x2 - x1 : y2 - y1),
          (steep ? x2 >= x1 : y2 >= y1) ? 1 : -1};
}

// Visits the pixels of a Bresenham line, both end points included.
template <typename Visit>
void traceLine(int x1, int y1, int x2, int y2, Visit visit) {
  const LineWalk walk = lineWalk(x1, y1, x2, y2);
  int error = 2 * walk.minor - walk.major;
  int x = walk.x;
  int y = walk.y;
  for (int i = 0; i <= walk.major; ++i) {
    visit(x, y);
    if (error > 0) {
      if (walk.steep) {
        x += walk.minorSign;
      } else {
        y += walk.minorSign;
      }
      error -= 2 * walk.major;
    }
    error += 2 * walk.minor;
    if (walk.steep) {
      ++y;
    } else {
      ++x;
    }
  }
}

// The pixels of traceLine's line set to one value, for a line whose ends are both on the screen
// (so every pixel between is): the same walk from the same end, through a pointer that steps a
// pixel along the line's long way and a row or a pixel the short way.
void setLinePixels(std::uint8_t* cells, int x1, int y1, int x2, int y2, std::uint8_t value) {
  const LineWalk walk = lineWalk(x1, y1, x2, y2);
  const int major = walk.major;
  const int minor = walk.minor;
  const std::ptrdiff_t majorStep = walk.steep ? kScreenWidth : 1;
  const std::ptrdiff_t minorStep = walk.steep ? walk.minorSign : walk.minorSign * kScreenWidth;
  auto at = static_cast<std::ptrdiff_t>(indexOf(walk.x, walk.y));
  int error = 2 * minor - major;
  for (int i = 0; i <= major; ++i) {
    cells[at] = value;
    if (error > 0) {
      at += minorStep;
      error -= 2 * major;
    }
    error += 2 * minor;
    at += majorStep;
  }
}

// --- The path language -------------------------------------------------------------------

class PathReader {
 public:
  explicit PathReader(std::string_view text) : text_(text) {}

  // Skips blanks and separators; false at the end of the text.
  bool nextCommand() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == ';'))
      ++at_;
    return at_ < text_.size();
  }

  bool atLetter() const { return at_ < text_.size() && isLetter(text_[at_]); }

  char takeLetter() {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(text_[at_++])));
  }

  bool signComesNext() {
    skipBlanks();
    return at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-');
  }

  std::optional<int> number() {
    skipBlanks();
    bool negative = false;
    if (at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-')) {
      negative = text_[at_] == '-';
      ++at_;
    }
    if (at_ >= text_.size() || !isDigit(text_[at_])) return std::nullopt;
    int value = 0;
    while (at_ < text_.size() && isDigit(text_[at_])) {
      value = std::min(value * 10 + (text_[at_] - '0'), kLargestNumber);
      ++at_;
    }
    return negative ? -value : value;
  }

  bool comma() {
    skipBlanks();
    if (at_ >= text_.size() || text_[at_] != ',') return false;
    ++at_;
    return true;
  }

  // A command that cannot be read is dropped up to the next separator or command letter.
  void skipBadCommand() {
    while (at_ < text_.size() && text_[at_] != ';' && !isLetter(text_[at_]))
      ++at_;
  }

 private:
  static bool isLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
  static bool isDigit(char c) { return c >= '0' && c <= '9'; }
  void skipBlanks() {
    while (at_ < text_.size() && text_[at_] == ' ')
      ++at_;
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

PenPoint offsetPen(PenPoint pen, long long dx, long long dy) {
  return {clampCoordinate(pen.x + dx), clampCoordinate(pen.y + dy)};
}

struct PathPrefix {
  bool noDraw = false;     // B: move only
  bool returnPen = false;  // N: the pen comes back after the command
};

// The move of a drawing command (the offset from the pen, or the place), or nothing when the
// command cannot be read.
std::optional<Screen::PathStep> readMove(char letter, PathReader& reader) {
  Screen::PathStep step;
  if (letter == 'M') {
    step.relative = reader.signComesNext();
    const std::optional<int> x = reader.number();
    if (!x || !reader.comma()) return std::nullopt;
    const std::optional<int> y = reader.number();
    if (!y) return std::nullopt;
    step.x = *x;
    step.y = *y;
    return step;
  }
  if (letter != 'R' && letter != 'L' && letter != 'U' && letter != 'D') return std::nullopt;
  const std::optional<int> n = reader.number();
  if (!n) return std::nullopt;
  step.relative = true;
  switch (letter) {
    case 'R':
      step.x = *n;
      break;
    case 'L':
      step.x = -*n;
      break;
    case 'U':
      step.y = -*n;
      break;
    default:
      step.y = *n;
  }
  return step;
}

// Every command of a path that can be read, in order, with its prefixes.
std::vector<Screen::PathStep> readPath(std::string_view commands) {
  std::vector<Screen::PathStep> steps;
  PathReader reader(commands);
  PathPrefix prefix;
  while (reader.nextCommand()) {
    if (!reader.atLetter()) {
      reader.skipBadCommand();
      continue;
    }
    const char letter = reader.takeLetter();
    if (letter == 'B') {
      prefix.noDraw = true;
      continue;
    }
    if (letter == 'N') {
      prefix.returnPen = true;
      continue;
    }
    const PathPrefix current = prefix;
    prefix = {};
    if (letter == 'C') {
      const std::optional<int> color = reader.number();
      if (!color) {
        reader.skipBadCommand();
        continue;
      }
      Screen::PathStep step;
      step.setsColor = true;
      step.x = *color;
      steps.push_back(step);
      continue;
    }
    std::optional<Screen::PathStep> step = readMove(letter, reader);
    if (!step) {
      reader.skipBadCommand();
      continue;
    }
    step->noDraw = current.noDraw;
    step->returnPen = current.returnPen;
    steps.push_back(*step);
  }
  return steps;
}

// --- Circles -----------------------------------------------------------------------------

struct Radii {
  double across = 0.0;
  double upDown = 0.0;
};

Radii radiiFor(int r, float aspect) {
  const double a = std::isfinite(aspect) ? std::fabs(static_cast<double>(aspect))
                                         : static_cast<double>(Screen::kDefaultAspect);
  if (a < 1.0) return {static_cast<double>(r), r * a};
  return {r / a, static_cast<double>(r)};
}

struct Sweep {
  double from = 0.0;
  double length = kFullTurn;
};

// Counter-clockwise from start to end; an end before the start goes on through angle 0.
Sweep arcSweep(float start, float end) {
  const double from = std::isfinite(start) ? start : 0.0;
  double to = std::isfinite(end) ? end : 0.0;
  if (to < from) to += std::ceil((from - to) / kFullTurn) * kFullTurn;
  return {from, std::min(to - from, kFullTurn)};
}

// The nearest pixel, an exact half away from the centre, as every fractional value of the game
// is rounded: the SNAKE's head, 2.5 pixels up and down, reaches 3 above and below its centre
// at its top and bottom.
long long roundOffset(double v) {
  return std::llround(v);
}

PenPoint ellipsePoint(int cx, int cy, const Radii& radii, double angle) {
  // Angles grow counter-clockwise as seen on the screen, whose y runs downwards.
  return {clampCoordinate(cx + roundOffset(radii.across * std::cos(angle))),
          clampCoordinate(cy - roundOffset(radii.upDown * std::sin(angle)))};
}

// A multiple of four, so that a whole ellipse is sampled exactly at its four extremes.
int samplesFor(const Radii& radii, double sweep) {
  const double longest = std::max(radii.across, radii.upDown);
  const int wanted = static_cast<int>(std::ceil(longest * sweep * kSamplesPerPixel));
  return std::max(4, (wanted + 3) / 4 * 4);
}

// A row of pixels seen eight at a time, for the flood fill: each pixel is a byte holding 0..3, so
// a byte of a word XORed with the border is zero exactly where the pixel is the border, and
// adding 0x7F to each byte carries into its top bit exactly when it is not zero, never into the
// next byte. A row is 320 bytes and starts on a multiple of eight, so its words are whole and
// never reach into the next row. Words are read little-end first, as the desktop and the
// browser both lay them out.
class BorderRow {
 public:
  BorderRow(const std::uint8_t* row, std::uint64_t borders) : row_(row), borders_(borders) {}

  // The first pixel at or after `x` that is the border, or the row's width.
  int nextClosed(int x) const { return nextSet(x, kTopBits, kScreenWidth); }
  // The first pixel at or after `x`, before `limit`, that is open, or `limit`.
  int nextOpen(int x, int limit) const { return std::min(nextSet(x, 0, limit), limit); }

 private:
  static constexpr int kWord = 8;
  static constexpr int kWords = kScreenWidth / kWord;
  static constexpr std::uint64_t kTopBits = 0x8080808080808080ULL;
  static constexpr std::uint64_t kCarry = 0x7F7F7F7F7F7F7F7FULL;

  std::uint64_t openBits(int word) const {
    std::uint64_t pixels = 0;
    std::memcpy(&pixels, row_ + word * kWord, sizeof pixels);
    return ((pixels ^ borders_) + kCarry) & kTopBits;
  }

  // The first pixel from `x` whose top bit of open bits XOR `flip` is set, looking at whole words
  // up to `limit`; the row's width when there is none.
  int nextSet(int x, std::uint64_t flip, int limit) const {
    if (x >= limit) return limit;
    int word = x / kWord;
    std::uint64_t bits = (openBits(word) ^ flip) & (~std::uint64_t{0} << (8 * (x % kWord)));
    while (bits == 0) {
      if (++word >= kWords || word * kWord >= limit) return kScreenWidth;
      bits = openBits(word) ^ flip;
    }
    return word * kWord + std::countr_zero(bits) / 8;
  }

  const std::uint8_t* row_;
  std::uint64_t borders_;
};

// A run's paint in words: the last word may overlap the one before, which writes the same
// pixels again with the same paint. A call to the library's own fill costs more than the few
// pixels most runs hold.
// Runs of up to sixteen pixels (nearly all of a tile's) take no loop: two stores from the two
// ends, which meet or overlap.
void paintRun(std::uint8_t* target, int length, std::uint64_t values) {
  if (length > 16) {
    for (int i = 0; i + 8 < length; i += 8)
      std::memcpy(target + i, &values, 8);
    std::memcpy(target + length - 8, &values, 8);
  } else if (length >= 8) {
    std::memcpy(target, &values, 8);
    std::memcpy(target + length - 8, &values, 8);
  } else if (length >= 4) {
    const auto four = static_cast<std::uint32_t>(values);
    std::memcpy(target, &four, 4);
    std::memcpy(target + length - 4, &four, 4);
  } else if (length > 0) {
    const auto one = static_cast<std::uint8_t>(values);
    target[0] = one;
    target[length / 2] = one;
    target[length - 1] = one;
  }
}

// Zeros sixteen bytes a store. The C library's fill takes a repeated store instruction here,
// which valgrind counts once a byte, so `make bench`'s instruction counts would see a clear
// screen as 64000 instructions instead of the 4000 or so it costs; the compiler is kept from
// turning this loop into that call.
#if defined(__GNUC__) && !defined(__clang__)
__attribute__((optimize("no-tree-loop-distribute-patterns")))
#endif
void fillWithZeros(std::uint8_t* target, std::size_t size) {
  using Pixels16 = std::uint8_t __attribute__((vector_size(16)));
  const Pixels16 zeros{};
  std::size_t i = 0;
  // Sixteen stores a step (a screen takes 250): the loop's own count and test cost as much as a
  // store.
  for (; i + 256 <= size; i += 256) {
    for (std::size_t k = 0; k < 256; k += 16)
      std::memcpy(target + i + k, &zeros, sizeof zeros);
  }
  for (; i + 16 <= size; i += 16)
    std::memcpy(target + i, &zeros, sizeof zeros);
  for (; i < size; ++i)
    target[i] = 0;
}

}  // namespace

Screen::Screen() {
  fillStack_.resize(kScreenHeight * 4);
}

// --- Pixel memory ------------------------------------------------------------------------

int Screen::pixel(int x, int y) const {
  putDownHeldStamp();
  return onScreen(x, y) ? pixels_[indexOf(x, y)] : 0;
}

void Screen::setPixel(int x, int y, int value) {
  if (!onScreen(x, y)) return;
  putDownHeldStamp();
  pixels_[indexOf(x, y)] = static_cast<std::uint8_t>(value & 3);
  touchRows(y, y);
}

void Screen::touchRows(int from, int to) {
  // The count in a local: a store into the rows' counts might otherwise be taken as one into it.
  const std::uint64_t count = ++changes_;
  const int first = std::max(from, 0) / kCellSize;
  const int last = std::min(to, kScreenHeight - 1) / kCellSize;
  std::uint64_t* const bands = bandChanges_.data();
  for (int band = first; band <= last; ++band)
    bands[band] = count;
}

// --- Video memory ------------------------------------------------------------------------

namespace {

// The screen row and first pixel of a video memory byte, or nothing for the bytes past the end
// of each bank, which are never shown.
std::optional<PenPoint> videoBytePlace(int offset) {
  if (offset < 0 || offset >= kVideoMemoryBytes) return std::nullopt;
  const int bank = offset / kOddRowBank;
  const int inBank = offset % kOddRowBank;
  if (inBank >= kBankBytes) return std::nullopt;
  return PenPoint{(inBank % kBytesPerRow) * 4, (inBank / kBytesPerRow) * 2 + bank};
}

int shiftOfPixel(int k) {
  return 6 - 2 * k;
}  // the leftmost pixel sits in the high bits

}  // namespace

std::uint8_t Screen::readVideoByte(int offset) const {
  if (!adapterPresent_ || offset < 0 || offset >= kVideoMemoryBytes) return kNoAdapter;
  const std::optional<PenPoint> place = videoBytePlace(offset);
  if (!place) return 0;
  int value = 0;
  for (int k = 0; k < 4; ++k)
    value |= pixel(place->x + k, place->y) << shiftOfPixel(k);
  return static_cast<std::uint8_t>(value);
}

void Screen::writeVideoByte(int offset, std::uint8_t value) {
  if (!adapterPresent_) return;
  const std::optional<PenPoint> place = videoBytePlace(offset);
  if (!place) return;
  for (int k = 0; k < 4; ++k)
    setPixel(place->x + k, place->y, value >> shiftOfPixel(k));
}

void Screen::setColors(int background, int palette) {
  background_ = background & 15;
  palette_ = palette & 1;
}

// --- Text --------------------------------------------------------------------------------

void Screen::clear() {
  heldStamp_.held = false;  // it would be cleared away at once
  fillWithZeros(pixels_.data(), pixels_.size());
  touchRows(0, kScreenHeight - 1);
  row_ = 1;
  column_ = 1;
  pendingWrap_ = false;
}

void Screen::locate(int row, int column) {
  row_ = std::clamp(row, 1, kTextRows);
  column_ = std::clamp(column, 1, kTextColumns);
  pendingWrap_ = false;
}

int Screen::putText(std::string_view text, bool lineEnd, int* scrolled) {
  putDownHeldStamp();
  int scrolls = 0;
  // The text rows written are marked changed once, at the end: nothing looks at the screen
  // before then, and a scroll on the way marks every row itself.
  int firstRow = kTextRows;
  int lastRow = 0;
  for (const char c : text) {
    // A character written in the last column leaves the position there; only the next
    // character (not a line end) moves on, so a full row followed by a line end leaves no
    // empty row.
    if (pendingWrap_) newLine(&scrolls);
    drawCell(row_, column_, static_cast<unsigned char>(c));
    firstRow = std::min(firstRow, row_);
    lastRow = std::max(lastRow, row_);
    if (column_ == kTextColumns) {
      pendingWrap_ = true;
    } else {
      ++column_;
    }
  }
  if (lastRow > 0) touchRows((firstRow - 1) * kCellSize, lastRow * kCellSize - 1);
  if (lineEnd) newLine(&scrolls);
  if (scrolled != nullptr) *scrolled = scrolls;
  return static_cast<int>(text.size());
}

void Screen::eraseBack() {
  putDownHeldStamp();
  if (pendingWrap_) {
    pendingWrap_ = false;
  } else if (column_ > 1) {
    --column_;
  } else if (row_ > 1) {
    --row_;
    column_ = kTextColumns;
  } else {
    return;  // nothing lies before the first cell
  }
  const int left = (column_ - 1) * kCellSize;
  const int top = (row_ - 1) * kCellSize;
  touchRows(top, top + kCellSize - 1);
  for (int y = top; y < top + kCellSize; ++y) {
    std::fill_n(pixels_.begin() + static_cast<std::ptrdiff_t>(indexOf(left, y)), kCellSize, 0);
  }
}

void Screen::newLine(int* scrolled) {
  pendingWrap_ = false;
  column_ = 1;
  if (row_ < kTextRows) {
    ++row_;
    return;
  }
  scrollUp();
  ++*scrolled;
}

void Screen::scrollUp() {
  const std::ptrdiff_t textRow = static_cast<std::ptrdiff_t>(kScreenWidth) * kCellSize;
  std::copy(pixels_.begin() + textRow, pixels_.end(), pixels_.begin());
  std::fill(pixels_.end() - textRow, pixels_.end(), 0);
  touchRows(0, kScreenHeight - 1);
}

namespace {

// Every character's cell as its 64 pixels, row by row (colour 3 where the glyph has a bit), made
// the first time the character is drawn: a cell is then eight stores.
using CellPixels = std::array<std::uint8_t, kCellSize * kCellSize>;
const CellPixels& cellOf(unsigned char c) {
  static std::array<CellPixels, 256> cells{};
  static std::array<bool, 256> made{};
  if (!made[c]) {
    const Glyph& rows = glyph(c);
    for (std::size_t y = 0; y < kCellSize; ++y) {
      for (std::size_t x = 0; x < kCellSize; ++x)
        cells[c][y * kCellSize + x] = (rows[y] & (0x80U >> x)) != 0 ? 3 : 0;
    }
    made[c] = true;
  }
  return cells[c];
}

}  // namespace

void Screen::drawCell(int row, int column, unsigned char c) {
  const CellPixels& cell = cellOf(c);
  const int left = (column - 1) * kCellSize;
  const int top = (row - 1) * kCellSize;
  std::uint8_t* const target = &pixels_[indexOf(left, top)];
  for (int y = 0; y < kCellSize; ++y)
    std::memcpy(target + y * kScreenWidth, cell.data() + y * kCellSize, kCellSize);
}

// --- Lines, boxes and paths --------------------------------------------------------------

void Screen::plot(int x, int y, int color, DrawWork& work) {
  if (!onScreen(x, y)) return;
  pixels_[indexOf(x, y)] = static_cast<std::uint8_t>(color & 3);
  touchRows(y, y);
  ++work.pixels;
}

void Screen::lineTo(int x1, int y1, int x2, int y2, int color, DrawWork& work) {
  x1 = clampCoordinate(x1);
  y1 = clampCoordinate(y1);
  x2 = clampCoordinate(x2);
  y2 = clampCoordinate(y2);
  if (onScreen(x1, y1) && onScreen(x2, y2)) {
    // Every pixel between two points on the screen is on it too: no check per pixel.
    const auto value = static_cast<std::uint8_t>(color & 3);
    setLinePixels(pixels_.data(), x1, y1, x2, y2, value);
    touchRows(std::min(y1, y2), std::max(y1, y2));
    work.pixels += std::max(std::abs(x2 - x1), std::abs(y2 - y1)) + 1;
    return;
  }
  traceLine(x1, y1, x2, y2, [&](int x, int y) { plot(x, y, color, work); });
}

DrawWork Screen::drawLine(int x1, int y1, int x2, int y2, int color) {
  putDownHeldStamp();
  DrawWork work;
  work.commands = 1;
  lineTo(x1, y1, x2, y2, color, work);
  return work;
}

DrawWork Screen::drawBox(int x1, int y1, int x2, int y2, int color) {
  putDownHeldStamp();
  DrawWork work;
  work.commands = 4;
  lineTo(x1, y1, x2, y1, color, work);
  lineTo(x2, y1, x2, y2, color, work);
  lineTo(x2, y2, x1, y2, color, work);
  lineTo(x1, y2, x1, y1, color, work);
  return work;
}

DrawWork Screen::drawPath(std::string_view commands) {
  putDownHeldStamp();
  if (commands != lastPath_) {
    lastPath_.assign(commands);
    lastPathSteps_ = readPath(commands);
    lastPathStencil_ = stencilOf(lastPathSteps_);
  }
  DrawWork work;
  if (drawStencil(work)) return work;
  for (const PathStep& step : lastPathSteps_) {
    ++work.commands;
    if (step.setsColor) {
      pathColor_ = step.x & 3;
      continue;
    }
    const PenPoint from = pen_;
    const PenPoint target =
        step.relative ? offsetPen(pen_, step.x, step.y) : PenPoint{step.x, step.y};
    if (!step.noDraw) lineTo(from.x, from.y, target.x, target.y, pathColor_, work);
    pen_ = step.returnPen ? from : target;
  }
  return work;
}

Screen::PathStencil Screen::stencilOf(const std::vector<PathStep>& steps) {
  // Far inside the 16-bit coordinates, so that no corner is ever clamped.
  constexpr int kFarthest = 1000;
  PathStencil stencil;
  if (steps.empty() || !steps.front().setsColor) return stencil;
  stencil.color = static_cast<std::uint8_t>(steps.front().x & 3);
  stencil.commands = static_cast<int>(steps.size());
  PenPoint pen;
  for (std::size_t i = 1; i < steps.size(); ++i) {
    const PathStep& step = steps[i];
    if (step.setsColor || !step.relative) return stencil;
    if (std::abs(step.x) > kFarthest || std::abs(step.y) > kFarthest) return stencil;
    const PenPoint target{pen.x + step.x, pen.y + step.y};
    if (std::abs(target.x) > kFarthest || std::abs(target.y) > kFarthest) return stencil;
    for (const PenPoint corner : {pen, target}) {
      stencil.least = {std::min(stencil.least.x, corner.x), std::min(stencil.least.y, corner.y)};
      stencil.most = {std::max(stencil.most.x, corner.x), std::max(stencil.most.y, corner.y)};
    }
    if (!step.noDraw) {
      traceLine(pen.x, pen.y, target.x, target.y, [&stencil](int x, int y) {
        stencil.offsets.push_back(y * kScreenWidth + x);
        stencil.firstRow = std::min(stencil.firstRow, y);
        stencil.lastRow = std::max(stencil.lastRow, y);
      });
      stencil.pixels += std::max(std::abs(step.x), std::abs(step.y)) + 1;
    }
    if (!step.returnPen) pen = target;
  }
  stencil.end = pen;
  stencil.usable = true;
  return stencil;
}

// The last path drawn through its stencil, when it has one and all of it falls on the screen.
bool Screen::drawStencil(DrawWork& work) {
  const PathStencil& stencil = lastPathStencil_;
  if (!stencil.usable) return false;
  if (!onScreen(pen_.x + stencil.least.x, pen_.y + stencil.least.y) ||
      !onScreen(pen_.x + stencil.most.x, pen_.y + stencil.most.y))
    return false;
  std::uint8_t* const origin = pixels_.data() + indexOf(pen_.x, pen_.y);
  const std::uint8_t color = stencil.color;
  const std::int32_t* const offsets = stencil.offsets.data();
  const std::size_t count = stencil.offsets.size();
  // Sixteen a step: the loop's own count and test cost as much as a pixel.
  std::size_t i = 0;
  for (; i + 16 <= count; i += 16) {
    for (std::size_t k = 0; k < 16; ++k)
      origin[offsets[i + k]] = color;
  }
  for (; i < count; ++i)
    origin[offsets[i]] = color;
  touchRows(pen_.y + stencil.firstRow, pen_.y + stencil.lastRow);
  pathColor_ = stencil.color;
  pen_ = {pen_.x + stencil.end.x, pen_.y + stencil.end.y};
  work.commands = stencil.commands;
  work.pixels = stencil.pixels;
  return true;
}

// --- Circles -----------------------------------------------------------------------------

DrawWork Screen::drawCircle(int x, int y, int r, int color, bool hasAngles, float start, float end,
                            float aspect) {
  putDownHeldStamp();
  DrawWork work;
  work.commands = 1;
  if (r < 0) return work;
  const Radii radii = radiiFor(std::min(r, kLargestCoordinate), aspect);
  const Sweep sweep = hasAngles ? arcSweep(start, end) : Sweep{};
  const int samples = samplesFor(radii, sweep.length);
  const PenPoint first = ellipsePoint(x, y, radii, sweep.from);
  plot(first.x, first.y, color, work);
  PenPoint previous = first;
  PenPoint earlier = first;
  for (int i = 1; i <= samples; ++i) {
    const PenPoint next =
        ellipsePoint(x, y, radii, sweep.from + sweep.length * (static_cast<double>(i) / samples));
    if (next == previous) continue;
    // Neighbouring samples are joined by a line so that the outline stays closed; each joint
    // pixel is set once, also where the outline steps out to a single extreme pixel and back.
    traceLine(previous.x, previous.y, next.x, next.y, [&](int px, int py) {
      const PenPoint p{px, py};
      if (p != previous && p != first && p != earlier) plot(px, py, color, work);
    });
    earlier = previous;
    previous = next;
  }
  return work;
}

// --- Flood fill --------------------------------------------------------------------------

// A scanline fill: a run is a row's stretch of pixels that are not the border, so it is painted
// whole or not at all, and painting it is the only write. Each run found in a row is painted
// once; it passes its extent on to the row beyond it, and back to the row it came from only where
// it reaches past the run that found it. A run reached a second time (around a hole) is known by
// the bit of its first pixel. A fill made before over the same border shape paints the runs it
// found then (the memo says when that is so).
DrawWork Screen::paintRegion(int x, int y, int paint, int border) {
  putDownHeldStamp();
  DrawWork work;
  pen_ = {x, y};
  border &= 3;
  if (!onScreen(x, y) || pixels_[indexOf(x, y)] == border) return work;
  const auto closed = static_cast<std::uint8_t>(border);
  const std::uint64_t borders = kEachPixel * closed;
  const std::uint64_t values = kEachPixel * static_cast<std::uint8_t>(paint & 3);
  if (const FillResult* recalled = fillMemo_.recall(pixels_.data(), x, y, border)) {
    for (const FillSpan& span : recalled->spans)
      paintRun(&pixels_[indexOf(span.begin, span.row)], span.end - span.begin, values);
    touchRows(recalled->top, recalled->bottom);
    work.pixels = recalled->pixels;
    return work;
  }
  fillSpans_.clear();
  int rowsFrom = y;
  int rowsTo = y;
  // Each run painted keeps at most three seeds: room for them is made once a run.
  std::size_t seeds = 0;
  if (fillStack_.size() < 4) fillStack_.resize(4);
  fillStack_[seeds++] = {y, x, x + 1, 0};
  const auto keep = [&](int row, int begin, int end, int step) {
    if (row < 0 || row >= kScreenHeight) return;
    fillStack_[seeds++] = {row, begin, end, step};
  };
  while (seeds > 0) {
    const FillRun from = fillStack_[--seeds];
    std::uint8_t* const row = &pixels_[indexOf(0, from.row)];
    std::uint64_t* const reached =
        &fillReached_[static_cast<std::size_t>(from.row) * kReachedWordsPerRow];
    const BorderRow scan(row, borders);
    // Most runs start within a pixel or two of the one that found them: step there one by one.
    int at = from.begin;
    if (row[at] == closed) {
      at = scan.nextOpen(at + 1, from.end);
    } else {
      while (at > 0 && row[at - 1] != closed)
        --at;
    }
    while (at < from.end) {
      const int end = scan.nextClosed(std::max(at, from.begin));
      std::uint64_t& reachedWord = reached[at / 64];
      const std::uint64_t bit = std::uint64_t{1} << (at % 64);
      if ((reachedWord & bit) == 0) {
        reachedWord |= bit;
        paintRun(row + at, end - at, values);
        fillSpans_.push_back({from.row, at, end});
        work.pixels += end - at;
        rowsFrom = std::min(rowsFrom, from.row);
        rowsTo = std::max(rowsTo, from.row);
        if (fillStack_.size() < seeds + 3) fillStack_.resize(2 * fillStack_.size());
        if (from.step == 0) {
          keep(from.row + 1, at, end, 1);
          keep(from.row - 1, at, end, -1);
        } else {
          keep(from.row + from.step, at, end, from.step);
          if (at < from.begin - 1) keep(from.row - from.step, at, from.begin - 1, -from.step);
          if (end > from.end + 1) keep(from.row - from.step, from.end + 1, end, -from.step);
        }
      }
      at = scan.nextOpen(end + 1, from.end);
    }
  }
  touchRows(rowsFrom, rowsTo);
  std::fill(fillReached_.begin() + rowsFrom * kReachedWordsPerRow,
            fillReached_.begin() + (rowsTo + 1) * kReachedWordsPerRow, 0);
  fillMemo_.remember(pixels_.data(), x, y, border, paint, fillSpans_);
  return work;
}

// --- Sprites -----------------------------------------------------------------------------

namespace {

// `Word` bytes of a sprite row onto the screen with one XOR: a pixel takes one byte, so a word
// holds as many pixels as it has bytes.
template <typename Word>
void xorWord(std::uint8_t* target, const std::uint8_t* source) {
  constexpr Word kTwoBits = static_cast<Word>(0x0303030303030303ULL);
  Word screenWord = 0;
  Word spriteWord = 0;
  std::memcpy(&screenWord, target, sizeof(Word));
  std::memcpy(&spriteWord, source, sizeof(Word));
  screenWord = static_cast<Word>(screenWord ^ (spriteWord & kTwoBits));
  std::memcpy(target, &screenWord, sizeof(Word));
}

// One row of a sprite: eight pixels a step, then the rest in four, two and one. The image is
// never the screen itself, and saying so lets the compiler take sixteen pixels at once without
// checking each row for overlap.
void xorRow(std::uint8_t* __restrict target, const std::uint8_t* __restrict source, int width) {
  int col = 0;
  for (; col + 8 <= width; col += 8)
    xorWord<std::uint64_t>(target + col, source + col);
  if (col + 4 <= width) {
    xorWord<std::uint32_t>(target + col, source + col);
    col += 4;
  }
  if (col + 2 <= width) {
    xorWord<std::uint16_t>(target + col, source + col);
    col += 2;
  }
  if (col < width) target[col] ^= source[col] & 3;
}

// Rows in blocks of sixteen pixels, the last block cut to the row's width by a mask: the image's
// bytes past a row are its next row's, and the screen's past the sprite take a zero, which
// leaves them as they were. So each row needs its last block's room in the image and on the
// screen. Sixteen pixels go in one step on the desktop (and as two words in the browser).
// `Blocks` is the blocks a row takes when known (the game's sprites take two), 0 otherwise: a
// count known here leaves no loop within the row.
template <int Blocks>
void xorRowsInBlocks(std::uint8_t* __restrict target, const std::uint8_t* __restrict source,
                     int sourceStride, int rows, int width) {
  using Pixels16 = std::uint8_t __attribute__((vector_size(16)));
  const int last = Blocks > 0 ? (Blocks - 1) * 16 : (width - 1) / 16 * 16;
  // The last block's mask, 3 for each of its pixels in the row and 0 past them, read from
  // sixteen threes followed by sixteen zeros.
  static constexpr std::uint8_t kThreesThenZeros[32] = {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3,
                                                        3, 3, 3, 3, 3, 0, 0, 0, 0, 0, 0};
  Pixels16 lastMask;
  std::memcpy(&lastMask, kThreesThenZeros + 16 - (width - last), sizeof lastMask);
  for (int row = 0; row < rows; ++row, target += kScreenWidth, source += sourceStride) {
    Pixels16 screenBlock;
    Pixels16 spriteBlock;
    for (int col = 0; col < last; col += 16) {
      std::memcpy(&screenBlock, target + col, sizeof screenBlock);
      std::memcpy(&spriteBlock, source + col, sizeof spriteBlock);
      screenBlock ^= spriteBlock & 3;
      std::memcpy(target + col, &screenBlock, sizeof screenBlock);
    }
    std::memcpy(&screenBlock, target + last, sizeof screenBlock);
    std::memcpy(&spriteBlock, source + last, sizeof spriteBlock);
    screenBlock ^= spriteBlock & lastMask;
    std::memcpy(target + last, &screenBlock, sizeof screenBlock);
  }
}

void xorRowsInBlocks(std::uint8_t* __restrict target, const std::uint8_t* __restrict source,
                     int sourceStride, int rows, int width) {
  if (width <= 16) {
    xorRowsInBlocks<1>(target, source, sourceStride, rows, width);
  } else if (width <= 32) {
    xorRowsInBlocks<2>(target, source, sourceStride, rows, width);
  } else {
    xorRowsInBlocks<0>(target, source, sourceStride, rows, width);
  }
}

}  // namespace

SpriteImage Screen::capture(int x1, int y1, int x2, int y2) const {
  putDownHeldStamp();
  const int left = std::max(std::min(x1, x2), 0);
  const int right = std::min(std::max(x1, x2), kScreenWidth - 1);
  const int top = std::max(std::min(y1, y2), 0);
  const int bottom = std::min(std::max(y1, y2), kScreenHeight - 1);
  SpriteImage image;
  if (left > right || top > bottom) return image;
  image.width = right - left + 1;
  image.height = bottom - top + 1;
  image.pixels.reserve(static_cast<std::size_t>(image.width * image.height));
  for (int y = top; y <= bottom; ++y) {
    const auto row = pixels_.begin() + static_cast<std::ptrdiff_t>(indexOf(left, y));
    image.pixels.insert(image.pixels.end(), row, row + image.width);
  }
  return image;
}

int Screen::stamp(int x, int y, const SpriteImage& image) {
  if (image.width <= 0 || image.height <= 0) return 0;
  if (image.pixels.size() < static_cast<std::size_t>(image.width) * image.height) return 0;
  const int left = std::max(x, 0);
  const int top = std::max(y, 0);
  if (left >= kScreenWidth || top >= kScreenHeight) return 0;
  const int width = std::min(image.width, kScreenWidth - left);
  const int height = std::min(image.height, kScreenHeight - top);
  touchRows(top, top + height - 1);
  if (undoesHeldStamp(left, top, image)) {
    heldStamp_.held = false;
  } else {
    putDownHeldStamp();
    heldStamp_.held = true;
    heldStamp_.left = left;
    heldStamp_.top = top;
    heldStamp_.image.width = image.width;
    heldStamp_.image.height = image.height;
    heldStamp_.image.pixels.assign(image.pixels.begin(),
                                   image.pixels.begin() + image.width * image.height);
  }
  return width * height;
}

// The same pixels XORed at the same place twice leave the screen as it was.
bool Screen::undoesHeldStamp(int left, int top, const SpriteImage& image) const {
  const HeldStamp& held = heldStamp_;
  return held.held && held.left == left && held.top == top && held.image.width == image.width &&
         held.image.height == image.height &&
         std::memcmp(held.image.pixels.data(), image.pixels.data(), held.image.pixels.size()) == 0;
}

void Screen::putDownHeldStamp() const {
  if (!heldStamp_.held) return;
  heldStamp_.held = false;
  xorImage(heldStamp_.left, heldStamp_.top, heldStamp_.image);
}

// The image XORed onto the screen at a place on it, clipped at the right and the bottom.
void Screen::xorImage(int left, int top, const SpriteImage& image) const {
  const int width = std::min(image.width, kScreenWidth - left);
  const int height = std::min(image.height, kScreenHeight - top);
  std::uint8_t* const target = &pixels_[indexOf(left, top)];
  const std::uint8_t* const source = image.pixels.data();
  // Blocks for the rows whose last block has room in the image and on the screen: all but the
  // image's last row or so and the screen's.
  const int room = (width + 15) / 16 * 16;
  const auto imageSize = static_cast<int>(image.pixels.size());
  const int rowsInImage = imageSize >= room ? (imageSize - room) / image.width + 1 : 0;
  const int rowsOnScreen = (kScreenWidth * kScreenHeight - room - left) / kScreenWidth - top + 1;
  const int inWords = std::clamp(std::min(rowsInImage, rowsOnScreen), 0, height);
  xorRowsInBlocks(target, source, image.width, inWords, width);
  for (int row = inWords; row < height; ++row)
    xorRow(target + row * kScreenWidth, source + row * image.width, width);
}

}  // namespace piramelo::machine
