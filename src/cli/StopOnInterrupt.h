// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "common/StopSignals.h"

#include <QByteArray>
#include <QCoreApplication>
#include <atomic>
#include <functional>
#include <optional>
#include <thread>

namespace migration {
class ImportModule;
}

// While it lives, Ctrl-C (or SIGTERM, SIGHUP) asks the import to stop:
// before its next row, and the statement the engine is running is
// cancelled. When the run has not ended within a few seconds, the operator
// is told what it waits for and that a second Ctrl-C ends at once; that one
// (or any second stop signal) calls endNow (from another thread) and ends
// the process with status 1.
class StopOnInterrupt {
    Q_DECLARE_TR_FUNCTIONS(StopOnInterrupt)

public:
    StopOnInterrupt(migration::ImportModule& module, std::function<void()> endNow);
    ~StopOnInterrupt();
    StopOnInterrupt(const StopOnInterrupt&) = delete;
    StopOnInterrupt& operator=(const StopOnInterrupt&) = delete;

    // How long the first interrupt waits before it says so.
    static constexpr int PatienceMs = 3000;
    // What a stop of the module's run waits for, said after PatienceMs: a
    // server when a database of the run is opened through one, else the
    // engine inside this program.
    static QString waitingText(const migration::ImportModule& module);
    // Whether a database of the module's run is opened through a server.
    static bool throughServer(const migration::ImportModule& module);

    // The signal that asked the run to stop; 0 before one came.
    int signal() const { return signal_.load(); }

private:
    void watch();

    migration::ImportModule& module_;
    std::function<void()> endNow_;
    const QByteArray waiting_; // worded before the wait, in the operator's language
    int pipe_[2] = {-1, -1};
    std::thread watcher_;
    std::atomic<int> signal_{0};
    std::optional<StopSignals::Handler> handler_;
};
