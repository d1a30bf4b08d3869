// SPDX-License-Identifier: MIT
#include "backends/support/pad_letters.h"

#include "machine/code_page.h"
#include "machine/keyboard.h"

namespace piramelo::backends::support {

namespace {

// Spells a name by typing and deleting: PadSpeller answers each command with the keys to feed, in
// order. All it remembers is the index in padLetters of the letter typed but not yet kept. A new
// prompt needs reset first, or its first step would begin with a backspace for a letter typed
// elsewhere.
std::vector<std::string> letterList() {
  std::vector<std::string> letters;
  for (char c = 'A'; c <= 'Z'; ++c)
    letters.emplace_back(1, c);
  for (char c = 'a'; c <= 'z'; ++c)
    letters.emplace_back(1, c);
  for (char c = '0'; c <= '9'; ++c)
    letters.emplace_back(1, c);
  // An int, because an unsigned char could not pass 0xFF and the loop would not end.
  for (int byte = 0x80; byte <= 0xFF; ++byte) {
    if (machine::codePageLetter(static_cast<unsigned char>(byte)))
      letters.emplace_back(1, static_cast<char>(byte));
  }
  letters.emplace_back(" ");
  return letters;
}

const std::string kBackspace(1, machine::keys::kBackspace);
const std::string kEnter(1, machine::keys::kEnter);

}  // namespace

const std::vector<std::string>& padLetters() {
  static const std::vector<std::string> kLetters = letterList();
  return kLetters;
}

// Up from nothing chosen starts at A, down at the space; both wrap round.
std::vector<std::string> PadSpeller::step(int by) {
  const int count = static_cast<int>(padLetters().size());
  std::vector<std::string> keys;
  int next = by > 0 ? 0 : count - 1;
  if (chosen_ != kNone) {
    keys.push_back(kBackspace);
    // Adding count keeps the remainder from going negative: from 0 a step of -1 gives count - 1,
    // the space.
    next = (chosen_ + by + count) % count;
  }
  chosen_ = next;
  keys.push_back(padLetters()[static_cast<std::size_t>(next)]);
  return keys;
}

std::vector<std::string> PadSpeller::keysFor(PadCommand command) {
  switch (command) {
    case PadCommand::NextLetter:
      return step(1);
    case PadCommand::LetterBefore:
      return step(-1);
    case PadCommand::KeepLetter:
      // Nothing chosen: moving on leaves a blank.
      if (chosen_ == kNone) return {" "};
      // The letter is already typed, so keeping it needs no key, only forgetting.
      chosen_ = kNone;
      return {};
    case PadCommand::DeleteLetter:
      chosen_ = kNone;
      // Sent even with nothing chosen, so it then goes to the letters kept before.
      return {kBackspace};
    case PadCommand::EndLine:
      chosen_ = kNone;
      return {kEnter};
    case PadCommand::None:
    case PadCommand::Pause:
      break;
  }
  return {};
}

}  // namespace piramelo::backends::support
