// SPDX-License-Identifier: MIT
#include "backends/support/smooth_scale.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "backends/support/frame_pixels.h"

namespace piramelo::backends::support {

using machine::kScreenWidth;
using machine::Screen;

namespace {

// Weights count in 256ths: 0 takes the first sample alone, 256 the second alone.
constexpr int kWeightOne = 256;

std::uint32_t blend(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d, int wx,
                    int wy) {
  // The four products add up to 65536, so the largest sum, 255 * 65536 plus the rounding half,
  // fits an int.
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

// Eight pixels of a row at once.
std::uint64_t eightAt(const std::uint8_t* pixels) {
  std::uint64_t word = 0;
  std::memcpy(&word, pixels, sizeof word);
  return word;
}

constexpr int kWordPixels = 8;
static_assert(kScreenWidth % kWordPixels == 0);

// The columns of one row from `shown` to `now` that differ, from the first to the last of them:
// compared whole first, as most rows a band holds are as they were, then eight pixels a step
// from each end.
ChangedColumns differingColumns(const std::uint8_t* shown, const std::uint8_t* now) {
  if (std::memcmp(shown, now, kScreenWidth) == 0) return {};
  int first = 0;
  while (eightAt(shown + first) == eightAt(now + first))
    first += kWordPixels;
  while (shown[first] == now[first])
    ++first;
  int end = kScreenWidth;
  while (eightAt(shown + end - kWordPixels) == eightAt(now + end - kWordPixels))
    end -= kWordPixels;
  while (shown[end - 1] == now[end - 1])
    --end;
  return {first, end};
}

bool rowDiffers(const Screen& screen, int row, std::uint64_t seen, const Screen::Pixels& shown) {
  const auto at = static_cast<std::ptrdiff_t>(row) * kScreenWidth;
  return screen.rowChangedSince(row, seen) &&
         !std::equal(shown.begin() + at, shown.begin() + at + kScreenWidth,
                     screen.pixels().begin() + at);
}

}  // namespace

ChangedRows changedRowsSince(const Screen& screen, std::uint64_t seen,
                             const Screen::Pixels& shown) {
  ChangedRows changed{};
  for (int row = 0; row < machine::kScreenHeight; ++row) {
    if (!screen.rowChangedSince(row, seen)) continue;
    const auto at = static_cast<std::size_t>(row) * kScreenWidth;
    changed[static_cast<std::size_t>(row)] = differingColumns(&shown[at], &screen.pixels()[at]);
  }
  return changed;
}

bool anyChanged(const ChangedRows& changed) {
  return std::any_of(changed.begin(), changed.end(),
                     [](const ChangedColumns& columns) { return columns.any(); });
}

void keepChanged(const Screen::Pixels& now, const ChangedRows& changed, Screen::Pixels* shown) {
  for (std::size_t row = 0; row < changed.size(); ++row) {
    const ChangedColumns& columns = changed[row];
    if (!columns.any()) continue;
    const std::size_t at = row * kScreenWidth;
    std::copy(now.begin() + static_cast<std::ptrdiff_t>(at + columns.first),
              now.begin() + static_cast<std::ptrdiff_t>(at + columns.end),
              shown->begin() + static_cast<std::ptrdiff_t>(at + columns.first));
  }
}

bool changedSince(const Screen& screen, std::uint64_t seen, const Screen::Pixels& shown) {
  if (screen.changeCount() == seen) return false;
  for (int row = 0; row < machine::kScreenHeight; ++row) {
    if (rowDiffers(screen, row, seen, shown)) return true;
  }
  return false;
}

// Rows that sample the same source rows with the same weight come out the same; so do any two
// that sample a single source row, whatever their weights. The same goes for columns.
bool SmoothScale::samplesAlike(const Tap& a, const Tap& b) {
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
    Tap tap{std::min(first, blocks - 1) / multiple, second / multiple, weight};
    // A pixel that takes nothing of one of its two sources samples the other one alone: the
    // blend gives exactly that pixel, and the run of pixels sampling it alike goes on.
    if (tap.weight == 0) tap.second = tap.first;
    if (tap.weight == kWeightOne) tap = {tap.second, tap.second, 0};
    out[static_cast<std::size_t>(i)] = tap;
  }
  return out;
}

ChangedColumns SmoothScale::outputColumns(const ChangedColumns& changed) const {
  if (!changed.any()) return {};
  return {firstSampling_[static_cast<std::size_t>(changed.first)],
          endSampling_[static_cast<std::size_t>(changed.end)]};
}

void SmoothScale::noteDrawn(int outputRow, const ChangedColumns& columns) {
  if (!drawn_.empty()) {
    Area& last = drawn_.back();
    if (last.y + last.height == outputRow) {
      const int right = std::max(last.x + last.width, columns.end);
      last.x = std::min(last.x, columns.first);
      last.width = right - last.x;
      ++last.height;
      return;
    }
  }
  drawn_.push_back({columns.first, outputRow, columns.end - columns.first, 1});
}

void SmoothScale::sampling(const std::vector<Tap>& taps, int sources, std::vector<int>* first,
                           std::vector<int>* end) {
  // Both sides of the taps only grow from one output to the next.
  first->assign(static_cast<std::size_t>(sources) + 1, 0);
  end->assign(static_cast<std::size_t>(sources) + 1, 0);
  std::size_t from = 0;
  std::size_t to = 0;
  for (int source = 0; source <= sources; ++source) {
    while (from < taps.size() && taps[from].second < source)
      ++from;
    while (to < taps.size() && taps[to].first < source)
      ++to;
    (*first)[static_cast<std::size_t>(source)] = static_cast<int>(from);
    (*end)[static_cast<std::size_t>(source)] = static_cast<int>(to);
  }
}

void SmoothScale::layOut(const ScreenLayout& layout) {
  laidOut_ = layout;
  columns_ = taps(layout.area.width, kScreenWidth, std::max(layout.prescaleX, 1));
  rows_ = taps(layout.area.height, machine::kScreenHeight, std::max(layout.prescaleY, 1));
  sampling(columns_, kScreenWidth, &firstSampling_, &endSampling_);
  sampling(rows_, machine::kScreenHeight, &firstRowSampling_, &endRowSampling_);
  runs_.clear();
  runAt_.assign(columns_.size(), 0);
  for (std::size_t x = 0; x < columns_.size(); ++x) {
    if (runs_.empty() || !samplesAlike(runs_.back().tap, columns_[x])) {
      runs_.push_back({columns_[x], static_cast<int>(x), static_cast<int>(x)});
    }
    ++runs_.back().end;
    runAt_[x] = static_cast<int>(runs_.size() - 1);
  }
}

void SmoothScale::drawColumns(const std::uint8_t* upper, const std::uint8_t* lower, int rowWeight,
                              const ChangedColumns& columns,
                              const std::array<std::uint32_t, 4>& shown,
                              std::uint32_t* target) const {
  for (auto run = runs_.begin() + runAt_[static_cast<std::size_t>(columns.first)];
       run != runs_.end() && run->first < columns.end; ++run) {
    const Tap& column = run->tap;
    const std::uint8_t a = upper[column.first] & 3;
    const std::uint8_t b = upper[column.second] & 3;
    const std::uint8_t c = lower[column.first] & 3;
    const std::uint8_t d = lower[column.second] & 3;
    const std::uint32_t pixel =
        a == b && a == c && a == d
            ? shown[a]
            : blend(shown[a], shown[b], shown[c], shown[d], column.weight, rowWeight);
    std::fill(target + std::max(run->first, columns.first),
              target + std::min(run->end, columns.end), pixel);
  }
}

void SmoothScale::draw(const Screen::Pixels& pixels, const std::array<machine::Rgb, 4>& colors,
                       const ScreenLayout& layout, std::uint32_t* out, int rowPitch,
                       const ChangedRows* changed) {
  drawn_.clear();
  if (!(layout == laidOut_) || columns_.empty()) layOut(layout);
  std::array<std::uint32_t, 4> shown{};
  for (std::size_t i = 0; i < shown.size(); ++i)
    shown[i] = argb(colors[i]);
  const ChangedColumns everyColumn{0, static_cast<int>(columns_.size())};
  // Only the output rows that sample the changed screen rows, from the first to the last.
  std::size_t firstRow = 0;
  std::size_t endRow = rows_.size();
  if (changed != nullptr) {
    const auto any = [](const ChangedColumns& columns) { return columns.any(); };
    const auto top = std::find_if(changed->begin(), changed->end(), any);
    if (top == changed->end()) return;
    const auto bottom = std::find_if(changed->rbegin(), changed->rend(), any).base();
    firstRow = static_cast<std::size_t>(
        firstRowSampling_[static_cast<std::size_t>(top - changed->begin())]);
    endRow = static_cast<std::size_t>(
        endRowSampling_[static_cast<std::size_t>(bottom - changed->begin())]);
  }
  for (std::size_t y = firstRow; y < endRow; ++y) {
    const Tap& row = rows_[y];
    ChangedColumns columns = everyColumn;
    if (changed != nullptr) {
      const ChangedColumns upper = outputColumns((*changed)[static_cast<std::size_t>(row.first)]);
      const ChangedColumns lower = outputColumns((*changed)[static_cast<std::size_t>(row.second)]);
      if (!upper.any() && !lower.any()) continue;
      if (!upper.any()) {
        columns = lower;
      } else if (!lower.any()) {
        columns = upper;
      } else {
        columns = {std::min(upper.first, lower.first), std::max(upper.end, lower.end)};
      }
    }
    // A picture narrower than the screen may sample none of the columns that changed.
    if (!columns.any()) continue;
    const int outputRow = static_cast<int>(y);
    noteDrawn(outputRow, columns);
    std::uint32_t* target = out + static_cast<std::ptrdiff_t>(y) * rowPitch;
    // Most rows lie inside a block, like the row above them: they are copied (the row above
    // samples the same screen rows, so it was drawn again over the same columns).
    if (y > 0 && samplesAlike(row, rows_[y - 1])) {
      std::copy(target - rowPitch + columns.first, target - rowPitch + columns.end,
                target + columns.first);
      continue;
    }
    drawColumns(&pixels[static_cast<std::size_t>(row.first * kScreenWidth)],
                &pixels[static_cast<std::size_t>(row.second * kScreenWidth)], row.weight, columns,
                shown, target);
  }
}

}  // namespace piramelo::backends::support
