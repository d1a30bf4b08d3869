// SPDX-License-Identifier: MIT
#include "harness/script.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <utility>

#include "harness/shown_text.h"
#include "machine/code_page.h"
#include "machine/errors.h"
#include "machine/keyboard.h"

namespace piramelo::harness {

using machine::Micros;
using machine::UsageError;

namespace {

// Reads a script's text into a list of events and hands their actions out while the game plays.
// LineReader gathers lines from text that comes in pieces, and parseLine walks one through Fields,
// first the trigger, then the action. A fault in a line is thrown as LineError by fail, and
// LineReader::take turns it into a UsageError with file and line number, so no later line is
// parsed. ScriptPlayer splits the finished list into timed events and events tied to a point;
// `due` and `reached` then move forward through these sorted lists, giving an event once.
constexpr std::size_t kMaxLineLength = 4096;
// A script is read whole before the game starts, so it has bounds: a source that never ends (a
// device, `yes`) stops at them with a message instead of filling the memory. A recorded hour
// of play holds some twenty thousand events.
constexpr std::size_t kMaxScriptBytes = 32 * 1024 * 1024;
// The message in LineReader::take spells this number out, as parseLine does with 4096, so a change
// here needs the text changed too.
constexpr std::size_t kMaxEvents = 500'000;
constexpr int kMaxStickValue = 255;

// What is wrong with one line; parseScript adds the file and the line number.
struct LineError {
  std::string message;
};

// Being [[noreturn]], it can end a function that returns a value, as parseJoystick does, with no
// return after it.
[[noreturn]] void fail(std::string message) {
  throw LineError{std::move(message)};
}

std::string quoted(std::string_view text) {
  return "'" + shownText(text) + "'";
}

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

// Empty text is not digits: a missing count after a point, or nothing after the point of "5.", is
// told apart from a number by this.
bool allDigits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Decimal digits as a number no larger than `limit`; nullopt past it.
std::optional<std::int64_t> digitsValue(std::string_view digits, std::int64_t limit) {
  // The characters must have passed allDigits already: nothing here checks them.
  std::int64_t value = 0;
  for (char c : digits) {
    const int digit = c - '0';
    // Both tests come before the multiplication, so the value never overflows. With limit 255,
    // "256" reaches 25, passes the first test (25 > 25 is false) and stops at the second, as 250 >
    // 249; "255" passes, as 250 > 250 is false.
    if (value > limit / 10 || value * 10 > limit - digit) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

// Walks the blank-separated fields of one line, and can hand out the rest of the line as it
// stands for the actions whose argument may hold blanks.
class Fields {
 public:
  explicit Fields(std::string_view line) : line_(line) {}

  // Moves past blanks as it looks, so it must not be called before rest() when blanks at the start
  // of the argument count.
  bool atEnd() {
    skipBlanks();
    return pos_ == line_.size();
  }
  // The field is a view into the line, not a copy, and is empty at the line's end.
  std::string_view next() {
    skipBlanks();
    const std::size_t start = pos_;
    while (pos_ < line_.size() && !isBlank(line_[pos_]))
      ++pos_;
    return line_.substr(start, pos_ - start);
  }
  std::string_view peek() {
    // next() moves the position, so it is put back: the caller decides whether the field is taken.
    const std::size_t saved = pos_;
    const std::string_view field = next();
    pos_ = saved;
    return field;
  }
  // Everything after the one blank that follows the last field.
  std::string_view rest() {
    std::size_t start = pos_;
    // After next() the position stands on the blank that ended the field. Just that one is
    // dropped, so "type" followed by two blanks and "a" types a blank and then "a".
    if (start < line_.size() && isBlank(line_[start])) ++start;
    pos_ = line_.size();
    return line_.substr(start);
  }

 private:
  void skipBlanks() {
    while (pos_ < line_.size() && isBlank(line_[pos_]))
      ++pos_;
  }

  std::string_view line_;
  std::size_t pos_ = 0;
};

std::string_view required(Fields& fields, std::string_view what, std::string_view after) {
  if (fields.atEnd()) fail("missing " + std::string(what) + " after " + std::string(after));
  return fields.next();
}

void expectEnd(Fields& fields, std::string_view after) {
  if (!fields.atEnd())
    fail("extra argument " + quoted(fields.next()) + " after " + std::string(after));
}

// --- Triggers ----------------------------------------------------------------------------

void parseTime(Fields& fields, ScriptEvent& event) {
  const std::string_view text = required(fields, "MS", "at");
  const std::optional<Micros> at = parseMillis(text);
  if (!at) fail("bad time " + quoted(text) + " (milliseconds, up to three decimals)");
  event.timed = true;
  event.at = *at;
}

void parsePoint(Fields& fields, ScriptEvent& event) {
  const std::string_view name = required(fields, "POINT", "on");
  const std::optional<port::Point> point = port::pointFromName(name);
  if (!point) fail("unknown point " + quoted(name));
  event.point = *point;
  // The count is optional, and no action is written in digits, so digits here are the count.
  const std::string_view count = fields.peek();
  // No count leaves the field for parseAction to read as the action, and event.count as it was.
  if (!allDigits(count)) return;
  fields.next();
  // The limit is the largest int, which makes the cast below lose nothing.
  const std::optional<std::int64_t> n = digitsValue(count, std::numeric_limits<int>::max());
  // Zero is refused because ScriptPlayer::reached counts a point's first visit as 1.
  if (!n || *n < 1) fail("bad count " + quoted(count) + " (1 or more)");
  event.count = static_cast<int>(*n);
}

// The first field is never empty here: parseLine has already dropped blank lines.
void parseTrigger(Fields& fields, ScriptEvent& event) {
  const std::string_view trigger = fields.next();
  if (trigger == "at") return parseTime(fields, event);
  if (trigger == "on") return parsePoint(fields, event);
  fail("unknown trigger " + quoted(trigger) + " (at or on)");
}

// --- Actions -----------------------------------------------------------------------------

void parseKeys(Fields& fields, ScriptAction& action) {
  if (fields.atEnd()) fail("missing K after key");
  // One event holds all the keys of the line in order: "key a space" gives "a" and then a blank.
  while (!fields.atEnd()) {
    const std::string_view name = fields.next();
    std::string key = keyFromName(name);
    if (key.empty()) fail("unknown key " + quoted(name));
    action.input.keys += key;
  }
}

void parseType(Fields& fields, ScriptAction& action) {
  action.input.kind = InputEvent::Kind::Text;
  // Taken as it stands, so blanks inside the text and at its end are typed too.
  const std::string_view text = fields.rest();
  if (text.empty()) fail("missing TEXT after type");
  const std::optional<std::vector<char32_t>> characters = machine::decodeUtf8(text);
  if (!characters) fail("TEXT after type is not UTF-8");
  for (const char32_t c : *characters) {
    // One character without a key refuses the whole line, so a text is never typed in part.
    std::optional<std::string> key = machine::keyForCharacter(c);
    if (!key) fail("no key of the keyboard types " + quoted(machine::encodeUtf8(c)));
    action.input.keys += *key;
  }
}

int parseJoystick(Fields& fields, std::string_view after) {
  const std::string_view name = required(fields, "A or B", after);
  if (name == "A") return 0;
  if (name == "B") return 1;
  fail("unknown joystick " + quoted(name) + " (A or B)");
}

void parseButton(Fields& fields, ScriptAction& action) {
  action.input.kind = InputEvent::Kind::Button;
  action.input.joystick = parseJoystick(fields, "button");
  const std::string_view state = required(fields, "down or up", "button");
  if (state != "down" && state != "up") fail("bad button state " + quoted(state) + " (down or up)");
  action.input.down = state == "down";
  expectEnd(fields, "button");
}

int parseStickValue(Fields& fields, std::string_view what) {
  const std::string_view text = required(fields, what, "stick");
  // Checked first because digitsValue takes digits only. "-1" is thus a bad value, while 256 is
  // out of range.
  if (!allDigits(text)) fail("bad stick value " + quoted(text) + " (0..255)");
  const std::optional<std::int64_t> value = digitsValue(text, kMaxStickValue);
  if (!value) fail("stick value " + std::string(text) + " out of range 0..255");
  return static_cast<int>(*value);
}

void parseStick(Fields& fields, ScriptAction& action) {
  action.input.kind = InputEvent::Kind::Stick;
  action.input.joystick = parseJoystick(fields, "stick");
  action.input.x = parseStickValue(fields, "X");
  action.input.y = parseStickValue(fields, "Y");
  expectEnd(fields, "stick");
}

void parseShot(Fields& fields, ScriptAction& action) {
  // The rest of the line is the file's name, so it may hold blanks, and blanks at the line's end
  // belong to it.
  action.shot = std::string(fields.rest());
  if (action.shot.empty()) fail("missing FILE after shot");
}

// An action's parser has to use up the line or call expectEnd; otherwise extra words after the
// action would pass without a message.
ScriptAction parseAction(Fields& fields) {
  if (fields.atEnd()) fail("missing action");
  const std::string_view name = fields.next();
  ScriptAction action;
  if (name == "key") {
    parseKeys(fields, action);
  } else if (name == "type") {
    parseType(fields, action);
  } else if (name == "button") {
    parseButton(fields, action);
  } else if (name == "stick") {
    parseStick(fields, action);
  } else if (name == "shot") {
    parseShot(fields, action);
  } else if (name == "quit") {
    action.input.kind = InputEvent::Kind::Quit;
    expectEnd(fields, "quit");
  } else {
    fail("unknown action " + quoted(name));
  }
  return action;
}

// --- Lines -------------------------------------------------------------------------------

bool isIgnored(std::string_view line) {
  // Only the first character that is not blank makes a comment: a '#' further on is part of the
  // line, as in "type #1".
  const std::size_t first = line.find_first_not_of(" \t");
  return first == std::string_view::npos || line[first] == '#';
}

std::optional<ScriptEvent> parseLine(std::string_view line) {
  // Comes before the test for comments, so an overlong comment is refused as well.
  if (line.size() > kMaxLineLength) fail("line longer than 4096 characters");
  if (isIgnored(line)) return std::nullopt;
  Fields fields(line);
  ScriptEvent event;
  parseTrigger(fields, event);
  event.action = parseAction(fields);
  // The action is handed out without its event, so it carries the time itself.
  if (event.timed) event.action.input.at = event.at;
  return event;
}

std::string_view withoutCarriageReturn(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

// A key name written as the script writes it: lower case only.
std::string namedKey(std::string_view name) {
  if (name == "space") return " ";
  if (name == "esc") return std::string(1, machine::keys::kEsc);
  if (name == "enter") return std::string(1, machine::keys::kEnter);
  if (name == "backspace") return std::string(1, machine::keys::kBackspace);
  if (name == "tab") return std::string(1, machine::keys::kTab);
  if (name == "up") return machine::keys::extended(machine::keys::kScanUp);
  if (name == "down") return machine::keys::extended(machine::keys::kScanDown);
  if (name == "left") return machine::keys::extended(machine::keys::kScanLeft);
  if (name == "right") return machine::keys::extended(machine::keys::kScanRight);
  constexpr int kFunctionKeys = 10;
  // The test for '0' refuses "f0" and "f01". "f10" gives 10, nine past the scan code of F1, and
  // "f11" is past the limit and so no key.
  if (name.size() >= 2 && name[0] == 'f' && allDigits(name.substr(1)) && name[1] != '0') {
    const std::optional<std::int64_t> n = digitsValue(name.substr(1), kFunctionKeys);
    if (n)
      return machine::keys::extended(static_cast<unsigned char>(machine::keys::kScanF1 + *n - 1));
  }
  // Empty stands for an unknown name, and parseKeys reports it.
  return {};
}

std::string readFailure(const std::string& path, int error) {
  return "cannot read script " + shownText(path) + ": " + std::strerror(error);
}

// Takes a script's lines one at a time, as they are read, so that the first bad line stops the
// reading: a source that never ends (a device, a pipe) cannot make the reading run for ever.
class LineReader {
 public:
  // Only a reference is kept: the name must outlive the reader.
  explicit LineReader(const std::string& fileName) : fileName_(fileName) {}

  // Text as it comes, cut anywhere; the lines it completes are parsed at once.
  void feed(std::string_view text) {
    // Counts all the text fed so far, comments and line ends included, before any of this piece is
    // parsed.
    read_ += text.size();
    if (read_ > kMaxScriptBytes) {
      throw UsageError(shownText(fileName_) + ": a script may hold at most " +
                       std::to_string(kMaxScriptBytes / (1024 * 1024)) + " MB");
    }
    for (std::size_t end = text.find('\n'); end != std::string_view::npos; end = text.find('\n')) {
      // pending_ may hold the line's start from an earlier call: "at 5 ke" and then "y a\n" are
      // parsed as one line.
      pending_.append(text.substr(0, end));
      take(pending_);
      pending_.clear();
      text.remove_prefix(end + 1);
    }
    pending_.append(text);
    // Past the longest line and its CR, the line is too long however it ends.
    if (pending_.size() > kMaxLineLength + 1) take(pending_);
  }
  // The text has ended: the last line needs no line end.
  std::vector<ScriptEvent> finish() {
    // Text that ends with a line end leaves nothing pending, so no empty last line is counted.
    if (!pending_.empty()) take(pending_);
    pending_.clear();
    return std::move(events_);
  }

 private:
  void take(std::string_view line) {
    // Comments and blank lines count too, so the number in a message is the line's place in the
    // file.
    ++lineNumber_;
    try {
      std::optional<ScriptEvent> event = parseLine(withoutCarriageReturn(line));
      if (event) {
        // Thrown inside the try, so this message also gets the file and the line.
        if (events_.size() == kMaxEvents) fail("more than 500000 events in one script");
        event->line = lineNumber_;
        events_.push_back(std::move(*event));
      }
    } catch (const LineError& error) {
      throw UsageError(shownText(fileName_) + ":" + std::to_string(lineNumber_) + ": " +
                       error.message);
    }
  }

  const std::string& fileName_;
  std::string pending_;
  std::size_t read_ = 0;
  int lineNumber_ = 0;
  std::vector<ScriptEvent> events_;
};

// unique_ptr does not call its deleter for a null pointer, so a failed fopen never reaches fclose.
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

// Works in whole numbers, so no decimal is rounded: "5386.379" gives 5386379.
std::optional<Micros> parseMillis(std::string_view text) {
  const std::size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  std::string_view decimals;
  if (point != std::string_view::npos) decimals = text.substr(point + 1);
  if (!allDigits(whole)) return std::nullopt;
  if (point != std::string_view::npos && (!allDigits(decimals) || decimals.size() > 3)) {
    return std::nullopt;
  }
  Micros fraction = 0;
  for (std::size_t i = 0; i < 3; ++i) {
    // Missing decimals count as zeros: the "5" of "20341.5" becomes 500 microseconds.
    fraction = fraction * 10 + (i < decimals.size() ? decimals[i] - '0' : 0);
  }
  constexpr Micros kMax = std::numeric_limits<Micros>::max();
  // The limit leaves room for the multiplication by 1000 and the fraction, so the sum below cannot
  // overflow.
  const std::optional<std::int64_t> millis = digitsValue(whole, (kMax - fraction) / 1000);
  if (!millis) return std::nullopt;
  return *millis * 1000 + fraction;
}

std::string keyFromName(std::string_view name) {
  // A single character stands for itself, whatever it is, so a named key needs at least two.
  if (name.size() == 1) return std::string(name);
  return namedKey(name);
}

std::vector<ScriptEvent> parseScript(std::string_view text, const std::string& fileName) {
  LineReader reader(fileName);
  reader.feed(text);
  return reader.finish();
}

std::vector<ScriptEvent> loadScript(const std::string& path, std::string* firstLine) {
  constexpr std::size_t kFirstLineKept = 512;
  if (firstLine != nullptr) firstLine->clear();
  bool firstLineDone = firstLine == nullptr;
  errno = 0;
  const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) throw UsageError(readFailure(path, errno));
  LineReader reader(path);
  char buffer[4096];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
    const std::string_view chunk(buffer, n);
    if (!firstLineDone) {
      const std::string_view upToEnd = chunk.substr(0, chunk.find('\n'));
      // A first line may span several reads, so each adds only what still fits in the 512 bytes.
      // The line end is left out, but a CR before it stays.
      firstLine->append(upToEnd.substr(0, kFirstLineKept - firstLine->size()));
      // A piece shorter than the chunk means that a line end was found.
      firstLineDone = upToEnd.size() < chunk.size() || firstLine->size() == kFirstLineKept;
    }
    // Comes after the first line is kept, so the caller has that line even when the parsing
    // throws.
    reader.feed(chunk);
  }
  // fread gives 0 both at the end and on an error; without this test a script cut off by an error
  // would pass as whole.
  if (std::ferror(file.get())) throw UsageError(readFailure(path, errno));
  return reader.finish();
}

// --- Player ------------------------------------------------------------------------------

// The timed events stay where they are, in file order, and are sorted only when the file did
// not give them in order of time (a recording always does): a script of half a million events
// is not copied again.
ScriptPlayer::ScriptPlayer(std::vector<ScriptEvent> events) : remaining_(events.size()) {
  // Marks where the next timed event goes. With "at", "on", "at", the first stays, the second
  // moves to its point's list and the third moves into the second's place.
  auto kept = events.begin();
  for (ScriptEvent& event : events) {
    if (!event.timed) {
      onPoint_[static_cast<std::size_t>(event.point)].push_back(std::move(event));
    } else if (&*kept != &event) {
      *kept++ = std::move(event);
    } else {
      ++kept;
    }
  }
  // What is left past the mark has been moved from and holds nothing to play.
  events.erase(kept, events.end());
  timed_ = std::move(events);
  const auto earlier = [](const ScriptEvent& a, const ScriptEvent& b) { return a.at < b.at; };
  if (!std::is_sorted(timed_.begin(), timed_.end(), earlier)) {
    // Stable, so events of the same time keep the order of the file.
    std::stable_sort(timed_.begin(), timed_.end(), earlier);
  }
  // `reached` stops at the first count not yet due, so each list must rise by count.
  for (std::vector<ScriptEvent>& atPoint : onPoint_) {
    std::stable_sort(atPoint.begin(), atPoint.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.count < b.count; });
  }
}

// Gives everything up to and including `now`, so a late call loses nothing: at 100, events at 40
// and 90 come out together and one at 120 waits. The pointers lead into timed_ and are good only
// as long as the player's list is.
std::vector<const ScriptAction*> ScriptPlayer::due(Micros now) {
  std::vector<const ScriptAction*> actions;
  while (nextTimed_ < timed_.size() && timed_[nextTimed_].at <= now) {
    actions.push_back(&timed_[nextTimed_].action);
    ++nextTimed_;
    --remaining_;
  }
  return actions;
}

std::vector<const ScriptAction*> ScriptPlayer::reached(port::Point point) {
  const auto index = static_cast<std::size_t>(point);
  // Raised before the comparison and on every call, even with no event at the point: an event with
  // count 3 comes out on the third visit.
  const int visit = ++visits_[index];
  const std::vector<ScriptEvent>& atPoint = onPoint_[index];
  std::size_t& next = nextOnPoint_[index];
  std::vector<const ScriptAction*> actions;
  for (; next < atPoint.size() && atPoint[next].count <= visit; ++next) {
    actions.push_back(&atPoint[next].action);
    --remaining_;
  }
  return actions;
}

}  // namespace piramelo::harness
