// SPDX-License-Identifier: MIT
#include "trace_checker.h"

#include <algorithm>
#include <cmath>

namespace piramelo::test_support {

namespace {

using Json = nlohmann::ordered_json;

// Judges a trace line by line: a record's first two fields and the clock are tested, then the
// handler for its kind tests the fields, their ranges and whether the current stage allows the
// record. The handlers move the stage on and keep the score, tiles, round and turn counts that the
// next record is compared with. A fault is noted and checking goes on, so one broken record can
// lead to several faults. After its handler the record goes to the rule replay, whose first
// difference is reported as one more fault.
constexpr std::size_t kFaultsKept = 50;
constexpr int kLastTile = 28;
constexpr int kHighestScore = 32767;
// At the start of a life the lives are capped at 8 and one goes into play; 7 stay in reserve.
constexpr int kMostReserveLives = 7;
constexpr int kHighScoreEntries = 5;
constexpr std::size_t kLongestName = 255;

const std::vector<std::string> kMenuFields = {"ev", "ms"};
const std::vector<std::string> kGameFields = {"ev", "ms", "demo"};
const std::vector<std::string> kRoundFields = {"ev",    "ms",        "round", "lives",
                                               "score", "threshold", "level"};
const std::vector<std::string> kLifeFields = {"ev", "ms", "round", "lives", "score", "tiles"};
const std::vector<std::string> kTurnFields = {"ev",    "ms",    "n",     "t",     "round", "key",
                                              "move",  "zumo",  "snake", "fruit", "score", "lives",
                                              "tiles", "bonus", "demo",  "end",   "rnd",   "xy"};
const std::vector<std::string> kBonusFields = {"ev", "ms", "paid", "score", "lives", "extra"};
const std::vector<std::string> kGameOverFields = {"ev", "ms", "score", "demo", "entry"};
const std::vector<std::string> kSavedFields = {"ev", "ms", "entry", "name", "score"};
const std::vector<std::string> kExitFields = {"ev", "ms", "code"};

const std::vector<std::string> kMoves = {"UR", "UL", "LL", "LR", "NM"};
const std::vector<std::string> kEnds = {"on",        "fall",  "hit", "caught",
                                        "snake-off", "round", "skip"};
const std::vector<long long> kRoundEndCounts = {25, 125, 225, 325};

// A whole-number field, or `otherwise` when it is something else (already reported).
long long integerOr(const Json& record, const std::string& name, long long otherwise) {
  // A const JSON object has no defined result for a missing name, so the fields must have passed
  // expectFields before this is called.
  const Json& value = record[name];
  return value.is_number_integer() ? value.get<long long>() : otherwise;
}

bool trueField(const Json& record, const std::string& name) {
  // A value of another type counts as false here; checkBoolean is what reports it.
  return record[name].is_boolean() && record[name].get<bool>();
}

bool oneOf(const std::string& value, const std::vector<std::string>& allowed) {
  return std::find(allowed.begin(), allowed.end(), value) != allowed.end();
}

// Characters of a UTF-8 text: a byte that is no character of the game's comes out of the trace
// as U+FFFD, three bytes long.
std::size_t characters(const std::string& text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    // Bytes of the form 10xxxxxx continue a character and are not counted, so the three bytes of
    // U+FFFD count as one.
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

// A name as the keyboard can type it: at most 255 characters, each printable ASCII or one of
// the Portuguese letters (two bytes each in the trace's UTF-8).
bool printableName(const std::string& name) {
  // The Portuguese letters, then the code page's other letters.
  static const std::string kLetters = "áàâãéêíóôõúüçÁÀÂÃÉÊÍÓÔÕÚÜÇèìòùÈÌÒÙñÑªºß";
  std::size_t characters = 0;
  // One pass handles one character: i moves by one byte for ASCII and by two for a listed letter,
  // while the count rises by one for both.
  for (std::size_t i = 0; i < name.size(); ++characters) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    if (c >= 32 && c < 127) {
      ++i;
      continue;
    }
    const std::string letter = name.substr(i, 2);
    bool known = false;
    // Every listed letter is two bytes long, so only a match at an even offset is a whole letter.
    // The bytes A1 C3, the end of á and the start of à, are found at offset 1 and must not count,
    // so the search goes on behind such a match.
    for (std::size_t at = kLetters.find(letter); at != std::string::npos && !known;
         at = kLetters.find(letter, at + 1)) {
      known = at % 2 == 0;
    }
    // A letter cut off at the end of the name leaves a single byte and is refused by the length
    // test.
    if (c < 0xC0 || letter.size() != 2 || !known) return false;
    i += 2;
  }
  return characters <= kLongestName;
}

std::string joined(const Json& record) {
  std::string names;
  for (auto it = record.begin(); it != record.end(); ++it)
    names += (names.empty() ? "" : ",") + it.key();
  return names;
}

std::string joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names)
    text += (text.empty() ? "" : ",") + name;
  return text;
}

