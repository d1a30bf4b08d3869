// SPDX-License-Identifier: MIT
// The metainfo's screenshots: a shot of the game, enlarged as the window at 4x shows it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "support/run_piramelo.h"

namespace test_support = piramelo::test_support;

namespace {

using test_support::readFile;
using test_support::TempDir;

int enlarge(const TempDir& dir, const std::string& in, const std::string& out) {
  const std::string command = std::string("'") + PIRAMELO_ENLARGE_SHOT_BINARY + "' '" +
                              (dir / in).string() + "' '" + (dir / out).string() + "' 2>'" +
                              (dir / "err.txt").string() + "'";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A PNG's width and height, from its header.
std::pair<std::uint32_t, std::uint32_t> sizeOf(const std::string& png) {
  const auto word = [&png](std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
      value = value << 8 | static_cast<std::uint8_t>(png[at + i]);
    return value;
  };
  return png.size() < 24 ? std::pair<std::uint32_t, std::uint32_t>{0, 0}
                         : std::pair<std::uint32_t, std::uint32_t>{word(16), word(20)};
}

TEST(EnlargeShot, TheTitleComesOutAt1280By960AndAnythingButAShotIsRefused) {
  const TempDir dir;
  test_support::writeFile(dir / "shot.script", "on title shot title.png\non title quit\n");
  ASSERT_EQ(
      test_support::runPiramelo({"--headless", "--script", "shot.script"}, dir.path()).exitCode, 0);
  ASSERT_EQ(enlarge(dir, "title.png", "large.png"), 0) << readFile(dir / "err.txt");
  EXPECT_EQ(sizeOf(readFile(dir / "large.png")), std::make_pair(1280U, 960U));

  // The enlarged picture is not a shot: 1280 x 960 is refused, and nothing is written.
  EXPECT_EQ(enlarge(dir, "large.png", "larger.png"), 1);
  EXPECT_NE(readFile(dir / "err.txt").find("not a 320 x 200 shot"), std::string::npos)
      << readFile(dir / "err.txt");
  EXPECT_FALSE(std::filesystem::exists(dir / "larger.png"));
}

}  // namespace
