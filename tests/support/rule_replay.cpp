// SPDX-License-Identifier: MIT
#include "support/rule_replay.h"

#include <algorithm>
#include <sstream>

namespace piramelo::test_support {

namespace {

using Json = nlohmann::ordered_json;

constexpr int kRows = 7;
constexpr int kTiles = 28;
constexpr int kHighestScore = 32767;
constexpr int kMostLives = 8;
constexpr int kSpecialBonus = 200;

// The pyramid as its rule gives it: tile c of row r is number r(r - 1)/2 + c, its top corner
// at (150 - 15(r - 1) + 30(c - 1), 25 + 14(r - 1)); its neighbours are the tiles of the rows
// above and below, 0 where there is none.
struct Tile {
  int x = 0;
  int y = 0;
  int upRight = 0;
  int upLeft = 0;
  int downRight = 0;
  int downLeft = 0;
};

int tileNumber(int row, int column) {
  if (row < 1 || row > kRows || column < 1 || column > row) return 0;
  return row * (row - 1) / 2 + column;
}

std::array<Tile, kTiles + 1> buildPyramid() {
  std::array<Tile, kTiles + 1> tiles{};
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= r; ++c) {
      Tile& t = tiles[static_cast<std::size_t>(tileNumber(r, c))];
      t.x = 150 - 15 * (r - 1) + 30 * (c - 1);
      t.y = 25 + 14 * (r - 1);
      t.upRight = tileNumber(r - 1, c);
      t.upLeft = tileNumber(r - 1, c - 1);
      t.downRight = tileNumber(r + 1, c + 1);
      t.downLeft = tileNumber(r + 1, c);
    }
  }
  return tiles;
}

const Tile& tileAt(int n) {
  static const std::array<Tile, kTiles + 1> pyramid = buildPyramid();
  return pyramid[static_cast<std::size_t>(n)];
}

int neighbourOf(int n, const std::string& move) {
  const Tile& t = tileAt(n);
  if (move == "UR") return t.upRight;
  if (move == "UL") return t.upLeft;
  if (move == "LR") return t.downRight;
  if (move == "LL") return t.downLeft;
  return 0;
}

// An actor on a tile has its image's top-left corner 15 pixels left of and 17 above the tile's
// top corner; a diagonal step is 15 across and 14 up or down.
int standX(int n) {
  return tileAt(n).x - 15;
}
int standY(int n) {
  return tileAt(n).y - 17;
}
int stepX(const std::string& move) {
  return move[1] == 'R' ? 15 : -15;
}
int stepY(const std::string& move) {
  return move[0] == 'U' ? -14 : 14;
}

// The level table: SNAKE's tiles and turns before it may enter, its moving interval, the turn
// delay; round n uses row n, at most row 6.
constexpr std::array<std::array<int, 4>, 6> kLevels = {{
    {5, 15, 10, 1000},
    {2, 5, 7, 850},
    {1, 0, 6, 700},
    {0, 0, 6, 550},
    {0, 0, 5, 400},
    {0, 0, 4, 250},
}};

int addPoints(int score, long long points) {
  return static_cast<int>(std::min<long long>(kHighestScore, score + points));
}

const Json& field(const Json& record, const char* name) {
  static const Json missing;
  const auto it = record.find(name);
  return it == record.end() ? missing : *it;
}

std::string shown(const Json& value) {
  if (value.is_number_float()) {
    std::ostringstream text;
    text.precision(9);
    text << value.get<double>();
    return text.str();
  }
  return value.dump();
}

bool isLetter(const std::string& key, char lower) {
  return key.size() == 1 && (key[0] == lower || key[0] == lower - 'a' + 'A');
}

}  // namespace

void RuleReplay::differ(const std::string& what) {
  if (!difference_) difference_ = where_ + " (line " + std::to_string(line_) + "): " + what;
}

bool RuleReplay::same(const Record& record, const char* name, const Record& expected) {
  if (difference_) return false;
  const Json& actual = field(record, name);
  if (actual == expected) return true;
  differ(std::string(name) + ": the rules give " + shown(expected) + ", the trace holds " +
         shown(actual));
  return false;
}

float RuleReplay::draw() {
  if (nextDraw_ < draws_.size()) return draws_[nextDraw_++];
  ++nextDraw_;
  differ("rnd: the rules draw more values than the " + std::to_string(draws_.size()) + " written");
  return 1.0f;
}

