#pragma once
// The sound log: CSV with the header `start_ms,hz,duration_ms`, one row for every sound as it
// sounded (cut short by a stop, or never, when a stop dropped it from the queue).
#include <fstream>
#include <ostream>
#include <string>

#include "platform/speaker.h"

namespace platform {

class SoundLog : public SoundListener {
 public:
  explicit SoundLog(const std::string& path);  // throws UsageError when it cannot open
  explicit SoundLog(std::ostream* out);
  void onSounded(const Sound& sound) override;
  void flush() { out_->flush(); }

 private:
  std::ofstream file_;
  std::ostream* out_;
};

}  // namespace platform
