// SPDX-License-Identifier: MIT
#include "machine/fill_memo.h"

#include <algorithm>
#include <cstring>

#include "machine/screen.h"

namespace platform {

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

// 0x80 in each byte whose pixel is not the border, 0 where it is: pixels hold 0..3, so a pixel
// XOR the border is 0 exactly on the border and adding 0x7F carries into the top bit otherwise.
Block openBits(const std::uint8_t* at, int border) {
  Block pixels;
  std::memcpy(&pixels, at, sizeof pixels);
  const auto borders = static_cast<std::uint8_t>(border);
  return ((pixels ^ borders) + 0x7F) & 0x80;
}

// The bytes of the frame's last block of a row that lie inside it.
Block lastBlockMask(int width) {
  Block mask{};
  const int inside = width - (blocksIn(width) - 1) * kBlock;
  for (int i = 0; i < inside; ++i)
    mask[i] = 0xFF;
  return mask;
}

}  // namespace

std::uint32_t FillMemo::keyOf(int x, int y, int border) {
  return static_cast<std::uint32_t>((y * kScreenWidth + x) * 4 + border);
}

void FillMemo::readOpen(const std::uint8_t* pixels, const Frame& frame, int border,
                        std::vector<std::uint8_t>& open) {
  const int blocks = blocksIn(frame.width);
  const Block last = lastBlockMask(frame.width);
  open.resize(static_cast<std::size_t>(frame.height * blocks * kBlock));
  std::uint8_t* into = open.data();
  for (int row = frame.top; row < frame.top + frame.height; ++row) {
    const std::uint8_t* from = pixels + row * kScreenWidth + frame.left;
    for (int b = 0; b < blocks; ++b, into += kBlock) {
      Block bits = openBits(from + b * kBlock, border);
      if (b == blocks - 1) bits &= last;
      std::memcpy(into, &bits, sizeof bits);
    }
  }
}

const std::vector<FillSpan>* FillMemo::recall(const std::uint8_t* pixels, int x, int y,
                                              int border) const {
  const auto found = entries_.find(keyOf(x, y, border));
  if (found == entries_.end()) return nullptr;
  const Entry& entry = found->second;
  const Frame& frame = entry.frame;
  const int blocks = blocksIn(frame.width);
  const Block last = lastBlockMask(frame.width);
  const std::uint8_t* kept = entry.open.data();
  Block differ{};
  for (int row = frame.top; row < frame.top + frame.height; ++row) {
    const std::uint8_t* from = pixels + row * kScreenWidth + frame.left;
    for (int b = 0; b < blocks; ++b, kept += kBlock) {
      Block bits = openBits(from + b * kBlock, border);
      if (b == blocks - 1) bits &= last;
      Block then;
      std::memcpy(&then, kept, sizeof then);
      differ |= bits ^ then;
    }
  }
  std::uint64_t halves[2];
  std::memcpy(halves, &differ, sizeof halves);
  return (halves[0] | halves[1]) == 0 ? &entry.spans : nullptr;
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
  Entry& entry = entries_[keyOf(x, y, border)];
  entry.frame = frame;
  readOpen(pixels, frame, border, entry.open);
  if ((paint & 3) == border) {
    // The fill has just made its runs the border: before it they were open.
    const int rowBytes = blocksIn(frame.width) * kBlock;
    for (const FillSpan& span : spans) {
      std::uint8_t* row = entry.open.data() + (span.row - frame.top) * rowBytes;
      std::fill(row + span.begin - frame.left, row + span.end - frame.left, 0x80);
    }
  }
  entry.spans = spans;
}

}  // namespace platform
