// SPDX-License-Identifier: MIT
// The demonstration games that start when the menu is left alone: their first 300 turns,
// record by record, as the golden trace holds them, and by the rules.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "support/run_piramelo.h"
#include "support/trace_checker.h"

namespace test_support = piramelo::test_support;

namespace {

using test_support::readFile;
using test_support::runPiramelo;
using test_support::TempDir;

const std::filesystem::path kHere = std::filesystem::path(PIRAMELO_TEST_DATA) / "headless";

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line))
    out.push_back(line);
  return out;
}

// The first field in which two records differ, or "" when they are the same.
std::string firstDifference(const std::string& expected, const std::string& actual) {
  const auto a = nlohmann::ordered_json::parse(expected, nullptr, false);
  const auto b = nlohmann::ordered_json::parse(actual, nullptr, false);
  if (a.is_discarded() || b.is_discarded() || !a.is_object() || !b.is_object()) {
    return expected == actual ? "" : "the line itself";
  }
  for (auto it = a.begin(); it != a.end(); ++it) {
    if (!b.contains(it.key())) return it.key() + " (missing)";
    if (b[it.key()] != it.value()) {
      return it.key() + ": expected " + it.value().dump() + ", got " + b[it.key()].dump();
    }
  }
  return a == b ? "" : "the fields (" + b.dump() + ")";
}

TEST(Demonstration, TheFirstTurnsAfterTheMenusTimeOutAreTheGoldenOnes) {
  TempDir dir;
  const auto run =
      runPiramelo({"--headless", "--script", (kHere / "scripts/demonstration.script").string(),
                   "--trace", "t.jsonl"},
                  dir.path());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto actual = lines(readFile(dir / "t.jsonl"));
  const auto expected = lines(readFile(kHere / "golden/demonstration.jsonl"));
  for (std::size_t i = 0; i < std::min(actual.size(), expected.size()); ++i) {
    const std::string where = firstDifference(expected[i], actual[i]);
    ASSERT_EQ(where, "") << "record " << i + 1 << " differs: " << actual[i];
  }
  EXPECT_EQ(actual.size(), expected.size());
}

TEST(Demonstration, TheGoldenTraceKeepsEveryRule) {
  std::istringstream in(readFile(kHere / "golden/demonstration.jsonl"));
  const test_support::TraceChecker checker = test_support::checkTrace(in);
  EXPECT_TRUE(checker.faults().empty()) << checker.report();
  // The computer player's moves, the SNAKE knocked off and the three ways to lose a life.
  EXPECT_EQ(checker.turnsReplayed(), 299);
  EXPECT_GE(checker.counts().at("gameover"), 1);
}

}  // namespace
