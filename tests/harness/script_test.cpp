// SPDX-License-Identifier: MIT
#include "harness/script.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "machine/errors.h"
#include "machine/keyboard.h"

namespace piramelo::harness {

using machine::Micros;
using machine::UsageError;
using port::Point;
namespace {

// A key as a readable word, so that the tables below can spell out what a line gives.
std::string shown(const std::string& key) {
  std::string text;
  // The byte is taken as unsigned: as a signed char, 0x84 would be negative and would print as
  // more than two hex digits.
  for (unsigned char c : key) {
    // The blank, 0x20, is left to the hex form. describe puts blanks between keys, so a typed
    // blank has to look different: it shows as \x20, and the up key as \x00H.
    if (c >= 0x21 && c < 0x7F) {
      text += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      text += hex;
    }
  }
  return text;
}

// Gives an event as one line of text, so that the tables can compare trigger and action in one go.
// Times stay in microseconds, as parsed: "at 1500.25 key a" becomes "at 1500250: keys a". A point
// always shows its count, also where the script left it out and 1 was taken.
std::string describe(const ScriptEvent& event) {
  std::string text = event.timed ? "at " + std::to_string(event.at)
                                 : "on " + std::string(port::pointName(event.point)) + " " +
                                       std::to_string(event.count);
  // A shot carries a file name and no input, so it is answered before the input is looked at. The
  // brackets make blanks at either end of the name visible.
  if (event.action.isShot()) return text + ": shot [" + event.action.shot + "]";
  const InputEvent& a = event.action.input;
  switch (a.kind) {
    case InputEvent::Kind::Key:
    // Both kinds hold their keys in the same packed string, so "key 8" and "type 8" read the same
    // here. split takes it apart again, keeping the two bytes of an extended key together.
    case InputEvent::Kind::Text:
      text += ": keys";
      for (const std::string& key : machine::keys::split(a.keys))
        text += " " + shown(key);
      break;
    case InputEvent::Kind::Button:
      text += std::string(": button ") + (a.joystick == 0 ? "A" : "B") + (a.down ? " down" : " up");
      break;
    case InputEvent::Kind::Stick:
      text += std::string(": stick ") + (a.joystick == 0 ? "A " : "B ") + std::to_string(a.x) +
              " " + std::to_string(a.y);
      break;
    case InputEvent::Kind::Quit:
      text += ": quit";
      break;
  }
  return text;
}

// Throws where the line does not give exactly one event: ASSERT macros return without a value and
// cannot be used in a function that returns one. The test framework reports the exception as a
// failure.
ScriptEvent parseOne(const std::string& line) {
  const std::vector<ScriptEvent> events = parseScript(line, "s.txt");
  if (events.size() != 1) throw std::logic_error("expected one event from: " + line);
  return events[0];
}

// Gives the message of a UsageError only; another exception passes through and fails the test. The
// text for no error does not start with a file and line, so the checks below fail on it too.
std::string errorOf(const std::string& text) {
  try {
    parseScript(text, "s.txt");
  } catch (const UsageError& error) {
    return error.what();
  }
  return "(no error)";
}

struct GoodLine {
  std::string line;
  std::string event;
};

TEST(ScriptParse, GoodLines) {
  // Some rows stand for a rule. 9223372036854775.807 ms is the largest 64-bit count of
  // microseconds. A # after the first word is a key and starts no comment. The name of a shot is
  // the rest of the line after one blank, so further blanks belong to it. f1 and f10 are scan
  // codes 59 and 68, shown as ';' and 'D'.
  const std::vector<GoodLine> cases = {
      {"at 1500 key space", "at 1500000: keys \\x20"},
      {"at 1500.25 key a", "at 1500250: keys a"},
      {"at 0.001 quit", "at 1: quit"},
      {"at 0 quit", "at 0: quit"},
      {"at 007.100 quit", "at 7100: quit"},
      {"at 9223372036854775.807 quit", "at 9223372036854775807: quit"},
      {"on menu key 8", "on menu 1: keys 8"},
      {"on turn 12 key up", "on turn 12: keys \\x00H"},
      {"on exit shot end.png", "on exit 1: shot [end.png]"},
      {"on title key Q q esc enter", "on title 1: keys Q q \\x1b \\x0d"},
      {"on line key backspace tab f1 f10", "on line 1: keys \\x08 \\x09 \\x00; \\x00D"},
      {"on ask key # 1", "on ask 1: keys # 1"},
      {"\t at\t5 \tkey  left right ", "at 5000: keys \\x00K \\x00M"},
      {"on pause button A down", "on pause 1: button A down"},
      {"on calibrate button B up", "on calibrate 1: button B up"},
      {"on colors stick B 0 255", "on colors 1: stick B 0 255"},
      {"on page 2 stick A 128 7", "on page 2: stick A 128 7"},
      {"at 1 shot  two words.png ", "at 1000: shot [ two words.png ]"},
      {"at 1 type 8", "at 1000: keys 8"},
      {"on line type Jo\u00e3o \u00c7a", "on line 1: keys J o \\x84 o \\x20 \\x80 a"},
  };
  for (const GoodLine& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(describe(parseOne(c.line)), c.event);
  }
}

// One faulty line and a part of the message it must give. A part is enough, because the place
// before it is checked separately.
struct BadLine {
  std::string line;
  std::string message;  // what follows "s.txt:3: "
};

TEST(ScriptParse, BadLinesNameTheFileTheLineAndTheFault) {
  // Neighbouring rows mark the borders: 9223372036854775.808 ms is one microsecond more than 64
  // bits hold, and 256 one more than a stick gives. "on menu 0" is a count that is refused, while
  // "-1" is not taken as a count at all and so fails as an action. The row with a NUL gives its
  // length, 15, because the literal would otherwise end at that byte.
  const std::vector<BadLine> cases = {
      {"jump 5 quit", "unknown trigger 'jump'"},
      {"at", "missing MS after at"},
      {"at 5", "missing action"},
      {"at 5 jump", "unknown action 'jump'"},
      {"at -5 quit", "bad time '-5'"},
      {"at +5 quit", "bad time '+5'"},
      {"at 1e3 quit", "bad time '1e3'"},
      {"at 1.2345 quit", "bad time '1.2345'"},
      {"at 1. quit", "bad time '1.'"},
      {"at .5 quit", "bad time '.5'"},
      {"at 5ms quit", "bad time '5ms'"},
      {"at 9223372036854775.808 quit", "bad time '9223372036854775.808'"},
      {"at 99999999999999999999 quit", "bad time"},
      {"on", "missing POINT after on"},
      {"on lobby quit", "unknown point 'lobby'"},
      {"on Menu quit", "unknown point 'Menu'"},
      {"on menu", "missing action"},
      {"on menu 0 quit", "bad count '0'"},
      {"on menu 99999999999 quit", "bad count '99999999999'"},
      {"on menu -1 quit", "unknown action '-1'"},
      {"on menu key", "missing K after key"},
      {"on menu key space bar", "unknown key 'bar'"},
      {"on menu key Esc", "unknown key 'Esc'"},
      {"on menu key f11", "unknown key 'f11'"},
      {"on menu key f0", "unknown key 'f0'"},
      {"on menu type", "missing TEXT after type"},
      {"on line type Jo\xe3o", "TEXT after type is not UTF-8"},
      {"on line type \u20ac", "no key of the keyboard types '\u20ac'"},
      {"on menu button", "missing A or B after button"},
      {"on menu button C down", "unknown joystick 'C'"},
      {"on menu button A", "missing down or up after button"},
      {"on menu button A pressed", "bad button state 'pressed'"},
      {"on menu button A down now", "extra argument 'now' after button"},
      {"on menu stick A 1", "missing Y after stick"},
      {"on menu stick A 300 0", "stick value 300 out of range 0..255"},
      {"on menu stick B 0 256", "stick value 256 out of range 0..255"},
      {"on menu stick A -1 0", "bad stick value '-1'"},
      {"on menu stick A 1 2 3", "extra argument '3' after stick"},
      {"on menu shot", "missing FILE after shot"},
      {"on menu quit now", "extra argument 'now' after quit"},
      {"at 1 key " + std::string(4096, 'a'), "line longer than 4096 characters"},
      // Control bytes are shown escaped: no escape sequence reaches the terminal, no NUL cuts
      // the message.
      {"at 1 key \x1b[2J", "unknown key '\\x1B[2J'"},
      {std::string("on menu key a\0b", 15), "unknown key 'a\\x00b'"},
      {"on me\x7fnu quit", "unknown point 'me\\x7Fnu'"},
  };
  for (const BadLine& c : cases) {
    SCOPED_TRACE(c.line);
    // The fault is put on the third line, after a comment and an empty line, so a parser that did
    // not count those would name the wrong place. The good line after it must not hide the error.
    const std::string message = errorOf("# a comment\n\n" + c.line + "\non menu quit\n");
    EXPECT_EQ(message.rfind("s.txt:3: ", 0), 0u) << message;
    EXPECT_NE(message.find(c.message), std::string::npos) << message;
  }
}

TEST(ScriptParse, CommentsBlankLinesAndLineNumbers) {
  const std::vector<ScriptEvent> events =
      parseScript("# start\n\n   \t\n  # indented comment\nat 1 quit\non menu quit", "s.txt");
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].line, 5);
  EXPECT_EQ(events[1].line, 6);
  EXPECT_TRUE(parseScript("", "s.txt").empty());
}

