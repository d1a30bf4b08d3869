// SPDX-License-Identifier: MIT
#include "backends/web/page_video.h"

#include <emscripten.h>

#include <array>
#include <cstdint>

namespace platform::web {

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
EM_JS(void, pageShowFrame, (const std::uint8_t* pixels, const std::uint8_t* colors), {
  Module["page"]["showFrame"](HEAPU8.subarray(pixels, pixels + 320 * 200),
                              HEAPU8.subarray(colors, colors + 12));
});
// clang-format on

}  // namespace

void showFrame(const Screen& screen) {
  const std::array<Rgb, 4> table = screen.colorTable();
  std::array<std::uint8_t, 12> colors{};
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

}  // namespace platform::web
