// SPDX-License-Identifier: MIT
#include "backends/support/pad_letters.h"

#include <gtest/gtest.h>

#include "machine/code_page.h"

namespace piramelo::backends::support {
namespace {

using Keys = std::vector<std::string>;
// Checks the letters a controller can spell with and the keys PadSpeller sends to a prompt for
// each command. The speller remembers whether a letter is on show, so every answer depends on the
// calls before it.
const std::string kBackspace = "\b";

TEST(PadLetters, TheLettersAreTheCapitalsSmallLettersDigitsCodePageLettersAndTheSpace) {
  const Keys& letters = padLetters();
  // 102 letters in all: the small ones start at 26, the digits at 52, and the space is last, at
  // 101.
  ASSERT_EQ(letters.size(), 26u + 26u + 10u + 39u + 1u);
  EXPECT_EQ(letters.front(), "A");
  EXPECT_EQ(letters[26], "a");
  EXPECT_EQ(letters[52], "0");
  EXPECT_EQ(letters.back(), " ");
  // The cast matters for code page bytes from 0x80 up, which are negative where char is signed.
  for (const std::string& letter : letters)
    EXPECT_TRUE(machine::isTypable(static_cast<unsigned char>(letter[0]))) << letter;
}

// Each step deletes the letter shown and types the next, so the prompt shows what is chosen.
TEST(PadLetters, UpAndDownStepTheLetterShownAndWrapRound) {
  PadSpeller speller;
  // No letter is on show yet, so nothing is deleted first.
  EXPECT_EQ(speller.keysFor(PadCommand::NextLetter), Keys{"A"});
  EXPECT_EQ(speller.keysFor(PadCommand::NextLetter), (Keys{kBackspace, "B"}));
  EXPECT_EQ(speller.keysFor(PadCommand::LetterBefore), (Keys{kBackspace, "A"}));
  EXPECT_EQ(speller.keysFor(PadCommand::LetterBefore), (Keys{kBackspace, " "}));
  EXPECT_EQ(speller.keysFor(PadCommand::NextLetter), (Keys{kBackspace, "A"}));
}

TEST(PadLetters, RightKeepsTheLetterLeftDeletesAndTheEndIsEnter) {
  PadSpeller speller;
  speller.keysFor(PadCommand::NextLetter);
  // The letter already stands at the prompt, so keeping it sends no key.
  EXPECT_EQ(speller.keysFor(PadCommand::KeepLetter), Keys{});
  // The next letter starts afresh, the kept one stays.
  EXPECT_EQ(speller.keysFor(PadCommand::LetterBefore), Keys{" "});
  EXPECT_EQ(speller.keysFor(PadCommand::DeleteLetter), Keys{kBackspace});
  EXPECT_EQ(speller.keysFor(PadCommand::KeepLetter), Keys{" "}) << "nothing chosen: a blank";
  EXPECT_EQ(speller.keysFor(PadCommand::EndLine), Keys{"\r"});
}

}  // namespace
}  // namespace piramelo::backends::support
