// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "db/Query.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace migration {

// The notes block of each source patient, walked in ascending patient code:
// for each note in the order the source stores them, its date as the
// data-access layer writes it, a blank, its text and CR LF, as characters
// read the way the proof reads texts. One patient's notes in memory at a
// time.
class NotesBlocks {
public:
    explicit NotesBlocks(db::Connection& source);

    // The block of patient (empty when none); patients must come in
    // ascending order.
    QString blockOf(std::int64_t patient);
    // The lowest patient code above after that has notes, if any.
    std::optional<std::int64_t> nextPatientAfter(std::int64_t after);

private:
    void skipTo(std::int64_t patient);

    db::Query notes_;
    db::Field* code_ = nullptr;
    db::Field* data_ = nullptr;
    db::Field* testo_ = nullptr;
};

} // namespace migration
