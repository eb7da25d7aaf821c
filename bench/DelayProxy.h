// SPDX-License-Identifier: Apache-2.0

#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <map>
#include <mutex>
#include <thread>

// A TCP relay on loopback that holds every chunk of bytes for a fixed delay
// in each direction, as a network between the client and the server would,
// and counts the client's requests: a burst from the client that follows an
// answer from the server is one round trip.
class DelayProxy {
public:
    // Listens on a free loopback port and relays to 127.0.0.1:serverPort.
    DelayProxy(int serverPort, double delayMs);
    ~DelayProxy();
    DelayProxy(const DelayProxy&) = delete;
    DelayProxy& operator=(const DelayProxy&) = delete;

    int port() const { return port_; }
    std::int64_t roundTrips() const { return roundTrips_.load(); }
    void resetCount();
    // Round trips by the operation code that opens each request (the
    // protocol's first word), to tell what the client asks for.
    std::map<std::uint32_t, std::int64_t> byOperation() const;

private:
    void serve();
    // With QVBENCH_TRIP_LOG set, each request's code, size and readable
    // bytes go to that file.
    void traceAnswer(std::size_t n);
    void traceRequest(std::uint32_t op, const char* bytes, std::size_t n);

    int listener_ = -1;
    int wake_[2] = {-1, -1}; // a pipe that ends the relay thread
    int port_ = 0;
    int serverPort_;
    std::int64_t delayNs_;
    std::atomic<std::int64_t> roundTrips_{0};
    mutable std::mutex mutex_;
    std::map<std::uint32_t, std::int64_t> byOperation_;
    std::FILE* trace_ = nullptr;
    std::thread thread_;
};
