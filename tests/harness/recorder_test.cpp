// SPDX-License-Identifier: MIT
#include "harness/recorder.h"

#include "files/file_error.h"
#include "files/text_out.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/options.h"
#include "harness/script.h"
#include "machine/errors.h"
#include "machine/keyboard.h"
#include "support/run_piramelo.h"

namespace piramelo::harness {

using machine::Micros;
namespace {

// One row of the table below: the key's bytes as the keyboard gives them, and the word a script
// writes for it. An extended key is two bytes, a NUL and then its scan code, so both fields are
// std::string and not char.
struct NameCase {
  std::string key;
  std::string name;
};

TEST(ScriptKeyName, NamesEveryKeyTheWindowGives) {
  const std::vector<NameCase> cases = {
      {"8", "8"},
      {"Q", "Q"},
      {"#", "#"},
      {"~", "~"},
      {" ", "space"},
      {"\x1b", "esc"},
      {"\r", "enter"},
      {"\b", "backspace"},
      {"\t", "tab"},
      {machine::keys::extended(machine::keys::kScanUp), "up"},
      {machine::keys::extended(machine::keys::kScanDown), "down"},
      {machine::keys::extended(machine::keys::kScanLeft), "left"},
      {machine::keys::extended(machine::keys::kScanRight), "right"},
      {machine::keys::extended(machine::keys::kScanF1), "f1"},
      {machine::keys::extended(machine::keys::kScanF1 + 9), "f10"},
  };
  for (const NameCase& c : cases) {
    EXPECT_EQ(scriptKeyName(c.key), c.name) << c.name;
  }
}

// An empty name is how scriptKeyName says that a key cannot be written after "key". The list takes
// control bytes, a byte above ASCII, two different characters in one key, and kScanF1 + 10, which
// is one past f10.
TEST(ScriptKeyName, KeysNoScriptCanWriteHaveNoName) {
  for (const std::string& key :
       {std::string(), std::string("\x01"), std::string("\x7f"), std::string("\xe9"),
        machine::keys::extended(machine::keys::kScanF1 + 10), machine::keys::extended(0x10),
        std::string("ab")}) {
    EXPECT_EQ(scriptKeyName(key), "") << static_cast<int>(key.empty() ? 0 : key[0]);
  }
}

// Every key a script can name comes back as itself: the names are keyFromName's inverse.
TEST(ScriptKeyName, GivesBackWhatKeyFromNameReads) {
  std::vector<std::string> names = {"space", "esc",  "enter", "backspace", "tab",
                                    "up",    "down", "left",  "right"};
  for (int f = 1; f <= 10; ++f)
    names.push_back("f" + std::to_string(f));
  // Starts at '!' and not at the blank before it: the blank's name is "space", which the list
  // above already holds.
  for (char c = '!'; c <= '~'; ++c)
    names.emplace_back(1, c);
  for (const std::string& name : names) {
    const std::string key = keyFromName(name);
    // keyFromName answers an unknown name with an empty key, so this stops at the name that could
    // not be read before its way back is tried.
    ASSERT_FALSE(key.empty()) << name;
    EXPECT_EQ(scriptKeyName(key), name);
  }
}

TEST(ScriptMillis, WholeMillisecondsAndUpToThreeDecimals) {
  EXPECT_EQ(scriptMillis(0), "0");
  EXPECT_EQ(scriptMillis(1'500'000), "1500");
  EXPECT_EQ(scriptMillis(1'500'250), "1500.25");
  EXPECT_EQ(scriptMillis(1'234'567), "1234.567");
  EXPECT_EQ(scriptMillis(10), "0.01");
  EXPECT_EQ(scriptMillis(1), "0.001");
  // The way back must be exact to the microsecond: 3'600'000'001 is written as "3600000.001" and
  // has to be read as the same number, since a replay takes its times from this text.
  for (Micros micros : {Micros{0}, Micros{1}, Micros{999}, Micros{1'000}, Micros{3'600'000'001}}) {
    EXPECT_EQ(parseMillis(scriptMillis(micros)), micros);
  }
}

class RecorderTest : public testing::Test {
 protected:
  // Splits what has been recorded so far at its line ends. The line end after the last row gives
  // no extra empty line, so the count is the header plus one for each event written.
  std::vector<std::string> lines() const {
    std::vector<std::string> out;
    std::istringstream in(text.text());
    std::string line;
    while (std::getline(in, line))
      out.push_back(line);
    return out;
  }

