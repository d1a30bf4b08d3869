/*
 * Latches SIGINT and SIGTERM into one flag for polling; nothing here clears it, so a request stays
 * until the process ends.
 */
#include "platform/stop_signals.h"

#include <csignal>

namespace platform {

namespace {

volatile std::sig_atomic_t requested = 0;

extern "C" void onStopSignal(int /*signal*/) {
  requested = 1;
}

}  // namespace

void catchStopSignals() {
  std::signal(SIGINT, onStopSignal);
  std::signal(SIGTERM, onStopSignal);
#ifdef SIGXFSZ
  std::signal(SIGXFSZ, SIG_IGN);
#endif
}

bool stopRequested() {
  return requested != 0;
}

}  // namespace platform
