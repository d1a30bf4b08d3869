// SPDX-License-Identifier: MIT
#include "game/state/high_scores.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace piramelo::game::state {
namespace {

// Converts the score table to and from its file bytes, and finds and fills a row for a new score.
// Reading cuts the text at the end mark, splits it into at most ten lines, then takes them in
// pairs, name before score; any problem throws, so a caller never gets a half-read table. The row
// number from qualifyingEntry feeds insertEntry, but its 0 has to be caught first, since
// insertEntry throws on it.
constexpr char kEndMark = '\x1a';
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::size_t kFileLines = 2 * kHighScoreEntries;
// A bad score is quoted in the error report, which has to fit the 40-column screen.
constexpr std::size_t kQuotedTextLength = 20;

std::string formatScoreLine(int score) {
  // Widened before negating, because the lowest int has no positive int counterpart.
  const long long magnitude = score < 0 ? -static_cast<long long>(score) : score;
  return (score < 0 ? "-" : " ") + std::to_string(magnitude) + " " + std::string(kLineEnd);
}

// Hand-edited files may end lines in LF alone, and the game itself ends a line at its CR.
std::size_t lineEndLength(std::string_view text, std::size_t at) {
  if (text[at] == '\n') return 1;
  if (text[at] != '\r') return 0;
  // A CR that is the last byte counts as a complete line end of length 1.
  return at + 1 < text.size() && text[at + 1] == '\n' ? 2 : 1;
}

// The first `wanted` lines of the text, fewer when it ends sooner. Text after the last line end
// is a line of its own only when it is not empty.
std::vector<std::string_view> firstLines(std::string_view text, std::size_t wanted) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  std::size_t at = 0;
  while (lines.size() < wanted && at < text.size()) {
    const std::size_t ending = lineEndLength(text, at);
    if (ending == 0) {
      ++at;
      continue;
    }
    lines.push_back(text.substr(start, at - start));
    at += ending;
    start = at;
  }
  // With ten lines wanted, "A CR LF B" gives A and B, while "A CR LF" gives just A.
  if (lines.size() < wanted && start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

std::string_view trimBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  // A line of blanks becomes empty, which parseScore rejects as having no digits.
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Control bytes are shown as \xNN so that the report stays readable whatever the file holds.
std::string quoteForMessage(std::string_view text) {
  std::string quoted = "'";
  for (const char c : text.substr(0, kQuotedTextLength)) {
    // Where char is signed, bytes from 0x80 up would compare below 0x20 and be escaped as control
    // bytes.
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte != 0x7f) {
      quoted += c;
    } else {
      // Room for the backslash, the x, two hex digits and the closing null.
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned>(byte));
      quoted += escaped;
    }
  }
  if (text.size() > kQuotedTextLength) quoted += "...";
  return quoted + "'";
}

[[noreturn]] void rejectLongLine(std::size_t lineNumber) {
  throw HighScoreFormatError("line " + std::to_string(lineNumber) + " is longer than " +
                             std::to_string(kLongestScoreFileLine) + " characters");
}

[[noreturn]] void rejectScore(std::string_view text, std::size_t lineNumber) {
  throw HighScoreFormatError("line " + std::to_string(lineNumber) + ": " + quoteForMessage(text) +
                             " is not a score");
}

int parseScore(std::string_view line, std::size_t lineNumber) {
  const std::string_view text = trimBlanks(line);
  const bool negative = !text.empty() && text.front() == '-';
  const bool hasSign = !text.empty() && (text.front() == '-' || text.front() == '+');
  const std::string_view digits = text.substr(hasSign ? 1 : 0);
  // Catches a blank line and also a lone sign.
  if (digits.empty()) rejectScore(text, lineNumber);
  const long long limit = negative ? 32768 : 32767;
  long long value = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') rejectScore(text, lineNumber);
    value = value * 10 + (c - '0');
    // Checked after each digit, so a long run of digits is refused before value can overflow. For
    // "32768" value goes from 3276 to 32768 and is rejected; "-32768" just fits.
    if (value > limit) rejectScore(text, lineNumber);
  }
  return static_cast<int>(negative ? -value : value);
}

}  // namespace

std::string formatHighScoreFile(const HighScoreTable& table) {
  std::string bytes;
  for (const HighScoreEntry& entry : table) {
    bytes += entry.name;
    bytes += kLineEnd;
    bytes += formatScoreLine(entry.score);
  }
  return bytes + kEndMark;
}

bool holdsWholeTable(std::string_view bytes) {
  std::size_t lineEnds = 0;
  std::size_t lineLength = 0;
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    const char c = bytes[at];
    // True even with fewer than ten lines: more bytes could not help, and parseHighScoreFile then
    // reports the shortage.
    if (c == kEndMark) return true;
    if (c == '\r' || c == '\n') {
      // A CR LF is one line end: the LF after a CR ends nothing more.
      if (c == '\n' && at > 0 && bytes[at - 1] == '\r') continue;
      if (++lineEnds == kFileLines) return true;
      lineLength = 0;
      continue;
    }
    // Counted before the line end is seen, so a line that never ends is refused at its 4097th
    // character.
    if (++lineLength > kLongestScoreFileLine) rejectLongLine(lineEnds + 1);
  }
  return false;
}

HighScoreTable parseHighScoreFile(std::string_view bytes) {
  // Without an end mark find gives npos, and substr then keeps the whole text.
  const std::string_view text = bytes.substr(0, bytes.find(kEndMark));
  const std::vector<std::string_view> lines = firstLines(text, kFileLines);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].size() > kLongestScoreFileLine) rejectLongLine(i + 1);
  }
  if (lines.size() < kFileLines) throw HighScoreFormatError("the file ends before its tenth line");
  HighScoreTable table;
  for (std::size_t i = 0; i < table.size(); ++i) {
    table[i].name = std::string(lines[2 * i]);
    table[i].score = parseScore(lines[2 * i + 1], 2 * i + 2);
  }
  return table;
}

int qualifyingEntry(const HighScoreTable& table, int score) {
  for (std::size_t i = 0; i < table.size(); ++i) {
    // With scores 500, 300, 300, 100, 0, a new 300 gets entry 4, below its equals.
    if (table[i].score < score) return static_cast<int>(i) + 1;
  }
  return 0;
}

void insertEntry(HighScoreTable& table, int entry, std::string name, int score) {
  if (entry < 1 || entry > kHighScoreEntries) {
    throw std::out_of_range("no high-score entry " + std::to_string(entry));
  }
  const auto at = static_cast<std::size_t>(entry - 1);
  // Works from the bottom up so that no row is overwritten before it has moved: for entry 3, row 4
  // goes to 5, then row 3 to 4.
  for (std::size_t j = table.size() - 1; j > at; --j)
    table[j] = std::move(table[j - 1]);
  table[at] = HighScoreEntry{std::move(name), score};
}

}  // namespace piramelo::game::state
