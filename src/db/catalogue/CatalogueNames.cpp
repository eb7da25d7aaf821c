// SPDX-License-Identifier: Apache-2.0

#include "db/catalogue/CatalogueNames.h"

#include "db/Connection.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/firebird/FbSession.h"

#include <QRegularExpression>

namespace db {

namespace {

// Iterates a copy, since inserting into the hash being walked would invalidate its iterators. An
// upper-cased key is added only when absent, so a name already stored in upper case keeps its key;
// of several mixed spellings with the same upper case and none stored upper-cased, whichever the
// copy yields first takes it.
template <typename T, typename NameOf>
void withUpperCase(QHash<QString, T>& byName, NameOf nameOf) {
    const QHash<QString, T> exact = byName;
    for (auto it = exact.cbegin(); it != exact.cend(); ++it) {
        const QString upper = nameOf(it.value()).toUpper();
        if (!byName.contains(upper))
            byName.insert(upper, it.value());
    }
}

} // namespace

CatalogueNames::CatalogueNames(Connection& connection) {
    Query q(connection, QStringLiteral("select %1, %2 "
                                       "from rdb$relation_fields rf join rdb$relations r on "
                                       "r.rdb$relation_name = rf.rdb$relation_name "
                                       "where coalesce(r.rdb$system_flag, 0) = 0")
                            .arg(storedNameSql(QStringLiteral("rf.rdb$relation_name")),
                                 storedNameSql(QStringLiteral("rf.rdb$field_name"))));
    // One row per column of every non-system table; the first row of a table creates its entry.
    for (q.open(); !q.eof(); q.next()) {
        const QString name = storedName(q.field(0));
        Table& t = tables_[name];
        t.name = name;
        const QString column = storedName(q.field(1));
        // Columns are keyed here by their exact spelling, each mapping to itself.
        t.columns.insert(column, column);
    }
    // Beside the exact spellings, each by its upper-cased one; of two names
    // alike but for case, the one an unquoted name reaches wins.
    for (Table& t : tables_)
        withUpperCase(t.columns, [](const QString& c) { return c; });
    // Runs after the column pass because the upper-cased table keys receive copies of each Table,
    // which must already carry the upper-cased column keys.
    withUpperCase(tables_, [](const Table& t) { return t.name; });
}

// The exact spelling is tried before the upper-cased one, so "immagini" stored quoted is found by
// "immagini" directly and by "Immagini" through its key "IMMAGINI".
const CatalogueNames::Table* CatalogueNames::find(const QString& table) const {
    auto it = tables_.constFind(table);
    if (it == tables_.constEnd())
        it = tables_.constFind(table.toUpper());
    return it == tables_.constEnd() ? nullptr : &*it;
}

bool CatalogueNames::hasTable(const QString& table) const {
    return find(table) != nullptr;
}

bool CatalogueNames::hasColumn(const QString& table, const QString& column) const {
    const Table* t = find(table);
    return t && (t->columns.contains(column) || t->columns.contains(column.toUpper()));
}

QString CatalogueNames::tableName(const QString& table) const {
    const Table* t = find(table);
    return t ? t->name : table.toUpper();
}

QString CatalogueNames::columnName(const QString& table, const QString& column) const {
    const Table* t = find(table);
    if (!t)
        return column.toUpper();
    auto it = t->columns.constFind(column);
    if (it == t->columns.constEnd())
        it = t->columns.constFind(column.toUpper());
    return it == t->columns.constEnd() ? column.toUpper() : *it;
}

QString CatalogueNames::table(const QString& table) const {
    return quotedIdentifier(tableName(table));
}

QString CatalogueNames::column(const QString& table, const QString& column) const {
    return quotedIdentifier(columnName(table, column));
}

// The text before each match is copied verbatim, then the braces are replaced by the quoted table
// or, when a second part follows a dot, the quoted column of that table; braces around anything
// but one or two word runs joined by a dot stay as written.
QString CatalogueNames::sql(const QString& text) const {
    static const QRegularExpression name(QStringLiteral(R"(\{(\w+)(?:\.(\w+))?\})"),
                                         QRegularExpression::UseUnicodePropertiesOption);
    QString out;
    qsizetype from = 0;
    for (auto it = name.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(text).mid(from, m.capturedStart() - from);
        out += m.capturedLength(2) ? column(m.captured(1), m.captured(2)) : table(m.captured(1));
        from = m.capturedEnd();
    }
    out += QStringView(text).mid(from);
    return out;
}

std::shared_ptr<const CatalogueNames> catalogueNames(Connection& connection) {
    connection.connect();
    // With no slot from the session nothing is cached and each call reads the catalogue afresh; an
    // empty slot is filled with the new read, a filled one is returned as is.
    std::shared_ptr<const CatalogueNames>* known = connection.session().heldNames();
    if (known && *known)
        return *known;
    auto names = std::make_shared<const CatalogueNames>(connection);
    if (known)
        *known = names;
    return names;
}

QString storedNameSql(const QString& column) {
    // Trailing blanks only: they pad the catalogue's fixed-length names.
    return QStringLiteral("cast(trim(trailing from %1) as varchar(252) character set octets)")
        .arg(column);
}

QString storedName(const Field& field) {
    // The octets cast delivers the catalogue's raw bytes, read back here as UTF-8.
    return QString::fromUtf8(field.asBytes());
}

Value storedNameValue(const QString& name) {
    // UTF-8 bytes as a blob, so that they compare byte for byte with a storedNameSql column.
    return Value::fromBlob(name.toUtf8());
}

} // namespace db
