// SPDX-License-Identifier: Apache-2.0

#include "migration/verify/PatientFileComparison.h"

#include "db/Connection.h"
#include "db/catalogue/TableMetadata.h"
#include "migration/verify/ChartComparison.h"
#include "migration/verify/GeneratorCheck.h"
#include "migration/verify/ImageComparison.h"
#include "migration/verify/KeyedTableComparison.h"
#include "migration/verify/RefusalIndex.h"

namespace migration {

// Opens both connections, then compares in a fixed order: patients, charts with their diaries,
// treatments, entries, images, and last the generators. Every step appends its table summaries to
// result.tables and its rows to the one shared result.differences list.
ComparisonResult comparePatientFiles(db::Connection& source, db::Connection& target,
                                     const ComparisonOptions& options) {
    source.connect();
    target.connect();
    const RefusalIndex refusals(options.refused);
    ComparisonResult result;
    result.notesCompared = options.notes;

    // Rows keep their key through the import: the target's own key pairs them.
    HighestKeys highest;
    // Pairs rows by the target's primary-key columns. key.first() needs at least one such column.
    // A table's highest target key is recorded, under the SQL built from its first key column,
    // only when the comparison reports one.
    const auto keyed = [&](const QString& table, const QString& filter) {
        const QStringList key = db::primaryKeyColumns(target, table);
        KeyedTableComparison comparison(source, target, KeyedTable{table, filter, key}, refusals);
        comparison.progress = options.progress;
        comparison.stop = options.stop;
        result.tables.append(comparison.run(result.differences));
        // Its table need not be read again for the generators.
        if (const std::optional<std::int64_t> h = comparison.highestTargetKey())
            highest.insert(highestKeySql(table, key.first()), *h);
    };
    // Only patients whose CODICE_CLIENTE is above 0 take part.
    keyed(QStringLiteral("ANAGRAFICA"), QStringLiteral("{ANAGRAFICA.CODICE_CLIENTE} > 0"));
    ChartComparison charts(source, target, options.notes, refusals, options.progress, options.stop);
    result.tables.append(charts.run(result.differences, result.diaries));
    keyed(QStringLiteral("CLINICA"), QString());
    keyed(QStringLiteral("CONTAB"), QString());
    ImageComparison images(source, target, refusals, options.progress, options.stop);
    result.tables.append(images.run(result.differences));
    // Runs after every keyed table, so the map holds each highest key seen. generatorsBehind reads
    // the target's generators against those keys.
    result.differences.append(generatorsBehind(target, highest));
    return result;
}

} // namespace migration
