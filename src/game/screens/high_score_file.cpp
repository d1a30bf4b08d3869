#include "game/screens/high_score_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>
#include <system_error>
#include <utility>

namespace scoring {
namespace {

constexpr std::string_view kTemporarySuffix = ".tmp";

std::string reasonFor(int error) {
  return std::generic_category().message(error);
}

// Closes the descriptor on every way out of a function.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  bool isOpen() const { return fd_ >= 0; }
  // Closes now, so that the error of the close itself can be seen.
  int close() { return ::close(std::exchange(fd_, -1)) == 0 ? 0 : errno; }

 private:
  int fd_ = -1;
};

// A FIFO or a device in the file's place must not make the start-up hang, so the opening does
// not block and anything but a regular file is refused.
int checkRegularFile(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return errno;
  if (S_ISDIR(info.st_mode)) return EISDIR;
  if (!S_ISREG(info.st_mode)) return EINVAL;
  return 0;
}

std::string readAll(const Descriptor& file, const std::filesystem::path& shown) {
  std::string bytes;
  char buffer[4096];
  for (;;) {
    const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
    if (got == 0) return bytes;
    if (got < 0) {
      if (errno == EINTR) continue;
      throw HighScoreFileError(shown, "cannot read: " + reasonFor(errno));
    }
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
}

// The file's bytes, or nothing when there is no file of that name.
std::optional<std::string> readIfExists(const std::filesystem::path& file) {
  Descriptor fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (!fd.isOpen()) {
    if (errno == ENOENT) return std::nullopt;
    throw HighScoreFileError(file, "cannot open: " + reasonFor(errno));
  }
  if (const int error = checkRegularFile(fd.get()); error != 0) {
    throw HighScoreFileError(file, "cannot read: " + reasonFor(error));
  }
  return readAll(fd, file);
}

// Writes the bytes, or as many as `limit` allows before it fails as a full disk would. Returns
// 0 or the error number.
int writeAll(int fd, std::string_view bytes, std::optional<std::size_t> limit) {
  const std::size_t allowed = limit ? std::min(*limit, bytes.size()) : bytes.size();
  std::size_t written = 0;
  while (written < allowed) {
    const ssize_t put = ::write(fd, bytes.data() + written, allowed - written);
    if (put < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    written += static_cast<std::size_t>(put);
  }
  return allowed < bytes.size() ? ENOSPC : 0;
}

// Writes, flushes and closes the temporary file; returns 0 or the error number. Whatever stands
// at its name (left by a save that was cut off, or put there) is removed first and the file is
// made anew: opening a FIFO there would wait for a reader for ever, and a link would carry the
// table into the file it points to.
int writeTemporaryFile(const std::filesystem::path& file, std::string_view bytes,
                       std::optional<std::size_t> limit) {
  ::unlink(file.c_str());
  Descriptor fd(::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
  if (!fd.isOpen()) return errno;
  if (const int error = writeAll(fd.get(), bytes, limit); error != 0) return error;
  if (::fsync(fd.get()) != 0) return errno;
  return fd.close();
}

// Makes the rename itself durable. The new file is already in place when this runs, so a
// failure here is not reported: the table has been saved.
void syncDirectory(const std::filesystem::path& directory) {
  Descriptor fd(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.isOpen()) ::fsync(fd.get());
}

}  // namespace

HighScoreFileError::HighScoreFileError(const std::filesystem::path& file,
                                       const std::string& problem)
    : std::runtime_error(file.string() + ": " + problem) {}

HighScoreFile::HighScoreFile(std::filesystem::path directory)
    : directory_(directory.empty() ? std::filesystem::path(".") : std::move(directory)),
      path_((directory_ / kHighScoreFileName).lexically_normal()) {}

HighScoreTable HighScoreFile::load() {
  std::optional<std::string> bytes = readIfExists(path_);
  if (!bytes) {
    save(HighScoreTable{});
    bytes = readIfExists(path_);
    if (!bytes) throw HighScoreFileError(path_, "cannot open: " + reasonFor(ENOENT));
  }
  try {
    return parseHighScoreFile(*bytes);
  } catch (const HighScoreFormatError& error) {
    throw HighScoreFileError(path_, error.what());
  }
}

void HighScoreFile::save(const HighScoreTable& table) {
  const std::optional<std::size_t> limit = std::exchange(failAfterBytes_, std::nullopt);
  std::filesystem::path temporary = path_;
  temporary += kTemporarySuffix;
  int error = writeTemporaryFile(temporary, formatHighScoreFile(table), limit);
  if (error == 0 && ::rename(temporary.c_str(), path_.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temporary.c_str());
    throw HighScoreFileError(path_, "cannot write: " + reasonFor(error));
  }
  syncDirectory(directory_);
}

}  // namespace scoring
