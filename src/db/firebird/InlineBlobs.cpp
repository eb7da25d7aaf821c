// SPDX-License-Identifier: Apache-2.0

#include "db/firebird/InlineBlobs.h"

#include "db/DbError.h"

namespace db {

// Wraps only when some column is a blob; otherwise there is nothing to carry inline and the caller
// reads the select as it is.
std::optional<InlineBlobs> InlineBlobs::wrap(FbSession& session, Firebird::ITransaction* tx,
                                             const QString& sql,
                                             const std::vector<ColumnInfo>& columns) {
    bool blobs = false;
    for (const ColumnInfo& c : columns)
        blobs = blobs || c.type == ColumnType::Blob;
    if (!blobs)
        return std::nullopt;
    InlineBlobs w;
    // The derived table names its columns itself: an expression's column
    // may have no name, and two columns may share one.
    QStringList select, names;
    unsigned index = 0;
    // Each blob column becomes two wrapped columns. For example, columns (integer, blob, text) map
    // to wrapped indices 0, then 1 and 2 for the blob, then 3.
    for (const ColumnInfo& c : columns) {
        const QString column = QStringLiteral("q.c%1").arg(names.size());
        names << QStringLiteral("c%1").arg(names.size());
        Source s;
        s.index = index++;
        if (c.type == ColumnType::Blob) {
            // The first column holds the blob's bytes as an octet varchar when they are at most
            // inlineBytes long, else null; the second holds the blob only when it is longer. A
            // null blob is null in both.
            select << QStringLiteral("cast(case when octet_length(%1) <= %2 then %1 end as "
                                     "varchar(%2) character set octets)")
                          .arg(column)
                          .arg(inlineBytes);
            select << QStringLiteral("case when octet_length(%1) > %2 then %1 end")
                          .arg(column)
                          .arg(inlineBytes);
            s.longIndex = static_cast<int>(index++);
            // Sub-type 1 marks a text blob, so its inline bytes are read back as text in the
            // blob's character set.
            s.text = c.subType == 1;
            s.charSet = static_cast<int>(c.charSet);
        } else {
            select << column;
        }
        w.sources_.push_back(s);
    }
    try {
        w.statement_ = FbStatement::prepare(
            session, tx,
            QStringLiteral("select %1 from (%2) q (%3)")
                .arg(select.join(QStringLiteral(", ")), sql, names.join(QStringLiteral(", "))));
    } catch (const DbError&) {
        return std::nullopt; // read as it is, blob by blob
    }
    // The count check makes sure every source index points at a real output column; otherwise the
    // select is read blob by blob.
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
    // A non-null inline value means the blob was short. A null one means it was long or null, and
    // the second column tells which.
    if (!v.isNull())
        return s.text ? Value::fromBytes(v.asBytes()).inCharSet(s.charSet)
                      : Value::fromBlob(v.asBytes());
    return readColumn(session, tx, statement_, row, static_cast<unsigned>(s.longIndex));
}

} // namespace db
