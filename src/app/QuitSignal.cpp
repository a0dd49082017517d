// The stop signals' handlers.
#include "app/QuitSignal.h"

#include <csignal>

namespace {
volatile std::sig_atomic_t raised = 0;
// Only stores the number, since a handler may do little else; a later signal overwrites it.
extern "C" void Note(int sig) { raised = sig; }
}  // namespace

void QuitSignal::Install() {
    struct sigaction sa {};
    sa.sa_handler = Note;
    sigemptyset(&sa.sa_mask);
    // Restartable system calls resume instead of failing with EINTR.
    sa.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
}

int QuitSignal::Raised() { return raised; }
