// SPDX-License-Identifier: MIT
// Enlarges one of the game's own 320 x 200 shots to 1280 x 960 for software centres, which
// want larger pictures: the window's own two-step scale (whole multiples, then smoothly to the
// old monitor's 4:3), so the screenshot shows what a player sees in a window at 4x.
//   piramelo-enlarge-shot IN.png OUT.png
#include <png.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "backends/support/letterbox.h"
#include "backends/support/smooth_scale.h"
#include "machine/colors.h"
#include "machine/screen.h"
#include "tools/icon_image.h"
#include "tools/rgba_png.h"

namespace support = piramelo::backends::support;
namespace machine = piramelo::machine;
namespace tools = piramelo::tools;

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 960;

struct Shot {
  machine::Screen::Pixels pixels{};
  std::array<machine::Rgb, 4> colors{};
};

// The shot's pixels as values 0..3 and the colours they show. A shot holds at most four
// colours; each is given the next value as it is first met, which draws the same picture.
bool readShot(const std::string& path, Shot* shot, std::string* error) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
    *error = image.message;
    return false;
  }
  if (image.width != machine::kScreenWidth || image.height != machine::kScreenHeight) {
    png_image_free(&image);
    *error = "not a 320 x 200 shot";
    return false;
  }
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) == 0) {
    *error = image.message;
    return false;
  }
  int known = 0;
  for (std::size_t at = 0; at < shot->pixels.size(); ++at) {
    const machine::Rgb colour{rgb[at * 3], rgb[at * 3 + 1], rgb[at * 3 + 2]};
    int value = 0;
    while (value < known && !(shot->colors[value] == colour))
      ++value;
    if (value == known) {
      if (known == 4) {
        *error = "more than four colours";
        return false;
      }
      shot->colors[known++] = colour;
    }
    shot->pixels[at] = static_cast<std::uint8_t>(value);
  }
  return true;
}

tools::RgbaImage enlarged(const Shot& shot) {
  const support::ScreenLayout layout =
      support::layoutScreen(kWidth, kHeight, support::PixelShape::OldMonitor, false);
  std::vector<std::uint32_t> argb(static_cast<std::size_t>(kWidth) * kHeight, 0xFF000000u);
  support::SmoothScale scale;
  scale.draw(shot.pixels, shot.colors, layout, argb.data() + layout.area.y * kWidth + layout.area.x,
             kWidth);
  tools::RgbaImage image{kWidth, kHeight, {}};
  image.pixels.reserve(argb.size() * 4);
  for (const std::uint32_t pixel : argb) {
    image.pixels.push_back(static_cast<std::uint8_t>(pixel >> 16));
    image.pixels.push_back(static_cast<std::uint8_t>(pixel >> 8));
    image.pixels.push_back(static_cast<std::uint8_t>(pixel));
    image.pixels.push_back(0xFF);
  }
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: piramelo-enlarge-shot IN.png OUT.png\n");
    return 2;
  }
  Shot shot;
  std::string error;
  if (!readShot(argv[1], &shot, &error)) {
    std::fprintf(stderr, "piramelo-enlarge-shot: %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  if (!tools::writeRgbaPng(argv[2], enlarged(shot))) {
    std::fprintf(stderr, "piramelo-enlarge-shot: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
