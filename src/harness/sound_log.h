// SPDX-License-Identifier: MIT
#pragma once
// The sound log: CSV with the header `start_ms,hz,duration_ms`, one row for every sound as it
// sounded (cut short by a stop, or never, when a stop dropped it from the queue).
#include <memory>
#include <string>

#include "files/output_file.h"
#include "files/text_out.h"
#include "machine/speaker.h"

namespace piramelo::harness {

class SoundLog : public machine::SoundListener {
 public:
  explicit SoundLog(const std::string& path);  // throws FileError when it cannot open
  explicit SoundLog(files::TextOut* out);      // a sink owned by the caller
  void onSounded(const machine::Sound& sound) override;
  void flush() { out_->flush(); }
  // The file written, if any (for the machine to watch), and the end of the run: the file is
  // closed and in place. Throws FileError.
  files::OutputFile* file() const { return file_.get(); }
  void close() {
    if (file_) file_->close();
  }

 private:
  std::unique_ptr<files::OutputFile> file_;
  files::TextOut* out_;
};

}  // namespace piramelo::harness
