// SPDX-License-Identifier: MIT
#include "files/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <system_error>
#include <vector>

namespace piramelo::files {

namespace {

constexpr std::string_view kTemporaryMark = ".tmp-";
constexpr std::size_t kTemporaryLetters = 6;
constexpr int kLinksFollowed = 40;  // as the system itself gives up with ELOOP
constexpr int kNameTries = 100;
constexpr mode_t kNewFileMode = 0666;
constexpr mode_t kModeBits = 07777;
// The sticky bit means nothing on a regular file to the system: on a temporary file it says
// that a run of this program is writing it.
constexpr mode_t kOurMark = S_ISVTX;

bool isLetterOrDigit(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

std::string randomLetters() {
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  static std::mt19937 generator{std::random_device{}()};
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
  std::string letters;
  for (std::size_t i = 0; i < kTemporaryLetters; ++i)
    letters += kLetters[pick(generator)];
  return letters;
}

// The mode the new file takes: the old file's, or what a new file gets. Whatever the mask, the
// program can read back and rewrite a file it made (the browser's file system masks every bit
// by default, which would leave a table that can never be read again).
mode_t modeFor(const std::filesystem::path& target) {
  struct stat info {};
  if (::lstat(target.c_str(), &info) == 0 && S_ISREG(info.st_mode)) return info.st_mode & kModeBits;
  return (kNewFileMode & ~currentUmask()) | S_IRUSR | S_IWUSR;
}

// Makes a rename in the directory durable. The new file is already in place when this runs, so
// a failure here is not reported: the file has been written.
void syncDirectory(const std::filesystem::path& directory) {
  const std::string name = directory.empty() ? "." : directory.string();
  Descriptor fd(::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.isOpen()) ::fsync(fd.get());
}

}  // namespace

// The C library's own words for the error, as the standard library's error category gives
// them, without the category's virtual call (which the page's program would take as one that
// may reach a wait).
std::string reasonFor(int error) {
  return std::strerror(error);
}

mode_t currentUmask() {
  // Read once, early: the mask is the process's, and reading it means setting it for a moment.
  static const mode_t mask = [] {
    const mode_t old = ::umask(0);
    ::umask(old);
    return old;
  }();
  return mask;
}

std::filesystem::path followLinks(const std::filesystem::path& path) {
  std::filesystem::path name = path;
  for (int i = 0; i < kLinksFollowed; ++i) {
    struct stat info {};
    if (::lstat(name.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return name;
    std::vector<char> target(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 1);
    const ssize_t length = ::readlink(name.c_str(), target.data(), target.size());
    if (length < 0) return name;
    const std::filesystem::path next(std::string(target.data(), static_cast<std::size_t>(length)));
    // Not normalised: a ".." after a linked folder is the system's to resolve, and it goes up
    // from where the link really leads, not from the name's text.
    name = next.is_absolute() ? next : name.parent_path() / next;
  }
  throw FileError(path, "cannot open: " + reasonFor(ELOOP));
}

std::filesystem::path nameIn(const std::filesystem::path& directory, const std::string& name) {
  if (directory.empty() || directory == ".") return name;
  const std::filesystem::path joined = directory / name;
  for (const std::filesystem::path& part : joined) {
    if (part == "..") return joined;  // "linked/.." is not "": the system resolves it
  }
  return joined.lexically_normal();
}

bool isTemporaryNameOf(const std::filesystem::path& target, const std::string& name) {
  const std::string prefix = target.filename().string() + std::string(kTemporaryMark);
  if (name.size() != prefix.size() + kTemporaryLetters || name.compare(0, prefix.size(), prefix)) {
    return false;
  }
  for (std::size_t i = prefix.size(); i < name.size(); ++i) {
    if (!isLetterOrDigit(name[i])) return false;
  }
  return true;
}

void removeStaleTemporaries(const std::filesystem::path& target) {
  const std::filesystem::path real = followLinks(target);
  const std::filesystem::path folder = real.parent_path().empty() ? "." : real.parent_path();
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    const std::filesystem::path& name = it->path();
    struct stat info {};
    if (!isTemporaryNameOf(real, name.filename().string()) || ::lstat(name.c_str(), &info) != 0) {
      continue;
    }
    if (S_ISREG(info.st_mode) && (info.st_mode & kOurMark) != 0 && info.st_uid == ::geteuid()) {
      ::unlink(name.c_str());
    }
  }
}

void checkReplaceable(FileCalls& calls, const std::filesystem::path& target) {
  struct stat info {};
  if (::lstat(target.c_str(), &info) != 0) {
    if (errno == ENOENT) return;
    throw FileError(target, "cannot write: " + reasonFor(errno));
  }
  if (S_ISDIR(info.st_mode)) throw FileError(target, "cannot write: " + reasonFor(EISDIR));
  if (!S_ISREG(info.st_mode)) throw FileError(target, "cannot write: it is not a regular file");
  if ((info.st_mode & S_IWUSR) == 0) throw FileError(target, "cannot write: the file is read-only");
  if (calls.mayWrite(target.string()) != 0) {
    throw FileError(target, "cannot write: " + reasonFor(errno));
  }
}

WholeFile::WholeFile(FileCalls& calls, std::filesystem::path target)
    : calls_(calls), target_(std::move(target)) {}

WholeFile::~WholeFile() {
  if (!committed_) removeTemporary();
}

void WholeFile::begin() {
  const mode_t mode = modeFor(target_);
  for (int i = 0; i < kNameTries && !fd_.isOpen(); ++i) {
    temporary_ = target_;
    temporary_ += std::string(kTemporaryMark) + randomLetters();
    // Nothing that stands at the name is opened: not a FIFO, not a link.
    fd_ = Descriptor(calls_.open(temporary_.string(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW,
                                 S_IRUSR | S_IWUSR));
    if (!fd_.isOpen() && errno != EEXIST) break;
  }
  if (!fd_.isOpen()) {
    const int error = errno;
    temporary_.clear();
    throw FileError(target_, "cannot write: " + reasonFor(error));
  }
  mode_ = mode;
  // Marked as ours until it is put in place, so that a later start may remove it if this run
  // is cut off (removeStaleTemporaries).
  if (calls_.changeMode(fd_.get(), mode | kOurMark) != 0) fail(errno);
}

void WholeFile::write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t put = calls_.write(fd_.get(), bytes.data(), bytes.size());
    if (put < 0 && errno == EINTR) continue;  // a file on disk: the write is finished all the same
    if (put < 0) fail(errno);
    if (put == 0) fail(EIO);
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
}

void WholeFile::commit() {
  if (calls_.changeMode(fd_.get(), mode_) != 0) fail(errno);
  if (calls_.sync(fd_.get()) != 0) fail(errno);
  if (const int error = fd_.close(calls_); error != 0) fail(error);
  // Something else may have taken the file's place since begin(): only a file is replaced.
  struct stat info {};
  if (::lstat(target_.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    fail(S_ISDIR(info.st_mode) ? EISDIR : EEXIST);
  }
  if (calls_.rename(temporary_.string(), target_.string()) != 0) fail(errno);
  committed_ = true;
  syncDirectory(target_.parent_path());
}

void WholeFile::fail(int error) {
  removeTemporary();
  throw FileError(target_, "cannot write: " + reasonFor(error));
}

void WholeFile::removeTemporary() {
  fd_ = Descriptor();
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
}

}  // namespace piramelo::files