// The clock is written with at most three decimals.
bool wholeMicroseconds(double ms) {
  // For 20000.1234 this gives 20000123.4, which is 0.4 from a whole number and fails. The small
  // tolerance takes up the rounding error of the floating-point product.
  const double micros = ms * 1000.0;
  return std::fabs(micros - std::round(micros)) < 1e-3;
}

}  // namespace

void TraceChecker::fault(const std::string& what) {
  // Faults past the first 50 are only counted, so the list stays short when a trace goes wrong
  // early. report() gives that count in its last line.
  if (faults_.size() < kFaultsKept) {
    faults_.push_back({line_, what});
  } else {
    ++faultsLeftOut_;
  }
}

std::string TraceChecker::report() const {
  std::string text;
  for (const TraceFault& f : faults_)
    text += "line " + std::to_string(f.line) + ": " + f.what + "\n";
  if (faultsLeftOut_ > 0) text += "... and " + std::to_string(faultsLeftOut_) + " more\n";
  return text;
}

bool TraceChecker::expectFields(const Json& record, const std::vector<std::string>& names) {
  std::vector<std::string> found;
  for (auto it = record.begin(); it != record.end(); ++it)
    found.push_back(it.key());
  // ordered_json keeps the fields as they stood in the text, so a swapped field fails as well as a
  // missing or extra one. Except in onExit, a handler returns on false and leaves the stage and
  // the running values as they were.
  if (found == names) return true;
  fault("fields " + joined(record) + ", expected " + joined(names));
  return false;
}

void TraceChecker::checkInteger(const Json& record, const std::string& name, long long low,
                                long long high) {
  const Json& value = record[name];
  if (!value.is_number_integer()) {
    fault(name + " is not a whole number: " + value.dump());
    return;
  }
  const long long n = value.get<long long>();
  // Both bounds are allowed. Callers pass the same number twice to demand one exact value, which
  // gives faults such as "n 7 outside 6..6".
  if (n < low || n > high) {
    fault(name + " " + std::to_string(n) + " outside " + std::to_string(low) + ".." +
          std::to_string(high));
  }
}

void TraceChecker::checkBoolean(const Json& record, const std::string& name) {
  if (!record[name].is_boolean()) fault(name + " is not true or false: " + record[name].dump());
}

void TraceChecker::checkScore(const Json& record) {
  checkInteger(record, "score", 0, kHighestScore);
}

bool TraceChecker::allowedIn(const std::string& ev, std::initializer_list<Stage> stages) {
  // The handlers do not use the result: they report the misplaced record, go on testing it and set
  // the next stage anyway, so that the records after it can fall back into step. The number in the
  // fault is the position in Stage, counted from 0.
  if (std::find(stages.begin(), stages.end(), stage_) != stages.end()) return true;
  fault("a " + ev + " record out of order (stage " + std::to_string(static_cast<int>(stage_)) +
        ")");
  return false;
}

