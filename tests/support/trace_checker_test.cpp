// SPDX-License-Identifier: MIT
// The trace checker must pass a good trace and catch each kind of broken record, or the soak
// that relies on it proves nothing.
#include "trace_checker.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

namespace piramelo::test_support {
namespace {

using Json = nlohmann::ordered_json;
using Records = std::vector<Json>;

// Takes recorded traces that keep the rules, changes one of them in memory, and expects the
// checker's report to hold the matching fault. The unbroken player game is checked first, to show
// that a good trace brings no fault. Its copies then serve the cases about fields, ranges and
// order, while the demonstration's copies serve those that the replay of the rules must find.
// Small matchers choose the record to change by its contents.
const std::string kGoldenTrace =
    std::string(PIRAMELO_TEST_DATA) + "/headless/golden/player_game.jsonl";

const std::string kDemonstrationTrace =
    std::string(PIRAMELO_TEST_DATA) + "/headless/golden/demonstration.jsonl";

Records goldenRecords(const std::string& path = kGoldenTrace) {
  std::ifstream in(path);
  Records records;
  std::string line;
  while (std::getline(in, line))
    records.push_back(Json::parse(line));
  return records;
}

TraceChecker checked(const Records& records) {
  // The records are written out as text again, so that the checker parses them as it would a real
  // trace; ordered_json keeps the field order on the way.
  std::ostringstream text;
  for (const Json& r : records)
    text << r.dump() << '\n';
  std::istringstream in(text.str());
  return checkTrace(in);
}

// The index of the n-th record (from 0) that matches.
std::size_t find(const Records& records, const std::function<bool(const Json&)>& match, int n = 0) {
  for (std::size_t i = 0; i < records.size(); ++i) {
    // n goes down only on a match. For n = 2 the first two matches lower it to 0 and the third is
    // returned.
    if (match(records[i]) && n-- == 0) return i;
  }
  // Throwing makes a case fail when its record is absent, where a made-up index would change some
  // other record.
  throw std::logic_error("no such record in the golden trace");
}

std::function<bool(const Json&)> ev(const std::string& name) {
  // The name is captured by value, because the matcher is used after the argument's temporary
  // string may be gone.
  return [name](const Json& r) { return r["ev"] == name; };
}

std::function<bool(const Json&)> turnEnding(const std::string& end) {
  return [end](const Json& r) { return r["ev"] == "turn" && r["end"] == end; };
}

TEST(TraceChecker, TheGoldenPlayerGameKeepsEveryRule) {
  std::ifstream in(kGoldenTrace);
  const TraceChecker checker = checkTrace(in);
  EXPECT_TRUE(checker.faults().empty()) << checker.report();
  EXPECT_EQ(checker.counts().at("saved"), 1);
  EXPECT_GT(checker.counts().at("turn"), 80);
  // A replay that stopped early would also report no difference, so the number of turns it went
  // through must match the turns in the trace.
  EXPECT_EQ(checker.turnsReplayed(), checker.counts().at("turn"));
}

struct BrokenTrace {
  std::string what;
  std::function<void(Records&)> breakIt;
  std::string fault;  // a part of the fault reported
};

TEST(TraceChecker, CatchesEachKindOfBrokenRecord) {
  // The expected texts follow from the running values. With the sixth turn erased, n is 7 where 6
  // is due. In the bonus case the score before was 280, so a payment changed to 1 asks for 281,
  // while the record still holds 405. Erasing a life leaves the stage at AfterLifeBonus, where a
  // turn is out of order; erasing the bonus after a fall leaves it at LifeLost, where a life is.
  const std::vector<BrokenTrace> cases = {
      {"ms before ev",
       [](Records& r) {
         Json& first = r[find(r, ev("game"))];
         // The object is built anew, because assigning to its fields would keep their old order
         // with ev in front.
         first = Json{{"ms", first["ms"]}, {"ev", "game"}, {"demo", false}};
       },
       "must start with ev and ms"},
      {"a line that is no JSON", [](Records& r) { r.insert(r.begin() + 3, Json("oops")); },
       "not a JSON object"},
      {"the clock going back", [](Records& r) { r[find(r, ev("turn"), 3)]["ms"] = 10; },
       "ms went back"},
      {"a clock with four decimals",
       [](Records& r) { r[find(r, ev("turn"), 3)]["ms"] = 20000.1234; }, "ms is not a time"},
      {"a turn left out", [](Records& r) { r.erase(r.begin() + find(r, ev("turn"), 5)); },
       "n 7 outside 6..6"},
      {"t not counting from 1", [](Records& r) { r[find(r, ev("turn"), 0)]["t"] = 2; },
       "t 2 outside 1..1"},
      {"an unknown end", [](Records& r) { r[find(r, ev("turn"), 2)]["end"] = "jump"; }, "bad end"},
      {"an unknown move", [](Records& r) { r[find(r, ev("turn"), 2)]["move"] = "UP"; }, "bad move"},
      {"nine lives in reserve", [](Records& r) { r[find(r, ev("life"), 1)]["lives"] = 9; },
       "lives 9 outside 0..7"},
      {"a tile past 28", [](Records& r) { r[find(r, ev("turn"), 4)]["fruit"] = 29; },
       "fruit 29 outside 0..28"},
      {"a negative score",
       [](Records& r) {
         const std::size_t i = find(r, ev("turn"), 0);
         r[i]["score"] = -10;
       },
       "score -10 outside"},
      {"a score past 32767", [](Records& r) { r[find(r, ev("turn"), 30)]["score"] = 32768; },
       "score 32768 outside"},
      {"a score that falls", [](Records& r) { r[find(r, ev("turn"), 30)]["score"] = 0; },
       "score 0 outside"},
      {"a demonstration after a player's key",
       [](Records& r) {
         // All turns from the tenth on are marked, as the fault looked for comes only at a turn
         // that holds a key.
         for (std::size_t i = find(r, ev("turn"), 9); i < r.size(); ++i) {
           if (r[i]["ev"] == "turn") r[i]["demo"] = true;
         }
       },
       "is still a demonstration"},
      {"no life after a lost life", [](Records& r) { r.erase(r.begin() + find(r, ev("life"), 2)); },
       "a turn record out of order"},
      {"no bonus screen after a lost life",
       [](Records& r) { r.erase(r.begin() + find(r, turnEnding("fall")) + 1); },
       "a life record out of order"},
      {"a round that is not the next", [](Records& r) { r[find(r, ev("round"), 1)]["round"] = 3; },
       "round 3 outside 2..2"},
      {"a finished round without 28 tiles",
       [](Records& r) { r[find(r, turnEnding("round"))]["tiles"] = 27; },
       "tiles 27 outside 28..28"},
      {"a bonus that does not add up", [](Records& r) { r[find(r, ev("bonus"), 1)]["paid"] = 1; },
       "score 405 outside 281..281"},
      {"a saved demonstration game", [](Records& r) { r[find(r, ev("gameover"))]["demo"] = true; },
       "the game is over as a demonstration"},
      {"a name with a line end", [](Records& r) { r[find(r, ev("saved"))]["name"] = "Ana\r\n"; },
       "bad name"},
      {"a missing field", [](Records& r) { r[find(r, ev("turn"), 8)].erase("rnd"); },
       "expected ev,ms,n,t,round"},
      {"a random value of 1", [](Records& r) { r[find(r, ev("turn"), 8)]["rnd"] = {1.0}; },
       "rnd is not a list"},
      {"no exit record", [](Records& r) { r.pop_back(); }, "does not end with the exit record"},
      {"a record after the exit", [](Records& r) { r.push_back(r[find(r, ev("menu"))]); },
       "after the exit record"},
  };
  for (const BrokenTrace& c : cases) {
    SCOPED_TRACE(c.what);
    // Loaded again for each case, so that no change reaches the next one.
    Records records = goldenRecords();
    c.breakIt(records);
    const TraceChecker checker = checked(records);
    // Only a part of the text is looked for, since one change can bring further faults. The report
    // holds the first 50 faults, so the expected one must come among them.
    EXPECT_NE(checker.report().find(c.fault), std::string::npos) << checker.report();
  }
}

// A rule broken in one record of the demonstration's trace: the replay must name that record's
// turn (or kind), the field and the value the rules give.
struct BrokenRule {
  std::string what;
  std::function<std::string(Records&)> breakIt;  // returns where the replay must stop
  std::string fault;
};

std::function<bool(const Json&)> turnWhere(const std::function<bool(const Json&)>& match) {
  // The kind is tested first, because match reads fields such as move that other records lack, and
  // reading a missing field of a const record is not defined.
  return [match](const Json& r) { return r["ev"] == "turn" && match(r); };
}

std::string turnName(const Json& record) {
  // The bracket closes the number off, so that turn 1 is not found in a report about turn 12.
  return "turn " + record["n"].dump() + " (";
}

// Breaks the first turn that matches, and says where the replay must find it.
std::function<std::string(Records&)> onTurn(std::function<bool(const Json&)> match,
                                            std::function<void(Json&)> change) {
  return [match, change](Records& r) {
    Json& record = r[find(r, turnWhere(match))];
    // The name is made after the change, so a change must leave n as it was.
    change(record);
    return turnName(record);
  };
}

bool moved(const Json& r) {
  return r["move"] != "NM" && r["end"] == "on";
}

TEST(TraceChecker, TheReplayNamesTheTurnTheFieldAndTheValueOfTheFirstBrokenRule) {
  // Many of these changes pass the checker's own tests: it does not look inside xy, and FRUIT on
  // tile 3 or the move LL are allowed values. Only playing the turn again from the rules shows
  // them to be wrong.
  const std::vector<BrokenRule> cases = {
      {"ZUMO landing a pixel high", onTurn(moved, [](Json& t) { t["xy"]["zumo"][1] = 21; }),
       "xy: the rules give {\"zumo\":"},
      {"the SNAKE a pixel up",
       onTurn([](const Json& t) { return t["snake"] != 0; },
              [](Json& t) { t["xy"]["snake"][1] = t["xy"]["snake"][1].get<int>() - 1; }),
       "xy: the rules give"},
      {"the FRUIT a pixel aside",
       onTurn([](const Json& t) { return t["fruit"] != 0; },
              [](Json& t) { t["xy"]["fruit"][0] = t["xy"]["fruit"][0].get<int>() + 1; }),
       "xy: the rules give"},
      {"the FRUIT on the other tile of its row",
       onTurn([](const Json& t) { return t["fruit"] == 2; }, [](Json& t) { t["fruit"] = 3; }),
       "fruit: the rules give 2, the trace holds 3"},
      {"the computer player going another way",
       onTurn([](const Json& t) { return t["demo"] == true && t["move"] == "LR"; },
              [](Json& t) { t["move"] = "LL"; }),
       "move: the rules give \"LR\", the trace holds \"LL\""},
      {"a draw too few", onTurn(moved, [](Json& t) { t["rnd"].erase(t["rnd"].size() - 1); }),
       "the rules draw more values than the"},
      {"a draw too many", onTurn(moved, [](Json& t) { t["rnd"].push_back(0.5); }),
       "values, the trace holds"},
      {"ten points too many",
       onTurn([](const Json& t) { return t["score"] != 0; },
              [](Json& t) { t["score"] = t["score"].get<int>() + 10; }),
       "score: the rules give"},
      {"a catch that goes on",
       onTurn([](const Json& t) { return t["end"] == "caught"; }, [](Json& t) { t["end"] = "on"; }),
       "end: the rules give \"caught\", the trace holds \"on\""},
      {"the SNAKE's fall without its 50 points",
       onTurn([](const Json& t) { return t["end"] == "snake-off"; },
              [](Json& t) { t["bonus"] = 0; }),
       "bonus: the rules give 50, the trace holds 0"},
      {"a round's threshold",
       [](Records& r) {
         // The checker's own test asks only for a number here, so 0.9 is left for the replay to
         // find. The expected 0.949999988 is 0.95 in single precision.
         r[find(r, ev("round"))]["threshold"] = 0.9;
         return std::string("round (");
       },
       "threshold: the rules give 0.949999988"},
      {"a round's level row",
       [](Records& r) {
         r[find(r, ev("round"))]["level"][2] = 9;
         return std::string("round (");
       },
       "level: the rules give [5,15,10,1000]"},
      {"a life that costs nothing",
       [](Records& r) {
         // The checker keeps no count of the lives and only holds them to 0..7, so one life too
         // many within that range is found by the replay alone.
         Json& life = r[find(r, ev("life"), 1)];
         life["lives"] = life["lives"].get<int>() + 1;
         return std::string("life (");
       },
       "lives: the rules give"},
  };
  for (const BrokenRule& c : cases) {
    SCOPED_TRACE(c.what);
    Records records = goldenRecords(kDemonstrationTrace);
    const std::string where = c.breakIt(records);
    const TraceChecker checker = checked(records);
    // Both the place and the value are tested: a replay that noticed the change only at a later
    // turn, or parted from the trace before it, would fail here even with the right fault text.
    EXPECT_NE(checker.report().find("the rules part from the trace at " + where), std::string::npos)
        << checker.report();
    EXPECT_NE(checker.report().find(c.fault), std::string::npos) << checker.report();
  }
}

}  // namespace
}  // namespace piramelo::test_support
