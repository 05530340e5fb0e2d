#pragma once
// SIGINT and SIGTERM as a request to stop: the handler only records the signal, the frame loop
// ends the run after the current frame, and the application flushes the stored settings and
// exits with 128 + the signal's number (130, 143), the shell's convention for a run ended by
// a signal, so a script can tell a stopped run from a finished one. A second signal of the same
// kind finds the default action again and ends the process at once, should the stop hang.
namespace engine {

// Installs the handlers (idempotent).
void InstallStopSignals();
// The number of the signal that asked the run to stop, or 0.
int StopSignal();

}  // namespace engine
