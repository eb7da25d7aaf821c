// SPDX-License-Identifier: Apache-2.0

#pragma once

#include <QJsonObject>
#include <array>
#include <cstdint>

namespace migration {

// Where an import's time went. The main thread is in one phase at a time;
// the rows' reader runs beside it on a thread of its own.
enum class Phase { Read, Convert, Write, Notes, Generators, Commit, Proof };
inline constexpr int phaseCount = 7;

struct PhaseTime {
    std::int64_t wallNs = 0; // the main thread's time in the phase
    std::int64_t cpuNs = 0;  // processor time measured whole
    // The main thread's processor time in the phase over the rows it was
    // measured for, one in 61.
    std::int64_t sampledCpuNs = 0;

    double wallSeconds() const { return static_cast<double>(wallNs) / 1e9; }
};

struct ImportPhases {
    std::array<PhaseTime, phaseCount> times;
    // The main thread's processor time over the rows of every table, shared
    // among the rows' phases as the sampled rows share theirs.
    std::int64_t rowsCpuNs = 0;

    PhaseTime& operator[](Phase p) { return times[static_cast<std::size_t>(p)]; }
    const PhaseTime& operator[](Phase p) const { return times[static_cast<std::size_t>(p)]; }
    bool measured() const;
    double cpuSeconds(Phase p) const;
    // {"read": {"wall": s, "cpu": s}, ...}, the phases met only.
    QJsonObject json() const;
};

const char* phaseName(Phase p);

} // namespace migration
