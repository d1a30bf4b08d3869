// SPDX-License-Identifier: MIT
#pragma once
// The letters of the old machine's Portuguese code page (860), Portuguese ones and the others
// (è ì ò ù and their capitals, ñ Ñ ª º ß): the keyboard gives them as these bytes, line entry
// takes them, QZ.SCO stores them and the font draws them. Text from outside (a script, the
// desktop's typed text) arrives in UTF-8; a letter the code page lacks is typed as its base
// letter where it has one (ë as e). The code page's Greek and other signs are not letters here.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace piramelo::machine {

// The code page byte of a letter (á à â ã é ê í ó ô õ ú ü ç and the others above).
std::optional<unsigned char> codePageByte(char32_t codePoint);
// The letter that a code page byte stands for, when it is one of those letters.
std::optional<char32_t> codePageLetter(unsigned char byte);
// The plain letter an accented Latin letter is written with (ë: e), if any.
std::optional<char> baseLetter(char32_t codePoint);

// A character that line entry takes into a name: printable ASCII or a code page letter.
bool isTypable(unsigned char byte);

// The code points of UTF-8 text; nullopt when it is not well-formed UTF-8.
std::optional<std::vector<char32_t>> decodeUtf8(std::string_view text);
std::string encodeUtf8(char32_t codePoint);

// The key the old keyboard gives for a character: ASCII as itself, a code page letter as its
// byte, another accented letter as its base letter; nullopt for a character it has no key for.
std::optional<std::string> keyForCharacter(char32_t codePoint);

// Text of the game's own bytes (a name from QZ.SCO) as UTF-8: ASCII and the code page's
// letters as themselves, any other byte as U+FFFD.
std::string toUtf8(std::string_view bytes);

}  // namespace piramelo::machine
