// SPDX-License-Identifier: MIT
#include "machine/code_page.h"

#include <array>

namespace piramelo::machine {

namespace {

// Converts between Unicode code points, UTF-8 and single code page bytes. One table of letter
// pairs serves both directions by linear search, so a letter's byte and code point cannot drift
// apart. A character becomes a key by trying ASCII, then that table, then the base letters; stored
// bytes go back to UTF-8 through the same table. Nothing here keeps state between calls.
struct Letter {
  unsigned char byte;
  char32_t codePoint;
};

// The Portuguese letters first, then the code page's other letters.
constexpr std::array<Letter, 39> kLetters{{
    {0xA0, U'\u00E1'}, {0x85, U'\u00E0'}, {0x83, U'\u00E2'}, {0x84, U'\u00E3'}, {0x82, U'\u00E9'},
    {0x88, U'\u00EA'}, {0xA1, U'\u00ED'}, {0xA2, U'\u00F3'}, {0x93, U'\u00F4'}, {0x94, U'\u00F5'},
    {0xA3, U'\u00FA'}, {0x81, U'\u00FC'}, {0x87, U'\u00E7'}, {0x86, U'\u00C1'}, {0x91, U'\u00C0'},
    {0x8F, U'\u00C2'}, {0x8E, U'\u00C3'}, {0x90, U'\u00C9'}, {0x89, U'\u00CA'}, {0x8B, U'\u00CD'},
    {0x9F, U'\u00D3'}, {0x8C, U'\u00D4'}, {0x99, U'\u00D5'}, {0x96, U'\u00DA'}, {0x9A, U'\u00DC'},
    {0x80, U'\u00C7'}, {0x8A, U'\u00E8'}, {0x8D, U'\u00EC'}, {0x95, U'\u00F2'}, {0x97, U'\u00F9'},
    {0x92, U'\u00C8'}, {0x98, U'\u00CC'}, {0xA9, U'\u00D2'}, {0x9D, U'\u00D9'}, {0xA4, U'\u00F1'},
    {0xA5, U'\u00D1'}, {0xA6, U'\u00AA'}, {0xA7, U'\u00BA'}, {0xE1, U'\u00DF'},
}};

// The letter each accented Latin letter (U+00C0 to U+017F) is written with, '.' for one that
// has none (Æ, the signs × and ÷, Þ, Œ and the like).
constexpr std::string_view kBaseLetters =
    "AAAAAA.CEEEEIIIIDNOOOOO.OUUUUY.."
    "aaaaaa.ceeeeiiiidnooooo.ouuuuy.y"
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGg"
    "GgGgHhHhIiIiIiIiIi..JjKk.LlLlLlL"
    "lLlNnNnNn...OoOoOo..RrRrRrSsSsSs"
    "SsTtTtTtUuUuUuUuUuUuWwYyYZzZzZz.";
constexpr char32_t kFirstAccented = 0xC0;
// The table is indexed by distance from U+00C0, so one character too few would shift the letters
// after it. Six rows of 32 give the 192 needed.
static_assert(kBaseLetters.size() == 0x180 - kFirstAccented, "one base letter a character");

constexpr char32_t kReplacement = U'\uFFFD';
constexpr char32_t kFirstPrintable = 0x20;
constexpr char32_t kLastAscii = 0x7F;

// Continuation bytes have the form 10xxxxxx, 0x80 to 0xBF.
bool isContinuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

// The length of the sequence that `lead` starts and the bits it carries; 0 for a bad lead.
int sequenceLength(unsigned char lead, char32_t& bits) {
  if (lead < 0x80) {
    bits = lead;
    return 1;
  }
  if ((lead & 0xE0) == 0xC0) {
    bits = lead & 0x1F;
    return 2;
  }
  if ((lead & 0xF0) == 0xE0) {
    bits = lead & 0x0F;
    return 3;
  }
  if ((lead & 0xF8) == 0xF0) {
    bits = lead & 0x07;
    return 4;
  }
  // Left over are continuation bytes, which cannot start a sequence, and 0xF8 and above.
  return 0;
}

// Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
bool isWellFormed(char32_t codePoint, int length) {
  // Indexed by sequence length: the smallest code point that needs that many bytes. The bytes 0xC0
  // 0x80 decode to 0, below the 0x80 that two bytes require, so they are refused.
  constexpr std::array<char32_t, 5> kSmallest = {0, 0, 0x80, 0x800, 0x10000};
  if (codePoint < kSmallest[static_cast<std::size_t>(length)]) return false;
  if (codePoint >= 0xD800 && codePoint <= 0xDFFF) return false;
  return codePoint <= 0x10FFFF;
}

}  // namespace

// ASCII is not in the table, so a plain 'a' gives nullopt here; callers deal with ASCII first.
std::optional<unsigned char> codePageByte(char32_t codePoint) {
  for (const Letter& letter : kLetters) {
    if (letter.codePoint == codePoint) return letter.byte;
  }
  return std::nullopt;
}

std::optional<char32_t> codePageLetter(unsigned char byte) {
  for (const Letter& letter : kLetters) {
    if (letter.byte == byte) return letter.codePoint;
  }
  return std::nullopt;
}

// Space counts as typable; control codes and 0x7F do not.
bool isTypable(unsigned char byte) {
  return (byte >= kFirstPrintable && byte < kLastAscii) || codePageLetter(byte).has_value();
}

// One bad sequence refuses the whole text, with no partial result. Empty text is well formed and
// gives an empty vector, not nullopt.
std::optional<std::vector<char32_t>> decodeUtf8(std::string_view text) {
  std::vector<char32_t> codePoints;
  std::size_t i = 0;
  while (i < text.size()) {
    char32_t codePoint = 0;
    const int length = sequenceLength(static_cast<unsigned char>(text[i]), codePoint);
    // A sequence cut off by the end of the text is refused here, before the loop below reads past
    // it.
    if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) return std::nullopt;
    for (int k = 1; k < length; ++k) {
      const auto byte = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      if (!isContinuation(byte)) return std::nullopt;
      // Each continuation byte adds six low bits. For 0xC3 0xA9 the lead gives 3, and 3 << 6 |
      // 0x29 is 0xE9, é.
      codePoint = (codePoint << 6) | (byte & 0x3F);
    }
    if (!isWellFormed(codePoint, length)) return std::nullopt;
    codePoints.push_back(codePoint);
    i += static_cast<std::size_t>(length);
  }
  return codePoints;
}

