#include "migration/report/ComparisonResult.h"

#include <QStringList>

namespace migration {

namespace {

QString pairsText(const QList<QPair<QString, QString>>& pairs) {
    QStringList parts;
    for (const auto& [column, value] : pairs)
        parts << column + QLatin1Char('=') + value;
    return parts.join(QStringLiteral(", "));
}

} // namespace

QString RowDifference::keyText() const {
    return pairsText(key);
}

QString RowDifference::ownerAndKeyText() const {
    return pairsText(owner + key);
}

QString RowDifference::targetKeyText() const {
    return pairsText(targetKey);
}

std::int64_t ComparisonResult::carried() const {
    std::int64_t n = 0;
    for (const TableComparison& t : tables)
        n += t.carried;
    return n;
}

std::int64_t ComparisonResult::identical() const {
    std::int64_t n = 0;
    for (const TableComparison& t : tables)
        n += t.identical;
    return n;
}

std::int64_t ComparisonResult::unexplained() const {
    std::int64_t n = 0;
    for (const RowDifference& d : differences)
        if (!d.explained())
            ++n;
    return n;
}

QString ComparisonResult::summaryLine() const {
    std::int64_t different = 0, missing = 0, refused = 0, extra = 0;
    for (const TableComparison& t : tables) {
        different += t.different;
        missing += t.missing;
        refused += t.refused;
        extra += t.extra;
    }
    QString line = QStringLiteral("Verifica: %1 righe su %2 presenti e identiche")
                       .arg(identical())
                       .arg(carried());
    QStringList parts;
    if (different)
        parts << QStringLiteral("%1 diverse").arg(different);
    if (missing && refused == missing)
        parts << QStringLiteral("%1 mancanti, rifiutate dall'importazione").arg(missing);
    else if (missing && refused)
        parts << QStringLiteral("%1 mancanti (%2 rifiutate dall'importazione)")
                     .arg(missing)
                     .arg(refused);
    else if (missing)
        parts << QStringLiteral("%1 mancanti").arg(missing);
    if (extra)
        parts << QStringLiteral("%1 in più nel file Quelvar").arg(extra);
    if (diaries.missing)
        parts << QStringLiteral("%1 diari senza le note").arg(diaries.missing);
    if (diaries.doubled)
        parts << QStringLiteral("%1 diari con le note doppie").arg(diaries.doubled);
    std::int64_t generatorsBehind = 0;
    for (const RowDifference& d : differences)
        if (d.kind == RowDifference::Kind::GeneratorBehind)
            ++generatorsBehind;
    if (generatorsBehind)
        parts << QStringLiteral("%1 generatori sotto la chiave più alta").arg(generatorsBehind);
    if (!parts.isEmpty())
        line += QStringLiteral("; ") + parts.join(QStringLiteral(", "));
    return line;
}

} // namespace migration
