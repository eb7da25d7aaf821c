// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "migration/report/ImportPhases.h"

namespace migration {

// Times the phases of a copy's rows as the main thread goes from one to
// the next: one read of the monotonic clock per change. The thread's
// processor clock, a call into the kernel, is read at the start and the
// end, and over one row in 61, which tells how the phases share it. Does
// nothing without phases to add to.
class PhaseClock {
public:
    PhaseClock(ImportPhases* phases, Phase first);
    ~PhaseClock() { stop(); }
    PhaseClock(const PhaseClock&) = delete;
    PhaseClock& operator=(const PhaseClock&) = delete;

    // Ends the current phase and begins next; a row begins with Convert.
    void to(Phase next) {
        if (phases_)
            change(next);
    }
    // Ends the current phase; the clock then adds nothing more.
    void stop();

private:
    void change(Phase next);

    ImportPhases* phases_;
    Phase current_;
    std::int64_t since_ = 0;
    // Not the first rows: what a table does once (a statement prepared,
    // the chart numbers read) would count as often as a sample stands for.
    std::uint32_t untilSample_ = 31;
    bool sampling_ = false;
    std::int64_t sampleCpu_ = 0;
    std::int64_t startCpu_ = 0;
};

// Adds the wall and processor time of its own life to one phase; the time
// of readers ahead that ended meanwhile goes to it too.
class PhaseSpan {
public:
    PhaseSpan(ImportPhases& phases, Phase phase);
    ~PhaseSpan();
    PhaseSpan(const PhaseSpan&) = delete;
    PhaseSpan& operator=(const PhaseSpan&) = delete;

private:
    PhaseTime& time_;
    std::int64_t wall_;
    std::int64_t cpu_;
    std::int64_t readers_;
};

} // namespace migration
