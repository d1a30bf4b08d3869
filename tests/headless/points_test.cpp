// SPDX-License-Identifier: MIT
// Each named point comes when its screen is whole: a shot taken there shows exactly what is on
// the screen when the game first polls at that place. The script puts a key in the buffer at
// the point; the moment the game takes it is its first poll, and the screen then must be the
// shot's.
#include <gtest/gtest.h>

#include <png.h>

#include "game/flow/program.h"
#include "harness/harness.h"
#include "machine/errors.h"
#include "support/run_piramelo.h"
#include "support/screen_text.h"

namespace test_support = piramelo::test_support;

namespace {

using piramelo::port::Point;
using test_support::TempDir;

// The pixel values of a shot, row by row; empty when it cannot be read.
std::vector<std::uint8_t> shotPixels(const std::filesystem::path& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  image.format = PNG_FORMAT_RGB_COLORMAP;
  std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
  std::vector<std::uint8_t> table(PNG_IMAGE_COLORMAP_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, table.data())) return {};
  return pixels;
}

// Waits for the n-th arrival at the point, where the script puts `pushed` keys in the buffer,
// then for the first poll, the one that takes a key from the buffer.
class FirstPollWatcher : public piramelo::machine::Host {
 public:
  FirstPollWatcher(Point point, int n, std::size_t pushed)
      : point_(point), n_(n), pushed_(pushed) {}
  const piramelo::harness::Harness* harness = nullptr;
  void advanced(piramelo::machine::Machine& m) override {
    const std::size_t keys = m.keyboard().size();
    if (!armed_ && harness->script().visits(point_) >= n_) {
      armed_ = true;
      keysBefore_ += pushed_;  // what the buffer held right after the point
    }
    if (armed_ && keys < keysBefore_) {
      const auto& pixels = m.screen().pixels();
      atFirstPoll.assign(pixels.begin(), pixels.end());
      done = true;
      throw piramelo::machine::ProgramExit{piramelo::machine::kExitNormal};  // nothing more to see
    }
    keysBefore_ = keys;
  }
  std::vector<std::uint8_t> atFirstPoll;
  bool done = false;

 private:
  Point point_;
  int n_;
  std::size_t pushed_;
  bool armed_ = false;
  std::size_t keysBefore_ = 0;
};

struct PointCase {
  const char* name;
  Point point;
  int n;
  std::string script;  // reaches the point; the shot and the key there are added
  const char* key;
  std::size_t alsoPushed = 0;  // keys that the script itself puts in the buffer at the point
};

std::string playerGameUpToTheEnd() {
  return test_support::readFile(test_support::playerGameScript());
}

TEST(Points, EachPointComesWhenItsScreenIsWholeAtItsFirstPoll) {
  const std::string toTheMenu = "on title key space\n";
  const std::string toAGame = toTheMenu + "on menu key esc\n";
  const PointCase cases[] = {
      {"title", Point::Title, 1, "", "space"},
      {"menu", Point::Menu, 1, toTheMenu, "x"},
      {"pause before round 1", Point::Pause, 1, toAGame, "space"},
      {"first turn", Point::Turn, 1, toAGame + "on pause key space\n", "x"},
      {"the first instruction page", Point::Page, 1, toTheMenu + "on menu key i\n", "space"},
      {"the joystick page", Point::Page, 2,
       toTheMenu + "on menu key i\non page 1 key space\non pause 1 key space\n", "space"},
      {"colours", Point::Colors, 1, toTheMenu + "on menu key c\n", "x"},
      {"calibration", Point::Calibrate, 1, toTheMenu + "on menu key j\n", "x"},
      {"keyboard set-up", Point::Line, 1, toTheMenu + "on menu key k\n", "x"},
      {"the high-score question", Point::Ask, 1, playerGameUpToTheEnd(), "x", 1},
      {"the name entry", Point::Line, 1, playerGameUpToTheEnd(), "x", 9},
  };
  for (const PointCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string shot = (dir / "at-point.png").string();
    const std::string on =
        "on " + std::string(piramelo::port::pointName(c.point)) + " " + std::to_string(c.n) + " ";
    const std::string script =
        c.script + on + "shot " + shot + "\n" + on + "key " + c.key + "\nat 900000 quit\n";
    FirstPollWatcher watcher(c.point, c.n, c.alsoPushed + 1);
    piramelo::machine::Machine machine;
    piramelo::harness::Harness harness(machine, &watcher);
    watcher.harness = &harness;
    harness.setScript(piramelo::harness::ScriptPlayer(piramelo::harness::parseScript(script, "s")));
    piramelo::game::state::Game game(machine, harness,
                                     piramelo::game::state::GameConfig{dir.path()});
    try {
      piramelo::game::flow::runGame(game);
    } catch (const piramelo::machine::ProgramExit&) {
    }
    ASSERT_TRUE(watcher.done) << "the point's key was never taken";
    const std::vector<std::uint8_t> atPoint = shotPixels(shot);
    ASSERT_EQ(atPoint.size(), watcher.atFirstPoll.size());
    std::size_t differing = 0;
    for (std::size_t i = 0; i < atPoint.size(); ++i)
      differing += atPoint[i] != watcher.atFirstPoll[i];
    EXPECT_EQ(differing, 0u) << "pixels drawn after the point, before its first poll";
  }
}

TEST(Points, AShotOnTheFirstInstructionPageShowsItsTileAndBothLabels) {
  TempDir dir;
  test_support::writeFile(dir / "s.script",
                          "on title key space\non menu key i\non page 1 shot p.png\n"
                          "on page 1 quit\n");
  const auto run = test_support::runPiramelo({"--headless", "--script", "s.script"}, dir.path());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<std::uint8_t> pixels = shotPixels(dir / "p.png");
  ASSERT_EQ(pixels.size(), static_cast<std::size_t>(piramelo::machine::kScreenWidth *
                                                    piramelo::machine::kScreenHeight));
  piramelo::machine::Screen screen;
  for (int y = 0; y < piramelo::machine::kScreenHeight; ++y) {
    for (int x = 0; x < piramelo::machine::kScreenWidth; ++x)
      screen.setPixel(x, y,
                      pixels[static_cast<std::size_t>(y * piramelo::machine::kScreenWidth + x)]);
  }
  EXPECT_EQ(test_support::textAt(screen, 23, 7, 4), "ZUMO");
  EXPECT_EQ(test_support::textAt(screen, 23, 18, 4), "TILE");
  // The tile's outline, its top corner at (150, 140), in colour 3.
  EXPECT_EQ(screen.pixel(150, 140), 3);
  EXPECT_EQ(screen.pixel(150, 161), 3);
  EXPECT_EQ(screen.pixel(135, 147), 3);
}

}  // namespace
