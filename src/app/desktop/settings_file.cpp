#include "app/desktop/settings_file.h"

#include <toml++/toml.h>
#include <fstream>
#include <sstream>
#include <system_error>

#include "files/file_error.h"
#include "files/whole_file.h"

namespace platform::desktop {

namespace {

namespace fs = std::filesystem;

std::string located(const std::string& name, const toml::source_region& where) {
  return name + ":" + std::to_string(where.begin.line) + ": ";
}

// One key of the file: its name, what it holds and where it goes.
struct Key {
  const char* name;
  const char* meaning;  // written above it in the file
  std::optional<bool> WindowPrefs::*flag = nullptr;
  std::optional<int> WindowPrefs::*number = nullptr;
  int lowest = 0;
  int highest = 0;
};

const std::vector<Key>& keys() {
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
    const std::optional<bool> value = node.value_exact<bool>();
    if (!value) return std::string(key.name) + " must be true or false";
    prefs.*key.flag = *value;
    return std::nullopt;
  }
  const std::optional<std::int64_t> value = node.value_exact<std::int64_t>();
  if (!value || *value < key.lowest || *value > key.highest) {
    return std::string(key.name) + " must be a whole number from " + std::to_string(key.lowest) +
           " to " + std::to_string(key.highest);
  }
  prefs.*key.number = static_cast<int>(*value);
  return std::nullopt;
}

}  // namespace

SettingsRead parseSettings(const std::string& text, const std::string& name) {
  SettingsRead read;
  toml::table table;
  try {
    table = toml::parse(text, name);
  } catch (const toml::parse_error& error) {
    read.faulty = true;
    read.warnings.push_back(located(name, error.source()) + std::string(error.description()) +
                            "; every setting keeps its default");
    return read;
  }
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

SettingsRead readSettings(const fs::path& file) {
  std::error_code code;
  if (!fs::exists(fs::symlink_status(file, code))) return {};
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (!in || !fs::is_regular_file(file, code)) {
    SettingsRead read;
    read.faulty = true;
    read.warnings.push_back(file.string() + ": cannot be read; every setting keeps its default");
    return read;
  }
  return parseSettings(text.str(), file.string());
}

std::string formatSettings(const WindowPrefs& prefs) {
  std::string text =
      "# Piramelo's window settings. The command line wins over them; F11 and F9 change\n"
      "# fullscreen and mute, and the program keeps the change here when it ends.\n";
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
                   FileCalls& calls) {
  std::error_code code;
  const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
  fs::create_directories(folder, code);
  try {
    const fs::path real = followLinks(file);
    checkReplaceable(calls, real);
    WholeFile out(calls, real);
    out.begin();
    out.write(formatSettings(prefs));
    out.commit();
    return true;
  } catch (const FileError& failure) {
    *error = std::string(failure.what()) + "; it keeps what it held";
    return false;
  }
}

void applyPrefs(const WindowPrefs& prefs, Options& options) {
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
  if (fullscreen) prefs.fullscreen = *fullscreen;
  if (mute) prefs.mute = *mute;
  return prefs;
}

}  // namespace platform::desktop
