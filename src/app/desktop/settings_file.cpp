// SPDX-License-Identifier: MIT
#include "app/desktop/settings_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <toml++/toml.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "files/file_error.h"
#include "files/whole_file.h"
#include "machine/code_page.h"

namespace piramelo::app::desktop {

namespace {

namespace fs = std::filesystem;

// Reads, checks and writes the window's settings as TOML. The table in keys() drives both
// directions: parseSettings looks each name up in it and stores the value through a member
// pointer, and formatSettings walks it to write the text. A file passes the size bound in
// readSettings, then the UTF-8 and nesting checks, and only then reaches the TOML parser. An empty
// optional in WindowPrefs means that the file does not set the key; applyPrefs skips it, and it
// stays empty when the preferences are written back through afterRun and writeSettings.
std::string located(const std::string& name, const toml::source_region& where) {
  return name + ":" + std::to_string(where.begin.line) + ": ";
}

// One key of the file: its name, what it holds and where it goes.
struct Key {
  const char* name;
  const char* meaning;  // written above it in the file
  // Each row of the table sets just one of flag and number, and readValue takes a null flag to
  // mean a number. The bounds count for numbers only, both ends included.
  std::optional<bool> WindowPrefs::*flag = nullptr;
  std::optional<int> WindowPrefs::*number = nullptr;
  int lowest = 0;
  int highest = 0;
};

const std::vector<Key>& keys() {
  // Built once and never changed, so the pointers findKey gives out stay valid. The order of the
  // rows is the order in the written file. A new setting needs a row here and a line in
  // applyPrefs.
  static const std::vector<Key> table = {
      {"fullscreen", "start in full screen (F11 changes it, and the change is kept)",
       &WindowPrefs::fullscreen},
      {"scale", "open the window N times 320 x 240, 1 to 10 (left out: as large as fits)", nullptr,
       &WindowPrefs::scale, 1, kLargestScale},
      {"integer_scale", "scale by whole multiples only, with borders around",
       &WindowPrefs::integerScale},
      {"square_pixels", "square pixels instead of the old monitor's 4:3 picture",
       &WindowPrefs::squarePixels},
      {"volume", "sound volume, 0 to 100", nullptr, &WindowPrefs::volume, 0, kFullVolume},
      {"mute", "start with the sound off (F9 changes it, and the change is kept)",
       &WindowPrefs::mute},
      {"mute_unfocused", "no sound while the window does not have the focus",
       &WindowPrefs::muteUnfocused},
      {"focus_pause", "pause the game while the window does not have the focus",
       &WindowPrefs::focusPause},
      {"speed", "the game's speed, 50 to 100 percent", nullptr, &WindowPrefs::speed,
       kSlowestSpeedPercent, kFullSpeedPercent},
  };
  return table;
}

const Key* findKey(std::string_view name) {
  for (const Key& key : keys()) {
    if (name == key.name) return &key;
  }
  return nullptr;
}

// Reads one value into the settings; a message when it is not one the key takes.
std::optional<std::string> readValue(const Key& key, const toml::node& node, WindowPrefs& prefs) {
  if (key.flag != nullptr) {
    // value_exact converts nothing: "mute = 1" is a fault, and so is "volume = 50.0" further down.
    const std::optional<bool> value = node.value_exact<bool>();
    if (!value) return std::string(key.name) + " must be true or false";
    prefs.*key.flag = *value;
    return std::nullopt;
  }
  const std::optional<std::int64_t> value = node.value_exact<std::int64_t>();
  // The range is checked on the 64-bit value, before the cast to int. Cast first, 4294967297 could
  // come out as 1 and pass for a valid scale.
  if (!value || *value < key.lowest || *value > key.highest) {
    return std::string(key.name) + " must be a whole number from " + std::to_string(key.lowest) +
           " to " + std::to_string(key.highest);
  }
  prefs.*key.number = static_cast<int>(*value);
  return std::nullopt;
}

// Far above any settings file a player writes, far below what would cost anything to read.
constexpr std::size_t kLargestSettingsFile = 64 * 1024;
// The deepest nesting of brackets, braces and dotted names the file may use; the parser itself
// would go as deep as the text does, one call a level.
constexpr int kDeepestNesting = 16;

SettingsRead refused(const std::string& name, const std::string& fault) {
  // The preferences stay empty, so none is applied, and the faulty flag keeps keepWindowChanges
  // from writing over the file.
  SettingsRead read;
  read.faulty = true;
  read.warnings.push_back(name + ": " + fault + "; every setting keeps its default");
  return read;
}

// How deep the text nests: brackets and braces, and the dots of a dotted name, outside strings
// and comments (a dot in a number counts too, which no setting comes near the bound with).
int deepestNesting(const std::string& text) {
  // The measure is open brackets plus the dots seen on the line: "a.b = [[1]]" reaches 1 at the
  // dot, then 2 and 3 at the brackets. A closing bracket without an opening one is ignored, as a
  // depth below zero would hide later nesting.
  int depth = 0;
  int deepest = 0;
  int dots = 0;
  char quote = 0;
  bool comment = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n') {
      comment = false;
      // Dots count for one line only, while the depth carries over, since an array may run across
      // lines.
      dots = 0;
      if (quote == '"' || quote == '\'') quote = 0;  // a one-line string ends with its line
      continue;
    }
    if (comment) continue;
    if (quote != 0) {
      // In double quotes a backslash takes the next character with it, so an escaped quote does
      // not end the string. Single-quoted TOML strings have no escapes.
      if (c == '\\' && quote == '"')
        ++i;
      else if (c == quote)
        quote = 0;
      continue;
    }
    if (c == '#')
      comment = true;
    else if (c == '"' || c == '\'')
      quote = c;
    else if (c == '[' || c == '{')
      ++depth;
    else if ((c == ']' || c == '}') && depth > 0)
      --depth;
    else if (c == '.')
      ++dots;
    deepest = std::max(deepest, depth + dots);
  }
  return deepest;
}

