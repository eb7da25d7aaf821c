// SPDX-License-Identifier: Apache-2.0

#include "DelayProxy.h"

#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fcntl.h>
#include <memory>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

// Monotonic nanoseconds, unaffected by changes to the wall clock.
std::int64_t nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Bytes read in one recv, to be sent once due, their read time plus the delay, has passed.
struct Chunk {
    std::int64_t due;
    std::string bytes;
};

// One direction of one connection: bytes read from `from`, due to go to `to`.
struct Direction {
    int from;
    int to;
    std::deque<Chunk> pending;
    bool closed = false; // `from` has ended
};

struct Link {
    Direction up;         // client to server
    Direction down;       // server to client
    bool answered = true; // the server spoke last: the next request is a new round trip
};

// Turns off Nagle's algorithm, so a chunk goes out when it falls due rather than being held to
// join later bytes.
void noDelay(int fd) {
    const int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

// Connects to the server on loopback; returns -1 if either the socket or the connect fails.
int connectTo(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        if (fd >= 0)
            close(fd);
        return -1;
    }
    noDelay(fd);
    return fd;
}

// Sends what is due; false when the peer is gone.
bool flush(Direction& d, std::int64_t now) {
    // Sends due chunks in order. A partial send trims the sent bytes and stops, so the rest goes
    // first on the next pass and order is kept. MSG_NOSIGNAL turns a closed peer into an error
    // instead of SIGPIPE.
    while (!d.pending.empty() && d.pending.front().due <= now) {
        Chunk& c = d.pending.front();
        const ssize_t n = send(d.to, c.bytes.data(), c.bytes.size(), MSG_NOSIGNAL);
        if (n < 0)
            return false;
        if (static_cast<std::size_t>(n) < c.bytes.size()) {
            c.bytes.erase(0, static_cast<std::size_t>(n));
            return true;
        }
        d.pending.pop_front();
    }
    return true;
}

} // namespace

// Binding port 0 lets the kernel choose a free port, which getsockname then reads back. The thread
// starts last, after every field it reads is set.
DelayProxy::DelayProxy(int serverPort, double delayMs)
    : serverPort_(serverPort), delayNs_(static_cast<std::int64_t>(delayMs * 1e6)) {
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        listen(listener_, 16) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len) != 0 ||
        pipe2(wake_, O_CLOEXEC) != 0) {
        if (listener_ >= 0)
            close(listener_);
        throw std::runtime_error("cannot start the delaying proxy");
    }
    port_ = ntohs(a.sin_port);
    if (const char* log = std::getenv("QVBENCH_TRIP_LOG"))
        trace_ = std::fopen(log, "w");
    thread_ = std::thread([this] { serve(); });
}

// One byte on the pipe wakes ppoll, and serve leaves its loop and closes its links. Only after the
// join are the descriptors closed. The (void)! discards write's result.
DelayProxy::~DelayProxy() {
    const char stop = 0;
    (void)!write(wake_[1], &stop, 1);
    thread_.join();
    close(listener_);
    close(wake_[0]);
    close(wake_[1]);
    if (trace_)
        std::fclose(trace_);
}

// The count and the map are reset one after the other, not as one step.
void DelayProxy::resetCount() {
    roundTrips_.store(0);
    const std::lock_guard<std::mutex> lock(mutex_);
    byOperation_.clear();
}

std::map<std::uint32_t, std::int64_t> DelayProxy::byOperation() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return byOperation_;
}

namespace {
// The first call fixes the origin, so trace times are relative to the first traced event.
std::int64_t traceStart() {
    static const std::int64_t start = nowNs();
    return start;
}
} // namespace

void DelayProxy::traceAnswer(std::size_t n) {
    std::fprintf(trace_, "    answer %zu bytes at %.3f ms\n", n, (nowNs() - traceStart()) / 1e6);
}

void DelayProxy::traceRequest(std::uint32_t op, const char* bytes, std::size_t n) {
    // The printable bytes show the statement a request carries.
    std::string text;
    // Skips the 4-byte operation code and keeps at most 160 printable ASCII characters.
    for (std::size_t i = 4; i < n && text.size() < 160; ++i)
        if (bytes[i] >= 32 && bytes[i] < 127)
            text += bytes[i];
    std::fprintf(trace_, "%lld op %u %zu bytes at %.3f ms: %s\n",
                 static_cast<long long>(roundTrips_.load()), op, n, (nowNs() - traceStart()) / 1e6,
                 text.c_str());
}

