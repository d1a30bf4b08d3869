// SPDX-License-Identifier: MIT
#include "app/desktop/user_dirs.h"

#include <cstdlib>
#include <system_error>

namespace piramelo::app::desktop {

namespace {

// Works out where the program keeps its per-user data and configuration, and creates such folders
// on request. Variables are read through the Environment handed in, so processEnvironment supplies
// the real ones and another function can stand in for it. userDirs only computes paths and needs
// both bases to give a result; makeFolder is what touches the disk.
constexpr const char* kFolder = "piramelo";

std::optional<std::filesystem::path> absoluteFolder(const char* value) {
  if (value == nullptr || *value == '\0') return std::nullopt;
  const std::filesystem::path path(value);
  if (!path.is_absolute()) return std::nullopt;
  return path;
}

// The variable's folder, or the one under HOME that the convention gives in its place.
std::optional<std::filesystem::path> baseFolder(const Environment& environment, const char* name,
                                                const char* underHome) {
  if (auto folder = absoluteFolder(environment(name))) return folder;
  // With HOME=/home/a and no usable XDG_DATA_HOME, the data base is /home/a/.local/share.
  if (auto home = absoluteFolder(environment("HOME"))) return *home / underHome;
  return std::nullopt;
}

}  // namespace

Environment processEnvironment() {
  return [](const char* name) -> const char* { return std::getenv(name); };
}

std::optional<UserDirs> userDirs(const Environment& environment) {
  const auto data = baseFolder(environment, "XDG_DATA_HOME", ".local/share");
  const auto config = baseFolder(environment, "XDG_CONFIG_HOME", ".config");
  if (!data || !config) return std::nullopt;
  return UserDirs{*data / kFolder, *config / kFolder};
}

bool makeFolder(const std::filesystem::path& folder, std::string* error) {
  std::error_code code;
  std::filesystem::create_directories(folder, code);
  // Creation may report no error while something other than a folder has the path, so the result
  // is checked too; a clear code then selects the second message.
  if (!code && std::filesystem::is_directory(folder, code)) return true;
  *error = "cannot make the folder " + folder.string() + ": " +
           (code ? code.message() : std::string("something else is in its place"));
  return false;
}

}  // namespace piramelo::app::desktop
