// SPDX-License-Identifier: MIT
#include "harness/replay_store.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <system_error>

#include "files/whole_file.h"
#include "harness/replay_file.h"
#include "machine/code_page.h"

namespace piramelo::harness {

using files::FileError;
using files::reasonFor;

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kLongestShownName = 40;
// Enough of a replay's start to hold its entry (a name of 255 bytes is 510 digits).
constexpr std::size_t kEntryBytes = 2048;
constexpr const char* kFolderName = "replays";

// The plain letter of a Portuguese one: "ã" is shown as "a" in a file's name.
char plainLetter(char32_t letter) {
  const std::u32string_view groups[] = {U"áàâã", U"éê", U"í", U"óôõ", U"úü", U"ç",
                                        U"ÁÀÂÃ", U"ÉÊ", U"Í", U"ÓÔÕ", U"ÚÜ", U"Ç"};
  const char plain[] = "aeioucAEIOUC";
  for (std::size_t i = 0; i < std::size(groups); ++i) {
    if (groups[i].find(letter) != std::u32string_view::npos) return plain[i];
  }
  return '_';
}

char shownCharacter(unsigned char byte) {
  const bool safe = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                    (byte >= '0' && byte <= '9') || byte == '-' || byte == '_' || byte == '.';
  if (safe) return static_cast<char>(byte);
  const std::optional<char32_t> letter = machine::codePageLetter(byte);
  return letter ? plainLetter(*letter) : '_';
}

// The row a file's name gives, 0 for a name that is none of ours.
int rowOf(const std::string& name) {
  const std::string suffix = kReplaySuffix;
  if (name.size() < 3 + suffix.size() || name[1] != '-' || name[0] < '1' || name[0] > '5') return 0;
  if (name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) return 0;
  return name[0] - '0';
}

}  // namespace

ReplayStore::ReplayStore(const fs::path& scoreDirectory, files::FileCalls& calls)
    : folder_((scoreDirectory.empty() ? fs::path(".") : scoreDirectory) / kFolderName),
      calls_(calls) {}

std::string ReplayStore::fileName(int place, const KeptEntry& entry) {
  std::string name = std::to_string(place) + "-" + std::to_string(entry.score);
  if (!entry.name.empty()) name += "-";
  for (std::size_t i = 0; i < entry.name.size() && i < kLongestShownName; ++i) {
    name += shownCharacter(static_cast<unsigned char>(entry.name[i]));
  }
  return name + kReplaySuffix;
}

void ReplayStore::keep(const std::vector<KeptEntry>& before, int place, const KeptEntry& entry,
                       const std::string& replay) {
  firstFailure_.clear();
  makeFolder();  // without the folder nothing else can be done
  removeStaleTemporaryFiles();
  const std::vector<std::string> found = replaysOf(before);
  moveDown(before, found, place);
  if (!replay.empty()) write(fileName(place, entry), replay);
  if (!firstFailure_.empty()) throw FileError(firstFailure_);
}

void ReplayStore::makeFolder() {
  if (calls_.makeDirectory(folder_.string(), 0777) != 0 && errno != EEXIST) {
    throw FileError(folder_, "cannot make the folder: " + reasonFor(errno));
  }
  struct stat info {};
  if (::stat(folder_.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    throw FileError(folder_, "cannot make the folder: " + reasonFor(ENOTDIR));
  }
}

// Every save holds the lock while its own temporary file exists, so under the lock any that is
// there was left by a save that was cut off.
void ReplayStore::removeStaleTemporaryFiles() {
  std::error_code error;
  for (fs::directory_iterator it(folder_, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    const std::size_t mark = name.find(kReplaySuffix);
    if (mark == std::string::npos) continue;
    const std::string target = name.substr(0, mark + std::string_view(kReplaySuffix).size());
    if (rowOf(target) != 0 && files::isTemporaryNameOf(folder_ / target, name) &&
        it->symlink_status(error).type() == fs::file_type::regular) {
      calls_.remove(it->path().string());
    }
  }
}

bool ReplayStore::isOurs(const fs::path& file) {
  struct stat info {};
  if (::lstat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  files::Descriptor fd(calls_.open(file.string(), O_RDONLY | O_NONBLOCK));
  if (!fd.isOpen()) return false;
  std::string start(kEntryBytes, '\0');
  const ssize_t got = calls_.read(fd.get(), start.data(), start.size());
  if (got <= 0) return false;
  start.resize(static_cast<std::size_t>(got));
  const std::optional<ReplayEntry> entry = replayEntryOf(start);
  const std::string name = file.filename().string();
  return entry && fileName(rowOf(name), KeptEntry{entry->name, entry->score}) == name;
}

// For each row of the table on disk (index 0 is row 1), the name of its replay, "" if none.
std::vector<std::string> ReplayStore::replaysOf(const std::vector<KeptEntry>& before) {
  std::vector<std::string> found(before.size());
  for (std::size_t row = 0; row < before.size(); ++row) {
    const std::string name = fileName(static_cast<int>(row) + 1, before[row]);
    if (isOurs(folder_ / name)) found[row] = name;
  }
  return found;
}

// Nothing, or a replay of ours whose entry has gone (a save cut off between the table and its
// replays left it).
bool ReplayStore::mayReplace(const fs::path& file) {
  struct stat info {};
  if (::lstat(file.c_str(), &info) != 0) return errno == ENOENT;
  return isOurs(file);
}

void ReplayStore::moveDown(const std::vector<KeptEntry>& before,
                           const std::vector<std::string>& found, int place) {
  const int rows = static_cast<int>(before.size());
  if (place < 1 || place > rows) return;
  // The last row's entry leaves the table, and its replay with it.
  if (!found[rows - 1].empty() && calls_.remove((folder_ / found[rows - 1]).string()) != 0) {
    failed(FileError(folder_ / found[rows - 1], "cannot remove: " + reasonFor(errno)));
  }
  for (int row = rows - 1; row >= place; --row) {
    const std::string& from = found[row - 1];
    if (from.empty()) continue;
    const fs::path to = folder_ / fileName(row + 1, before[row - 1]);
    if (!mayReplace(to)) {
      failed(FileError(to, "cannot rename a replay to it: it is not a replay of this game"));
    } else if (calls_.rename((folder_ / from).string(), to.string()) != 0) {
      failed(FileError(to, "cannot rename a replay to it: " + reasonFor(errno)));
    }
  }
}

void ReplayStore::write(const std::string& name, const std::string& replay) {
  const fs::path target = folder_ / name;
  if (!mayReplace(target)) {
    return failed(FileError(target, "cannot write: it is not a replay of this game"));
  }
  try {
    files::WholeFile file(calls_, target);
    file.begin();
    file.write(replay);
    file.commit();
  } catch (const FileError& error) {
    failed(error);
  }
}

void ReplayStore::failed(const FileError& error) {
  if (firstFailure_.empty()) firstFailure_ = error.what();
}

}  // namespace piramelo::harness
