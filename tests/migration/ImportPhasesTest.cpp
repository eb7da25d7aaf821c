// SPDX-License-Identifier: Apache-2.0

#include "migration/report/ImportPhases.h"

#include <gtest/gtest.h>

using migration::ImportPhases;
using migration::Phase;

namespace {

// The run's thread's processor time over the rows goes to read, convert and
// write as the sampled rows shared theirs; by wall time when no row was
// sampled. A phase timed whole keeps its own.
TEST(ImportPhases, RowPhasesShareTheRowsProcessorTime) {
    const struct {
        const char* name;
        std::int64_t sampled[3]; // read, convert, write
        std::int64_t wall[3];
        std::int64_t readers; // the reading threads', added to read
        double cpu[3];
    } cases[] = {
        {"sampled", {100, 300, 600}, {5000, 1000, 4000}, 0, {0.1, 0.3, 0.6}},
        {"no row sampled", {0, 0, 0}, {2000, 3000, 5000}, 0, {0.2, 0.3, 0.5}},
        {"with the readers", {100, 300, 600}, {1, 1, 1}, 2'000'000'000, {2.1, 0.3, 0.6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ImportPhases p;
        p.rowsCpuNs = 1'000'000'000;
        const Phase rows[] = {Phase::Read, Phase::Convert, Phase::Write};
        for (int i = 0; i < 3; ++i) {
            p[rows[i]].sampledCpuNs = c.sampled[i];
            p[rows[i]].wallNs = c.wall[i];
        }
        p[Phase::Read].cpuNs = c.readers;
        p[Phase::Commit] = {7'000'000, 3'000'000, 0};
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(p.cpuSeconds(rows[i]), c.cpu[i], 1e-9) << i;
        EXPECT_NEAR(p.cpuSeconds(Phase::Commit), 0.003, 1e-12);
        const QJsonObject json = p.json();
        EXPECT_EQ(json.keys(), QStringList({"commit", "convert", "read", "write"}));
        EXPECT_NEAR(json["commit"]["wall"].toDouble(), 0.007, 1e-12);
    }
}

} // namespace