// A shot's name and a typed text both take the rest of their line, so a carriage return left in
// place would end up in the file name or be typed as a key. The third line holds nothing else and
// counts as blank.
TEST(ScriptParse, CrLfLinesLoseTheirCarriageReturn) {
  const std::vector<ScriptEvent> events =
      parseScript("at 1 shot a.png\r\non line type Bob\r\n\r\non menu quit\r\n", "s.txt");
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].action.shot, "a.png");
  EXPECT_EQ(describe(events[1]), "on line 1: keys B o b");
  EXPECT_EQ(events[2].line, 4);
  EXPECT_EQ(events[2].action.input.kind, InputEvent::Kind::Quit);
}

TEST(ScriptParse, TypeTakesTheRestOfTheLineAfterOneBlank) {
  // The first blank after "type" only separates; the second one, the two in the middle and the one
  // at the end are typed.
  EXPECT_EQ(describe(parseOne("on line type  Ann  Lee ")),
            "on line 1: keys \\x20 A n n \\x20 \\x20 L e e \\x20");
  // A tab separates as well as a blank does, and the # after it is text.
  EXPECT_EQ(describe(parseOne("on line type\t#1")), "on line 1: keys # 1");
  // The count rule does not reach into the text: "2" here is typed.
  EXPECT_EQ(describe(parseOne("on line type 2")), "on line 1: keys 2");
}