void TraceChecker::check(const std::string& line) {
  // Counted before any return, so that a line that cannot be parsed still keeps the later line
  // numbers right.
  ++line_;
  const Json record = Json::parse(line, nullptr, false);
  if (record.is_discarded() || !record.is_object()) {
    fault("not a JSON object: " + line.substr(0, 80));
    return;
  }
  auto it = record.begin();
  // The size is tested first, because an empty object has no first field to look at and std::next
  // needs a second one.
  if (record.size() < 2 || it.key() != "ev" || !it.value().is_string() ||
      std::next(it).key() != "ms") {
    fault("a record must start with ev and ms: " + line.substr(0, 80));
    return;
  }
  const std::string ev = it.value().get<std::string>();
  const Json& ms = record["ms"];
  if (!ms.is_number() || ms.get<double>() < 0.0 || !wholeMicroseconds(ms.get<double>())) {
    fault("ms is not a time in milliseconds: " + ms.dump());
  } else {
    // Equal times pass. A time that went back still becomes the new mark, so a clock that steps
    // back once and runs on from there gives one fault, not one for each later record.
    if (ms.get<double>() < lastMs_) fault("ms went back from " + std::to_string(lastMs_));
    lastMs_ = ms.get<double>();
  }
  // Counted before the record is judged, so unknown kinds and records after the exit appear in the
  // counts too.
  ++counts_[ev];
  if (stage_ == Stage::Ended) {
    fault("a record after the exit record");
    return;
  }
  checkRecord(ev, record);
  // The replay gets the record even when its handler found faults. Running it second puts those
  // faults ahead of the replay's own in the report.
  replay_.replay(record, line_);
  // The difference is looked at after each record, and the flag keeps it from being reported again
  // every time.
  if (replay_.difference() && !replayReported_) {
    replayReported_ = true;
    fault("the rules part from the trace at " + *replay_.difference());
  }
}

void TraceChecker::checkRecord(const std::string& ev, const Json& record) {
  if (ev == "menu") return onMenu(record);
  if (ev == "game") return onGame(record);
  if (ev == "round") return onRound(record);
  if (ev == "life") return onLife(record);
  if (ev == "turn") return onTurn(record);
  if (ev == "bonus") return onBonus(record);
  if (ev == "gameover") return onGameOver(record);
  if (ev == "saved") return onSaved(record);
  if (ev == "exit") return onExit(record);
  fault("unknown record " + ev);
}

void TraceChecker::onMenu(const Json& record) {
  if (!expectFields(record, kMenuFields)) return;
  allowedIn("menu", {Stage::Outside, Stage::GameOver, Stage::Saved});
  stage_ = Stage::Outside;
}

void TraceChecker::onGame(const Json& record) {
  if (!expectFields(record, kGameFields)) return;
  checkBoolean(record, "demo");
  allowedIn("game", {Stage::Outside});
  stage_ = Stage::GameStarted;
  demo_ = trueField(record, "demo");
  // lastTurn_ is left alone, because n runs on through all the games of a trace, while t starts
  // again with each life.
  round_ = 0;
  score_ = 0;
  tiles_ = 0;
}

void TraceChecker::onRound(const Json& record) {
  if (!expectFields(record, kRoundFields)) return;
  allowedIn("round", {Stage::AwaitRound});
  // round_ still holds the previous round, or 0 in a new game, so the first round must be number
  // 1.
  checkInteger(record, "round", round_ + 1, round_ + 1);
  checkInteger(record, "lives", 0, kHighestScore);
  checkScore(record);
  checkInteger(record, "score", score_, score_);
  if (!record["threshold"].is_number()) fault("threshold is not a number");
  const Json& level = record["level"];
  if (!level.is_array() || level.size() != 4 ||
      !std::all_of(level.begin(), level.end(),
                   [](const Json& v) { return v.is_number_integer(); })) {
    fault("level is not four whole numbers: " + level.dump());
  }
  stage_ = Stage::AwaitLife;
  // Counted here and not taken from the record, so a wrong round number does not become the
  // measure for the lives and turns that follow.
  round_ += 1;
  tiles_ = 0;
}

void TraceChecker::onLife(const Json& record) {
  if (!expectFields(record, kLifeFields)) return;
  allowedIn("life", {Stage::AwaitLife, Stage::AfterLifeBonus});
  checkInteger(record, "round", round_, round_);
  checkInteger(record, "lives", 0, kMostReserveLives);
  checkInteger(record, "score", score_, score_);
  // Finished tiles carry over from one life to the next within a round; only a new round or game
  // sets the count back to 0.
  checkInteger(record, "tiles", tiles_, tiles_);
  stage_ = Stage::InLife;
  lifeTurns_ = 0;
}

