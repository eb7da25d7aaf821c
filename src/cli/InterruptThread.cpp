/*
 * Blocks SIGINT and SIGTERM in the calling thread, which every later thread inherits, then starts
 * a detached thread that unblocks them and sleeps in pause() for ever, so only it receives them;
 * if blocking fails, nothing changes.
 */
#include "cli/InterruptThread.h"

#include <csignal>
#include <pthread.h>
#include <system_error>
#include <thread>
#include <unistd.h>

void TakeInterruptsOnOwnThread() {
    sigset_t interrupts;
    sigemptyset(&interrupts);
    sigaddset(&interrupts, SIGINT);
    sigaddset(&interrupts, SIGTERM);
    if (pthread_sigmask(SIG_BLOCK, &interrupts, nullptr) != 0)
        return;
    try {
        std::thread([interrupts] {
            pthread_sigmask(SIG_UNBLOCK, &interrupts, nullptr);
            for (;;)
                ::pause();
        }).detach();
    } catch (const std::system_error&) {
        // Without the thread the signals would never come.
        pthread_sigmask(SIG_UNBLOCK, &interrupts, nullptr);
    }
}