// What the parser must never see: text that is not UTF-8, and nesting without end.
std::optional<std::string> unfitForTheParser(const std::string& text) {
  if (!machine::decodeUtf8(text)) return "is not UTF-8 text";
  // Sixteen levels still pass; the seventeenth is refused.
  if (deepestNesting(text) > kDeepestNesting) {
    return "nests deeper than " + std::to_string(kDeepestNesting) + " levels";
  }
  return std::nullopt;
}

}  // namespace

SettingsRead parseSettings(const std::string& text, const std::string& name) {
  if (const std::optional<std::string> fault = unfitForTheParser(text))
    return refused(name, *fault);
  SettingsRead read;
  toml::table table;
  try {
    table = toml::parse(text, name);
  } catch (const toml::parse_error& error) {
    // A syntax error costs the whole file: no key has been read yet, so the preferences are still
    // empty.
    read.faulty = true;
    read.warnings.push_back(located(name, error.source()) + std::string(error.description()) +
                            "; every setting keeps its default");
    return read;
  }
  // A bad key costs only itself: "volume = -1" beside "mute = true" gives one warning and still
  // sets the mute.
  for (const auto& [name_, node] : table) {
    const Key* key = findKey(name_.str());
    std::optional<std::string> fault;
    if (key == nullptr) {
      fault = "unknown key " + std::string(name_.str());
    } else {
      fault = readValue(*key, node, read.prefs);
      if (fault) *fault += "; the default is used";
    }
    if (!fault) continue;
    read.faulty = true;
    read.warnings.push_back(located(name, node.source()) + *fault);
  }
  return read;
}

// Read as every input is: without waiting on a FIFO, only a regular file, and never more than a
// settings file can hold.
SettingsRead readSettings(const fs::path& file) {
  files::Descriptor fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (!fd.isOpen()) {
    struct stat info {};
    // A file that is not there is no fault and gives empty settings without a warning. When lstat
    // does find something, the name is a link whose target is missing, and that is refused.
    if (errno == ENOENT && ::lstat(file.c_str(), &info) != 0) return {};
    return refused(file.string(), "cannot be read: " + files::reasonFor(errno));
  }
  struct stat info {};
  // Asks the open descriptor and not the path, so the answer is about the very file that is read
  // below.
  if (::fstat(fd.get(), &info) != 0) return refused(file.string(), "cannot be read");
  if (!S_ISREG(info.st_mode)) return refused(file.string(), "is not a regular file");
  std::string text;
  char piece[4096];
  for (;;) {
    const ssize_t got = ::read(fd.get(), piece, sizeof piece);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return refused(file.string(), "cannot be read: " + files::reasonFor(errno));
    if (got == 0) break;
    text.append(piece, static_cast<std::size_t>(got));
    // Tested after each piece, so the text never grows past 65536 + 4096 bytes. A file of exactly
    // 65536 bytes is still taken.
    if (text.size() > kLargestSettingsFile) {
      return refused(file.string(),
                     "is larger than " + std::to_string(kLargestSettingsFile / 1024) + " KB");
    }
  }
  return parseSettings(text, file.string());
}