std::string encodeUtf8(char32_t codePoint) {
  std::string out;
  if (codePoint < 0x80) {
    out += static_cast<char>(codePoint);
  } else if (codePoint < 0x800) {
    // The reverse of decoding: 0xE9 gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
    out += static_cast<char>(0xC0 | (codePoint >> 6));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x10000) {
    out += static_cast<char>(0xE0 | (codePoint >> 12));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (codePoint >> 18));
    out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  }
  return out;
}

std::optional<char> baseLetter(char32_t codePoint) {
  // Checked before the subtraction below, which is unsigned and would wrap for a smaller code
  // point.
  if (codePoint < kFirstAccented || codePoint >= kFirstAccented + kBaseLetters.size()) {
    return std::nullopt;
  }
  // For ë, 0xEB - 0xC0 is 43, the twelfth character of the second row: 'e'.
  const char base = kBaseLetters[codePoint - kFirstAccented];
  if (base == '.') return std::nullopt;
  return base;
}

std::optional<std::string> keyForCharacter(char32_t codePoint) {
  if (codePoint <= kLastAscii) return std::string(1, static_cast<char>(codePoint));
  // This must come before the base letter: é is in both tables, and the other order would type it
  // as 'e' instead of byte 0x82.
  if (const std::optional<unsigned char> byte = codePageByte(codePoint)) {
    return std::string(1, static_cast<char>(*byte));
  }
  if (const std::optional<char> base = baseLetter(codePoint)) return std::string(1, *base);
  return std::nullopt;
}

std::string toUtf8(std::string_view bytes) {
  std::string out;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= kLastAscii) {
      out += c;
    } else {
      // One byte may grow to two or three: 0x82 becomes the two bytes of é, and a byte outside the
      // table becomes the three of U+FFFD.
      out += encodeUtf8(codePageLetter(byte).value_or(kReplacement));
    }
  }
  return out;
}

}  // namespace piramelo::machine