TEST(ScriptParse, KeyNames) {
  EXPECT_EQ(keyFromName("space"), " ");
  EXPECT_EQ(keyFromName("esc"), "\x1b");
  EXPECT_EQ(keyFromName("enter"), "\r");
  EXPECT_EQ(keyFromName("backspace"), "\b");
  EXPECT_EQ(keyFromName("tab"), "\t");
  EXPECT_EQ(keyFromName("up"), machine::keys::extended(machine::keys::kScanUp));
  EXPECT_EQ(keyFromName("down"), machine::keys::extended(machine::keys::kScanDown));
  EXPECT_EQ(keyFromName("left"), machine::keys::extended(machine::keys::kScanLeft));
  EXPECT_EQ(keyFromName("right"), machine::keys::extended(machine::keys::kScanRight));
  for (int n = 1; n <= 10; ++n) {
    // The scan codes of f1 to f10 follow one another from 59 to 68. They are written as numbers
    // here, so the test does not lean on the constant kScanF1.
    EXPECT_EQ(keyFromName("f" + std::to_string(n)), machine::keys::extended(58 + n)) << n;
  }
  EXPECT_EQ(keyFromName("Q"), "Q");
  // A lone f is the letter; only f with a number from 1 to 10 is a function key. Names are matched
  // exactly, so capitals and a leading zero give the empty key that stands for unknown.
  EXPECT_EQ(keyFromName("f"), "f");
  EXPECT_EQ(keyFromName("SPACE"), "");
  EXPECT_EQ(keyFromName("f01"), "");
  EXPECT_EQ(keyFromName(""), "");
}

