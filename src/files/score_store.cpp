// SPDX-License-Identifier: MIT
#include "files/score_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

#include "files/whole_file.h"

namespace piramelo::files {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kReadPiece = 4096;

// A missing or wrong --dir is named itself, not the file in it.
void checkDirectory(const fs::path& directory) {
  struct stat info {};
  if (::stat(directory.c_str(), &info) != 0) {
    throw FileError(directory, "cannot open the directory: " + reasonFor(errno));
  }
  if (!S_ISDIR(info.st_mode)) {
    throw FileError(directory, "cannot open the directory: " + reasonFor(ENOTDIR));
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

// As much of the file as the reader needs, never more: a file of gigabytes costs no more than
// what stands at its start.
std::string readEnough(FileCalls& calls, const Descriptor& file, const fs::path& shown,
                       const ScoreStore::Enough& enough) {
  std::string bytes;
  char piece[kReadPiece];
  while (!enough(bytes)) {
    const ssize_t got = calls.read(file.get(), piece, sizeof piece);
    if (got == 0) break;
    if (got < 0) throw FileError(shown, "cannot read: " + reasonFor(errno));
    bytes.append(piece, static_cast<std::size_t>(got));
  }
  return bytes;
}

// Temporary files of ours that no save is writing: every save holds the lock while its own
// exists, so under the lock any that is there was left by a save that was cut off.
void removeStaleTemporaryFiles(const fs::path& real) {
  const fs::path directory = real.parent_path().empty() ? fs::path(".") : real.parent_path();
  std::error_code error;
  for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (isTemporaryNameOf(real, name) &&
        it->symlink_status(error).type() == fs::file_type::regular) {
      ::unlink(it->path().c_str());
    }
  }
}

}  // namespace

ScoreStore::ScoreStore(fs::path directory, std::string name, FileCalls& calls, LockWait wait)
    : directory_(directory.empty() ? fs::path(".") : std::move(directory)),
      path_(nameIn(directory_, name)),
      calls_(calls),
      wait_(std::move(wait)) {}

std::string ScoreStore::load(const std::string& fresh, const Enough& enough) {
  checkDirectory(directory_);
  const fs::path real = followLinks(path_);
  const DirectoryLock lock(calls_, real.parent_path(), wait_);
  removeStaleTemporaryFiles(real);
  std::optional<std::string> bytes = readIfExists(real, enough);
  if (!bytes) {
    write(real, fresh);
    bytes = readIfExists(real, enough);
    if (!bytes) throw FileError(path_, "cannot open: " + reasonFor(ENOENT));
  }
  return *bytes;
}

void ScoreStore::save(const Enough& enough, const Change& change, const Alongside& alongside) {
  const fs::path real = followLinks(path_);
  const DirectoryLock lock(calls_, real.parent_path(), wait_);
  checkReplaceable(calls_, real);
  // The file on disk now: another game in the same directory may have saved since the start.
  const std::optional<std::string> changed = change(readIfExists(real, enough));
  if (!changed) return;
  write(real, *changed);
  if (alongside) alongside(real.parent_path());
}

std::optional<std::string> ScoreStore::readIfExists(const fs::path& real, const Enough& enough) {
  Descriptor fd(calls_.open(real.string(), O_RDONLY | O_NONBLOCK));
  if (!fd.isOpen()) {
    if (errno == ENOENT) return std::nullopt;
    throw FileError(path_, "cannot open: " + reasonFor(errno));
  }
  if (const int error = checkRegularFile(fd.get()); error != 0) {
    throw FileError(path_, "cannot read: " + reasonFor(error));
  }
  return readEnough(calls_, fd, path_, enough);
}

void ScoreStore::write(const fs::path& real, const std::string& bytes) {
  WholeFile file(calls_, real);
  file.begin();
  file.write(bytes);
  file.commit();
}

}  // namespace piramelo::files