  // Declared before the recorder, which is built with its address: members are built in this order
  // and destroyed in reverse, so the text outlives the recorder that writes to it.
  files::TextCollector text;
  Recorder recorder{&text};
};

TEST_F(RecorderTest, WritesOneScriptLineForEveryEvent) {
  // Times go in as microseconds and come out as milliseconds without trailing zeros: 13'508'809
  // gives 13508.809, and 15'000'480 gives 15000.48. Joystick 0 is written as A and 1 as B.
  recorder.record(keyEvent(13'508'809, " "));
  recorder.record(keyEvent(15'000'000, "8"));
  recorder.record(keyEvent(15'000'480, machine::keys::extended(machine::keys::kScanLeft)));
  recorder.record(buttonEvent(16'000'010, 0, true));
  recorder.record(buttonEvent(16'250'000, 1, false));
  recorder.record(stickEvent(17'000'001, 1, 0, 255));
  const std::vector<std::string> got = lines();
  // Six events and the header line that comes before them.
  ASSERT_EQ(got.size(), 7u);
  // rfind with position 0 can match only at the very start, so a result of 0 means that the line
  // begins with this text.
  EXPECT_EQ(got[0].rfind("# ", 0), 0u);
  EXPECT_EQ(got[1], "at 13508.809 key space");
  EXPECT_EQ(got[2], "at 15000 key 8");
  EXPECT_EQ(got[3], "at 15000.48 key left");
  EXPECT_EQ(got[4], "at 16000.01 button A down");
  EXPECT_EQ(got[5], "at 16250 button B up");
  EXPECT_EQ(got[6], "at 17000.001 stick B 0 255");
}

// The key cannot be replayed, but it must not spoil the script either: a line that starts with #
// is skipped by parseScript, so the rest of a recording can still be loaded.
TEST_F(RecorderTest, AKeyWithoutANameBecomesAComment) {
  recorder.record(keyEvent(1'000, "\x01"));
  const std::vector<std::string> got = lines();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[1].rfind("#", 0), 0u);
  EXPECT_TRUE(parseScript(text.text(), "rec").empty());
}

// A Portuguese letter has no key name: it is typed, in UTF-8, and reads back as its byte.
TEST_F(RecorderTest, APortugueseLetterIsTypedInUtf8) {
  // Byte 0x84 is the keyboard's own code for the letter. The script holds it as UTF-8 after
  // "type", and parsing has to turn those two bytes back into the one.
  recorder.record(keyEvent(1'000, "\x84"));
  const std::vector<std::string> got = lines();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[1], "at 1 type \u00e3");
  const std::vector<ScriptEvent> events = parseScript(text.text(), "rec");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(machine::keys::split(events[0].action.input.keys), std::vector<std::string>{"\x84"});
}

// The header names the program; the end of the program is the end of the replay.
TEST_F(RecorderTest, NamesTheVersionAndEndsWithAQuitAtTheEnd) {
  recorder.record(keyEvent(1'000, "8"));
  // finish takes the end time in microseconds like an event, so 61'250'500 becomes a quit at
  // 61250.5 ms, after the header and the one key.
  recorder.finish(61'250'500);
  const std::vector<std::string> got = lines();
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].rfind("# Piramelo input recording by " + app::versionText() + ":", 0), 0u);
  EXPECT_EQ(got[2], "at 61250.5 quit");
}

// The version is what stands between "by " and the colon, blanks included. A comment of another
// kind or a plain script line gives an empty string and no error.
TEST(RecordedVersion, ReadsTheHeaderOfARecordingOnly) {
  const struct {
    const char* first;
    const char* version;
  } cases[] = {
      {"# Piramelo input recording by piramelo 0.9: play it again", "piramelo 0.9"},
      {"# my own script", ""},
      {"at 1 quit", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(recordedVersion(c.first), c.version) << c.first;
}

TEST_F(RecorderTest, TheRecordingReadsBackAsTheSameEventsInTheSameOrder) {
  // Two keys share one time here, and so do the stick and the button further down: with equal
  // times only the order of the lines can keep them apart.
  recorder.record(keyEvent(2'000'000, "#"));
  recorder.record(keyEvent(2'000'000, "\x1b"));
  recorder.record(keyEvent(2'500'123, machine::keys::extended(machine::keys::kScanF1 + 9)));
  recorder.record(stickEvent(3'000'000, 0, 12, 200));
  recorder.record(buttonEvent(3'000'000, 0, true));
  recorder.record(buttonEvent(3'100'000, 0, false));
  const std::vector<ScriptEvent> events = parseScript(text.text(), "rec");
  ASSERT_EQ(events.size(), 6u);
  for (const ScriptEvent& e : events)
    EXPECT_TRUE(e.timed);
  EXPECT_EQ(events[0].at, 2'000'000);
  EXPECT_EQ(machine::keys::split(events[0].action.input.keys), std::vector<std::string>{"#"});
  EXPECT_EQ(machine::keys::split(events[1].action.input.keys), std::vector<std::string>{"\x1b"});
  EXPECT_EQ(events[2].at, 2'500'123);
  EXPECT_EQ(machine::keys::split(events[2].action.input.keys),
            std::vector<std::string>{machine::keys::extended(machine::keys::kScanF1 + 9)});
  EXPECT_EQ(events[3].action.input.kind, InputEvent::Kind::Stick);
  EXPECT_EQ(events[3].action.input.joystick, 0);
  EXPECT_EQ(events[3].action.input.x, 12);
  EXPECT_EQ(events[3].action.input.y, 200);
  EXPECT_EQ(events[4].action.input.kind, InputEvent::Kind::Button);
  EXPECT_TRUE(events[4].action.input.down);
  EXPECT_FALSE(events[5].action.input.down);

  // Played back, the events come due at the same times and in the order they were given.
  ScriptPlayer player(events);
  // One microsecond before the first time nothing may come out, so times are not rounded to whole
  // milliseconds on the way.
  EXPECT_TRUE(player.due(1'999'999).empty());
  const std::vector<const ScriptAction*> first = player.due(2'000'000);
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first[0]->input.keys, "#");
  EXPECT_EQ(first[1]->input.keys, "\x1b");
  // Three events: the f10 key of 2'500'123, which no call has asked for yet, and the stick and
  // button of 3'000'000. A late call hands over what has come due since the last one.
  EXPECT_EQ(player.due(3'000'000).size(), 3u);
  EXPECT_EQ(player.due(3'100'000).size(), 1u);
  EXPECT_TRUE(player.finished());
}

TEST(Recorder, ADisabledRecorderWritesNothingAndAnUnwritablePathIsAFileError) {
  // Built without a target, the recorder is off: record may still be called and does nothing, so
  // callers need not ask enabled() first.
  Recorder none;
  EXPECT_FALSE(none.enabled());
  none.record(keyEvent(0, "8"));
  // The path is opened in the constructor, so the error comes at once and not with the first
  // event.
  EXPECT_THROW(Recorder{std::string("/nonexistent-dir/rec.script")}, files::FileError);
}

}  // namespace
}  // namespace piramelo::harness
