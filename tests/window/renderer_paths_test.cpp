// SPDX-License-Identifier: MIT
// The window draws through OpenGL on a real GPU and through SDL's software renderer where
// OpenGL would rasterise on the processor: both must show the very same picture. Needs a
// display; without one the test runs itself again under a virtual X server.
#include <gtest/gtest.h>

#include <SDL.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "backends/sdl/sdl_video.h"
#include "backends/support/renderer_choice.h"
#include "machine/machine.h"

namespace machine = piramelo::machine;

namespace {

using piramelo::backends::support::PixelShape;
using piramelo::backends::support::RendererChoice;

constexpr const char* kUnderXvfb = "PIRAMELO_RENDERER_TEST_UNDER_XVFB";

bool haveDisplay() {
  return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
}

bool onPath(const std::string& tool) {
  return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// Something of everything the game draws: text, lines, a filled circle, both palettes' colours.
machine::Machine drawnMachine() {
  machine::Machine m;
  m.setColors(1, 1);
  m.locate(2, 3);
  m.printText("Tecle SPACE BAR P/continuar", false);
  m.drawLine(0, 0, 319, 199, 3);
  m.drawBox(40, 60, 120, 150, 2);
  m.drawCircle(200, 120, 30, 1);
  m.paintRegion(200, 120, 2, 1);
  return m;
}

constexpr int kBlendRounding = 4;

// The largest difference of one colour channel between two pictures of the same size.
int largestDifference(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
  int largest = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    for (int shift : {0, 8, 16}) {
      const int x = static_cast<int>((a[i] >> shift) & 0xFF);
      const int y = static_cast<int>((b[i] >> shift) & 0xFF);
      largest = std::max(largest, std::abs(x - y));
    }
  }
  return largest;
}

struct Frame {
  std::string renderer;
  std::vector<std::uint32_t> pixels;
};

Frame drawFrame(RendererChoice choice, int scale, PixelShape shape) {
  piramelo::backends::sdl::VideoSettings settings;
  settings.scale = scale;
  settings.shape = shape;
  settings.renderer = choice;
  piramelo::backends::sdl::SdlVideo video;
  std::string error;
  Frame frame;
  if (!video.open(settings, &error)) {
    ADD_FAILURE() << "cannot open the window: " << error;
    return frame;
  }
  frame.renderer = video.rendererName();
  const machine::Machine m = drawnMachine();
  video.present(m.screen(), true, &frame.pixels);
  return frame;
}

TEST(Window, OpenGlAndTheSoftwareRendererShowTheSamePicture) {
  if (!haveDisplay()) {
    if (std::getenv(kUnderXvfb) != nullptr) FAIL() << "no display under xvfb-run";
    if (!onPath("xvfb-run")) GTEST_SKIP() << "needs a display or xvfb-run (Debian xvfb, xauth)";
    // The system's libraries (its session bus, the OpenGL driver) keep a little memory to the
    // end, as in the window's other tests: the leak check is theirs, not ours.
    const std::string command =
        std::string(kUnderXvfb) +
        "=1 SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 "
        "1600x1200x24' /proc/" +
        std::to_string(getpid()) +
        "/exe --gtest_filter=Window.OpenGlAndTheSoftwareRendererShowTheSamePicture "
        ">/dev/null 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "failed under xvfb-run";
    return;
  }
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  struct Case {
    int scale;
    PixelShape shape;
  };
  for (const Case& c : {Case{1, PixelShape::Square}, Case{4, PixelShape::Square},
                        Case{1, PixelShape::OldMonitor}, Case{4, PixelShape::OldMonitor}}) {
    SCOPED_TRACE("scale " + std::to_string(c.scale) +
                 (c.shape == PixelShape::Square ? ", square pixels" : ", old monitor"));
    const Frame accelerated = drawFrame(RendererChoice::Accelerated, c.scale, c.shape);
    const Frame software = drawFrame(RendererChoice::Software, c.scale, c.shape);
    EXPECT_EQ(software.renderer, "software");
    ASSERT_FALSE(software.pixels.empty());
    ASSERT_EQ(accelerated.pixels.size(), software.pixels.size()) << accelerated.renderer;
    // Where the second step blends two blocks, the two rasterisers round apart by a level or
    // two of 255; every other pixel is the same.
    const int allowed = c.shape == PixelShape::Square ? 0 : kBlendRounding;
    EXPECT_LE(largestDifference(accelerated.pixels, software.pixels), allowed)
        << "through " << accelerated.renderer;
  }
  // A virtual X server has no GPU: its OpenGL rasterises on the processor.
  if (std::getenv(kUnderXvfb) != nullptr) {
    EXPECT_EQ(drawFrame(RendererChoice::Automatic, 4, PixelShape::OldMonitor).renderer, "software");
  }
  SDL_Quit();
}

}  // namespace
