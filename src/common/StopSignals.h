// SPDX-License-Identifier: Apache-2.0

#pragma once

#include <functional>
#include <list>

// SIGINT, SIGTERM and SIGHUP, the signals that ask a program to end, land on
// one thread of their own, which waits for them and does nothing else.
// Landed on a thread waiting inside the database engine, a signal leaves
// errno at EINTR there, and the engine then spins for ever in the next
// opening of one of its shared files (as when the last attachment of a
// database goes); and the engine's own handlers for them would end its
// attachments behind the program's back.
namespace StopSignals {

// First thing in main(), before any thread starts: every later thread
// inherits the blocked signals. Also ignores SIGPIPE, so that a reader gone
// away fails a write instead of ending a run half way. A program started
// through fork() (QProcess::startDetached, as a file manager is) starts
// with all of them as by default.
void TakeOnOwnThread();

// While it lives, a stop signal calls the handler on the signals' own
// thread, which must not wait long there; with no handler a signal ends the
// process as by default. Of several alive, the last one made answers.
class Handler {
public:
    explicit Handler(std::function<void(int signal)> handler);
    ~Handler();
    Handler(const Handler&) = delete;
    Handler& operator=(const Handler&) = delete;

private:
    std::list<std::function<void(int)>>::iterator place_;
};

} // namespace StopSignals
