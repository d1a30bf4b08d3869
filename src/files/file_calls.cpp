// SPDX-License-Identifier: MIT
#include "files/file_calls.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace piramelo::files {

namespace {

// Sets errno and returns the failure value of the call.
template <typename Result>
Result failWith(int error, Result failure) {
  errno = error;
  return failure;
}

}  // namespace

int FileCalls::open(const std::string& path, int flags, mode_t mode) {
  // The fault is asked for first: with a nonzero answer the system is never reached, and the
  // caller sees -1 and errno as after a real failure.
  if (const int error = fault(FileCall::Open, path)) return failWith(error, -1);
  for (;;) {
    // A child process that inherited a locked directory's descriptor would keep the lock held
    // after this program closed its own.
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EINTR) return fd;
  }
}

ssize_t FileCalls::read(int fd, void* buffer, std::size_t size) {
  if (const int error = fault(FileCall::Read, "")) return failWith(error, ssize_t{-1});
  for (;;) {
    const ssize_t got = ::read(fd, buffer, size);
    if (got >= 0 || errno != EINTR) return got;
  }
}

ssize_t FileCalls::write(int fd, const void* data, std::size_t size) {
  if (const int error = fault(FileCall::Write, "")) return failWith(error, ssize_t{-1});
  // Less room than asked for gives a short write, as a filling disk does: with 100 bytes and room
  // for 60, 60 are written and returned, and the caller comes back with the other 40.
  const std::size_t allowed = room(size);
  if (allowed == 0 && size > 0) return failWith(ENOSPC, ssize_t{-1});
  // Not tried again after EINTR: only a stop signal interrupts a write, and the stop is meant.
  return ::write(fd, data, allowed);
}

int FileCalls::sync(int fd) {
  if (const int error = fault(FileCall::Sync, "")) return failWith(error, -1);
  return ::fsync(fd);
}

int FileCalls::rename(const std::string& from, const std::string& to) {
  // The fault is told the destination, not the temporary name the file comes from.
  if (const int error = fault(FileCall::Rename, to)) return failWith(error, -1);
  return ::rename(from.c_str(), to.c_str());
}

int FileCalls::lock(int fd) {
  if (const int error = fault(FileCall::Lock, "")) return failWith(error, -1);
  for (;;) {
    // LOCK_NB makes a held lock fail at once, which leaves DirectoryLock free to look for a stop
    // and its deadline between tries.
    const int result = ::flock(fd, LOCK_EX | LOCK_NB);
    if (result == 0 || errno != EINTR) return result;
  }
}

int FileCalls::mayWrite(const std::string& path) {
  if (const int error = fault(FileCall::MayWrite, path)) return failWith(error, -1);
  return ::access(path.c_str(), W_OK);
}

int FileCalls::changeMode(int fd, mode_t mode) {
  if (const int error = fault(FileCall::ChangeMode, "")) return failWith(error, -1);
  return ::fchmod(fd, mode);
}

int FileCalls::close(int fd) {
  const int error = fault(FileCall::Close, "");
  // The descriptor is given back either way, as the system's close does.
  const int result = ::close(fd);
  // Set only now, because the real close may change errno itself.
  return error != 0 ? failWith(error, -1) : result;
}

int FileCalls::makeDirectory(const std::string& path, mode_t mode) {
  if (const int error = fault(FileCall::MakeDirectory, path)) return failWith(error, -1);
  return ::mkdir(path.c_str(), mode);
}

int FileCalls::remove(const std::string& path) {
  if (const int error = fault(FileCall::Remove, path)) return failWith(error, -1);
  return ::unlink(path.c_str());
}

FileCalls& systemFileCalls() {
  static FileCalls calls;
  return calls;
}

Descriptor& Descriptor::operator=(Descriptor&& other) noexcept {
  // Without this test, moving an object to itself would close the descriptor and then keep its
  // dead number.
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.release();
  }
  return *this;
}

Descriptor::~Descriptor() {
  if (fd_ >= 0) ::close(fd_);
}

int Descriptor::release() {
  // The -1 left behind keeps the destructor from closing what the caller now owns.
  return std::exchange(fd_, -1);
}

int Descriptor::close(FileCalls& calls) {
  if (fd_ < 0) return 0;
  // Released before the close, so even after a failure the destructor does not close the number
  // again; by then it could belong to another open file.
  return calls.close(release()) == 0 ? 0 : errno;
}

}  // namespace piramelo::files
