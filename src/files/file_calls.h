// SPDX-License-Identifier: MIT
#pragma once
// The system calls through which the program writes its files (QZ.SCO, shots, traces, sound
// logs, recordings). They go straight to the system; a test hands in its own FileCalls that
// makes one of them fail with a chosen error, which works whoever runs the tests (root too),
// where permission bits would not.
#include <sys/types.h>

#include <cstddef>
#include <string>

namespace piramelo::files {

enum class FileCall {
  Open,
  Read,
  Write,
  Sync,
  Rename,
  Lock,
  MayWrite,
  ChangeMode,
  Close,
  MakeDirectory,
  Remove
};

class FileCalls {
 public:
  virtual ~FileCalls() = default;

  // Each returns what the system call returns; on failure -1 (or false) with errno set.
  int open(const std::string& path, int flags, mode_t mode = 0);
  ssize_t read(int fd, void* buffer, std::size_t size);
  // Fails with EINTR when a signal interrupts it (a stalled pipe and Ctrl+C).
  ssize_t write(int fd, const void* data, std::size_t size);
  int sync(int fd);
  int rename(const std::string& from, const std::string& to);
  // An exclusive lock on an open file or directory if it is free now (EWOULDBLOCK when another
  // holds it: the waiting is the caller's); released by closing it.
  int lock(int fd);
  // Whether this user may write the file: the system's own answer (root may write anything).
  int mayWrite(const std::string& path);
  int changeMode(int fd, mode_t mode);
  int close(int fd);
  int makeDirectory(const std::string& path, mode_t mode);
  int remove(const std::string& path);  // a file, not a directory

 protected:
  // 0 lets the call go ahead; an error number makes it fail with that error instead. `path` is
  // the file the call names, "" for a call on an open descriptor.
  virtual int fault(FileCall /*call*/, const std::string& /*path*/) { return 0; }
  // How many of `size` bytes a write may put on the disk now; none fails as a full disk does.
  virtual std::size_t room(std::size_t size) { return size; }
};

// The calls as the system makes them.
FileCalls& systemFileCalls();

// Owns a descriptor: closes it on every way out, unchecked (a checked close goes through close).
class Descriptor {
 public:
  Descriptor() = default;
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(Descriptor&& other) noexcept : fd_(other.release()) {}
  Descriptor& operator=(Descriptor&& other) noexcept;
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor();

  int get() const { return fd_; }
  bool isOpen() const { return fd_ >= 0; }
  int release();
  // Closes now through `calls`; 0, or the error of the close itself.
  int close(FileCalls& calls);

 private:
  int fd_ = -1;
};

}  // namespace piramelo::files
