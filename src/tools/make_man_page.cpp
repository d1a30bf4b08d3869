// SPDX-License-Identifier: MIT
// Writes the manual page piramelo.6 from the program's own table of options, so that the page,
// `piramelo --help` and the README list the same options with the same words. DATE
// (YYYY-MM-DD) is the build's, given by the build so that the page comes out the same each time.
//   piramelo-man OUT DATE
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "app/options.h"
#include "harness/version.h"

namespace {

// A text as roff reads it: a leading dot or quote would be a request, a backslash an escape,
// and a hyphen in an option's name must stay a hyphen.
std::string roff(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == '\\') {
      // In roff \e prints the escape character itself, so the backslash shows on the page and
      // starts no escape.
      out += "\\e";
    } else if (c == '-') {
      out += "\\-";
    } else {
      out += c;
    }
  }
  // The \& is a zero-width character: ".x" becomes "\&.x", which prints as .x but no longer begins
  // with a control character. Only the start of the text is tested, so this relies on each text
  // being a single line.
  if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
  return out;
}

std::string optionsSection() {
  std::string text = ".SH OPTIONS\n";
  for (const piramelo::app::OptionInfo& info : piramelo::app::optionTable()) {
    if (info.argument != nullptr) {
      text += ".TP\n.BI \"" + roff(info.name) + " \" " + info.argument + "\n";
    } else {
      text += ".TP\n.B " + roff(info.name) + "\n";
    }
    text += roff(info.help) + "\n";
  }
  return text;
}

// Text lines fit 80 columns, as manual pages keep them; roff joins them again. A piece that
// would begin with a dot or a quote is marked as text.
constexpr std::size_t kColumns = 80;

std::string wrapLine(const std::string& line) {
  if (line.size() <= kColumns || line[0] == '.') return line + "\n";
  std::string out;
  std::string rest = line;
  while (rest.size() > kColumns) {
    std::size_t cut = rest.rfind(' ', kColumns);
    if (cut == std::string::npos || cut == 0) cut = rest.find(' ');
    if (cut == std::string::npos) break;
    out += rest.substr(0, cut) + "\n";
    rest = rest.substr(cut + 1);
    if (!rest.empty() && (rest[0] == '.' || rest[0] == '\'')) rest.insert(0, "\\&");
  }
  return out + rest + "\n";
}

std::string wrapped(const std::string& page) {
  std::istringstream lines(page);
  std::string out;
  for (std::string line; std::getline(lines, line);)
    out += line.empty() ? "\n" : wrapLine(line);
  return out;
}

std::string titleLine(const std::string& date) {
  return ".TH PIRAMELO 6 " + date + " \"" + piramelo::harness::kVersionText + "\" \"Games\"\n";
}

const char* const kHead = R"(.SH NAME
piramelo \- hop ZUMO across a pyramid of cubes, away from the SNAKE and the FRUIT
.SH SYNOPSIS
.B piramelo
[\fIOPTIONS\fR]
.SH DESCRIPTION
A port of an old PC arcade game. ZUMO hops diagonally across a pyramid of 28 cube tiles and
every landing moves a tile one step along the round's colour sequence; finish all 28 to win
the round. A SNAKE enters after a while and hops after him, FRUIT falls from the apex.
The game runs on an emulated PC of its own: a 320 x 200 four-colour screen, a speaker, a
keyboard and two analogue joysticks. It plays in a window, or headless for tests and replays.
.PP
Space goes on from the title and every pause; Esc starts a game from the main menu; the keys
8, 7, 4 and 5 jump up-right, up-left, down-left and down-right; Q in the main menu quits, and
so does closing the window. F11 toggles the full screen, F9 the sound, F12 takes a screenshot
of the 320 x 200 picture.
.PP
A game controller plays the whole game by itself but for typing a name: Start is Space, Back
is Esc, Y and B answer Y and N, X is Enter, the D-pad jumps (up: up-right, left: up-left,
down: down-left, right: down-right), the shoulders and stick clicks open the menu's C, I, J
and K screens, and the left stick with the A button is the old analogue joystick.
)";

const char* const kTail = R"(.SH FILES
.TP
.I QZ.SCO
The five best scores: in the current folder, in the folder given with \-\-dir, or with
\-\-xdg in \fI$XDG_DATA_HOME/piramelo/\fR (by default \fI~/.local/share/piramelo/\fR).
.TP
.I piramelo\-0001.png
Screenshots (F12): in the current folder, or with \-\-xdg in the screenshots folder of the
data folder.
.TP
.I $XDG_CONFIG_HOME/piramelo/piramelo.toml
The window's settings (by default \fI~/.config/piramelo/piramelo.toml\fR): fullscreen,
scale, integer_scale, square_pixels, volume, mute, mute_unfocused, focus_pause, speed. The
command line wins over
them; changes made with F11 and F9 are kept there when the program ends.
.SH EXIT STATUS
0 for a normal end, 1 when the game stops with its error report or refuses to run, 2 for a
usage error.
)";

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: piramelo-man OUT DATE\n";
    return 2;
  }
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out << wrapped(titleLine(argv[2]) + kHead + optionsSection() + kTail);
  out.close();
  if (!out) {
    std::cerr << "piramelo-man: cannot write " << argv[1] << "\n";
    return 1;
  }
  return 0;
}