void RuleReplay::replay(const Record& record, std::size_t line) {
  if (difference_) return;
  line_ = line;
  const std::string ev = field(record, "ev").is_string() ? record["ev"].get<std::string>() : "";
  where_ = ev;
  if (ev == "game") return onGame(record);
  if (!inGame_) return;  // the menu's screens: the instruction pages pay nothing
  if (ev == "round") return onRound(record);
  if (ev == "life") return onLife(record);
  if (ev == "turn") return onTurn(record);
  if (ev == "bonus") return onBonus(record);
  if (ev == "gameover") return onGameOver(record);
}

// A new game: round 1 with 3 lives, no score, the FRUIT's threshold at 0.95.
void RuleReplay::onGame(const Record&) {
  inGame_ = true;
  roundOver_ = false;
  round_ = 1;
  lives_ = 3;
  score_ = 0;
  threshold_ = 0.95f;
  pendingBonus_ = 0;
  livesBackAfterBonus_ = false;
}

void RuleReplay::onRound(const Record& record) {
  // The round starts on a clear board; a lookup off the board reads as a finished tile.
  top_.fill(0);
  left_.fill(0);
  right_.fill(0);
  top_[0] = left_[0] = right_[0] = 3;
  tilesDone_ = 0;
  landingPending_ = false;
  const std::array<int, 4>& row = kLevels[static_cast<std::size_t>(std::min(round_, 6) - 1)];
  level_ = row;
  same(record, "round", round_);
  same(record, "lives", lives_);
  same(record, "score", score_);
  if (!difference_ && !(field(record, "threshold").is_number() &&
                        static_cast<float>(record["threshold"].get<double>()) == threshold_)) {
    differ("threshold: the rules give " + shown(Json(static_cast<double>(threshold_))) +
           ", the trace holds " + shown(field(record, "threshold")));
  }
  same(record, "level", Json::array({row[0], row[1], row[2], row[3]}));
}

void RuleReplay::onLife(const Record& record) {
  pendingBonus_ = 0;
  if (lives_ == 0) {
    differ("a life started with no life left: the game is over");
    return;
  }
  lives_ = std::min(lives_, kMostLives) - 1;
  zumo_ = {1, standX(1), standY(1)};
  snake_ = {};
  fruit_ = {};
  landingPending_ = false;
  turnCount_ = 0;
  snakeLastMove_ = 0;
  same(record, "round", round_);
  same(record, "lives", lives_);
  same(record, "score", score_);
  same(record, "tiles", tilesDone_);
}

void RuleReplay::onTurn(const Record& record) {
  where_ = "turn " + shown(field(record, "n"));
  draws_.clear();
  nextDraw_ = 0;
  for (const Json& r : field(record, "rnd"))
    draws_.push_back(r.is_number() ? static_cast<float>(r.get<double>()) : 1.0f);
  turnCount_ += 1;
  ++turnsReplayed_;
  TurnOutcome turn;
  const std::string key = field(record, "key").is_string() ? record["key"].get<std::string>() : "";
  const std::string end = field(record, "end").is_string() ? record["end"].get<std::string>() : "";
  // The trace does not say whether the test keys are on: R may skip the round, P may add a life.
  if (end == "skip" && isLetter(key, 'r')) {
    turn.end = "skip";
    turn.move = field(record, "move").is_string() ? record["move"].get<std::string>() : "";
    roundOver_ = true;
    compareTurn(record, turn);
    return;
  }
  if (isLetter(key, 'p') && field(record, "lives") == Json(lives_ + 1)) lives_ += 1;
  // While the computer has the game it chooses the move; a key or a button gave it away.
  const bool computer = field(record, "demo") == Json(true);
  turn.move = computer
                  ? chooseAutoMove()
                  : (field(record, "move").is_string() ? record["move"].get<std::string>() : "NM");
  playTurn(turn);
  roundOver_ = turn.end == "round";
  compareTurn(record, turn);
}

// The rest of the turn after the input, in its order; the first ending stops it.
void RuleReplay::playTurn(TurnOutcome& turn) {
  if (turn.move != "NM" && !moveZumo(turn)) return;
  if (zumo_.tile == fruit_.tile) {
    turn.end = "hit";
    return;
  }
  if (snake_.tile == zumo_.tile) {
    turn.end = "caught";
    return;
  }
  applyTileRule();
  if (tilesDone_ == kTiles) {
    flashRoundComplete();
    turn.end = "round";
    return;
  }
  if (!snakeStep(turn)) return;
  if (snake_.tile == zumo_.tile) {
    turn.end = "caught";
    return;
  }
  fruitStep();
  if (zumo_.tile == fruit_.tile) {
    turn.end = "hit";
  } else if (snake_.tile == fruit_.tile && fruit_.tile != 0) {
    knockSnakeOff(turn);
  }
}

