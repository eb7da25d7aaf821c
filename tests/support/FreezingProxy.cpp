// SPDX-License-Identifier: Apache-2.0

#include "support/FreezingProxy.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace qvtest {

namespace {

// Opens a blocking connection to the server on loopback for each accepted client, and returns -1
// when that connection cannot be made.
int connectTo(std::uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

// The listener binds to port 0, taken from the zeroed sockaddr, so the kernel picks a free port;
// getsockname reads that port back into port_. The relay thread starts last, once every descriptor
// it uses exists.
FreezingProxy::FreezingProxy(std::uint16_t serverPort) : serverPort_(serverPort) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::listen(listener_, 8) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len) != 0 ||
        ::pipe2(stop_, O_CLOEXEC) != 0)
        throw std::runtime_error("cannot set up the test proxy");
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { relay(); });
}

// Writing one byte into the pipe wakes poll() in relay(). The thread is joined before the
// descriptors it polls are closed.
FreezingProxy::~FreezingProxy() {
    const char c = 'q';
    [[maybe_unused]] const ssize_t n = ::write(stop_[1], &c, 1);
    thread_.join();
    ::close(stop_[0]);
    ::close(stop_[1]);
    ::close(listener_);
}

void FreezingProxy::relay() {
    // Pairs of (client, server) descriptors; a frozen relay reads neither.
    std::vector<std::pair<int, int>> links;
    char buffer[65536];
    for (;;) {
        // The poll set is rebuilt on every round: index 0 is the stop pipe, index 1 the listener,
        // then each link's client and server in turn, which is the layout the loop below indexes
        // with 2 + 2 * i and 3 + 2 * i.
        std::vector<pollfd> fds{{stop_[0], POLLIN, 0}, {listener_, POLLIN, 0}};
        // When frozen, a link asks poll for no events, so incoming data is not reported and stays
        // unread while both sockets remain open. The 100 ms timeout means the loop wakes again and
        // re-reads the flag even when no traffic arrives.
        const bool frozen = frozen_.load();
        for (const auto& [client, server] : links) {
            fds.push_back({client, static_cast<short>(frozen ? 0 : POLLIN), 0});
            fds.push_back({server, static_cast<short>(frozen ? 0 : POLLIN), 0});
        }
        if (::poll(fds.data(), fds.size(), 100) < 0)
            continue;
        if (fds[0].revents)
            break;
        // A link added by accept in this round has no entries in fds yet, so only the first polled
        // links are served below.
        const std::size_t polled = links.size();
        if (fds[1].revents & POLLIN) {
            const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            // When the server cannot be reached, the accepted client is closed, so it sees the
            // connection end rather than hang.
            const int server = client >= 0 ? connectTo(serverPort_) : -1;
            if (server >= 0)
                links.emplace_back(client, server);
            else if (client >= 0)
                ::close(client);
        }
        for (std::size_t i = 0; i < polled; ++i) {
            const pollfd& c = fds[2 + 2 * i];
            const pollfd& s = fds[3 + 2 * i];
            bool closed = false;
            // Bytes read from the client go to the server (second), and bytes read from the server
            // go to the client (first).
            for (const auto& [from, to] :
                 {std::pair{&c, links[i].second}, std::pair{&s, links[i].first}}) {
                if (!(from->revents & (POLLIN | POLLHUP | POLLERR)))
                    continue;
                const ssize_t n = ::read(from->fd, buffer, sizeof buffer);
                // A read of 0, meaning end of file, a read error, or a short send all end the
                // link. For example, when the client closes, read returns 0 and both sockets are
                // closed.
                if (n <= 0 || ::send(to, buffer, static_cast<size_t>(n), MSG_NOSIGNAL) != n)
                    closed = true;
            }
            if (closed) {
                ::close(links[i].first);
                ::close(links[i].second);
                // The link is marked with -1 rather than erased so that index i stays aligned with
                // fds for the rest of the loop; erase_if removes it afterwards.
                links[i] = {-1, -1};
            }
        }
        std::erase_if(links, [](const auto& l) { return l.first < 0; });
    }
    for (const auto& [client, server] : links) {
        ::close(client);
        ::close(server);
    }
}

} // namespace qvtest
