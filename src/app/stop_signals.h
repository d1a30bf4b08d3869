// SPDX-License-Identifier: MIT
#pragma once
// Ctrl+C (SIGINT), SIGTERM and SIGHUP (the terminal closed) end the program as closing the
// window does: the machine sees the request at its next step, through its host, and ends the run
// normally, so every output is closed in place. The request is the one thing a signal handler may
// leave, hence a flag of the process; the app hands it to the run (Run::stopAsked).
namespace piramelo::app {

// Installs the handlers without SA_RESTART, so that a call blocked on a stalled pipe or a wait
// returns with EINTR and the stop is seen at once. Also ignores SIGXFSZ and SIGPIPE, so that a
// write past the file-size limit or into a closed pipe fails with its error (and is reported)
// instead of killing the program.
void catchStopSignals();
bool stopRequested();

}  // namespace piramelo::app
