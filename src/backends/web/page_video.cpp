// SPDX-License-Identifier: MIT
#include "backends/web/page_video.h"

#include <emscripten.h>

#include <array>
#include <cstdint>
#include <vector>

#include "backends/support/pause_banner.h"

namespace piramelo::backends::web {

namespace {

// clang-format off
EM_JS(void, pageScreenBox, (int* out), {
  const room = Module["page"]["screenRoom"]();
  HEAP32[out >> 2] = room[0];
  HEAP32[(out >> 2) + 1] = room[1];
});
EM_JS(void, pagePlaceScreen, (int width, int height), {
  Module["page"]["placeScreen"](width, height);
});
// Both arrays reach the page as views into the program's memory, not copies: 64000 bytes of
// pixels, one byte each, and 12 of colours. The colours sit on showFrame's stack, so the page has
// to be done with that view when this call returns.
EM_JS(void, pageShowFrame, (const std::uint8_t* pixels, const std::uint8_t* colors), {
  Module["page"]["showFrame"](HEAPU8.subarray(pixels, pixels + 320 * 200),
                              HEAPU8.subarray(colors, colors + 12));
});
// Rectangles as x, y, width, height: the box, then the word's dots.
EM_JS(void, pageShowPause, (const int* rects, int count, int dimAlpha), {
  Module["page"]["showPause"](HEAP32.subarray(rects >> 2, (rects >> 2) + 4 * count), dimAlpha);
});
// clang-format on

}  // namespace

void showFrame(const machine::Screen& screen) {
  const std::array<machine::Rgb, 4> table = screen.colorTable();
  std::array<std::uint8_t, 12> colors{};
  // Packed as r, g, b with no gaps, so pixel value 2 finds its colour in bytes 6 to 8.
  for (std::size_t i = 0; i < table.size(); ++i) {
    colors[3 * i] = table[i].r;
    colors[3 * i + 1] = table[i].g;
    colors[3 * i + 2] = table[i].b;
  }
  pageShowFrame(screen.pixels().data(), colors.data());
}

PageRoom pageScreenRoom() {
  std::array<int, 2> room{};
  pageScreenBox(room.data());
  return {room[0], room[1]};
}

void placeScreen(int width, int height) {
  pagePlaceScreen(width, height);
}

void showPauseOverlay() {
  const support::PauseBanner banner =
      support::pauseBanner(support::Area{0, 0, machine::kScreenWidth, machine::kScreenHeight});
  std::vector<int> rects;
  // Four ints for each dot and four for the box: 10 dots make 44 ints.
  rects.reserve(4 * (banner.lit.size() + 1));
  const auto add = [&rects](const support::Area& area) {
    rects.insert(rects.end(), {area.x, area.y, area.width, area.height});
  };
  add(banner.box);
  for (const support::Area& dot : banner.lit)
    add(dot);
  // The count is of rectangles, not ints: 44 ints are passed as 11, and the script multiplies by 4
  // again to find the end of its view.
  pageShowPause(rects.data(), static_cast<int>(rects.size() / 4), support::kPauseDimAlpha);
}

}  // namespace piramelo::backends::web
