// SPDX-License-Identifier: MIT
#include "backends/support/key_translation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine/keyboard.h"

namespace piramelo::backends::support {
namespace {

using Keys = std::vector<std::string>;

// Checks the two ways a KeyTranslator is fed: keyDown for key presses, which gives either a key
// for the game or a command for the port, and text for typed UTF-8, which gives one code page byte
// per character. A keypad digit can arrive both ways, so keyDown remembers it and the next text
// call drops the matching digit. That memory is the state the last tests probe, and there the
// order of calls matters. The tables of cases run each press on a translator of its own.
struct KeyCase {
  const char* name;
  KeyPress press;
  std::string key;
};

class GameKeyTest : public testing::TestWithParam<KeyCase> {};

TEST_P(GameKeyTest, GivesTheOldPcKey) {
  KeyTranslator translator;
  const KeyOutcome outcome = translator.keyDown(GetParam().press);
  EXPECT_EQ(outcome.key, GetParam().key);
  EXPECT_EQ(outcome.command, PortCommand::None);
}

// A KeyPress is written as kind, number, Alt held, repeat. Arrows and function keys give two
// characters, a zero and the scan code, as old PC BASIC's INKEY$ does: F1 is 59, which is ';', and
// F10 is 68, which is 'D'. The length 2 has to be given, since a string made from the bare literal
// would end at the zero.
const KeyCase kGameKeys[] = {
    {"Esc", {KeyKind::Escape}, "\x1b"},
    {"Enter", {KeyKind::Enter}, "\r"},
    {"KeypadEnter", {KeyKind::KeypadEnter}, "\r"},
    {"Backspace", {KeyKind::Backspace}, "\b"},
    {"Tab", {KeyKind::Tab}, "\t"},
    {"Up", {KeyKind::Up}, std::string("\0H", 2)},
    {"Down", {KeyKind::Down}, std::string("\0P", 2)},
    {"Left", {KeyKind::Left}, std::string("\0K", 2)},
    {"Right", {KeyKind::Right}, std::string("\0M", 2)},
    {"F1", {KeyKind::Function, 1}, std::string("\0;", 2)},
    {"F8", {KeyKind::Function, 8}, std::string("\0B", 2)},
    {"F10", {KeyKind::Function, 10}, std::string("\0D", 2)},
    {"Keypad0", {KeyKind::KeypadDigit, 0}, "0"},
    {"Keypad8", {KeyKind::KeypadDigit, 8}, "8"},
    {"RepeatedKeypad4", {KeyKind::KeypadDigit, 4, false, true}, "4"},
    {"RepeatedUp", {KeyKind::Up, 0, false, true}, std::string("\0H", 2)},
    {"AltEsc", {KeyKind::Escape, 0, true}, "\x1b"},
    {"TextKey", {KeyKind::Other}, ""},
};

INSTANTIATE_TEST_SUITE_P(Keys, GameKeyTest, testing::ValuesIn(kGameKeys),
                         [](const testing::TestParamInfo<KeyCase>& c) {
                           // GoogleTest needs these names to be unique within the suite and made
                           // of letters and digits, so new cases must keep to that.
                           return std::string(c.param.name);
                         });

struct CommandCase {
  const char* name;
  KeyPress press;
  PortCommand command;
};

class PortKeyTest : public testing::TestWithParam<CommandCase> {};

TEST_P(PortKeyTest, NeverReachesTheGame) {
  KeyTranslator translator;
  const KeyOutcome outcome = translator.keyDown(GetParam().press);
  // This also holds for the repeats whose command is None: they are swallowed, not passed on to
  // the game as keys.
  EXPECT_EQ(outcome.key, "");
  EXPECT_EQ(outcome.command, GetParam().command);
}

// Alt turns Enter into a command but makes no difference to F12, and it leaves Esc a game key in
// the table above.
const CommandCase kPortKeys[] = {
    {"F9", {KeyKind::Function, 9}, PortCommand::ToggleMute},
    {"F11", {KeyKind::Function, 11}, PortCommand::ToggleFullscreen},
    {"F12", {KeyKind::Function, 12}, PortCommand::Screenshot},
    {"AltEnter", {KeyKind::Enter, 0, true}, PortCommand::ToggleFullscreen},
    {"AltKeypadEnter", {KeyKind::KeypadEnter, 0, true}, PortCommand::ToggleFullscreen},
    // Holding the key must not flicker the window in and out of full screen.
    {"RepeatedF11", {KeyKind::Function, 11, false, true}, PortCommand::None},
    {"RepeatedAltEnter", {KeyKind::Enter, 0, true, true}, PortCommand::None},
    // Nor give a shot, or a mute and unmute, for every repeat.
    {"RepeatedF9", {KeyKind::Function, 9, false, true}, PortCommand::None},
    {"RepeatedF12", {KeyKind::Function, 12, false, true}, PortCommand::None},
    {"AltF12", {KeyKind::Function, 12, true}, PortCommand::Screenshot},
};

INSTANTIATE_TEST_SUITE_P(Keys, PortKeyTest, testing::ValuesIn(kPortKeys),
                         [](const testing::TestParamInfo<CommandCase>& c) {
                           return std::string(c.param.name);
                         });

TEST(KeyText, PrintableAsciiGivesOneKeyPerCharacter) {
  KeyTranslator translator;
  EXPECT_EQ(translator.text("a Q~"), (Keys{"a", " ", "Q", "~"}));
}

TEST(KeyText, PortugueseLettersGiveTheirCodePageBytes) {
  KeyTranslator translator;
  // Each accented letter comes in as two UTF-8 bytes and leaves as one: C3 A3 becomes 84, and C3
  // 87 becomes 80.
  EXPECT_EQ(translator.text("Jo\xc3\xa3o \xc3\x87"), (Keys{"J", "o", "\x84", "o", " ", "\x80"}));
}

// Every letter of the code page is typed as its byte; one it lacks as its base letter.
TEST(KeyText, EveryCodePageLetterIsTypedAndOthersAsTheirBaseLetter) {
  KeyTranslator translator;
  // Only the e with two dots is missing from the code page, so it becomes a plain e, while the
  // others keep their own bytes.
  EXPECT_EQ(translator.text("Zo\xc3\xab \xc3\x91u \xc2\xaa\xc2\xba"),
            (Keys{"Z", "o", "e", " ", "\xa5", "u", " ", "\xa6", "\xa7"}));
  EXPECT_EQ(translator.text("\xc3\xa8\xc3\xb1"), (Keys{"\x8a", "\xa4"}));
}

TEST(KeyText, OtherCharactersBeyondAsciiAndControlsAreDropped) {
  KeyTranslator translator;
  EXPECT_EQ(translator.text("\xc3\x86"), Keys{});                  // AE
  // All three bytes of the euro sign go together, and the letters on either side survive.
  EXPECT_EQ(translator.text("x\xe2\x82\xacy"), (Keys{"x", "y"}));  // euro sign between
  // Esc and Enter already come through keyDown, so taking them from text too would give them
  // twice.
  EXPECT_EQ(translator.text("\x7f\x1b\r"), Keys{});
}

// A keypad key with Num Lock on gives a key press and then the same digit as text.
TEST(KeypadDigits, TextOfTheSamePressIsSwallowed) {
  KeyTranslator translator;
  EXPECT_EQ(translator.keyDown({KeyKind::KeypadDigit, 7}).key, "7");
  EXPECT_EQ(translator.text("7"), Keys{});
}

TEST(KeypadDigits, EveryRepeatIsCountedOnce) {
  KeyTranslator translator;
  Keys got;
  for (int i = 0; i < 3; ++i) {
    // The second and third presses are marked as repeats. Each one must arm the swallowing again,
    // or the digits that follow as text would add extra fives to the three expected.
    got.push_back(translator.keyDown({KeyKind::KeypadDigit, 5, false, i > 0}).key);
    for (const std::string& key : translator.text("5"))
      got.push_back(key);
  }
  EXPECT_EQ(got, (Keys{"5", "5", "5"}));
}

// With Num Lock off no text follows, and the next real digit typed must not be lost.
TEST(KeypadDigits, WithoutTextTheNextTypedDigitStillCounts) {
  KeyTranslator translator;
  EXPECT_EQ(translator.keyDown({KeyKind::KeypadDigit, 8}).key, "8");
  // The press of the ordinary 8 key gives no key itself but ends the wait for the keypad's text,
  // so the 8 that follows is kept.
  EXPECT_EQ(translator.keyDown({KeyKind::Other}).key, "");
  EXPECT_EQ(translator.text("8"), Keys{"8"});
}

TEST(KeypadDigits, OnlyTheMatchingDigitIsSwallowed) {
  KeyTranslator translator;
  translator.keyDown({KeyKind::KeypadDigit, 4});
  // Text that does not match is kept and also ends the wait, which is why the 4 on the next line
  // is typed.
  EXPECT_EQ(translator.text("x"), Keys{"x"});
  EXPECT_EQ(translator.text("4"), Keys{"4"});
}

TEST(KeypadDigits, ATextEventAfterOtherKeysIsNotSwallowed) {
  KeyTranslator translator;
  translator.keyDown({KeyKind::KeypadDigit, 2});
  // Any remembered digit must not outlive another key press, here Enter, or the 2 typed after it
  // would be lost.
  translator.keyDown({KeyKind::Enter});
  EXPECT_EQ(translator.text("2"), Keys{"2"});
}

}  // namespace
}  // namespace piramelo::backends::support
