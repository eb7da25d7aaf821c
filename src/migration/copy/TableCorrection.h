// SPDX-License-Identifier: Apache-2.0

#pragma once

#include <QString>
#include <cstdint>

namespace db {
class Field;
class Query;
} // namespace db

namespace migration {

// What the copy changes in a row of the table its tag names: "clinica"
// (treatments done as 2 become 0), "immagini" (the chart number found, a new
// key), "contab" (entries of type 1 paid), "codici" (the total price is the
// price); any other tag changes nothing. Its columns are sought on the first
// row, so an empty source needs none of them.
class TableCorrection {
public:
    TableCorrection(db::Query& target, db::Query& source, const QString& tag);

    bool needsChartNumber() const { return kind_ == Kind::Immagini; }
    // The source row's patient, for the chart-number lookup.
    std::int64_t sourcePatient();
    // Applied to the target row built from the source row.
    void apply(std::int32_t chartNumber);

private:
    enum class Kind { None, Clinica, Immagini, Contab, Codici };

    // The target columns this kind changes, found once.
    void find(const char* first, const char* second);

    db::Query& target_;
    db::Query& source_;
    Kind kind_ = Kind::None;
    db::Field* first_ = nullptr;
    db::Field* second_ = nullptr;
    db::Field* sourcePatient_ = nullptr;
};

} // namespace migration
