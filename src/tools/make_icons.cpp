// SPDX-License-Identifier: MIT
// Draws the desktop icons from the game itself: the start-up and the sprite construction run
// headless on the emulated machine, and ZUMO's captured image is written out as
// OUT/NxN/apps/piramelo.png for each size asked for, in the colours of palette 1, and as the
// window's icon, OUT/window_icon.inc.
//   piramelo-icons OUT SIZE...
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/flow/startup.h"
#include "game/screens/sprites.h"
#include "game/state/game.h"
#include "harness/harness.h"
#include "machine/colors.h"
#include "machine/machine.h"
#include "tools/icon_image.h"
#include "tools/rgba_png.h"

namespace tools = piramelo::tools;

namespace {

constexpr int kBackground = 0;
constexpr int kPalette = 1;
constexpr int kLargestSize = 1024;
constexpr int kWindowIconSize = 64;  // as backends/sdl/window_icon.h says

// ZUMO as the start-up draws him. The high-score file the start-up reads and writes goes to a
// scratch directory that is removed afterwards.
piramelo::machine::SpriteImage drawZumo(const std::filesystem::path& scratch) {
  std::filesystem::create_directories(scratch);
  piramelo::machine::Machine machine;
  piramelo::harness::Harness harness(machine);
  piramelo::game::state::Game game(machine, harness, piramelo::game::state::GameConfig{scratch});
  piramelo::machine::SpriteImage image;
  if (piramelo::game::flow::runStartUp(game)) {
    piramelo::game::screens::buildSprites(game);
    image = game.state.zumoImage;
  }
  std::filesystem::remove_all(scratch);
  return image;
}

bool writeIcon(const std::filesystem::path& out, const piramelo::machine::SpriteImage& zumo,
               int size) {
  const std::string square = std::to_string(size) + "x" + std::to_string(size);
  const std::filesystem::path dir = out / square / "apps";
  std::filesystem::create_directories(dir);
  const tools::RgbaImage icon =
      tools::iconImage(zumo, piramelo::machine::colorTable(kBackground, kPalette), size);
  return tools::writeRgbaPng((dir / "piramelo.png").string(), icon);
}

// The window's own icon, built into the program: its RGBA bytes as a C++ initialiser list.
bool writeWindowIcon(const std::filesystem::path& out, const piramelo::machine::SpriteImage& zumo) {
  const tools::RgbaImage icon =
      tools::iconImage(zumo, piramelo::machine::colorTable(kBackground, kPalette), kWindowIconSize);
  std::ofstream file(out / "window_icon.inc", std::ios::binary | std::ios::trunc);
  for (std::size_t i = 0; i < icon.pixels.size(); ++i)
    file << static_cast<int>(icon.pixels[i]) << ((i + 1) % 16 == 0 ? ",\n" : ",");
  file.close();
  return static_cast<bool>(file);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: piramelo-icons OUT SIZE...\n");
    return 2;
  }
  const std::filesystem::path out = argv[1];
  const piramelo::machine::SpriteImage zumo = drawZumo(out / ".scores");
  if (zumo.empty()) {
    std::fprintf(stderr, "piramelo-icons: the start-up drew no sprite\n");
    return 1;
  }
  for (int i = 2; i < argc; ++i) {
    const int size = std::atoi(argv[i]);
    if (size < 1 || size > kLargestSize) {
      std::fprintf(stderr, "piramelo-icons: bad size '%s'\n", argv[i]);
      return 2;
    }
    if (!writeIcon(out, zumo, size)) {
      std::fprintf(stderr, "piramelo-icons: cannot write the %d pixel icon in %s\n", size,
                   out.string().c_str());
      return 1;
    }
  }
  if (!writeWindowIcon(out, zumo)) {
    std::fprintf(stderr, "piramelo-icons: cannot write the window's icon in %s\n",
                 out.string().c_str());
    return 1;
  }
  return 0;
}
