// SPDX-License-Identifier: MIT
#include "machine/code_page.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

struct LetterCase {
  const char* utf8;
  unsigned char byte;
};

// Every Portuguese letter and its byte in the old Portuguese code page.
constexpr LetterCase kLetters[] = {
    {"\u00e1", 0xA0}, {"\u00e0", 0x85}, {"\u00e2", 0x83}, {"\u00e3", 0x84}, {"\u00e9", 0x82},
    {"\u00ea", 0x88}, {"\u00ed", 0xA1}, {"\u00f3", 0xA2}, {"\u00f4", 0x93}, {"\u00f5", 0x94},
    {"\u00fa", 0xA3}, {"\u00fc", 0x81}, {"\u00e7", 0x87}, {"\u00c1", 0x86}, {"\u00c0", 0x91},
    {"\u00c2", 0x8F}, {"\u00c3", 0x8E}, {"\u00c9", 0x90}, {"\u00ca", 0x89}, {"\u00cd", 0x8B},
    {"\u00d3", 0x9F}, {"\u00d4", 0x8C}, {"\u00d5", 0x99}, {"\u00da", 0x96}, {"\u00dc", 0x9A},
    {"\u00c7", 0x80},
};

TEST(CodePage, EveryPortugueseLetterGoesToItsByteAndBack) {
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

TEST(CodePage, OnlyPrintableAsciiAndThePortugueseLettersAreTypable) {
  int typable = 0;
  for (int byte = 0; byte < 256; ++byte)
    typable += isTypable(static_cast<unsigned char>(byte)) ? 1 : 0;
  EXPECT_EQ(typable, 95 + 26);
  for (unsigned char byte : {0x00, 0x0D, 0x0A, 0x1A, 0x1B, 0x7F, 0x8A, 0xA4, 0xFF}) {
    EXPECT_FALSE(isTypable(byte)) << int(byte);
  }
}

TEST(CodePage, CharactersWithoutAKeyAndBrokenUtf8AreRefused) {
  EXPECT_FALSE(keyForCharacter(U'\u00e8').has_value());  // e grave: not Portuguese
  EXPECT_FALSE(keyForCharacter(U'\u20ac').has_value());  // the euro sign
  for (const char* broken : {"\xc3", "\xc3(", "\xc0\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80"}) {
    EXPECT_FALSE(decodeUtf8(broken).has_value()) << broken;
  }
  EXPECT_EQ(toUtf8("a\xff"), "a\ufffd");
}

}  // namespace
}  // namespace platform
