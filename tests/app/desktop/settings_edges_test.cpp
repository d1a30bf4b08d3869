// SPDX-License-Identifier: MIT
// The settings file's numbers at their edges, and the headless mode, which never reads it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/desktop/settings_file.h"
#include "support/run_piramelo.h"

namespace piramelo::app::desktop {
namespace {

using test_support::readFile;
using test_support::TempDir;
using test_support::writeFile;

// Checks the number limits of the settings file in two ways. One-line texts go straight to
// parseSettings, where an accepted number must appear in its own field and a refused one must
// leave the field unset and give a warning. The real program is then run headless beside a
// settings file full of faults, and must neither complain about it nor change it.
struct EdgeCase {
  std::string text;
  std::optional<int> volume;
  std::optional<int> scale;
  std::optional<int> speed;
  bool warned;
};

// The accepted ranges are volume 0 to 100, scale 1 to 10 and speed 50 to 100, both ends included.
TEST(SettingsFile, TakesEachNumberFromItsLowestToItsHighestAndNothingPast) {
  const std::vector<EdgeCase> cases = {
      {"volume = -1\n", std::nullopt, std::nullopt, std::nullopt, true},
      {"volume = 0\n", 0, std::nullopt, std::nullopt, false},
      {"volume = 100\n", 100, std::nullopt, std::nullopt, false},
      {"volume = 101\n", std::nullopt, std::nullopt, std::nullopt, true},
      {"scale = 0\n", std::nullopt, std::nullopt, std::nullopt, true},
      {"scale = 1\n", std::nullopt, 1, std::nullopt, false},
      {"scale = 10\n", std::nullopt, 10, std::nullopt, false},
      {"scale = 11\n", std::nullopt, std::nullopt, std::nullopt, true},
      {"speed = 49\n", std::nullopt, std::nullopt, std::nullopt, true},
      {"speed = 50\n", std::nullopt, std::nullopt, 50, false},
      {"speed = 100\n", std::nullopt, std::nullopt, 100, false},
      {"speed = 101\n", std::nullopt, std::nullopt, std::nullopt, true},
  };
  for (const EdgeCase& c : cases) {
    SCOPED_TRACE(c.text);
    const SettingsRead read = parseSettings(c.text, "p.toml");
    // All three fields are compared for every text, so a number stored under the wrong key fails
    // as well.
    EXPECT_EQ(read.prefs.volume, c.volume);
    EXPECT_EQ(read.prefs.scale, c.scale);
    EXPECT_EQ(read.prefs.speed, c.speed);
    EXPECT_EQ(read.warnings.empty(), !c.warned);
  }
}

TEST(SettingsFile, TheHeadlessModeNeverReadsIt) {
  const TempDir dir;
  std::filesystem::create_directories(dir / "config/piramelo");
  // Read, this file would be reported line by line on the error output.
  writeFile(dir / "config/piramelo/piramelo.toml", "volume = 101\nfulscreen = true\n");
  writeFile(dir / "s.script", "on menu quit\n");
  // The cd lets the relative names s.script and err.txt resolve inside the scratch folder, and
  // XDG_CONFIG_HOME leads to the faulty file planted above. The quotes keep a path with spaces in
  // one piece.
  const std::string command = "cd '" + dir.path().string() + "' && XDG_CONFIG_HOME='" +
                              (dir / "config").string() + "' HOME='" + dir.path().string() + "' '" +
                              PIRAMELO_BINARY + "' --headless --script s.script 2>err.txt";
  ASSERT_EQ(std::system(command.c_str()), 0);
  // An empty error output is the proof: reading the file would have produced warnings.
  EXPECT_EQ(readFile(dir / "err.txt"), "");
  EXPECT_EQ(readFile(dir / "config/piramelo/piramelo.toml"), "volume = 101\nfulscreen = true\n");
}

}  // namespace
}  // namespace piramelo::app::desktop
