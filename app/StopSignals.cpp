// Stop signals: the handler only notes the signal; the frame loop reads it between frames.
#include "app/StopSignals.h"

#include <signal.h>

#include <csignal>

namespace app {

namespace {

volatile std::sig_atomic_t g_stopSignal = 0;

void onStopSignal(int signo) {
    if (g_stopSignal != 0) {
        // Asked twice: the run may be stuck, so go the way the signal goes by default.
        ::signal(signo, SIG_DFL);
        ::raise(signo);
        return;
    }
    g_stopSignal = signo;
}

}  // namespace

void catchStopSignals() {
    struct sigaction sa {};
    sa.sa_handler = onStopSignal;
    sigemptyset(&sa.sa_mask);
    // Restarted, so that a write or a sync of the save in progress is not cut short by it.
    sa.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &sa, nullptr);
    ::sigaction(SIGINT, &sa, nullptr);
}

int stopSignal() { return g_stopSignal; }

}  // namespace app
