// SPDX-License-Identifier: MIT
#include "backends/support/pause_banner.h"

#include <gtest/gtest.h>

namespace piramelo::backends::support {
namespace {

bool inside(const Area& inner, const Area& outer) {
  return inner.x >= outer.x && inner.y >= outer.y &&
         inner.x + inner.width <= outer.x + outer.width &&
         inner.y + inner.height <= outer.y + outer.height;
}

// The banner stands in the middle of the picture, the word's dots inside its box, at twice the
// picture's own pixels; a picture too small for that still gets dots of one pixel.
TEST(PauseBanner, TheWordStandsInsideItsBoxInTheMiddleOfThePicture) {
  for (const Area picture : {Area{0, 0, 320, 200}, Area{80, 0, 1280, 960}, Area{0, 0, 160, 100}}) {
    const PauseBanner banner = pauseBanner(picture);
    EXPECT_TRUE(inside(banner.box, picture));
    EXPECT_NEAR(banner.box.x - picture.x,
                picture.x + picture.width - (banner.box.x + banner.box.width), 1);
    ASSERT_FALSE(banner.lit.empty());
    for (const Area& dot : banner.lit)
      EXPECT_TRUE(inside(dot, banner.box));
  }
  EXPECT_EQ(pauseBanner(Area{0, 0, 1280, 960}).lit.front().width, 8);
  EXPECT_EQ(pauseBanner(Area{0, 0, 160, 100}).lit.front().width, 1);
}

}  // namespace
}  // namespace piramelo::backends::support
