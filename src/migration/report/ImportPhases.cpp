// SPDX-License-Identifier: Apache-2.0

#include "migration/report/ImportPhases.h"

namespace migration {

// Phases outside Read, Convert and Write report their measured cpuNs unchanged. The row phases add
// a share of rowsCpuNs as well. For example, sampled 2, 6 and 2 ms give Convert a share of 0.6, so
// with rowsCpuNs at 5 s Convert gets its cpuNs plus 3 s.
double ImportPhases::cpuSeconds(Phase p) const {
    const PhaseTime& t = (*this)[p];
    if (p != Phase::Read && p != Phase::Convert && p != Phase::Write)
        return static_cast<double>(t.cpuNs) / 1e9;
    std::int64_t sampled = 0;
    std::int64_t wall = 0;
    for (const Phase row : {Phase::Read, Phase::Convert, Phase::Write}) {
        sampled += (*this)[row].sampledCpuNs;
        wall += (*this)[row].wallNs;
    }
    // With neither sampled nor wall time the share stays 0 and only cpuNs counts.
    double share = 0;
    // Too few rows to sample: shared by wall time instead.
    if (sampled > 0)
        share = static_cast<double>(t.sampledCpuNs) / static_cast<double>(sampled);
    else if (wall > 0)
        share = static_cast<double>(t.wallNs) / static_cast<double>(wall);
    return (static_cast<double>(t.cpuNs) + share * static_cast<double>(rowsCpuNs)) / 1e9;
}

// Only wall and whole-measured processor time count here; sampledCpuNs and rowsCpuNs alone leave a
// run unmeasured.
bool ImportPhases::measured() const {
    for (const PhaseTime& t : times)
        if (t.wallNs != 0 || t.cpuNs != 0)
            return true;
    return false;
}

// Phases are walked in enum order, and a phase with no wall and no processor time is left out. The
// key is the phase's name.
QJsonObject ImportPhases::json() const {
    QJsonObject out;
    for (int i = 0; i < phaseCount; ++i) {
        const PhaseTime& t = times[static_cast<std::size_t>(i)];
        if (t.wallNs == 0 && t.cpuNs == 0)
            continue;
        out.insert(QLatin1String(phaseName(static_cast<Phase>(i))),
                   QJsonObject{{QStringLiteral("wall"), t.wallSeconds()},
                               {QStringLiteral("cpu"), cpuSeconds(static_cast<Phase>(i))}});
    }
    return out;
}

const char* phaseName(Phase p) {
    switch (p) {
    case Phase::Read:
        return "read";
    case Phase::Convert:
        return "convert";
    case Phase::Write:
        return "write";
    case Phase::Notes:
        return "notes";
    case Phase::Generators:
        return "generators";
    case Phase::Commit:
        return "commit";
    case Phase::Proof:
        return "proof";
    }
    // Reached only for a value outside the enum.
    return "";
}

} // namespace migration
