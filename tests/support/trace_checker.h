// SPDX-License-Identifier: MIT
#pragma once
// Reads a game trace (JSON Lines) record by record and checks that every record keeps the
// game's rules: the fields of each kind of record in their order, the clock, the turn counts,
// the ranges of tiles, lives and scores, and the order in which games, rounds, lives, turns,
// bonus screens and high-score entries follow one another; and it plays the game again from
// the rules (RuleReplay), reporting the first record where the two part.
#include <cstddef>
#include <istream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "files/text_out.h"
#include "support/rule_replay.h"

namespace piramelo::test_support {

struct TraceFault {
  std::size_t line = 0;  // from 1
  std::string what;
};

class TraceChecker {
 public:
  // Checks one line of the trace.
  void check(const std::string& line);
  // The trace has ended: checks that it ended with the exit record.
  void finish();

  const std::vector<TraceFault>& faults() const { return faults_; }
  // The records seen, by kind.
  const std::map<std::string, long long>& counts() const { return counts_; }
  std::size_t lines() const { return line_; }
  // The turns that the replay of the rules went through.
  long long turnsReplayed() const { return replay_.turnsReplayed(); }
  // Every fault, one a line, for a test's failure message.
  std::string report() const;

 private:
  // Where the game stands between records; each state says which records may come next.
  enum class Stage {
    Outside,         // before the first game, or back in the menu and its screens
    GameStarted,     // `game`: the pause before the first round follows
    AwaitRound,      // a pause screen has been paid out: the `round` record follows
    AwaitLife,       // `round`: the first life follows
    InLife,          // turns
    LifeLost,        // a turn ended the life: its bonus screen follows
    AfterLifeBonus,  // the next life, or the game is over
    RoundOver,       // a turn finished the round: its bonus screen follows
    RoundPaid,       // the round's bonus is paid: the intro's pause follows
    GameOver,        // `gameover`: the entry may be saved, then the menu
    Saved,
    Ended,  // `exit`: nothing may follow
  };

  void fault(const std::string& what);
  bool expectFields(const nlohmann::ordered_json& record, const std::vector<std::string>& names);
  void checkInteger(const nlohmann::ordered_json& record, const std::string& name, long long low,
                    long long high);
  void checkBoolean(const nlohmann::ordered_json& record, const std::string& name);
  void checkScore(const nlohmann::ordered_json& record);
  bool allowedIn(const std::string& ev, std::initializer_list<Stage> stages);

  void checkRecord(const std::string& ev, const nlohmann::ordered_json& record);
  void onMenu(const nlohmann::ordered_json& record);
  void onGame(const nlohmann::ordered_json& record);
  void onRound(const nlohmann::ordered_json& record);
  void onLife(const nlohmann::ordered_json& record);
  void onTurn(const nlohmann::ordered_json& record);
  void checkTurnEnd(const nlohmann::ordered_json& record, const std::string& end);
  void onBonus(const nlohmann::ordered_json& record);
  void onGameOver(const nlohmann::ordered_json& record);
  void onSaved(const nlohmann::ordered_json& record);
  void onExit(const nlohmann::ordered_json& record);

  RuleReplay replay_;
  bool replayReported_ = false;
  std::vector<TraceFault> faults_;
  std::size_t faultsLeftOut_ = 0;
  std::map<std::string, long long> counts_;
  std::size_t line_ = 0;
  double lastMs_ = 0.0;
  Stage stage_ = Stage::Outside;
  long long lastTurn_ = 0;   // `n` of the last turn
  long long lifeTurns_ = 0;  // `t` of the last turn of this life
  int round_ = 0;
  int score_ = 0;
  int tiles_ = 0;
  bool demo_ = false;
  int entry_ = 0;  // of the last `gameover`
};

// Checks a whole trace; the checker holds what it found.
TraceChecker checkTrace(std::istream& in);

// A sink that hands every line written to it to a checker as it is written, so that a long
// run is checked without keeping its trace.
class CheckingOut : public files::TextOut {
 public:
  explicit CheckingOut(TraceChecker& checker) : checker_(checker) {}
  void write(std::string_view text) override;

 private:
  TraceChecker& checker_;
  std::string line_;  // the start of a line not yet ended
};

}  // namespace piramelo::test_support
