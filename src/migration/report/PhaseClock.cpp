// SPDX-License-Identifier: Apache-2.0

#include "migration/report/PhaseClock.h"

#include "common/Clocks.h"
#include "db/ReaderTime.h"

namespace migration {

PhaseClock::PhaseClock(ImportPhases* phases, Phase first)
    : phases_(phases), current_(first), since_(phases ? wallNanoseconds() : 0),
      startCpu_(phases ? threadCpuNanoseconds() : 0) {}

void PhaseClock::change(Phase next) {
    const std::int64_t now = wallNanoseconds();
    (*phases_)[current_].wallNs += now - since_;
    since_ = now;
    if (sampling_) {
        const std::int64_t cpu = threadCpuNanoseconds();
        (*phases_)[current_].sampledCpuNs += cpu - sampleCpu_;
        sampleCpu_ = cpu;
        // A sampled row ends as the next one begins.
        sampling_ = next != Phase::Convert;
    } else if (next == Phase::Convert && --untilSample_ == 0) {
        // A prime stride: one that is a power of two falls in step with the
        // reader's batches and samples the same moment of each.
        untilSample_ = 61;
        sampling_ = true;
        sampleCpu_ = threadCpuNanoseconds();
    }
    current_ = next;
}

void PhaseClock::stop() {
    if (!phases_)
        return;
    const std::int64_t now = wallNanoseconds();
    (*phases_)[current_].wallNs += now - since_;
    const std::int64_t cpu = threadCpuNanoseconds();
    if (sampling_)
        (*phases_)[current_].sampledCpuNs += cpu - sampleCpu_;
    phases_->rowsCpuNs += cpu - startCpu_;
    phases_ = nullptr;
}

PhaseSpan::PhaseSpan(ImportPhases& phases, Phase phase)
    : time_(phases[phase]), wall_(wallNanoseconds()), cpu_(threadCpuNanoseconds()),
      readers_(db::readAheadCpuNanoseconds()) {}

PhaseSpan::~PhaseSpan() {
    time_.wallNs += wallNanoseconds() - wall_;
    time_.cpuNs += threadCpuNanoseconds() - cpu_ + db::readAheadCpuNanoseconds() - readers_;
}

} // namespace migration
