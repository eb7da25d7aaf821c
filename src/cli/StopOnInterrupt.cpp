#include "cli/StopOnInterrupt.h"

#include "migration/run/ImportModule.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

// The handler only writes to a pipe: cancelling a statement takes locks and
// talks to the engine, which a signal handler must not do.
std::atomic<int> wakeFd{-1};
struct sigaction previousInt, previousTerm;

constexpr char Interrupted = 's';
constexpr char Quit = 'q';

extern "C" void onInterrupt(int) {
    const int saved = errno;
    const int fd = wakeFd.load();
    if (fd >= 0) {
        const char c = Interrupted;
        [[maybe_unused]] const ssize_t n = ::write(fd, &c, 1);
    }
    errno = saved;
}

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
    wakeFd.store(pipe_[1]);
    watcher_ = std::thread([this] { watch(); });
    struct sigaction action = {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, &previousInt);
    sigaction(SIGTERM, &action, &previousTerm);
}

StopOnInterrupt::~StopOnInterrupt() {
    if (pipe_[1] < 0)
        return;
    sigaction(SIGINT, &previousInt, nullptr);
    sigaction(SIGTERM, &previousTerm, nullptr);
    const char c = Quit;
    [[maybe_unused]] const ssize_t n = ::write(pipe_[1], &c, 1);
    watcher_.join();
    wakeFd.store(-1);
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
            module_.requestStop();
        } else {
            if (endNow_)
                endNow_();
            ::_exit(1);
        }
    }
}
