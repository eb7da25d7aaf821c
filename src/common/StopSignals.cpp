// SPDX-License-Identifier: Apache-2.0

#include "common/StopSignals.h"

#include <csignal>
#include <mutex>
#include <pthread.h>
#include <system_error>
#include <thread>

namespace {

// Guards the handler list between the waiting thread and the threads that make or drop a Handler.
std::mutex handlerMutex;
// A list, so that each Handler's stored iterator stays valid while other handlers are added or
// erased.
std::list<std::function<void(int)>> handlers;

sigset_t stopSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGHUP);
    return set;
}

void setAction(int signal, void (*action)(int)) {
    struct sigaction a = {};
    a.sa_handler = action;
    sigemptyset(&a.sa_mask);
    sigaction(signal, &a, nullptr);
}

// The signal is blocked on this thread like on every other, so after the default action is
// restored it is unblocked and sent here again, ending the process as if it had never been caught.
void endAsByDefault(int signal) {
    setAction(signal, SIG_DFL);
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, signal);
    pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
    pthread_kill(pthread_self(), signal);
}

// A program started from here (a file manager) must be stoppable as usual.
void asByDefaultInChild() {
    // The blocked mask and the ignored SIGPIPE both survive fork and exec, so the child undoes
    // them.
    const sigset_t set = stopSignals();
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    setAction(SIGPIPE, SIG_DFL);
}

void waitForSignals(sigset_t set) {
    for (;;) {
        const int signal = sigwaitinfo(&set, nullptr);
        // sigwaitinfo gives -1 when interrupted, as by a signal outside the set; it is simply
        // retried.
        if (signal < 0)
            continue;
        // The lock is held through the call, so a Handler being destroyed waits for it to return;
        // a handler that makes or drops a Handler would lock the non-recursive mutex twice.
        const std::lock_guard lock(handlerMutex);
        if (!handlers.empty())
            handlers.back()(signal);
        else
            endAsByDefault(signal);
    }
}

} // namespace

namespace StopSignals {

void TakeOnOwnThread() {
    setAction(SIGPIPE, SIG_IGN);
    const sigset_t set = stopSignals();
    // When blocking fails no thread starts and the signals keep their default actions.
    if (pthread_sigmask(SIG_BLOCK, &set, nullptr) != 0)
        return;
    pthread_atfork(nullptr, nullptr, asByDefaultInChild);
    try {
        std::thread(waitForSignals, set).detach();
    } catch (const std::system_error&) {
        // Without the thread the signals would never come.
        pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    }
}

Handler::Handler(std::function<void(int)> handler) {
    const std::lock_guard lock(handlerMutex);
    place_ = handlers.insert(handlers.end(), std::move(handler));
}

Handler::~Handler() {
    const std::lock_guard lock(handlerMutex);
    // Erases exactly this object's entry, whatever was added or removed after it.
    handlers.erase(place_);
}

} // namespace StopSignals
