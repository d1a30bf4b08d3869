// SPDX-License-Identifier: MIT
#pragma once
// A file the program writes as it runs: the trace, the sound log, the recording.
//
// A regular file (or a new one) is written to a temporary file beside it and renamed into place
// by close(), so it is there whole or not at all, and a file it would replace stays as it was
// until then. A character device or a FIFO (/dev/null, a named pipe) is written directly, as
// it stands; anything else (a directory, a disk, a socket) is refused. A descriptor the program
// was given (/dev/stdout, /dev/stderr, /dev/fd/N: a shell's pipe, a terminal, a file opened with
// >>) is written in place, never replaced. Every write is checked:
// after the first that fails, what follows is dropped and throwIfFailed() throws the FileError
// that names the file and the reason (the harness hears of the failure and ends the run at the
// next step, harness.h).
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "files/file_calls.h"
#include "files/file_error.h"
#include "files/text_out.h"

namespace piramelo::files {

class WholeFile;

// The descriptor that /dev/stdout, /dev/stderr, /dev/fd/N or /proc/self/fd/N stands for; -1 for
// any other name.
int descriptorNamed(const std::string& path);

class OutputFile : public TextOut {
 public:
  // Throws FileError ("t.jsonl: cannot write: Is a directory") when it cannot be opened.
  explicit OutputFile(const std::string& path, FileCalls& calls = systemFileCalls());
  ~OutputFile() override;  // closes, unchecked, unless a write has failed
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Buffered, and written out in pieces of a fixed size; a failure is kept, never thrown here.
  void write(std::string_view text) override;
  // Writes out what is buffered.
  void flush() override;
  // Throws the failure of a write, once.
  void throwIfFailed();
  // Called when a write fails and the failure is kept for throwIfFailed(), so that whoever
  // throws it need not look after every step; null: no one is told.
  void onFailure(std::function<void()> listener) { failureListener_ = std::move(listener); }
  // Writes out what is buffered, closes and renames into place. Throws FileError, unless a
  // failure has already been thrown by a write.
  void close();
  // The program has been asked to end: a stream whose reader has stopped reading takes no more
  // than a moment, then fails with EINTR, so that the end is not held up.
  void stopWaiting();

 private:
  bool put(std::string_view bytes);
  bool deliver(std::string_view bytes);
  [[noreturn]] void fail(int error);
  bool record(const FileError& error);
  void openDirectly();
  void writeInPlace(int fd);

  std::string path_;
  FileCalls& calls_;
  std::unique_ptr<WholeFile> whole_;  // a regular file
  Descriptor direct_;                 // a device or a FIFO
  bool failed_ = false;
  bool reported_ = false;
  std::string failure_;
  std::function<void()> failureListener_;
  bool closed_ = false;
  bool stopping_ = false;
  std::string buffer_;  // what is written but not yet delivered
};

}  // namespace piramelo::files
