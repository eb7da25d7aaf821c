/*
 * Wraps a query so that short blobs arrive inside the fetched row rather than being read one by
 * one. wrap() selects from the query as a derived table q and turns each blob column into two
 * outputs. The first holds the bytes as an octets varchar when they fit in inlineBytes, else null;
 * the second holds the blob only when it is longer. read() maps a caller's column through sources_
 * to the first output and falls back to the second when the first is null.
 */
#include "db/InlineBlobs.h"

#include "db/DbError.h"

namespace db {

namespace {

QString quoted(const QString& identifier) {
    QString inner = identifier;
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

} // namespace

std::optional<InlineBlobs> InlineBlobs::wrap(FbSession& session, Firebird::ITransaction* tx,
                                             const QString& sql,
                                             const std::vector<ColumnInfo>& columns) {
    bool blobs = false;
    QStringList names;
    for (const ColumnInfo& c : columns) {
        blobs = blobs || c.sqlType == SQL_BLOB;
        // Columns are named as q."name" in the wrapper, so an empty or repeated name could not be
        // selected exactly.
        if (c.name.isEmpty() || names.contains(c.name))
            return std::nullopt; // the wrapper could not name every column
        names << c.name;
    }
    if (!blobs)
        return std::nullopt;
    InlineBlobs w;
    QStringList select;
    unsigned index = 0;
    for (const ColumnInfo& c : columns) {
        const QString column = QStringLiteral("q.") + quoted(c.name);
        Source s;
        s.index = index++;
        if (c.sqlType == SQL_BLOB) {
            select << QStringLiteral("cast(case when octet_length(%1) <= %2 then %1 end as "
                                     "varchar(%2) character set octets)")
                          .arg(column)
                          .arg(inlineBytes);
            select << QStringLiteral("case when octet_length(%1) > %2 then %1 end")
                          .arg(column)
                          .arg(inlineBytes);
            s.longIndex = static_cast<int>(index++);
            s.text = c.subType == 1;
        } else {
            select << column;
        }
        w.sources_.push_back(s);
    }
    try {
        w.statement_ = FbStatement::prepare(
            session, tx,
            QStringLiteral("select %1 from (%2) q").arg(select.join(QStringLiteral(", ")), sql));
    } catch (const DbError&) {
        return std::nullopt; // read as it is, blob by blob
    }
    // Any other count of outputs would not line up with the indexes planned in sources_.
    if (!w.statement_.returnsRows() || w.statement_.outputLayout.entries.size() != index)
        return std::nullopt;
    return w;
}

Value InlineBlobs::read(FbSession& session, Firebird::ITransaction* tx, const unsigned char* row,
                        unsigned i) const {
    const Source& s = sources_[i];
    const Value v = readColumn(session, tx, statement_, row, s.index);
    if (s.longIndex < 0)
        return v;
    // A short value comes back as bytes for a text blob (subtype 1) and as a blob value otherwise.
    if (!v.isNull())
        return s.text ? Value::fromBytes(v.asBytes()) : Value::fromBlob(v.asBytes());
    // A null first output means the blob was either long or null; the second output then holds the
    // blob, or null.
    return readColumn(session, tx, statement_, row, static_cast<unsigned>(s.longIndex));
}

} // namespace db
