/*
 * Keeps the last caught signal's number in one variable that the handler writes and StopSignal
 * polls; it is a volatile sig_atomic_t because the handler can interrupt the program anywhere.
 */
#include "engine/app/StopSignals.h"

#include <csignal>
#include <initializer_list>

namespace engine {

namespace {

volatile std::sig_atomic_t gStopSignal = 0;

extern "C" void RecordStopSignal(int signal) { gStopSignal = signal; }

}  // namespace

void InstallStopSignals() {
    struct sigaction action {};
    action.sa_handler = RecordStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;  // the second signal is not caught
    for (int signal : {SIGINT, SIGTERM}) sigaction(signal, &action, nullptr);
}

int StopSignal() { return gStopSignal; }

}  // namespace engine
