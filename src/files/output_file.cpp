// SPDX-License-Identifier: MIT
#include "files/output_file.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <utility>

#include "files/file_error.h"
#include "files/whole_file.h"

namespace piramelo::files {

namespace {

// Written out in pieces of this size, and at every flush.
constexpr std::size_t kBufferSize = 64 * 1024;
// How long a stream that the program has been asked to leave may still take a write.
constexpr int kStoppingWaitMs = 1000;
// What a pipe that polls writable takes without waiting.
constexpr std::size_t kSurePipeWrite = PIPE_BUF;

bool writableSoon(int fd) {
  pollfd watched{fd, POLLOUT, 0};
  return ::poll(&watched, 1, kStoppingWaitMs) > 0;
}

}  // namespace

OutputFile::OutputFile(const std::string& path, FileCalls& calls) : path_(path), calls_(calls) {
  buffer_.reserve(kBufferSize);
  if (const int fd = descriptorNamed(path); fd >= 0) {
    writeInPlace(fd);
    return;
  }
  // The system's own answer for what stands at the name, links (and /proc's) followed.
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    openDirectly();
    return;
  }
  const std::filesystem::path real = followLinks(path);
  removeStaleTemporaries(real);
  whole_ = std::make_unique<WholeFile>(calls_, real);
  checkReplaceable(calls_, real);
  whole_->begin();
}

// Left without close(), the file is still put in place (a failure then goes unreported); a file
// whose write failed is not, and the file it would replace stays.
OutputFile::~OutputFile() {
  try {
    if (!failed_) close();
  } catch (const FileError&) {
  }
}

int descriptorNamed(const std::string& path) {
  if (path == "/dev/stdout") return STDOUT_FILENO;
  if (path == "/dev/stderr") return STDERR_FILENO;
  for (const std::string_view folder : {"/dev/fd/", "/proc/self/fd/"}) {
    if (path.size() <= folder.size() || path.compare(0, folder.size(), folder) != 0) continue;
    int fd = 0;
    for (std::size_t i = folder.size(); i < path.size(); ++i) {
      if (path[i] < '0' || path[i] > '9' || fd > 100000) return -1;
      fd = fd * 10 + (path[i] - '0');
    }
    return fd;
  }
  return -1;
}

// The shell's own descriptor (a pipe, a terminal, a file opened with >>): written where it
// stands, from where it stands, and never replaced.
void OutputFile::writeInPlace(int fd) {
  direct_ = Descriptor(::fcntl(fd, F_DUPFD_CLOEXEC, 0));
  if (!direct_.isOpen()) fail(errno);
  struct stat info {};
  if (::fstat(direct_.get(), &info) != 0) fail(errno);
  if (S_ISDIR(info.st_mode)) fail(EISDIR);
}

void OutputFile::openDirectly() {
  // A FIFO without a reader would hold the start up for ever; it is refused instead. What is
  // checked is what was opened.
  direct_ = Descriptor(calls_.open(path_, O_WRONLY | O_NONBLOCK));
  if (!direct_.isOpen()) fail(errno);
  struct stat info {};
  if (::fstat(direct_.get(), &info) != 0) fail(errno);
  if (!S_ISCHR(info.st_mode) && !S_ISFIFO(info.st_mode)) {
    direct_ = Descriptor();
    throw FileError(path_, "cannot write: it is neither a regular file nor a character device");
  }
  const int flags = ::fcntl(direct_.get(), F_GETFL);
  if (flags < 0 || ::fcntl(direct_.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) fail(errno);
}

// The buffer is filled to the brim before each piece goes out, so that the pieces are the same
// whatever the sizes of the texts written.
void OutputFile::write(std::string_view text) {
  if (failed_) return;
  while (text.size() > kBufferSize - buffer_.size()) {
    const std::size_t room = kBufferSize - buffer_.size();
    buffer_.append(text.substr(0, room));
    text.remove_prefix(room);
    flush();
  }
  buffer_.append(text);
}

void OutputFile::flush() {
  deliver(buffer_);
  buffer_.clear();
}

bool OutputFile::deliver(std::string_view bytes) {
  if (failed_ || bytes.empty()) return !failed_;
  try {
    return put(bytes);
  } catch (const FileError& error) {
    return record(error);
  }
}

bool OutputFile::record(const FileError& error) {
  failed_ = true;
  failure_ = error.what();
  if (failureListener_) failureListener_();
  return false;
}

void OutputFile::throwIfFailed() {
  if (!failed_ || reported_) return;
  reported_ = true;
  throw FileError(failure_);
}

bool OutputFile::put(std::string_view bytes) {
  if (whole_) {
    failed_ = true;  // until the write has gone through
    whole_->write(bytes);
    failed_ = false;
    return true;
  }
  while (!bytes.empty()) {
    if (stopping_ && !writableSoon(direct_.get())) fail(EINTR);
    // A stop signal interrupts a write to a stalled reader: the run ends with it. Once stopping,
    // no second signal is coming, so a write takes no more than a pipe is sure to take at once
    // when it polls writable; a larger one could fill the pipe and wait for ever.
    const std::size_t piece = stopping_ ? std::min(bytes.size(), kSurePipeWrite) : bytes.size();
    const ssize_t written = calls_.write(direct_.get(), bytes.data(), piece);
    if (written <= 0) fail(written < 0 ? errno : EIO);
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

void OutputFile::stopWaiting() {
  stopping_ = true;
}

void OutputFile::fail(int error) {
  failed_ = true;
  throw FileError(path_, "cannot write: " + reasonFor(error));
}

void OutputFile::close() {
  if (closed_) return;
  flush();
  closed_ = true;
  throwIfFailed();
  if (failed_) return;  // reported already
  if (whole_) {
    failed_ = true;
    whole_->commit();
    failed_ = false;
    return;
  }
  if (const int error = direct_.close(calls_); error != 0) fail(error);
}

}  // namespace piramelo::files
