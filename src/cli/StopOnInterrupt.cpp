// SPDX-License-Identifier: Apache-2.0

#include "cli/StopOnInterrupt.h"

#include "migration/run/ImportModule.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

// Not a signal number.
constexpr char Quit = 'q';

void say(const QByteArray& text) {
    [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, text.constData(), text.size());
}

} // namespace

bool StopOnInterrupt::throughServer(const migration::ImportModule& m) {
    bool server = false;
    for (const db::Connection* c :
         {&m.IBDatabaseFile, &m.IBDatabaseKD, &m.IBDatabaseConfigQV, &m.IBDatabaseCfgKD})
        server = server || !c->param(QStringLiteral("Server")).trimmed().isEmpty();
    return server;
}

QString StopOnInterrupt::waitingText(const migration::ImportModule& m) {
    // With no server, the wait is the engine inside this process: after a
    // long run, undoing it writes the engine's pages into the file.
    return throughServer(m)
               ? tr("stopping: waiting for the database server to answer. Press Ctrl-C "
                    "again to end at once.")
               : tr("stopping: waiting for the database engine in this program to end "
                    "its work on the file (undoing a long run takes some seconds). "
                    "Press Ctrl-C again to end at once.");
}

StopOnInterrupt::StopOnInterrupt(migration::ImportModule& module, std::function<void()> endNow)
    : module_(module), endNow_(std::move(endNow)),
      waiting_(
          (QStringLiteral("\nqvimp: ") + waitingText(module) + QLatin1Char('\n')).toLocal8Bit()) {
    if (::pipe2(pipe_, O_CLOEXEC) != 0) {
        pipe_[0] = pipe_[1] = -1;
        return;
    }
    watcher_ = std::thread([this] { watch(); });
    // The signals' thread only writes to the pipe: cancelling a statement
    // can wait on a frozen server, and a second signal must still come.
    handler_.emplace([fd = pipe_[1]](int signal) {
        const char c = static_cast<char>(signal);
        [[maybe_unused]] const ssize_t n = ::write(fd, &c, 1);
    });
}

StopOnInterrupt::~StopOnInterrupt() {
    if (pipe_[1] < 0)
        return;
    handler_.reset();
    const char c = Quit;
    [[maybe_unused]] const ssize_t n = ::write(pipe_[1], &c, 1);
    watcher_.join();
    ::close(pipe_[0]);
    ::close(pipe_[1]);
}

void StopOnInterrupt::watch() {
    int interrupts = 0;
    bool told = false;
    for (;;) {
        pollfd p{pipe_[0], POLLIN, 0};
        const int timeout = interrupts == 1 && !told ? PatienceMs : -1;
        const int ready = ::poll(&p, 1, timeout);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready == 0) {
            say(waiting_);
            told = true;
            continue;
        }
        char c = 0;
        if (::read(pipe_[0], &c, 1) != 1 || c == Quit)
            return;
        if (++interrupts == 1) {
            signal_.store(c);
            module_.requestStop();
        } else {
            if (endNow_)
                endNow_();
            ::_exit(1);
        }
    }
}
