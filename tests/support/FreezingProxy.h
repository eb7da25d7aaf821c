// SPDX-License-Identifier: Apache-2.0

#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

namespace qvtest {

// A TCP relay on loopback in front of a server, which can stop passing bytes
// while keeping its connections open: to the client, a server that froze.
class FreezingProxy {
public:
    explicit FreezingProxy(std::uint16_t serverPort);
    ~FreezingProxy();
    FreezingProxy(const FreezingProxy&) = delete;
    FreezingProxy& operator=(const FreezingProxy&) = delete;

    std::uint16_t port() const { return port_; }
    void freeze() { frozen_.store(true); }

private:
    void relay();

    std::uint16_t serverPort_;
    std::uint16_t port_ = 0;
    int listener_ = -1;
    int stop_[2] = {-1, -1};
    std::atomic<bool> frozen_{false};
    std::thread thread_;
};

} // namespace qvtest
