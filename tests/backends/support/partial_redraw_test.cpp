// SPDX-License-Identifier: MIT
// The window draws again only the pixels of the screen that changed: over a scripted run (the
// title, the menu, a demonstration game) every frame so drawn must be the picture a whole redraw
// gives, and whatever changed in it must lie in the areas handed to the display.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

#include "backends/support/smooth_scale.h"
#include "game/flow/program.h"
#include "harness/harness.h"
#include "machine/errors.h"
#include "support/run_piramelo.h"

namespace piramelo::backends::support {

using machine::Micros;
using machine::Rgb;
namespace {

constexpr Micros kFrame = 16'667;
constexpr Micros kRunLength = 45'000'000;  // into the demonstration game

const std::array<Rgb, 4> kColors = {Rgb{0, 0, 0}, Rgb{0, 170, 170}, Rgb{170, 0, 170},
                                    Rgb{255, 255, 255}};

// Draws each frame twice, once in part over the last one and once whole, and compares them.
class FrameComparer : public machine::Host {
 public:
  explicit FrameComparer(const ScreenLayout& layout)
      : layout_(layout),
        size_(static_cast<std::size_t>(layout.area.width) *
              static_cast<std::size_t>(layout.area.height)),
        partial_(size_),
        whole_(size_) {}

  void advanced(machine::Machine& machine) override {
    if (machine.now() < nextFrame_) return;
    nextFrame_ = machine.now() + kFrame;
    const machine::Screen& screen = machine.screen();
    if (frames == 0) {
      partialScale_.draw(screen.pixels(), kColors, layout_, partial_.data(), layout_.area.width);
      shown_ = screen.pixels();
    } else {
      const ChangedRows changed = changedRowsSince(screen, seen_, shown_);
      partialScale_.draw(screen.pixels(), kColors, layout_, partial_.data(), layout_.area.width,
                         &changed);
      for (const Area& drawn : partialScale_.drawnAreas())
        pixelsDrawn += static_cast<long>(drawn.width) * drawn.height;
      // What is shown is kept as the window keeps it: only what changed is copied.
      keepChanged(screen.pixels(), changed, &shown_);
    }
    seen_ = screen.changeCount();
    wholeScale_.draw(screen.pixels(), kColors, layout_, whole_.data(), layout_.area.width);
    if (frames > 0 && !changesWithin(partialScale_.drawnAreas())) ++framesNotHandedOver;
    lastWhole_ = whole_;
    ++frames;
    if (partial_ != whole_) ++framesThatDiffer;
    if (machine.now() >= kRunLength) throw machine::ProgramExit{0};
  }

  int frames = 0;
  int framesThatDiffer = 0;
  // Frames that changed somewhere outside the areas handed to the display.
  int framesNotHandedOver = 0;
  long pixelsDrawn = 0;

 private:
  // Whether every pixel of the picture that differs from the last frame's lies in `areas`.
  bool changesWithin(const std::vector<Area>& areas) const {
    const int width = layout_.area.width;
    for (int y = 0; y < layout_.area.height; ++y) {
      const auto row = whole_.begin() + static_cast<std::ptrdiff_t>(y) * width;
      const auto lastRow = lastWhole_.begin() + static_cast<std::ptrdiff_t>(y) * width;
      for (auto [now, before] = std::mismatch(row, row + width, lastRow); now != row + width;
           std::tie(now, before) = std::mismatch(now + 1, row + width, before + 1)) {
        const auto x = static_cast<int>(now - row);
        const auto covers = [x, y](const Area& a) {
          return x >= a.x && x < a.x + a.width && y >= a.y && y < a.y + a.height;
        };
        if (std::none_of(areas.begin(), areas.end(), covers)) return false;
      }
    }
    return true;
  }

  ScreenLayout layout_;
  std::size_t size_;
  std::vector<std::uint32_t> partial_;
  std::vector<std::uint32_t> whole_;
  std::vector<std::uint32_t> lastWhole_;
  SmoothScale partialScale_;
  SmoothScale wholeScale_;
  Micros nextFrame_ = 0;
  std::uint64_t seen_ = 0;
  machine::Screen::Pixels shown_{};
};

TEST(PartialRedraw, EveryFrameDrawnInPartIsTheWholePicture) {
  // Blocks blended down the rows only, blended both ways, sharp blocks, and a picture narrower
  // than the screen, which samples only some of its columns.
  const ScreenLayout layouts[] = {layoutScreen(1280, 960, PixelShape::OldMonitor, false),
                                  layoutScreen(1000, 750, PixelShape::OldMonitor, false),
                                  layoutScreen(640, 400, PixelShape::Square, true),
                                  layoutScreen(300, 225, PixelShape::OldMonitor, false)};
  for (const ScreenLayout& layout : layouts) {
    FrameComparer comparer(layout);
    machine::Machine machine;
    harness::Harness harness(machine, &comparer);
    test_support::TempDir dir;
    game::state::Game game(machine, harness, game::state::GameConfig{dir.path()});
    EXPECT_THROW(game::flow::runGame(game), machine::ProgramExit);
    ASSERT_GT(comparer.frames, 2000);
    EXPECT_EQ(comparer.framesThatDiffer, 0) << "of " << comparer.frames << " frames";
    EXPECT_EQ(comparer.framesNotHandedOver, 0) << "of " << comparer.frames << " frames";
    // Most frames change little or nothing.
    const long picture = static_cast<long>(layout.area.width) * layout.area.height;
    EXPECT_LT(comparer.pixelsDrawn, comparer.frames * picture / 10);
  }
}

}  // namespace
}  // namespace piramelo::backends::support