std::string formatSettings(const WindowPrefs& prefs) {
  std::string text =
      "# Piramelo's window settings. The command line wins over them; F11 and F9 change\n"
      "# fullscreen and mute, and the program keeps the change here when it ends.\n";
  // The text is built from the preferences alone, so a player's own comments in the old file do
  // not carry over. A key without a value is written as a comment, "# scale =", which shows that
  // it exists and reads back as unset.
  for (const Key& key : keys()) {
    text += "\n# " + std::string(key.meaning) + "\n";
    if (key.flag != nullptr && (prefs.*key.flag).has_value()) {
      text += std::string(key.name) + " = " + (*(prefs.*key.flag) ? "true" : "false") + "\n";
    } else if (key.number != nullptr && (prefs.*key.number).has_value()) {
      text += std::string(key.name) + " = " + std::to_string(*(prefs.*key.number)) + "\n";
    } else {
      text += "# " + std::string(key.name) + " =\n";
    }
  }
  return text;
}

bool writeSettings(const fs::path& file, const WindowPrefs& prefs, std::string* error,
                   files::FileCalls& calls) {
  std::error_code code;
  // A bare file name has an empty parent path, which create_directories cannot take, so the
  // current folder stands in for it.
  const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
  fs::create_directories(folder, code);
  try {
    // The check and the write both use the path that followLinks gives, not the one passed in.
    const fs::path real = files::followLinks(file);
    files::checkReplaceable(calls, real);
    files::WholeFile out(calls, real);
    out.begin();
    out.write(formatSettings(prefs));
    out.commit();
    return true;
  } catch (const files::FileError& failure) {
    *error = std::string(failure.what()) + "; it keeps what it held";
    return false;
  }
}

void applyPrefs(const WindowPrefs& prefs, Options& options) {
  // An option given on the command line wins: with "speed = 80" in the file and --speed 100 given,
  // the speed stays 100. The two --no- options guard their keys in the same way, and the file's
  // value is copied as it stands.
  auto fromFile = [&options](const char* option) { return !options.gave(option); };
  if (prefs.fullscreen && fromFile("--fullscreen")) options.fullscreen = *prefs.fullscreen;
  if (prefs.scale && fromFile("--scale")) options.scale = *prefs.scale;
  if (prefs.integerScale && fromFile("--integer-scale")) options.integerScale = *prefs.integerScale;
  if (prefs.squarePixels && fromFile("--no-aspect")) options.squarePixels = *prefs.squarePixels;
  if (prefs.volume && fromFile("--volume")) options.volume = *prefs.volume;
  if (prefs.mute && fromFile("--mute")) options.mute = *prefs.mute;
  if (prefs.muteUnfocused && fromFile("--mute-unfocused")) {
    options.muteUnfocused = *prefs.muteUnfocused;
  }
  if (prefs.focusPause && fromFile("--no-focus-pause")) options.pauseUnfocused = *prefs.focusPause;
  if (prefs.speed && fromFile("--speed")) options.speed = *prefs.speed;
}

WindowPrefs afterRun(WindowPrefs prefs, std::optional<bool> fullscreen, std::optional<bool> mute) {
  // Starts from what the file held and not from the run's options, so a --scale given for one run
  // does not end up in the file. An empty argument means no change.
  if (fullscreen) prefs.fullscreen = *fullscreen;
  if (mute) prefs.mute = *mute;
  return prefs;
}

}  // namespace piramelo::app::desktop
