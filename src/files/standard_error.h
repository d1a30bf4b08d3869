// SPDX-License-Identifier: MIT
#pragma once
// The program's messages to the person who started it: in a terminal, the standard error; in
// the page, the browser's console and the page's error line.
#include <string_view>

#include "files/text_out.h"

namespace piramelo::files {

// The standard error as a sink: each write goes out at once, whole, with nothing held back.
// A write that fails (the standard error closed, a full disk behind it) is dropped, as there is
// nowhere left to report it.
TextOut& standardError();

// One message on its own line, after the program's name: "piramelo: cannot open t.jsonl".
void sayToStandardError(std::string_view message);

}  // namespace piramelo::files
