// SPDX-License-Identifier: Apache-2.0

#pragma once

#include <cstdint>
#include <ctime>

// Nanoseconds of the monotonic clock: read without entering the kernel,
// cheap enough for every row.
inline std::int64_t wallNanoseconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return std::int64_t{t.tv_sec} * 1000000000 + t.tv_nsec;
}

// Nanoseconds of processor time the calling thread has used. A call into
// the kernel: a fraction of a microsecond, too dear for every row.
inline std::int64_t threadCpuNanoseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return std::int64_t{t.tv_sec} * 1000000000 + t.tv_nsec;
}
