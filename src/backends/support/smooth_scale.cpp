// SPDX-License-Identifier: MIT
#include "backends/support/smooth_scale.h"

#include <algorithm>
#include <cmath>

#include "backends/support/frame_pixels.h"

namespace piramelo::backends::support {

using machine::kScreenWidth;
using machine::Screen;

namespace {

constexpr int kWeightOne = 256;

std::uint32_t blend(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d, int wx,
                    int wy) {
  const int wa = (kWeightOne - wx) * (kWeightOne - wy);
  const int wb = wx * (kWeightOne - wy);
  const int wc = (kWeightOne - wx) * wy;
  const int wd = wx * wy;
  std::uint32_t out = 0xFF000000u;
  for (int shift = 0; shift < 24; shift += 8) {
    const auto channel = [shift](std::uint32_t v) { return static_cast<int>((v >> shift) & 0xFF); };
    const int value = (channel(a) * wa + channel(b) * wb + channel(c) * wc + channel(d) * wd +
                       kWeightOne * kWeightOne / 2) /
                      (kWeightOne * kWeightOne);
    out |= static_cast<std::uint32_t>(value) << shift;
  }
  return out;
}

}  // namespace

ChangedRows changedRowsSince(const Screen& screen, std::uint64_t seen,
                             const Screen::Pixels& shown) {
  ChangedRows changed{};
  for (int row = 0; row < machine::kScreenHeight; ++row) {
    const auto at = static_cast<std::ptrdiff_t>(row) * kScreenWidth;
    changed[static_cast<std::size_t>(row)] =
        screen.rowChangedSince(row, seen) &&
        !std::equal(shown.begin() + at, shown.begin() + at + kScreenWidth,
                    screen.pixels().begin() + at);
  }
  return changed;
}

// Rows that sample the same source rows with the same weight come out the same; so do any two
// that sample a single source row, whatever their weights.
bool SmoothScale::sameRow(const Tap& a, const Tap& b) {
  if (a.first != b.first || a.second != b.second) return false;
  return a.first == a.second || a.weight == b.weight;
}

std::vector<SmoothScale::Tap> SmoothScale::taps(int outputs, int sources, int multiple) {
  const int blocks = sources * multiple;
  std::vector<Tap> out(static_cast<std::size_t>(std::max(outputs, 0)));
  for (int i = 0; i < outputs; ++i) {
    // The output pixel's centre, in the blocks' texels, as a GPU's linear filter takes it.
    const double at = (i + 0.5) * blocks / outputs - 0.5;
    const double below = std::floor(at);
    int first = static_cast<int>(below);
    int weight = static_cast<int>(std::lround((at - below) * kWeightOne));
    if (first < 0) {
      first = 0;
      weight = 0;
    }
    const int second = std::min(first + 1, blocks - 1);
    out[static_cast<std::size_t>(i)] = {std::min(first, blocks - 1) / multiple, second / multiple,
                                        weight};
  }
  return out;
}

void SmoothScale::draw(const Screen::Pixels& pixels, const std::array<machine::Rgb, 4>& colors,
                       const ScreenLayout& layout, std::uint32_t* out, int rowPitch,
                       const ChangedRows* changed) {
  drawn_.clear();
  if (!(layout == laidOut_) || columns_.empty()) {
    laidOut_ = layout;
    columns_ = taps(layout.area.width, kScreenWidth, std::max(layout.prescaleX, 1));
    rows_ = taps(layout.area.height, machine::kScreenHeight, std::max(layout.prescaleY, 1));
  }
  std::array<std::uint32_t, 4> shown{};
  for (std::size_t i = 0; i < shown.size(); ++i)
    shown[i] = argb(colors[i]);
  for (std::size_t y = 0; y < rows_.size(); ++y) {
    const Tap& row = rows_[y];
    if (changed != nullptr && !(*changed)[static_cast<std::size_t>(row.first)] &&
        !(*changed)[static_cast<std::size_t>(row.second)]) {
      continue;
    }
    const int outputRow = static_cast<int>(y);
    if (!drawn_.empty() && drawn_.back().first + drawn_.back().count == outputRow) {
      ++drawn_.back().count;
    } else {
      drawn_.push_back({outputRow, 1});
    }
    std::uint32_t* target = out + static_cast<std::ptrdiff_t>(y) * rowPitch;
    // Most rows lie inside a block, like the row above them: they are copied.
    if (y > 0 && sameRow(row, rows_[y - 1])) {
      std::copy_n(target - rowPitch, columns_.size(), target);
      continue;
    }
    const std::uint8_t* upper = &pixels[static_cast<std::size_t>(row.first * kScreenWidth)];
    const std::uint8_t* lower = &pixels[static_cast<std::size_t>(row.second * kScreenWidth)];
    for (std::size_t x = 0; x < columns_.size(); ++x) {
      const Tap& column = columns_[x];
      const std::uint8_t a = upper[column.first] & 3;
      const std::uint8_t b = upper[column.second] & 3;
      const std::uint8_t c = lower[column.first] & 3;
      const std::uint8_t d = lower[column.second] & 3;
      if (a == b && a == c && a == d) {
        target[x] = shown[a];
      } else {
        target[x] = blend(shown[a], shown[b], shown[c], shown[d], column.weight, row.weight);
      }
    }
  }
}

}  // namespace piramelo::backends::support
