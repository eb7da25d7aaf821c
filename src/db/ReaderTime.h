// SPDX-License-Identifier: Apache-2.0

#pragma once

#include <cstdint>

namespace db {

// Processor time, in nanoseconds, of every thread that read a query's rows
// ahead (Query::setReadAhead) and has ended, in this process so far.
std::int64_t readAheadCpuNanoseconds();

// The same for every thread that stored a copy's rows behind it
// (PipelinedRowSink) and has ended.
std::int64_t writeBehindCpuNanoseconds();

} // namespace db
