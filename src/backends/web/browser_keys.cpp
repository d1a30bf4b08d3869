// SPDX-License-Identifier: MIT
#include "backends/web/browser_keys.h"

#include <array>
#include <charconv>
#include <optional>

namespace piramelo::backends::web {

namespace {

using support::KeyKind;

struct NamedKey {
  std::string_view code;
  KeyKind kind;
};

constexpr std::array<NamedKey, 10> kNamedKeys = {{
    {"Escape", KeyKind::Escape},
    {"Enter", KeyKind::Enter},
    {"NumpadEnter", KeyKind::KeypadEnter},
    {"Backspace", KeyKind::Backspace},
    {"Tab", KeyKind::Tab},
    {"ArrowUp", KeyKind::Up},
    {"ArrowDown", KeyKind::Down},
    {"ArrowLeft", KeyKind::Left},
    {"ArrowRight", KeyKind::Right},
    {"Pause", KeyKind::Pause},
}};

// The number that follows `prefix` in `code` ("F10" -> 10), if the rest is all digits.
std::optional<int> numberAfter(std::string_view code, std::string_view prefix) {
  // Something must follow the prefix, so a bare "F" gives no number.
  if (code.size() <= prefix.size() || code.substr(0, prefix.size()) != prefix) return std::nullopt;
  const std::string_view digits = code.substr(prefix.size());
  int number = 0;
  // Parsing stops at the first character that is no digit, so "NumpadAdd" fails on `end`; a number
  // too large for an int fails on `error`.
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return number;
}

}  // namespace

// The exact names are tried first, then the numbered families. alt and repeat are set before
// either, so they reach the caller whichever way the key is matched.
support::KeyPress keyPressFromCode(std::string_view code, bool alt, bool repeat) {
  support::KeyPress press;
  press.alt = alt;
  press.repeat = repeat;
  for (const NamedKey& named : kNamedKeys) {
    if (named.code == code) {
      press.kind = named.kind;
      return press;
    }
  }
  // "Numpad7" becomes keypad digit 7. A number above 9 falls through to the "F" test, which its
  // prefix fails.
  if (const auto digit = numberAfter(code, "Numpad"); digit && *digit <= 9) {
    press.kind = KeyKind::KeypadDigit;
    press.number = *digit;
  } else if (const auto function = numberAfter(code, "F"); function && *function >= 1) {
    press.kind = KeyKind::Function;
    press.number = *function;
  }
  // A code that matched nothing, such as "KeyA", leaves with the kind a new KeyPress starts with.
  return press;
}

}  // namespace piramelo::backends::web
