// SPDX-License-Identifier: MIT
#pragma once
// The letters of Portuguese as the old machine's Portuguese code page (860) holds them: the
// keyboard gives them as these bytes, line entry takes them, QZ.SCO stores them and the font
// draws them. Text from outside (a script, the desktop's typed text) arrives in UTF-8.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The code page byte of a Portuguese letter (á à â ã é ê í ó ô õ ú ü ç and their capitals).
std::optional<unsigned char> portugueseByte(char32_t codePoint);
// The letter that a code page byte stands for, when it is one of those letters.
std::optional<char32_t> portugueseLetter(unsigned char byte);

// A character that line entry takes into a name: printable ASCII or a Portuguese letter.
bool isTypable(unsigned char byte);

// The code points of UTF-8 text; nullopt when it is not well-formed UTF-8.
std::optional<std::vector<char32_t>> decodeUtf8(std::string_view text);
std::string encodeUtf8(char32_t codePoint);

// The key the old keyboard gives for a character: ASCII as itself, a Portuguese letter as its
// code page byte; nullopt for a character it has no key for.
std::optional<std::string> keyForCharacter(char32_t codePoint);

// Text of the game's own bytes (a name from QZ.SCO) as UTF-8: ASCII and the Portuguese
// letters as themselves, any other byte as U+FFFD.
std::string toUtf8(std::string_view bytes);

}  // namespace platform
