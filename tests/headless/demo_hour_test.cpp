// SPDX-License-Identifier: MIT
// A virtual hour left alone: title, menu time-outs, demonstration games and game overs, every
// record of the trace by the game's rules.
#include <gtest/gtest.h>

#include <sstream>

#include "support/run_piramelo.h"
#include "support/trace_checker.h"

namespace test_support = piramelo::test_support;

namespace {

using test_support::readFile;
using test_support::runPiramelo;
using test_support::TempDir;

TEST(DemoHour, AnUnattendedHourKeepsEveryRule) {
  TempDir dir;
  const auto run = runPiramelo({"--headless", "--trace", "t.jsonl"}, dir.path());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  test_support::TraceChecker checker;
  std::istringstream lines(readFile(dir / "t.jsonl"));
  std::string line;
  while (std::getline(lines, line))
    checker.check(line);
  checker.finish();
  EXPECT_TRUE(checker.faults().empty()) << checker.report();
  const auto& counts = checker.counts();
  EXPECT_GT(counts.at("gameover"), 10);
  EXPECT_GT(counts.at("menu"), 10);
  EXPECT_GT(counts.at("round"), counts.at("game"));  // some demonstrations finish a round
  EXPECT_GT(counts.at("turn"), 1000);
  // Every turn was played again from the rules and came out the same.
  EXPECT_EQ(checker.turnsReplayed(), counts.at("turn"));
}

}  // namespace