TEST(ScriptParse, MillisAreExact) {
  EXPECT_EQ(parseMillis("0.1"), Micros{100});
  EXPECT_EQ(parseMillis("0.01"), Micros{10});
  EXPECT_EQ(parseMillis("3600000"), Micros{3'600'000'000});
  EXPECT_EQ(parseMillis("2.675"), Micros{2675});  // no binary rounding
  // Text that is not a time as a whole gives no value: "1,5" is not cut down to 1, and a blank in
  // front is not skipped.
  EXPECT_EQ(parseMillis(""), std::nullopt);
  EXPECT_EQ(parseMillis("1,5"), std::nullopt);
  EXPECT_EQ(parseMillis(" 1"), std::nullopt);
}

class ScriptFile : public ::testing::Test {
 protected:
  std::string path(const std::string& name) const { return ::testing::TempDir() + name; }
  void write(const std::string& file, const std::string& text) const {
    // Binary mode keeps CR LF and lone LF as the test wrote them. The stream is a temporary that
    // closes at the end of the statement, so the text is in the file before loadScript opens it.
    std::ofstream(file, std::ios::binary) << text;
  }
};

TEST_F(ScriptFile, LoadsAndNamesTheFileInErrors) {
  const std::string good = path("script_test_good.txt");
  write(good, "on menu key 1\r\nat 2 quit\r\n");
  EXPECT_EQ(loadScript(good).size(), 2u);

  const std::string bad = path("script_test_bad.txt");
  write(bad, "on menu key 1\nat 2 hop\n");
  try {
    loadScript(bad);
    FAIL() << "no error";
  } catch (const UsageError& error) {
    // The whole message is compared: the file is named by the path as it was given, then come the
    // line and the fault.
    EXPECT_EQ(std::string(error.what()), bad + ":2: unknown action 'hop'");
  }
  std::remove(good.c_str());
  std::remove(bad.c_str());
}

TEST_F(ScriptFile, KeepsItsFirstLineForTheCaller) {
  const std::string file = path("script_test_first.txt");
  const struct {
    std::string text;
    std::string firstLine;
  } cases[] = {
      {"# by piramelo 1.0\nat 2 quit\n", "# by piramelo 1.0"},
      {"# no line end", "# no line end"},
      {"", ""},
      // A first line longer than a read, and a first line longer than what is kept.
      {"#" + std::string(5000, 'x') + "\n", "#" + std::string(511, 'x')},
      {"# " + std::string(300, 'y') + "\n", "# " + std::string(300, 'y')},
  };
  for (const auto& c : cases) {
    write(file, c.text);
    // Starts with other text, so that the empty file has to clear it and not just leave it alone.
    std::string first = "old";
    try {
      // The first line is handed over even when loading throws. No more than 512 characters of it
      // are kept: from the 5001 of the long comment remain the # and 511 x, while the line of 302
      // comes back whole.
      loadScript(file, &first);
    } catch (const UsageError&) {
      // the 5000-character comment is too long a line; what was read of it is still kept
    }
    EXPECT_EQ(first, c.firstLine) << c.text.substr(0, 40);
  }
  std::remove(file.c_str());
}

TEST_F(ScriptFile, MissingFilesAndDirectoriesCannotBeRead) {
  // A directory exists and may even open, failing only when it is read; it must give the same kind
  // of error as a missing file.
  for (const std::string& file : {path("script_test_none.txt"), ::testing::TempDir()}) {
    SCOPED_TRACE(file);
    try {
      loadScript(file);
      FAIL() << "no error";
    } catch (const UsageError& error) {
      const std::string message = error.what();
      EXPECT_EQ(message.rfind("cannot read script " + file + ": ", 0), 0u) << message;
      // Some reason has to follow the colon. Its wording comes from the system, so only its
      // presence is checked.
      EXPECT_GT(message.size(), ("cannot read script " + file + ": ").size()) << message;
    }
  }
}

// A source that never ends its line (a device, a pipe) must not keep the reading going: it
// stops at the first line that has grown too long. The source here is a FIFO with a writer
// that gives up after 64 MB, so a reading that does not stop ends anyway, and fails.
TEST_F(ScriptFile, AnEndlessLineStopsTheReadingAtOnce) {
  const std::string fifo = path("script_test_endless");
  // Clears away what an earlier run may have left, since mkfifo fails on a path that exists.
  std::remove(fifo.c_str());
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  constexpr std::size_t kGivesUpAfter = std::size_t{64} << 20;
  // Shared with the writer thread without a lock: only the writer touches it while it runs, and
  // the test reads it after join.
  std::size_t written = 0;
  std::thread writer([&] {
    // The reader's end closing is then an error of the write, not a signal to the process.
    sigset_t brokenPipe;
    // The signal is blocked for the writer thread alone. A write to the closed FIFO then returns
    // -1, which ends the loop below, where the signal would have ended the whole test program.
    sigemptyset(&brokenPipe);
    sigaddset(&brokenPipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &brokenPipe, nullptr);
    // Opening a FIFO for writing waits until someone opens it for reading, so the writer starts
    // only when loadScript has opened its end.
    const int fd = ::open(fifo.c_str(), O_WRONLY);
    const std::string chunk(1 << 16, 'a');
    while (written<kGivesUpAfter&& ::write(fd, chunk.data(), chunk.size())> 0)
      written += chunk.size();
    ::close(fd);
  });
  try {
    loadScript(fifo);
    // ADD_FAILURE lets the test go on where FAIL would return: the thread must be joined first,
    // because destroying one that is still joinable ends the program.
    ADD_FAILURE() << "no error";
  } catch (const UsageError& error) {
    EXPECT_EQ(std::string(error.what()), fifo + ":1: line longer than 4096 characters");
  }
  writer.join();
  std::remove(fifo.c_str());
  // A reader that stops in time closes its end, and the writer falls far short of its 64 MB.
  EXPECT_LT(written, kGivesUpAfter) << "the reading went on to the end of the source";
}

// The reading goes 4096 bytes at a time, so the longest line fills the first read exactly and
// its CR LF comes with the next.
TEST_F(ScriptFile, TheLongestLineIsTakenWholeAcrossReads) {
  // "on line type " is 13 characters, so the line comes to exactly 4096, the longest allowed, and
  // types 4083 keys.
  const std::string longest = "on line type " + std::string(4096 - 13, 'x');
  const std::string file = path("script_test_longest.txt");
  for (const std::string ending : {"\n", "\r\n"}) {
    SCOPED_TRACE(ending.size());
    write(file, longest + ending + "at 1 quit" + ending);
    // With CR LF the line and its carriage return make 4097 bytes, yet it must load: the limit is
    // for the line without its ending.
    const std::vector<ScriptEvent> events = loadScript(file);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(machine::keys::split(events[0].action.input.keys).size(), 4096u - 13);
    EXPECT_EQ(events[1].line, 2);
  }
  // One character more, 4097, is too long. It stands on the second line, so the reads no longer
  // begin where the line does.
  write(file, "at 1 quit\r\n" + longest + "y\r\n");
  try {
    loadScript(file);
    ADD_FAILURE() << "no error";
  } catch (const UsageError& error) {
    EXPECT_EQ(std::string(error.what()), file + ":2: line longer than 4096 characters");
  }
  std::remove(file.c_str());
}

// --- Player ------------------------------------------------------------------------------

std::vector<std::string> files(const std::vector<const ScriptAction*>& actions) {
  // The tests below use shots only, as their file names tell the events apart and show the order
  // in which they came.
  std::vector<std::string> names;
  for (const ScriptAction* action : actions)
    names.push_back(action->shot);
  return names;
}

using Names = std::vector<std::string>;

TEST(ScriptPlayer, TimedEventsRunOnceInOrderOfTimeThenOfFile) {
  ScriptPlayer player(
      parseScript("at 20 shot c\n"
                  "at 10 shot a\n"
                  "at 20 shot d\n"
                  "at 10.001 shot b\n"
                  "at 30 shot e\n",
                  "s.txt"));
  // One microsecond short of 10 ms, so nothing is due yet.
  EXPECT_EQ(files(player.due(9'999)), Names{});
  EXPECT_EQ(files(player.due(10'000)), Names{"a"});
  // The same time asked again gives nothing: an event is handed out once.
  EXPECT_EQ(files(player.due(10'000)), Names{});
  // The order is by time first, so b at 10.001 ms comes before c, which stands at the top of the
  // file. c and d share 20 ms and keep the order of their lines.
  EXPECT_EQ(files(player.due(25'000)), Names({"b", "c", "d"}));
  EXPECT_FALSE(player.finished());
  EXPECT_EQ(files(player.due(1'000'000)), Names{"e"});
  EXPECT_TRUE(player.finished());
}

TEST(ScriptPlayer, PointEventsFireOnTheirVisitInFileOrder) {
  ScriptPlayer player(
      parseScript("on turn 2 shot t2\n"
                  "on menu shot m1\n"
                  "on turn 2 shot t2b\n"
                  "on turn shot t1\n"
                  "on menu 3 shot m3\n",
                  "s.txt"));
  // Each call counts as one visit to its point and gives the events set for that number. The first
  // turn gives t1 although the lines for turn 2 stand before it, and Turn and Menu are counted
  // apart.
  EXPECT_EQ(files(player.reached(Point::Turn)), Names{"t1"});
  EXPECT_EQ(files(player.reached(Point::Menu)), Names{"m1"});
  EXPECT_EQ(files(player.reached(Point::Turn)), Names({"t2", "t2b"}));
  EXPECT_EQ(files(player.reached(Point::Turn)), Names{});
  EXPECT_EQ(files(player.reached(Point::Menu)), Names{});
  // The third visit to Turn had no event but is counted all the same.
  EXPECT_EQ(player.visits(Point::Turn), 3);
  EXPECT_EQ(player.visits(Point::Menu), 2);
  EXPECT_FALSE(player.finished());
  EXPECT_EQ(files(player.reached(Point::Menu)), Names{"m3"});
  EXPECT_TRUE(player.finished());
}

TEST(ScriptPlayer, AnEventWhoseTriggerNeverComesKeepsItUnfinished) {
  ScriptPlayer player(parseScript("on ask quit\nat 5 quit\n", "s.txt"));
  // Far past the 5 ms of the timed quit, so that one is used up. What remains waits for Ask, and
  // neither time nor a visit to another point can set it off.
  player.due(1'000'000'000);
  player.reached(Point::Exit);
  EXPECT_FALSE(player.finished());
  player.reached(Point::Ask);
  EXPECT_TRUE(player.finished());
}

TEST(ScriptPlayer, VisitsAreCountedWithoutAScript) {
  ScriptPlayer player;
  // With no events there is nothing left to wait for, so an empty player is finished from the
  // start. Visits are counted nevertheless.
  EXPECT_TRUE(player.finished());
  EXPECT_TRUE(player.reached(Point::Page).empty());
  player.reached(Point::Page);
  EXPECT_EQ(player.visits(Point::Page), 2);
  EXPECT_EQ(player.visits(Point::Title), 0);
  EXPECT_TRUE(player.due(1'000'000).empty());
}

}  // namespace
}  // namespace piramelo::harness
