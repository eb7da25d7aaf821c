// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "migration/report/ComparisonResult.h"
#include "migration/report/ImportPhases.h"
#include "migration/report/RefusedRow.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace migration {

// A source column the target table lacks: its values do not arrive.
struct UncarriedColumn {
    QString column;
    std::int64_t rowsWithValue = 0; // source rows read that hold a value there
};

struct TableCount {
    QString table;
    std::int64_t read = 0;
    std::int64_t stored = 0;
    std::int64_t refused = 0;
    bool complete = true; // false for the table whose copy an error or a stop cut short
    // Columns only one side has: the source's do not arrive; the target's
    // get the target's default, or null.
    QList<UncarriedColumn> sourceOnly;
    QStringList targetOnly;
};

struct GeneratorValue {
    QString generator;
    std::int64_t value = 0;
};

// What an import did: the operator sees from it whatever was left behind.
struct ImportSummary {
    QList<TableCount> tables;
    QList<RefusedRow> refused;
    QList<std::int64_t> notesConverted;    // patient codes whose diary got the notes
    QList<std::int64_t> notesWithoutChart; // patients with notes but no chart: left as they were
    // Patients whose diary already ended with the notes: nothing appended.
    QList<std::int64_t> notesAlreadyInDiary;
    // Source patients with notes that the target does not hold (their row
    // refused, say): their notes are left unconverted.
    QList<std::int64_t> notesPatientNotInTarget;
    QList<GeneratorValue> generators;
    // A run undone whose generators could not all be set back: each such
    // generator with the value it had before the run, and why when the
    // engine said so. Its rows are as they were all the same.
    QList<GeneratorValue> generatorsNotRestored;
    QString generatorsRestoreError;
    // Price lists that a run cut short left created anew but empty; every
    // other one is as it was, or replaced and filled.
    QStringList priceListsLeftEmpty;
    QString finalMessage; // empty unless the run came to its end
    bool dryRun = false;  // a trial: the run was rolled back, nothing written
    // The target compared with the source after the import committed, when
    // asked; verificationError when the comparison itself failed.
    std::optional<ComparisonResult> verification;
    QString verificationError;
    // Where the run's time went, for the benchmark.
    ImportPhases phases;

    bool completed() const { return !finalMessage.isEmpty(); }
    // Every row stored and every note converted, and the target found to
    // hold it when it was compared.
    bool clean() const {
        return refused.isEmpty() && notesWithoutChart.isEmpty() &&
               notesPatientNotInTarget.isEmpty() && verificationError.isEmpty() &&
               (!verification || verification->clean());
    }
    // The run read its tables and found no row in any: nothing to move.
    bool nothingRead() const;
    std::int64_t refusedCount() const;
    const TableCount* table(const QString& name) const;
};

} // namespace migration
