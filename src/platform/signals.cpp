#include "platform/signals.h"

#include <csignal>
#include <initializer_list>

namespace platform {

namespace {

// A signal handler can reach nothing but a flag of this type at file scope.
volatile std::sig_atomic_t signalled = 0;

extern "C" void noteSignal(int) {
    signalled = 1;
}

} // namespace

void catchQuitSignals() {
    struct sigaction action {};
    action.sa_handler = noteSignal;
    sigemptyset(&action.sa_mask);
    // Another signal while the game saves changes nothing: the first one is already on its way.
    action.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        sigaction(sig, &action, nullptr);
    // The game writes to no pipe; standard error's reader gone after a hang-up must not end
    // the program before it has saved.
    std::signal(SIGPIPE, SIG_IGN);
}

bool quitSignalled() {
    return signalled != 0;
}

} // namespace platform
