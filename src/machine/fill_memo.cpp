// SPDX-License-Identifier: MIT
#include "machine/fill_memo.h"

#include <algorithm>
#include <cstring>

#include "machine/screen.h"

namespace piramelo::machine {

namespace {

// Sixteen pixels a step, as the sprite stamps take them.
using Block = std::uint8_t __attribute__((vector_size(16)));
constexpr int kBlock = 16;
// Larger fills are rare (a whole screen's) and cost little beside what they paint.
constexpr int kWidestFrame = 4 * kBlock;
constexpr int kTallestFrame = 64;
constexpr std::size_t kMostEntries = 1024;

int blocksIn(int width) {
  return (width + kBlock - 1) / kBlock;
}

// 0x80 in each byte whose pixel is looked at (0x80 in `care`) and is not the border: pixels hold
// 0..3, so a pixel XOR the border is 0 exactly on the border and adding 0x7F carries into the
// top bit otherwise.
Block openBits(const std::uint8_t* at, const std::uint8_t* care, int border) {
  Block pixels;
  Block looked;
  std::memcpy(&pixels, at, sizeof pixels);
  std::memcpy(&looked, care, sizeof looked);
  const auto borders = static_cast<std::uint8_t>(border);
  return ((pixels ^ borders) + 0x7F) & looked;
}

}  // namespace

std::uint32_t FillMemo::keyOf(int x, int y, int border) {
  return static_cast<std::uint32_t>((y * kScreenWidth + x) * 4 + border);
}

// 0x80 for the pixels a fill looks at: those it painted and their neighbours above, below, left
// and right (it stops at each of those that is the border, and looks at no pixel beyond).
void FillMemo::markLookedAt(const Frame& frame, const std::vector<FillSpan>& spans,
                            std::vector<std::uint8_t>& care) {
  const int rowBytes = blocksIn(frame.width) * kBlock;
  care.assign(static_cast<std::size_t>(frame.height * rowBytes), 0);
  const auto mark = [&](int row, int begin, int end) {
    if (row < frame.top || row >= frame.top + frame.height) return;
    begin = std::max(begin, frame.left);
    end = std::min(end, frame.left + frame.width);
    std::uint8_t* const at = care.data() + (row - frame.top) * rowBytes - frame.left;
    std::fill(at + begin, at + end, 0x80);
  };
  for (const FillSpan& span : spans) {
    mark(span.row, span.begin - 1, span.end + 1);
    mark(span.row - 1, span.begin, span.end);
    mark(span.row + 1, span.begin, span.end);
  }
}

// Whether each pixel looked at is open (0x80) or the border (0), in blocks of sixteen a row.
std::vector<std::uint8_t> FillMemo::readOpen(const std::uint8_t* pixels, const Entry& entry,
                                             int border) {
  const Frame& frame = entry.frame;
  const int blocks = blocksIn(frame.width);
  std::vector<std::uint8_t> open(entry.care.size());
  std::uint8_t* into = open.data();
  const std::uint8_t* care = entry.care.data();
  for (int row = frame.top; row < frame.top + frame.height; ++row) {
    const std::uint8_t* from = pixels + row * kScreenWidth + frame.left;
    for (int b = 0; b < blocks; ++b, into += kBlock, care += kBlock) {
      const Block bits = openBits(from + b * kBlock, care, border);
      std::memcpy(into, &bits, sizeof bits);
    }
  }
  return open;
}

const FillResult* FillMemo::recall(const std::uint8_t* pixels, int x, int y, int border) const {
  const auto found = entries_.find(keyOf(x, y, border));
  if (found == entries_.end() || found->second.care.empty()) return nullptr;
  const Entry& entry = found->second;
  const Frame& frame = entry.frame;
  const int blocks = blocksIn(frame.width);
  const std::uint8_t* kept = entry.open.data();
  const std::uint8_t* care = entry.care.data();
  Block differ{};
  for (int row = frame.top; row < frame.top + frame.height; ++row) {
    const std::uint8_t* from = pixels + row * kScreenWidth + frame.left;
    for (int b = 0; b < blocks; ++b, kept += kBlock, care += kBlock) {
      Block then;
      std::memcpy(&then, kept, sizeof then);
      differ |= openBits(from + b * kBlock, care, border) ^ then;
    }
  }
  std::uint64_t halves[2];
  std::memcpy(halves, &differ, sizeof halves);
  return (halves[0] | halves[1]) == 0 ? &entry.result : nullptr;
}

void FillMemo::remember(const std::uint8_t* pixels, int x, int y, int border, int paint,
                        const std::vector<FillSpan>& spans) {
  if (spans.empty()) return;
  int left = kScreenWidth;
  int right = 0;
  int top = kScreenHeight;
  int bottom = 0;
  for (const FillSpan& span : spans) {
    left = std::min(left, span.begin);
    right = std::max(right, span.end);
    top = std::min(top, span.row);
    bottom = std::max(bottom, span.row);
  }
  Frame frame;
  frame.left = std::max(left - 1, 0);
  frame.top = std::max(top - 1, 0);
  frame.width = std::min(right + 1, kScreenWidth) - frame.left;
  frame.height = std::min(bottom + 2, kScreenHeight) - frame.top;
  if (frame.width > kWidestFrame || frame.height > kTallestFrame) return;
  // Each row is read in whole blocks: the last row's must not run past the screen's end.
  const int lastByte =
      (frame.top + frame.height - 1) * kScreenWidth + frame.left + blocksIn(frame.width) * kBlock;
  if (lastByte > kScreenWidth * kScreenHeight) return;
  if (entries_.size() >= kMostEntries) entries_.clear();
  // A fill is kept the second time it is made from its place: many are made once only (the
  // pictures the start-up draws), and keeping one costs more than making it.
  const auto [place, first] = entries_.try_emplace(keyOf(x, y, border));
  if (first) return;
  Entry& entry = place->second;
  entry.frame = frame;
  markLookedAt(frame, spans, entry.care);
  entry.open = readOpen(pixels, entry, border);
  if ((paint & 3) == border) {
    // The fill has just made its runs the border: before it they were open.
    const int rowBytes = blocksIn(frame.width) * kBlock;
    for (const FillSpan& span : spans) {
      std::uint8_t* row = entry.open.data() + (span.row - frame.top) * rowBytes;
      std::fill(row + span.begin - frame.left, row + span.end - frame.left, 0x80);
    }
  }
  entry.result.spans = spans;
  entry.result.pixels = 0;
  for (const FillSpan& span : spans)
    entry.result.pixels += span.end - span.begin;
  entry.result.top = top;
  entry.result.bottom = bottom;
}

}  // namespace piramelo::machine
