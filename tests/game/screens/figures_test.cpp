// SPDX-License-Identifier: MIT
// The three figures as the start-up draws and captures them, pixel row by pixel row. The rows
// pin the rasterisation of their circles: the SNAKE's head, 5 across and 2.5 up and down,
// reaches 3 pixels above and below its centre at its top and bottom (halves round away from
// the centre, as every fractional value of the game does). The rows live in
// tests/game/screens/golden/figures.txt; a change to a figure is a change to that file.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "game/flow/startup.h"
#include "game/screens/sprites.h"
#include "harness/harness.h"

namespace piramelo::game::screens {
namespace {

const std::string kGolden = std::string(PIRAMELO_TEST_DATA) + "/game/screens/golden/figures.txt";

// An image as text: one line a pixel row, one digit (the pixel value) a pixel, '.' for 0.
std::string rows(const machine::SpriteImage& image) {
  std::string text;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const int p = image.at(x, y);
      text += p == 0 ? '.' : static_cast<char>('0' + p);
    }
    text += '\n';
  }
  return text;
}

std::string figures() {
  machine::Machine machine;
  harness::Harness harness(machine);
  state::Game game(machine, harness);
  EXPECT_TRUE(flow::runStartUp(game));
  buildSprites(game);
  return "ZUMO\n" + rows(game.state.zumoImage) + "SNAKE\n" + rows(game.state.snakeImage) +
         "FRUIT\n" + rows(game.state.fruitImage);
}

TEST(Figures, ThePixelRowsOfTheThreeFigures) {
  std::ifstream in(kGolden);
  std::stringstream golden;
  golden << in.rdbuf();
  EXPECT_EQ(figures(), golden.str());
}

TEST(Figures, TheSnakesHeadReachesRow148AndItsEyesTakeTheTopPixel) {
  machine::Machine machine;
  harness::Harness harness(machine);
  state::Game game(machine, harness);
  ASSERT_TRUE(flow::runStartUp(game));
  buildSprites(game);
  machine::Screen screen;
  screen.stamp(195, 140, game.state.snakeImage);
  // The outline, centred on (214, 145), reaches y 142 and 148 only at x 214, and x 209 and 219
  // only on its middle row. The left eye's ring (colour 0) passes through (214, 142) and takes
  // the top pixel away; the bottom one stands on the top band, which is cyan below it before.
  for (int x = 205; x <= 223; ++x)
    EXPECT_EQ(screen.pixel(x, 142), 0) << x;
  EXPECT_EQ(screen.pixel(214, 148), 3);
  EXPECT_EQ(screen.pixel(213, 148), 1);
  EXPECT_EQ(screen.pixel(209, 145), 3);
  EXPECT_EQ(screen.pixel(219, 145), 3);
  EXPECT_EQ(screen.pixel(208, 145), 0);
  EXPECT_EQ(screen.pixel(220, 145), 0);
}

}  // namespace
}  // namespace piramelo::game::screens
