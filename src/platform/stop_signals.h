#pragma once
// Ctrl+C (SIGINT) and SIGTERM end the program as closing the window does: the machine sees the
// request at its next step and ends the run normally, so every output is closed in place. The
// request is the one thing a signal handler may leave, hence a flag of the process.
namespace platform {

// Installs the handlers; also ignores SIGXFSZ, so that a write past the file-size limit fails
// with its error (and is reported) instead of killing the program.
void catchStopSignals();
bool stopRequested();

}  // namespace platform