void TraceChecker::onTurn(const Json& record) {
  if (!expectFields(record, kTurnFields)) return;
  allowedIn("turn", {Stage::InLife});
  checkInteger(record, "n", lastTurn_ + 1, lastTurn_ + 1);
  checkInteger(record, "t", lifeTurns_ + 1, lifeTurns_ + 1);
  checkInteger(record, "round", round_, round_);
  // Tile 0 passes here for all three. checkTurnEnd asks for more when the turn goes on, as ZUMO
  // must then be on a tile from 1.
  for (const char* tile : {"zumo", "snake", "fruit"})
    checkInteger(record, tile, 0, kLastTile);
  checkScore(record);
  checkInteger(record, "score", score_, kHighestScore);  // a score never falls
  checkInteger(record, "lives", 0, kHighestScore);
  checkInteger(record, "tiles", tiles_, kLastTile);  // nor does the count of finished tiles
  checkInteger(record, "bonus", 0, kHighestScore);
  checkBoolean(record, "demo");
  const Json& key = record["key"];
  const Json& move = record["move"];
  const Json& end = record["end"];
  // The limit is in characters, not bytes, so a letter that takes two bytes in UTF-8 counts as
  // one.
  if (!key.is_string() || characters(key.get<std::string>()) > 2) fault("bad key " + key.dump());
  if (!move.is_string() || !oneOf(move.get<std::string>(), kMoves)) {
    fault("bad move " + move.dump());
  }
  const bool demo = trueField(record, "demo");
  // A key or a button hands a demonstration game to the player for good.
  if (demo && key.is_string() && !key.get<std::string>().empty()) {
    fault("a turn that read the key " + key.dump() + " is still a demonstration");
  }
  // demo_ still holds the flag of the turn before, or of the game record for the first turn. It
  // may go from true to false but not back.
  if (demo && !demo_) fault("the computer took the game back from the player");
  const Json& draws = record["rnd"];
  if (!draws.is_array() || !std::all_of(draws.begin(), draws.end(), [](const Json& r) {
        return r.is_number() && r.get<double>() >= 0.0 && r.get<double>() < 1.0;
      })) {
    fault("rnd is not a list of values in [0, 1)");
  }
  // n is taken from the record, so a gap in the turns gives one fault for n. t is compared with a
  // count of the records seen, so after a gap it stays off until the life ends.
  lastTurn_ = integerOr(record, "n", lastTurn_ + 1);
  lifeTurns_ += 1;
  demo_ = demo;
  score_ = static_cast<int>(integerOr(record, "score", score_));
  tiles_ = static_cast<int>(integerOr(record, "tiles", tiles_));
  // An unknown end says nothing about what may follow, so the stage is left as it is.
  if (!end.is_string() || !oneOf(end.get<std::string>(), kEnds)) {
    fault("bad end " + end.dump());
    return;
  }
  checkTurnEnd(record, end.get<std::string>());
}

void TraceChecker::checkTurnEnd(const Json& record, const std::string& end) {
  if (end == "on") {
    // The next turn follows only with ZUMO on the board, alone on his tile.
    checkInteger(record, "zumo", 1, kLastTile);
    // With the 28th tile finished the turn must end the round, so a turn that goes on has 27 at
    // most.
    checkInteger(record, "tiles", 0, kLastTile - 1);
    // The fallbacks differ, so that two fields that are not whole numbers are not taken for the
    // same tile.
    const long long zumo = integerOr(record, "zumo", -1);
    if (zumo == integerOr(record, "snake", -2)) fault("the turn goes on with ZUMO under the SNAKE");
    if (zumo == integerOr(record, "fruit", -2)) fault("the turn goes on with ZUMO under the FRUIT");
    return;
  }
  if (end == "round") {
    checkInteger(record, "tiles", kLastTile, kLastTile);
    const long long count = integerOr(record, "bonus", -1);
    if (std::find(kRoundEndCounts.begin(), kRoundEndCounts.end(), count) == kRoundEndCounts.end()) {
      fault("end-of-round count " + std::to_string(count));
    }
  }
  // A skip leads on to the round's bonus like a finished round, but without the test for 28 tiles.
  // The remaining ends all cost the life.
  stage_ = (end == "round" || end == "skip") ? Stage::RoundOver : Stage::LifeLost;
}

