// SPDX-License-Identifier: MIT
#include "backends/support/key_translation.h"

#include "machine/code_page.h"
#include "machine/keyboard.h"

namespace piramelo::backends::support {

namespace {

// Sorts key presses into bytes for the game and commands for the window. Keys known by their kind
// are settled on the press itself, while typed characters arrive as text. The two paths share the
// last keypad digit, so a press must be handled before the text it produces.
constexpr int kLastGameFunctionKey = 10;
constexpr int kMuteFunctionKey = 9;
constexpr int kFullscreenFunctionKey = 11;
constexpr int kScreenshotFunctionKey = 12;

bool isEnter(KeyKind kind) {
  return kind == KeyKind::Enter || kind == KeyKind::KeypadEnter;
}

// A repeat still gives an empty key, so holding F11 neither toggles again nor reaches the game.
KeyOutcome portCommand(const KeyPress& press, PortCommand command) {
  return {"", press.repeat ? PortCommand::None : command};
}

// The window's keys are picked out first because F9 also lies within the game's range of 1 to 10.
KeyOutcome functionKey(const KeyPress& press) {
  switch (press.number) {
    case kMuteFunctionKey:
      return portCommand(press, PortCommand::ToggleMute);
    case kFullscreenFunctionKey:
      return portCommand(press, PortCommand::ToggleFullscreen);
    case kScreenshotFunctionKey:
      return portCommand(press,
                         press.shift ? PortCommand::ShownScreenshot : PortCommand::Screenshot);
    default:
      break;
  }
  // Number 1 gives kScanF1 itself and 10 gives kScanF1 + 9; numbers outside that range give
  // nothing.
  if (press.number > kLastGameFunctionKey || press.number < 1) return {};
  return {machine::keys::extended(
      static_cast<unsigned char>(machine::keys::kScanF1 + press.number - 1))};
}

std::string gameKey(const KeyPress& press) {
  switch (press.kind) {
    case KeyKind::Escape:
      return std::string(1, machine::keys::kEsc);
    case KeyKind::Enter:
    case KeyKind::KeypadEnter:
      return std::string(1, machine::keys::kEnter);
    case KeyKind::Backspace:
      return std::string(1, machine::keys::kBackspace);
    case KeyKind::Tab:
      return std::string(1, machine::keys::kTab);
    case KeyKind::Up:
      return machine::keys::extended(machine::keys::kScanUp);
    case KeyKind::Down:
      return machine::keys::extended(machine::keys::kScanDown);
    case KeyKind::Left:
      return machine::keys::extended(machine::keys::kScanLeft);
    case KeyKind::Right:
      return machine::keys::extended(machine::keys::kScanRight);
    case KeyKind::KeypadDigit:
      return std::string(1, static_cast<char>('0' + press.number % 10));
    case KeyKind::Function:
    case KeyKind::Other:
    case KeyKind::Pause:
    case KeyKind::Modifier:
      break;
  }
  return {};
}

}  // namespace

KeyOutcome KeyTranslator::keyDown(const KeyPress& press) {
  // A digit whose text event never came must not swallow a character typed later.
  swallow_ = 0;
  if (press.alt && isEnter(press.kind)) return portCommand(press, PortCommand::ToggleFullscreen);
  if (press.kind == KeyKind::Function) return functionKey(press);
  if (press.kind == KeyKind::Pause) return portCommand(press, PortCommand::Pause);
  KeyOutcome outcome{gameKey(press)};
  if (press.kind == KeyKind::KeypadDigit) swallow_ = outcome.key[0];
  return outcome;
}

std::vector<std::string> KeyTranslator::text(std::string_view utf8) {
  std::vector<std::string> keys;
  const std::optional<std::vector<char32_t>> characters = machine::decodeUtf8(utf8);
  // Text that fails to decode gives no keys, but the pending digit is still cleared below.
  if (characters) {
    for (const char32_t c : *characters) {
      // Only the first match is dropped: after keypad 5, the text "55" still gives one "5".
      if (swallow_ != 0 && c == static_cast<unsigned char>(swallow_)) {
        swallow_ = 0;
        continue;
      }
      // Printable ASCII and the Portuguese letters (as their code page bytes) reach the game;
      // controls and every other character have no key on the old keyboard.
      const std::optional<std::string> key = machine::keyForCharacter(c);
      if (key && machine::isTypable(static_cast<unsigned char>((*key)[0]))) keys.push_back(*key);
    }
  }
  // Forgotten even when unmatched, so the digit affects one text event at most.
  swallow_ = 0;
  return keys;
}

}  // namespace piramelo::backends::support
