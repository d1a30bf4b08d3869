// SPDX-License-Identifier: MIT
// The menu's option screens, through the headless mode: their choices hold in the game.
#include <gtest/gtest.h>

#include <png.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "support/run_piramelo.h"

namespace test_support = piramelo::test_support;

namespace {

using test_support::readFile;
using test_support::runPiramelo;
using test_support::TempDir;
using test_support::writeFile;

// Keeps the "turn" records in trace order, so index i is turn i + 1. A record without "ev" yields
// null here and is skipped; a line that is not JSON makes parse throw and fails the test.
std::vector<nlohmann::json> turnRecords(const std::string& text) {
  std::vector<nlohmann::json> out;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    auto record = nlohmann::json::parse(line);
    if (record["ev"] == "turn") out.push_back(record);
  }
  return out;
}

// The colour table of a shot, as "RRGGBB" strings.
std::vector<std::string> shotColours(const std::filesystem::path& path) {
  std::vector<std::string> colours;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  // An unreadable shot gives an empty list, which cannot equal the four expected colours, so a
  // missing file fails the comparison.
  if (!png_image_begin_read_from_file(&image, path.c_str())) return colours;
  // Sized while the format is still the file's own. That takes at least one byte per pixel, enough
  // for the one-byte indices read below.
  std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
  std::vector<png_byte> table(256 * 3);
  image.format = PNG_FORMAT_RGB_COLORMAP;
  png_image_finish_read(&image, nullptr, pixels.data(), 0, table.data());
  // Only the entries in use are listed, so comparing the result also checks how many colours the
  // shot has.
  for (unsigned i = 0; i < image.colormap_entries; ++i) {
    char hex[7];
    std::snprintf(hex, sizeof hex, "%02X%02X%02X", table[3 * i], table[3 * i + 1],
                  table[3 * i + 2]);
    colours.emplace_back(hex);
  }
  return colours;
}

TEST(OptionScreens, NewKeysMoveZumoAndTheOldOnesDoNothing) {
  TempDir dir;
  writeFile(dir / "s.script",
            "on menu 1 key k\n"
            "on line 1 type q\non line 1 key enter\n"    // up and left
            "on line 2 type w\non line 2 key enter\n"    // up and right
            "on line 3 type abc\non line 3 key enter\n"  // down and left: its first letter
            "on line 4 type s\non line 4 key enter\n"    // down and right
            "on menu 2 key esc\n"
            "on pause key space\n"
            "on turn 1 key s\non turn 2 key 5\non turn 3 key a\non turn 4 key 4\n"
            "on turn 5 key q\non turn 6 quit\n");
  const auto run =
      runPiramelo({"--headless", "--script", "s.script", "--trace", "t.jsonl"}, dir.path());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto turns = turnRecords(readFile(dir / "t.jsonl"));
  // The script quits at turn 6, which leaves five records. The loop below indexes two arrays of
  // five, so another count must stop the test here.
  ASSERT_EQ(turns.size(), 5u);
  const char* moves[] = {"LR", "NM", "LL", "NM", "UL"};
  // Tiles count row by row from the top: 1, then 2 3, then 4 5 6. So LR goes from 1 to 3, LL from
  // 3 to 5 and UL from 5 to 2, while the unbound keys 5 and 4 leave the tile as it was.
  const int tiles[] = {3, 3, 5, 5, 2};
  for (std::size_t i = 0; i < turns.size(); ++i) {
    EXPECT_EQ(turns[i]["move"], moves[i]) << "turn " << i + 1;
    EXPECT_EQ(turns[i]["zumo"], tiles[i]) << "turn " << i + 1;
  }
}

TEST(OptionScreens, ChosenColoursHoldThroughTheGamesFlashes) {
  TempDir dir;
  std::string script =
      "on menu 1 key c\n"
      "on colors 1 key b b b p\n"
      "on colors 1 key esc\n";
  // The menu then starts a demonstration game by itself; every pause shows the colours.
  for (int n = 1; n <= 12; ++n)
    script += "on pause " + std::to_string(n) + " shot p" + std::to_string(n) + ".png\n";
  // Pause 12 has a shot as well; the quit is added after it, since the loop at the end reads all
  // twelve shots.
  script += "on pause 12 quit\n";
  writeFile(dir / "s.script", script);
  const auto run =
      runPiramelo({"--headless", "--script", "s.script", "--trace", "t.jsonl"}, dir.path());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  int deaths = 0;
  for (const auto& turn : turnRecords(readFile(dir / "t.jsonl"))) {
    if (turn["end"] == "caught" || turn["end"] == "hit") ++deaths;
  }
  // Without a death the colours would hold trivially, with no flash to disturb them.
  EXPECT_GT(deaths, 0) << "no death flash happened: choose more pauses";
  // Background 3 (cyan), palette 0 (green, red, brown).
  const std::vector<std::string> chosen = {"00AAAA", "00AA00", "AA0000", "AA5500"};
  for (int n = 1; n <= 12; ++n) {
    EXPECT_EQ(shotColours(dir / ("p" + std::to_string(n) + ".png")), chosen) << "pause " << n;
  }
}

}  // namespace