void TraceChecker::onBonus(const Json& record) {
  if (!expectFields(record, kBonusFields)) return;
  // The instruction pages in the menu wait on the same screen, with nothing to pay.
  allowedIn("bonus", {Stage::Outside, Stage::GameStarted, Stage::LifeLost, Stage::RoundOver,
                      Stage::RoundPaid});
  checkInteger(record, "paid", 0, kHighestScore);
  checkScore(record);
  checkInteger(record, "lives", 0, kHighestScore);
  checkBoolean(record, "extra");
  if (record["paid"].is_number_integer() && record["score"].is_number_integer()) {
    const long long paid = record["paid"].get<long long>();
    // The score stops at the top: 32700 points and 100 paid must give 32767, not 32800.
    const long long expected = std::min<long long>(kHighestScore, score_ + paid);
    checkInteger(record, "score", expected, expected);
    score_ = record["score"].get<int>();
    // The pauses before a round and the instruction pages pay nothing.
    if ((stage_ == Stage::Outside || stage_ == Stage::GameStarted || stage_ == Stage::RoundPaid) &&
        paid != 0) {
      fault("a pause with nothing to pay paid " + std::to_string(paid));
    }
  }
  // A bonus record means something else in each stage. A round's end needs two of them: the first
  // pays and leads to RoundPaid, the second is the pause that leads to AwaitRound. In the menu the
  // stage stays Outside, so several pages may follow one another.
  switch (stage_) {
    case Stage::GameStarted:
    case Stage::RoundPaid:
      stage_ = Stage::AwaitRound;
      break;
    case Stage::LifeLost:
      stage_ = Stage::AfterLifeBonus;
      break;
    case Stage::RoundOver:
      stage_ = Stage::RoundPaid;
      break;
    default:
      break;
  }
}

void TraceChecker::onGameOver(const Json& record) {
  if (!expectFields(record, kGameOverFields)) return;
  allowedIn("gameover", {Stage::AfterLifeBonus});
  checkInteger(record, "score", score_, score_);
  checkBoolean(record, "demo");
  checkInteger(record, "entry", 0, kHighScoreEntries);
  if (trueField(record, "demo") && !demo_) {
    fault("the game is over as a demonstration after the player had it");
  }
  demo_ = trueField(record, "demo");
  // Kept for onSaved, which demands the same row; 0 means that the score enters no row and nothing
  // may be saved.
  entry_ = static_cast<int>(integerOr(record, "entry", 0));
  stage_ = Stage::GameOver;
}

void TraceChecker::onSaved(const Json& record) {
  if (!expectFields(record, kSavedFields)) return;
  allowedIn("saved", {Stage::GameOver});
  if (demo_) fault("a demonstration game entered the table");
  if (entry_ == 0) fault("a score that enters no row was saved");
  checkInteger(record, "entry", entry_, entry_);
  checkInteger(record, "score", score_, score_);
  const Json& name = record["name"];
  if (!name.is_string() || !printableName(name.get<std::string>())) {
    fault("bad name " + name.dump());
  }
  stage_ = Stage::Saved;
}

void TraceChecker::onExit(const Json& record) {
  // Set before the fields are tested, so that finish() does not also report a missing exit record
  // when only the fields are wrong. No stage is asked for, as the program may end at any point of
  // a game.
  stage_ = Stage::Ended;
  if (expectFields(record, kExitFields)) checkInteger(record, "code", 0, 2);
}

void TraceChecker::finish() {
  if (stage_ != Stage::Ended) fault("the trace does not end with the exit record");
}

TraceChecker checkTrace(std::istream& in) {
  TraceChecker checker;
  std::string line;
  // An empty line is handed over too and is reported as no JSON object.
  while (std::getline(in, line))
    checker.check(line);
  checker.finish();
  return checker;
}

void CheckingOut::write(std::string_view text) {
  // Text may come in pieces of any size: "ab" and then "c\nd" check the line "abc" and keep "d"
  // for the next call.
  for (std::size_t end = text.find('\n'); end != std::string_view::npos; end = text.find('\n')) {
    line_.append(text.substr(0, end));
    checker_.check(line_);
    line_.clear();
    text.remove_prefix(end + 1);
  }
  // A last line without a line end stays here unchecked, and finish() is left to the owner of the
  // checker.
  line_.append(text);
}

}  // namespace piramelo::test_support