void RuleReplay::compareTurn(const Record& record, const TurnOutcome& turn) {
  same(record, "move", turn.move);
  same(record, "end", turn.end);
  same(record, "zumo", zumo_.tile);
  same(record, "snake", snake_.tile);
  same(record, "fruit", fruit_.tile);
  const auto at = [](const Actor& a, bool onBoard) {
    return onBoard ? Json::array({a.x, a.y}) : Json();
  };
  Json xy = Json::object();
  xy["zumo"] = at(zumo_, true);
  xy["snake"] = at(snake_, snake_.tile != 0);
  xy["fruit"] = at(fruit_, fruit_.tile != 0);
  same(record, "xy", xy);
  checkStandPoints(record, turn);
  same(record, "tiles", tilesDone_);
  same(record, "score", score_);
  same(record, "bonus", pendingBonus_);
  same(record, "lives", lives_);
  if (!difference_ && nextDraw_ != draws_.size()) {
    differ("rnd: the rules draw " + std::to_string(nextDraw_) + " values, the trace holds " +
           std::to_string(draws_.size()));
  }
}

// An actor on a tile stands at the tile's stand point, except the one that fell off.
void RuleReplay::checkStandPoints(const Record& record, const TurnOutcome& turn) {
  const Json& xy = field(record, "xy");
  if (difference_ || !xy.is_object()) return;
  const auto check = [&](const char* name, int tile, bool fell) {
    if (tile == 0 || fell || difference_) return;
    const Json stand = Json::array({standX(tile), standY(tile)});
    if (xy.contains(name) && xy[name] != stand) {
      differ(std::string("xy.") + name + ": tile " + std::to_string(tile) +
             " has its stand point at " + stand.dump() + ", the trace holds " + xy[name].dump());
    }
  };
  check("zumo", zumo_.tile, turn.end == "fall");
  check("snake", snake_.tile, turn.end == "snake-off");
  check("fruit", fruit_.tile, false);
}

// The computer player tries down-right, down-left, up-right, up-left and staying, in sweeps,
// until one is accepted.
std::string RuleReplay::chooseAutoMove() {
  const Tile& here = tileAt(zumo_.tile);
  const std::array<std::pair<const char*, int>, 5> candidates = {{
      {"LR", here.downRight},
      {"LL", here.downLeft},
      {"UR", here.upRight},
      {"UL", here.upLeft},
      {"NM", zumo_.tile},
  }};
  for (int sweep = 1;; ++sweep) {
    for (const auto& [move, tile] : candidates) {
      if (judgeAutoMove(move, tile, sweep) || difference_) return move;
    }
  }
}

// Five tests, each with a fresh draw when it is reached.
bool RuleReplay::judgeAutoMove(const std::string& move, int candidate, int sweep) {
  bool accepted = false;
  if (draw() < 0.95f && (snake_.tile == candidate || fruit_.tile == candidate)) return false;
  if (draw() < 0.95f && candidate == 0) return false;
  const float third = draw();
  if (top_[static_cast<std::size_t>(candidate)] != 3 && third < 0.95f && candidate != zumo_.tile) {
    accepted = true;
  } else if (draw() < 0.75f && move == lastAutoDir_ && sweep > 1) {
    accepted = true;
  } else {
    accepted = draw() < 0.05f;
  }
  if (accepted) lastAutoDir_ = move;
  return accepted;
}

// A jump to the neighbour, or the fall: six frames out and up by 1, six out and down by 3,
// then straight down by 3 until below 160.
bool RuleReplay::moveZumo(TurnOutcome& turn) {
  const int target = neighbourOf(zumo_.tile, turn.move);
  if (target == 0) {
    zumo_.x += 12 * (turn.move[1] == 'R' ? 4 : -4);
    int y = zumo_.y + 12;
    while (y <= 160)
      y += 3;
    zumo_.y = y;
    turn.end = "fall";
    return false;
  }
  zumo_ = {target, zumo_.x + stepX(turn.move), zumo_.y + stepY(turn.move)};
  landingPending_ = true;
  return true;
}

// One step along the round's colour sequence for the tile under ZUMO.
void RuleReplay::applyTileRule() {
  if (!landingPending_) return;
  const auto t = static_cast<std::size_t>(zumo_.tile);
  int points = 0;
  bool changed = true;
  const bool sides = round_ >= 4;  // from round 4 the side faces change first
  const bool twoSideSteps = round_ >= 6;
  if (sides && right_[t] == 0) {
    right_[t] = left_[t] = 2;
  } else if (twoSideSteps && right_[t] == 2) {
    right_[t] = left_[t] = 3;
  } else if (round_ > 1 && top_[t] == 0) {
    top_[t] = 1;
  } else if ((round_ == 1 && top_[t] == 0) || (round_ > 1 && top_[t] == 1)) {
    top_[t] = 3;
    points = round_ == 1 ? 10 : round_ <= 3 ? 20 : round_ <= 5 ? 30 : 40;
  } else {
    changed = false;  // a finished tile: the test is made again on later turns
  }
  if (!changed) return;
  landingPending_ = false;
  if (points > 0) {
    score_ = addPoints(score_, points);
    tilesDone_ += 1;
  }
}