// Each pass polls the wake pipe at slot 0, the listener at slot 1, then every open direction's
// source in link order. The timeout runs to the earliest due chunk, or is infinite if nothing is
// held. A failing ppoll just starts the pass again.
void DelayProxy::serve() {
    std::vector<std::unique_ptr<Link>> links;
    std::vector<char> buffer(1 << 16);
    for (;;) {
        // Wait for input, or until the earliest held chunk falls due.
        std::vector<pollfd> fds{{wake_[0], POLLIN, 0}, {listener_, POLLIN, 0}};
        std::int64_t next = -1;
        for (const auto& l : links) {
            for (const Direction* d : {&l->up, &l->down}) {
                if (!d->closed)
                    fds.push_back({d->from, POLLIN, 0});
                if (!d->pending.empty() && (next < 0 || d->pending.front().due < next))
                    next = d->pending.front().due;
            }
        }
        timespec wait{};
        timespec* timeout = nullptr;
        if (next >= 0) {
            const std::int64_t left = std::max<std::int64_t>(0, next - nowNs());
            wait.tv_sec = left / 1000000000;
            wait.tv_nsec = left % 1000000000;
            timeout = &wait;
        }
        if (ppoll(fds.data(), fds.size(), timeout, nullptr) < 0)
            continue;
        // Any event on the wake pipe ends the relay.
        if (fds[0].revents)
            break;
        // Each accepted client gets its own connection to the server. If the server cannot be
        // reached, the client is closed at once.
        if (fds[1].revents & POLLIN) {
            const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client >= 0) {
                const int server = connectTo(serverPort_);
                if (server < 0) {
                    close(client);
                } else {
                    noDelay(client);
                    auto l = std::make_unique<Link>();
                    l->up = {client, server, {}};
                    l->down = {server, client, {}};
                    links.push_back(std::move(l));
                }
            }
        }
        // f walks the poll slots in the order they were built. A link accepted in this pass has no
        // slot yet, and the fd check and the bound skip it until the next pass.
        std::size_t f = 2;
        for (const auto& l : links) {
            for (Direction* d : {&l->up, &l->down}) {
                if (d->closed || f >= fds.size() || fds[f].fd != d->from)
                    continue;
                const short events = fds[f++].revents;
                if (!events)
                    continue;
                // One recv of up to 64 KiB per ready direction per pass. End or error marks the
                // direction closed, but its held chunks still go out.
                const ssize_t n = recv(d->from, buffer.data(), buffer.size(), 0);
                if (n <= 0) {
                    d->closed = true;
                    continue;
                }
                // The first client chunk after a server answer is a new round trip. Its first 4
                // bytes are read big-endian as the operation code, so 00 00 01 02 gives 258. A
                // chunk shorter than 4 bytes counts as a trip but not by code.
                if (d == &l->up && l->answered) {
                    ++roundTrips_;
                    if (n >= 4) {
                        const auto* b = reinterpret_cast<const unsigned char*>(buffer.data());
                        const std::uint32_t op = (std::uint32_t(b[0]) << 24) |
                                                 (std::uint32_t(b[1]) << 16) |
                                                 (std::uint32_t(b[2]) << 8) | b[3];
                        const std::lock_guard<std::mutex> lock(mutex_);
                        ++byOperation_[op];
                        if (trace_)
                            traceRequest(op, buffer.data(), static_cast<std::size_t>(n));
                    }
                    // Further client chunks before the server speaks belong to the same round
                    // trip.
                    l->answered = false;
                } else if (d == &l->down) {
                    if (trace_ && !l->answered)
                        traceAnswer(static_cast<std::size_t>(n));
                    l->answered = true;
                }
                // Every chunk in both directions is held delayNs_ from the moment it was read.
                d->pending.push_back(
                    {nowNs() + delayNs_, std::string(buffer.data(), static_cast<std::size_t>(n))});
            }
        }
        const std::int64_t now = nowNs();
        for (auto it = links.begin(); it != links.end();) {
            Link& l = **it;
            const bool upOk = flush(l.up, now);
            const bool downOk = flush(l.down, now);
            // A link is dropped when a send fails, or when one side has ended and nothing is held
            // in either direction. Both sockets are closed, and erasing frees the Link.
            const bool drained =
                (l.up.closed || l.down.closed) && l.up.pending.empty() && l.down.pending.empty();
            if (!upOk || !downOk || drained) {
                close(l.up.from);
                close(l.down.from);
                it = links.erase(it);
            } else {
                ++it;
            }
        }
    }
    // On stop, the remaining links are closed without sending their held chunks.
    for (const auto& l : links) {
        close(l->up.from);
        close(l->down.from);
    }
}
