// SPDX-License-Identifier: MIT
#include "harness/frame_log.h"

#include <gtest/gtest.h>
#include <xxhash.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "files/text_out.h"
#include "harness/harness.h"
#include "machine/colors.h"

namespace piramelo::harness {

using machine::kStandardColors;
using machine::Screen;
namespace {

// A machine whose harness writes the frame log into `out`.
struct Logged {
  files::TextCollector out;
  FrameLog log{&out};
  machine::Machine machine;
  Harness harness{machine};
  Logged() { harness.setFrameLog(&log); }
  std::string finish() {
    harness.finish(0);
    return out.text();
  }
};

std::string hashText(std::uint64_t hash) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

// The picture as a player sees it, built here from the colour table alone.
std::string expectedHash(const Screen& screen) {
  std::string rgb;
  const std::array<int, 3> palette = machine::kPaletteColors[screen.palette() & 1];
  for (const std::uint8_t value : screen.pixels()) {
    const int color = value == 0 ? screen.background() : palette[value - 1];
    rgb += static_cast<char>(kStandardColors[color].r);
    rgb += static_cast<char>(kStandardColors[color].g);
    rgb += static_cast<char>(kStandardColors[color].b);
  }
  return hashText(XXH64(rgb.data(), rgb.size(), 0));
}

std::string pictureOf(int background, int palette) {
  Screen screen;
  screen.setColors(background, palette);
  return expectedHash(screen);
}

TEST(FrameLog, HashesTheRgbPictureWithTheColoursInForce) {
  Logged run;
  EXPECT_EQ(pictureOf(0, 1), "98dbfb0263508624");
  run.machine.setColors(1, 0);            // at 0: frame 0 has the blue background
  run.machine.wait(20'000);               // frame 1 (16.667) is the same picture: no line
  run.machine.drawLine(0, 0, 319, 0, 2);  // at 20.1 ms: frame 2 (33.333) has it
  run.machine.wait(20'000);
  Screen drawn;
  drawn.setColors(1, 0);
  drawn.drawLine(0, 0, 319, 0, 2);
  EXPECT_EQ(run.finish(), "0.000 " + pictureOf(1, 0) + "\n33.333 " + expectedHash(drawn) + "\n");
}

TEST(FrameLog, AFrameShowsWhatWasDrawnUpToItsTime) {
  Logged run;
  run.machine.wait(16'666);
  run.machine.setColors(1, 1);  // at 16.666: in frame 1 (16.667)
  run.machine.wait(33'334 - run.machine.now());
  run.machine.setColors(2, 1);  // at 33.334: after frame 2 (33.333), in frame 3
  run.machine.wait(50'000 - run.machine.now());
  run.machine.setColors(4, 1);  // at 50.000 exactly: still frame 3
  run.machine.wait(1'000);
  EXPECT_EQ(run.finish(), "0.000 " + pictureOf(0, 1) + "\n16.667 " + pictureOf(1, 1) + "\n50.000 " +
                              pictureOf(4, 1) + "\n");
}

TEST(FrameLog, TheRunsLastMomentIsAFrameWhenItStandsOnOne) {
  Logged run;
  run.machine.wait(50'000);
  run.machine.setColors(1, 1);
  EXPECT_EQ(run.finish(), "0.000 " + pictureOf(0, 1) + "\n50.000 " + pictureOf(1, 1) + "\n");
}

TEST(FrameLog, OnlyThePictureCountsNotThePixelValues) {
  Logged run;
  run.machine.setColors(3, 1);  // a cyan background, and pixel value 1 is cyan too
  run.machine.wait(20'000);
  run.machine.drawLine(0, 0, 319, 199, 1);  // at 20.1 ms: the same picture
  run.machine.wait(20'000);
  run.machine.drawLine(0, 0, 319, 199, 2);  // at 46.7 ms: magenta, a new picture
  run.machine.wait(20'000);
  const std::string text = run.finish();
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2) << text;
  EXPECT_EQ(text.substr(0, 6 + 16 + 8), "0.000 " + pictureOf(3, 1) + "\n50.000 ") << text;
}

TEST(FrameLog, PollsPassedInOneStepShowThePictureBeforeTheNextDrawing) {
  Logged run;
  run.machine.setColors(1, 1);
  // Nothing can come: the clock jumps over 100 polls (48 ms), and the frames on the way show
  // the blue screen, not the red one drawn after the jump.
  ASSERT_EQ(run.machine.skipQuietPolls(100, machine::kKeyPoll), 100);
  run.machine.setColors(4, 1);
  run.machine.wait(20'000);
  EXPECT_EQ(run.finish(), "0.000 " + pictureOf(1, 1) + "\n50.000 " + pictureOf(4, 1) + "\n");
}

}  // namespace
}  // namespace piramelo::harness
