#include "cli/StopOnInterrupt.h"

#include "migration/ImportModule.h"

#include <atomic>
#include <csignal>

namespace {

std::atomic<migration::ImportModule*> running{nullptr};
struct sigaction previousInt, previousTerm;

extern "C" void onInterrupt(int sig) {
    if (migration::ImportModule* module = running.load())
        module->requestStop();
    std::signal(sig, SIG_DFL);
}

} // namespace

StopOnInterrupt::StopOnInterrupt(migration::ImportModule& module) {
    running.store(&module);
    struct sigaction action = {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &previousInt);
    sigaction(SIGTERM, &action, &previousTerm);
}

StopOnInterrupt::~StopOnInterrupt() {
    sigaction(SIGINT, &previousInt, nullptr);
    sigaction(SIGTERM, &previousTerm, nullptr);
    running.store(nullptr);
}
