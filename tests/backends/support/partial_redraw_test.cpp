// SPDX-License-Identifier: MIT
// The window draws again only the rows of the screen that changed: over a scripted run (the
// title, the menu, a demonstration game) every frame so drawn must be the picture a whole redraw
// gives.
#include <gtest/gtest.h>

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
    } else {
      const ChangedRows changed = changedRowsSince(screen, seen_, shown_);
      partialScale_.draw(screen.pixels(), kColors, layout_, partial_.data(), layout_.area.width,
                         &changed);
      for (const RowBand& band : partialScale_.drawnBands())
        rowsDrawn += band.count;
    }
    seen_ = screen.changeCount();
    shown_ = screen.pixels();
    wholeScale_.draw(screen.pixels(), kColors, layout_, whole_.data(), layout_.area.width);
    ++frames;
    if (partial_ != whole_) ++framesThatDiffer;
    if (machine.now() >= kRunLength) throw machine::ProgramExit{0};
  }

  int frames = 0;
  int framesThatDiffer = 0;
  long rowsDrawn = 0;

 private:
  ScreenLayout layout_;
  std::size_t size_;
  std::vector<std::uint32_t> partial_;
  std::vector<std::uint32_t> whole_;
  SmoothScale partialScale_;
  SmoothScale wholeScale_;
  Micros nextFrame_ = 0;
  std::uint64_t seen_ = 0;
  machine::Screen::Pixels shown_{};
};

TEST(PartialRedraw, EveryFrameDrawnInPartIsTheWholePicture) {
  const ScreenLayout layouts[] = {layoutScreen(1280, 960, PixelShape::OldMonitor, false),
                                  layoutScreen(640, 400, PixelShape::Square, true)};
  for (const ScreenLayout& layout : layouts) {
    FrameComparer comparer(layout);
    machine::Machine machine;
    harness::Harness harness(machine, &comparer);
    test_support::TempDir dir;
    game::state::Game game(machine, harness, game::state::GameConfig{dir.path()});
    EXPECT_THROW(game::flow::runGame(game), machine::ProgramExit);
    ASSERT_GT(comparer.frames, 2000);
    EXPECT_EQ(comparer.framesThatDiffer, 0) << "of " << comparer.frames << " frames";
    // Most frames change little or nothing.
    EXPECT_LT(comparer.rowsDrawn, static_cast<long>(comparer.frames) * layout.area.height / 10);
  }
}

}  // namespace
}  // namespace piramelo::backends::support