void RuleReplay::flashRoundComplete() {
  pendingBonus_ += 25;
  if (fruit_.tile != 0) pendingBonus_ += 100;
  if (snake_.tile == 0) pendingBonus_ += 100;
  if (snake_.tile == 1) pendingBonus_ += 100;
  if (fruit_.tile == 1) pendingBonus_ += 100;
}

// The SNAKE enters on tile 13 with a draw above 0.86 once the level allows it, then moves
// every few turns.
bool RuleReplay::snakeStep(TurnOutcome& turn) {
  if (snake_.tile == 0 && (tilesDone_ < level_[0] || turnCount_ < level_[1])) return true;
  const float r = draw();
  if (snake_.tile == 0) {
    if (r > 0.86f) {
      snake_ = {13, standX(13), standY(13)};
      snakeLastMove_ = turnCount_;
    }
    return true;
  }
  if (turnCount_ - snakeLastMove_ < level_[2]) return true;
  if (!moveSnake(snakeDirection(), turn)) return false;
  snakeLastMove_ = turnCount_;
  if (snake_.tile == fruit_.tile && fruit_.tile != 0) {
    knockSnakeOff(turn);
    return false;
  }
  return true;
}

// Towards ZUMO, each letter turned the wrong way by a draw of 0.9 or more; from round 3 on never
// down from the bottom row.
std::string RuleReplay::snakeDirection() {
  char vertical = snake_.y < zumo_.y ? 'L' : 'U';
  char horizontal = snake_.x < zumo_.x ? 'R' : 'L';
  if (draw() >= 0.9f) vertical = vertical == 'U' ? 'L' : 'U';
  if (draw() >= 0.9f) horizontal = horizontal == 'L' ? 'R' : 'L';
  if (round_ > 2 && snake_.tile > 21) vertical = 'U';
  return std::string{vertical, horizontal};
}

bool RuleReplay::moveSnake(const std::string& direction, TurnOutcome& turn) {
  const int target = neighbourOf(snake_.tile, direction);
  if (target == 0) {
    knockSnakeOff(turn);
    return false;
  }
  snake_ = {target, snake_.x + stepX(direction), snake_.y + stepY(direction)};
  return true;
}

// Straight down the screen by 2 until below 165; 50 to the bonus, and the life comes back.
void RuleReplay::knockSnakeOff(TurnOutcome& turn) {
  while (snake_.y <= 165)
    snake_.y += 2;
  pendingBonus_ += 50;
  livesBackAfterBonus_ = true;
  turn.end = "snake-off";
}

// One row down, left for a draw above 0.5; gone after the bottom row. Then a draw on every
// turn: above the threshold, with no FRUIT and ZUMO off the apex, a new one on tile 1.
void RuleReplay::fruitStep() {
  if (fruit_.tile != 0) {
    const std::string direction = draw() > 0.5f ? "LL" : "LR";
    const int target = neighbourOf(fruit_.tile, direction);
    if (target == 0) {
      fruit_ = {};
    } else {
      fruit_ = {target, fruit_.x + stepX(direction), fruit_.y + 14};
    }
  }
  const float r = draw();
  if (fruit_.tile == 0 && r > threshold_ && zumo_.tile != 1) fruit_ = {1, standX(1), standY(1)};
}

void RuleReplay::onBonus(const Record& record) {
  const int paid = addPoints(0, static_cast<long long>(round_) * pendingBonus_);
  score_ = addPoints(score_, paid);
  const bool extra = pendingBonus_ >= kSpecialBonus;
  if (extra) lives_ += 1;
  pendingBonus_ = 0;
  same(record, "paid", paid);
  same(record, "score", score_);
  same(record, "lives", lives_);
  same(record, "extra", extra);
  if (livesBackAfterBonus_) {
    lives_ += 1;
    livesBackAfterBonus_ = false;
  }
  if (roundOver_) {
    // The next round's intro: 2 more lives, the threshold 0.05 lower in single precision.
    roundOver_ = false;
    round_ += 1;
    lives_ += 2;
    threshold_ -= 0.05f;
  }
}

void RuleReplay::onGameOver(const Record& record) {
  inGame_ = false;
  if (lives_ != 0) differ("the game is over with " + std::to_string(lives_) + " lives left");
  same(record, "score", score_);
}

}  // namespace piramelo::test_support
