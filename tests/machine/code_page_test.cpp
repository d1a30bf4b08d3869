// SPDX-License-Identifier: MIT
#include "machine/code_page.h"

#include <gtest/gtest.h>

namespace piramelo::machine {
namespace {

struct LetterCase {
  const char* utf8;
  unsigned char byte;
};

// Every letter of the old Portuguese code page and its byte there.
constexpr LetterCase kLetters[] = {
    {"\u00e1", 0xA0}, {"\u00e0", 0x85}, {"\u00e2", 0x83}, {"\u00e3", 0x84}, {"\u00e9", 0x82},
    {"\u00ea", 0x88}, {"\u00ed", 0xA1}, {"\u00f3", 0xA2}, {"\u00f4", 0x93}, {"\u00f5", 0x94},
    {"\u00fa", 0xA3}, {"\u00fc", 0x81}, {"\u00e7", 0x87}, {"\u00c1", 0x86}, {"\u00c0", 0x91},
    {"\u00c2", 0x8F}, {"\u00c3", 0x8E}, {"\u00c9", 0x90}, {"\u00ca", 0x89}, {"\u00cd", 0x8B},
    {"\u00d3", 0x9F}, {"\u00d4", 0x8C}, {"\u00d5", 0x99}, {"\u00da", 0x96}, {"\u00dc", 0x9A},
    {"\u00c7", 0x80}, {"\u00e8", 0x8A}, {"\u00ec", 0x8D}, {"\u00f2", 0x95}, {"\u00f9", 0x97},
    {"\u00c8", 0x92}, {"\u00cc", 0x98}, {"\u00d2", 0xA9}, {"\u00d9", 0x9D}, {"\u00f1", 0xA4},
    {"\u00d1", 0xA5}, {"\u00aa", 0xA6}, {"\u00ba", 0xA7}, {"\u00df", 0xE1},
};

TEST(CodePage, EveryLetterOfTheCodePageGoesToItsByteAndBack) {
  for (const LetterCase& c : kLetters) {
    SCOPED_TRACE(c.utf8);
    const auto codePoints = decodeUtf8(c.utf8);
    ASSERT_TRUE(codePoints.has_value());
    ASSERT_EQ(codePoints->size(), 1u);
    EXPECT_EQ(keyForCharacter(codePoints->front()), std::string(1, static_cast<char>(c.byte)));
    EXPECT_TRUE(isTypable(c.byte));
    EXPECT_EQ(toUtf8(std::string(1, static_cast<char>(c.byte))), c.utf8);
  }
}

TEST(CodePage, OnlyPrintableAsciiAndTheCodePageLettersAreTypable) {
  int typable = 0;
  for (int byte = 0; byte < 256; ++byte)
    typable += isTypable(static_cast<unsigned char>(byte)) ? 1 : 0;
  EXPECT_EQ(typable, 95 + 39);
  // Controls, the end-of-file byte, the signs (cent, pound, the inverted question mark) and
  // the Greek letters are not.
  for (unsigned char byte : {0x00, 0x0D, 0x0A, 0x1A, 0x1B, 0x7F, 0x9B, 0x9C, 0xA8, 0xE0, 0xFF}) {
    EXPECT_FALSE(isTypable(byte)) << int(byte);
  }
}

TEST(CodePage, ALetterTheCodePageLacksIsTypedAsItsBaseLetter) {
  EXPECT_EQ(keyForCharacter(U'\u00eb'), "e");  // e diaeresis
  EXPECT_EQ(keyForCharacter(U'\u00c5'), "A");  // A ring
  EXPECT_EQ(keyForCharacter(U'\u0142'), "l");  // l stroke
  EXPECT_EQ(keyForCharacter(U'\u017d'), "Z");  // Z caron
  EXPECT_EQ(keyForCharacter(U'\u00ff'), "y");
}

TEST(CodePage, CharactersWithoutAKeyAndBrokenUtf8AreRefused) {
  EXPECT_FALSE(keyForCharacter(U'\u00c6').has_value());  // AE: no one base letter
  EXPECT_FALSE(keyForCharacter(U'\u00d7').has_value());  // the times sign
  EXPECT_FALSE(keyForCharacter(U'\u20ac').has_value());  // the euro sign
  for (const char* broken : {"\xc3", "\xc3(", "\xc0\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80"}) {
    EXPECT_FALSE(decodeUtf8(broken).has_value()) << broken;
  }
  EXPECT_EQ(toUtf8("a\xff"), "a\ufffd");
}

}  // namespace
}  // namespace piramelo::machine
