// SPDX-License-Identifier: MIT
// The sound log of a game writes what sounded: a fall's notes end where its drop begins, and
// a death's two sweeps of tones sound whole, back to back.
#include <gtest/gtest.h>

#include <sstream>

#include "support/run_piramelo.h"

namespace test_support = piramelo::test_support;

namespace {

using test_support::readFile;
using test_support::runPiramelo;
using test_support::TempDir;
using test_support::writeFile;

const std::filesystem::path kHere = std::filesystem::path(PIRAMELO_TEST_DATA) / "headless";

struct Row {
  double start = 0;
  int hz = 0;
  double duration = 0;
  double end() const { return start + duration; }
};

std::vector<Row> soundRows(const std::string& text) {
  std::vector<Row> rows;
  std::istringstream lines(text);
  std::string line;
  std::getline(lines, line);  // the header
  while (std::getline(lines, line)) {
    Row row;
    char comma = 0;
    std::istringstream cells(line);
    cells >> row.start >> comma >> row.hz >> comma >> row.duration;
    rows.push_back(row);
  }
  return rows;
}

constexpr double kSlack = 0.0005;  // the log's milliseconds have three decimals

TEST(SoundLogOfAGame, AFallsNotesEndWhereItsDropBegins) {
  TempDir dir;
  // Up and right from the apex: off the board at once.
  writeFile(dir / "s.script",
            "on title key space\non menu key esc\non pause 1 key space\non turn 1 key 8\n"
            "on pause 2 quit\n");
  const auto run =
      runPiramelo({"--headless", "--script", "s.script", "--sound-log", "s.csv"}, dir.path());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<Row> rows = soundRows(readFile(dir / "s.csv"));
  // The fall's notes: n20 as he leaves, then n30 and n20 after each frame of the arc, 13 in all
  // (note 20 sounds at 196 Hz, note 30 at 349 Hz). The drop's first tone is too short to sound
  // and stops the speaker.
  std::size_t first = rows.size();
  for (std::size_t i = rows.size(); i-- > 0;) {
    if (rows[i].hz == 196 || rows[i].hz == 349) first = i;
    if (first != rows.size() && rows[i].hz != 196 && rows[i].hz != 349) break;
  }
  ASSERT_LT(first, rows.size()) << "no fall notes";
  std::size_t stop = first;
  while (stop < rows.size() && rows[stop].hz != -1)
    ++stop;
  ASSERT_LT(stop, rows.size()) << "the drop does not stop the sound";
  const double dropBegins = rows[stop].start;
  const std::size_t sounded = stop - first;
  EXPECT_GT(sounded, 1u);
  EXPECT_LT(sounded, 13u) << "notes that the stop dropped from the queue have no row";
  for (std::size_t i = first; i < stop; ++i) {
    EXPECT_LT(rows[i].start, dropBegins) << "row " << i;
    EXPECT_LE(rows[i].end(), dropBegins + kSlack) << "row " << i << " sounds past the stop";
    if (i > first) {
      EXPECT_NEAR(rows[i].start, rows[i - 1].start + 60.0, kSlack) << "a note every 60 ms";
    }
  }
  // The note the stop cut sounded until the stop, or had ended its sounding part before it.
  const Row& last = rows[stop - 1];
  EXPECT_TRUE(std::abs(last.end() - dropBegins) < kSlack || last.duration == 52.5) << last.duration;
  // The rest of the drop is silent: only stops, one for each of its 47 frames and the last tone.
  std::size_t stops = 0;
  while (stop + stops < rows.size() && rows[stop + stops].hz == -1)
    ++stops;
  EXPECT_EQ(stops, 48u);
  // Then the bonus screen's two notes, n60 and n40.
  ASSERT_LT(stop + stops + 1, rows.size());
  EXPECT_EQ(rows[stop + stops].hz, 1976);
  EXPECT_EQ(rows[stop + stops + 1].hz, 622);
}

TEST(SoundLogOfAGame, ADeathsTwoSweepsSoundWholeBackToBack) {
  TempDir dir;
  // The demonstration's first games hold a ZUMO caught by the SNAKE and one hit by a FRUIT.
  const auto run =
      runPiramelo({"--headless", "--script", (kHere / "scripts/demonstration.script").string(),
                   "--sound-log", "s.csv"},
                  dir.path());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<Row> rows = soundRows(readFile(dir / "s.csv"));
  int deaths = 0;
  for (std::size_t i = 0; i + 62 <= rows.size(); ++i) {
    bool sweeps = true;
    for (int k = 0; k < 62 && sweeps; ++k)
      sweeps = rows[i + static_cast<std::size_t>(k)].hz == 500 - 10 * (k % 31);
    if (!sweeps) continue;
    ++deaths;
    for (std::size_t k = i; k < i + 62; ++k) {
      // Half a tick each: 16 / 32 / 18.2 s.
      EXPECT_NEAR(rows[k].duration, 27.473, kSlack) << "row " << k;
      if (k > i) {
        EXPECT_NEAR(rows[k].start, rows[k - 1].end(), kSlack) << "row " << k;
      }
    }
    // The bonus screen's two notes follow the second sweep.
    ASSERT_LT(i + 62, rows.size());
    EXPECT_GE(rows[i + 62].start, rows[i + 61].end() - kSlack);
    i += 61;
  }
  EXPECT_GE(deaths, 3);
}

}  // namespace
