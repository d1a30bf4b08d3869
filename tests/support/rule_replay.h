// SPDX-License-Identifier: MIT
#pragma once
// Plays a game trace again from the game's rules alone, without a line of the game's own code:
// from each turn's random draws it works out the computer player's choice, ZUMO's jump or
// fall, the SNAKE's entry, pace, direction and fall, the FRUIT's arrival and walk, every
// meeting of two actors in the turn's order, the tile colours and their points, the bonus
// counts, the lives and each round's level row, and compares its result with every record.
// It stops at the first difference and names the turn, the field, the value the rules give
// and the value the trace holds.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace piramelo::test_support {

class RuleReplay {
 public:
  // The next record of the trace, in order; `line` (from 1) is only for the message.
  void replay(const nlohmann::ordered_json& record, std::size_t line);

  // The first difference, if any; once there is one the replay stops.
  const std::optional<std::string>& difference() const { return difference_; }
  long long turnsReplayed() const { return turnsReplayed_; }

 private:
  struct Actor {
    int tile = 0;
    int x = 0;
    int y = 0;
  };
  // What the rules say of the turn in progress.
  struct TurnOutcome {
    std::string move;
    std::string end = "on";
  };
  using Record = nlohmann::ordered_json;

  void onGame(const Record& record);
  void onRound(const Record& record);
  void onLife(const Record& record);
  void onTurn(const Record& record);
  void onBonus(const Record& record);
  void onGameOver(const Record& record);

  // The steps of a turn; each returns false when the turn ends there.
  std::string chooseAutoMove();
  bool judgeAutoMove(const std::string& move, int candidate, int sweep);
  void playTurn(TurnOutcome& turn);
  bool moveZumo(TurnOutcome& turn);
  void applyTileRule();
  void flashRoundComplete();
  bool snakeStep(TurnOutcome& turn);
  std::string snakeDirection();
  bool moveSnake(const std::string& direction, TurnOutcome& turn);
  void knockSnakeOff(TurnOutcome& turn);
  void fruitStep();
  void compareTurn(const Record& record, const TurnOutcome& turn);
  void checkStandPoints(const Record& record, const TurnOutcome& turn);

  // The next draw of the turn; when the trace holds no more, the replay stops with a
  // difference and 1 is returned (greater than every threshold, so no loop goes on).
  float draw();
  bool same(const Record& record, const char* field, const Record& expected);
  void differ(const std::string& what);

  std::optional<std::string> difference_;
  std::size_t line_ = 0;
  std::string where_;  // "turn N" or the record's kind, for the message
  long long turnsReplayed_ = 0;

  // The whole run.
  std::string lastAutoDir_;
  bool inGame_ = false;

  // The game.
  int round_ = 0;
  int lives_ = 0;
  int score_ = 0;
  float threshold_ = 0.0f;
  std::array<int, 4> level_{};
  std::array<int, 29> top_{};
  std::array<int, 29> left_{};
  std::array<int, 29> right_{};
  int tilesDone_ = 0;
  bool roundOver_ = false;  // the board is finished or skipped: the next round's intro follows

  // The life.
  long long turnCount_ = 0;
  long long snakeLastMove_ = 0;
  int pendingBonus_ = 0;
  bool landingPending_ = false;
  bool livesBackAfterBonus_ = false;  // the SNAKE's fall gives the life back
  Actor zumo_;
  Actor snake_;
  Actor fruit_;

  // The turn.
  std::vector<float> draws_;
  std::size_t nextDraw_ = 0;
};

}  // namespace piramelo::test_support
