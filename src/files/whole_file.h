// SPDX-License-Identifier: MIT
#pragma once
// Files written whole or not at all: the bytes go to a temporary file of a name of its own
// beside the file, which is renamed over it only once every byte is written and on disk. A
// failure at any step removes the temporary file and leaves the old file as it was.
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "files/file_calls.h"
#include "files/file_error.h"

namespace piramelo::files {

// Follows symbolic links from `path` to the name of the file they end at, which may not exist
// yet; a file that is no link is its own name. The name is left for the system to resolve (a
// ".." after a linked folder goes where the system says, never where the text says). A save into a
// link so replaces its target and the link stays. Throws FileError for a loop of links.
std::filesystem::path followLinks(const std::filesystem::path& path);

// The file `name` in `directory`, "name" alone for the current one. Tidied as text only where
// that cannot change what the system finds: a ".." is kept, since it may follow a link.
std::filesystem::path nameIn(const std::filesystem::path& directory, const std::string& name);

// The temporary files of `target`: its name, ".tmp-" and six characters of letters and digits.
bool isTemporaryNameOf(const std::filesystem::path& target, const std::string& name);

// Removes the temporary files of `target` that a run of this program left when it was cut off
// (SIGKILL, a crash): its name pattern, and the mark a temporary file carries until it is put in
// place, on a regular file of this user. Nothing else is touched.
void removeStaleTemporaries(const std::filesystem::path& target);

// What may stand at a name that is to be replaced: nothing, or a regular file whose owner may
// write it. Throws FileError ("cannot write: ...") for a directory, a device, a FIFO, a file
// marked read-only (no write bit for its owner, whoever runs the program: the old system's
// read-only attribute) and a file this user may not write.
void checkReplaceable(FileCalls& calls, const std::filesystem::path& target);

class WholeFile {
 public:
  // `target` is the file's real name (followLinks); nothing is created yet.
  WholeFile(FileCalls& calls, std::filesystem::path target);
  ~WholeFile();  // removes the temporary file unless committed
  WholeFile(const WholeFile&) = delete;
  WholeFile& operator=(const WholeFile&) = delete;

  // Creates the temporary file with the mode of the file it replaces (a new file gets the usual
  // mode for the user's umask). Throws FileError naming the target: the temporary file has a
  // name no other file has, so nothing can stand in its way but the directory itself.
  void begin();
  // Throws FileError naming the target ("cannot write: ...").
  void write(std::string_view bytes);
  // Flushes the temporary file to the disk and renames it over the target, then makes the
  // rename itself durable. Throws FileError naming the target.
  void commit();

  const std::filesystem::path& target() const { return target_; }
  const std::filesystem::path& temporary() const { return temporary_; }

 private:
  [[noreturn]] void fail(int error);
  void removeTemporary();

  FileCalls& calls_;
  std::filesystem::path target_;
  std::filesystem::path temporary_;
  Descriptor fd_;
  mode_t mode_ = 0;
  bool committed_ = false;
};

// The umask of the process, without changing it for long.
mode_t currentUmask();

}  // namespace piramelo::files
