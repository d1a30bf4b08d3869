// SPDX-License-Identifier: MIT
#include "app/stop_signals.h"

#include <signal.h>

#include <csignal>

namespace piramelo::app {

namespace {

volatile std::sig_atomic_t requested = 0;

extern "C" void onStopSignal(int /*signal*/) {
  requested = 1;
}

void install(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a blocked call returns, and the stop is looked at
  ::sigaction(signal, &action, nullptr);
}

}  // namespace

void catchStopSignals() {
  install(SIGINT, onStopSignal);
  install(SIGTERM, onStopSignal);
  install(SIGHUP, onStopSignal);
  install(SIGPIPE, SIG_IGN);
#ifdef SIGXFSZ
  install(SIGXFSZ, SIG_IGN);
#endif
}

bool stopRequested() {
  return requested != 0;
}

}  // namespace piramelo::app
