#include "game/screens/high_score_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <system_error>
#include <utility>

#include "files/directory_lock.h"
#include "files/whole_file.h"

namespace scoring {
namespace {

namespace fs = std::filesystem;
using platform::Descriptor;
using platform::FileCalls;
using platform::reasonFor;

constexpr std::size_t kReadPiece = 4096;

// A missing or wrong --dir is named itself, not the file in it.
void checkDirectory(const fs::path& directory) {
  struct stat info {};
  if (::stat(directory.c_str(), &info) != 0) {
    throw HighScoreFileError(directory, "cannot open the directory: " + reasonFor(errno));
  }
  if (!S_ISDIR(info.st_mode)) {
    throw HighScoreFileError(directory, "cannot open the directory: " + reasonFor(ENOTDIR));
  }
}

// A FIFO or a device in the file's place must not make the start-up hang, so the opening does
// not block and anything but a regular file is refused.
int checkRegularFile(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return errno;
  if (S_ISDIR(info.st_mode)) return EISDIR;
  if (!S_ISREG(info.st_mode)) return EINVAL;
  return 0;
}

// As much of the file as a table needs, never more: a file of gigabytes costs no more than the
// table at its start.
std::string readTable(FileCalls& calls, const Descriptor& file, const fs::path& shown) {
  std::string bytes;
  char piece[kReadPiece];
  try {
    while (!holdsWholeTable(bytes)) {
      const ssize_t got = calls.read(file.get(), piece, sizeof piece);
      if (got == 0) break;
      if (got < 0) throw HighScoreFileError(shown, "cannot read: " + reasonFor(errno));
      bytes.append(piece, static_cast<std::size_t>(got));
    }
  } catch (const HighScoreFormatError& error) {
    throw HighScoreFileError(shown, error.what());
  }
  return bytes;
}

// The file's bytes, or nothing when there is no file of that name.
std::optional<std::string> readIfExists(FileCalls& calls, const fs::path& file,
                                        const fs::path& shown) {
  Descriptor fd(calls.open(file.string(), O_RDONLY | O_NONBLOCK));
  if (!fd.isOpen()) {
    if (errno == ENOENT) return std::nullopt;
    throw HighScoreFileError(shown, "cannot open: " + reasonFor(errno));
  }
  if (const int error = checkRegularFile(fd.get()); error != 0) {
    throw HighScoreFileError(shown, "cannot read: " + reasonFor(error));
  }
  return readTable(calls, fd, shown);
}

HighScoreTable parsed(const std::string& bytes, const fs::path& shown) {
  try {
    return parseHighScoreFile(bytes);
  } catch (const HighScoreFormatError& error) {
    throw HighScoreFileError(shown, error.what());
  }
}

// Temporary files of ours that no save is writing: every save holds the lock while its own
// exists, so under the lock any that is there was left by a save that was cut off.
void removeStaleTemporaryFiles(const fs::path& real) {
  const fs::path directory = real.parent_path().empty() ? fs::path(".") : real.parent_path();
  std::error_code error;
  for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (platform::isTemporaryNameOf(real, name) &&
        it->symlink_status(error).type() == fs::file_type::regular) {
      ::unlink(it->path().c_str());
    }
  }
}

}  // namespace

HighScoreFile::HighScoreFile(fs::path directory, FileCalls& calls)
    : directory_(directory.empty() ? fs::path(".") : std::move(directory)),
      path_(platform::nameIn(directory_, kHighScoreFileName)),
      calls_(calls) {}

HighScoreTable HighScoreFile::load(std::string* read) {
  checkDirectory(directory_);
  const fs::path real = platform::followLinks(path_);
  const platform::DirectoryLock lock(calls_, real.parent_path());
  removeStaleTemporaryFiles(real);
  std::optional<std::string> bytes = readIfExists(calls_, real, path_);
  if (!bytes) {
    writeTable(real, HighScoreTable{});
    bytes = readIfExists(calls_, real, path_);
    if (!bytes) throw HighScoreFileError(path_, "cannot open: " + reasonFor(ENOENT));
  }
  HighScoreTable table = parsed(*bytes, path_);
  if (read != nullptr) *read = std::move(*bytes);
  return table;
}

SavedEntry HighScoreFile::saveEntry(const HighScoreTable& known, const HighScoreEntry& entry,
                                    const Alongside& alongside) {
  const fs::path real = platform::followLinks(path_);
  const platform::DirectoryLock lock(calls_, real.parent_path());
  platform::checkReplaceable(calls_, real);
  // The table on disk now: another game in the same directory may have saved since the start.
  const std::optional<std::string> bytes = readIfExists(calls_, real, path_);
  SavedEntry saved{bytes ? parsed(*bytes, path_) : known, 0};
  saved.entry = qualifyingEntry(saved.table, entry.score);
  if (saved.entry == 0) return saved;
  const HighScoreTable before = saved.table;
  insertEntry(saved.table, saved.entry, entry.name, entry.score);
  writeTable(real, saved.table);
  if (alongside) alongside(real.parent_path(), before, saved.entry);
  return saved;
}

void HighScoreFile::save(const HighScoreTable& table) {
  const fs::path real = platform::followLinks(path_);
  const platform::DirectoryLock lock(calls_, real.parent_path());
  platform::checkReplaceable(calls_, real);
  writeTable(real, table);
}

void HighScoreFile::writeTable(const fs::path& real, const HighScoreTable& table) {
  platform::WholeFile file(calls_, real);
  file.begin();
  file.write(formatHighScoreFile(table));
  file.commit();
}

}  // namespace scoring
