// SPDX-License-Identifier: Apache-2.0

#include "db/Query.h"

#include "db/Identifier.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/ValueConversion.h"
#include "db/catalogue/CatalogueNames.h"
#include "db/catalogue/TableMetadata.h"
#include "db/firebird/FbMessage.h"
#include "db/firebird/FbSession.h"
#include "db/firebird/InlineBlobs.h"
#include "db/firebird/ReadAhead.h"
#include "db/firebird/SqlParameters.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <algorithm>
#include <optional>

using namespace Firebird;

namespace db {

// The open result of a query: one statement, one cursor, one row buffer.
struct QueryCursor {
    // Set only after session.cursorOpened(), so the destructor calls cursorClosed() once for each
    // opened cursor, also when open throws.
    FbSession* session = nullptr;
    ITransaction* tx = nullptr; // the one it was opened in, for reading its blobs
    FbStatement statement;
    std::optional<InlineBlobs> inlined; // what the cursor runs, when it differs
    fb::Ref<IResultSet> results;
    std::vector<unsigned char> row;
    // The row as append() or edit() found it: for cancel, and to find the
    // edited row.
    std::vector<Value> browseValues;
    // Counts the rows fetched into the fields; 0 before the first row and for an empty result,
    // which first() relies on.
    int rowNumber = 0;
    std::vector<Value> values;        // a row on its way into the fields, or out of them
    std::unique_ptr<ReadAhead> ahead; // reads the rows when it runs, not the caller
    QString what;                     // names the query in a read's error

    // The next row's values; false at the end.
    bool read(std::vector<Value>& into) {
        // fetchNext fills row; a failure throws with the query's text, and any result other than
        // RESULT_OK ends the rows.
        fb::Status st;
        const int result = results->fetchNext(st.get(), row.data());
        if (st.failed())
            throw st.error(
                QCoreApplication::translate("Query", "Cannot read from \"%1\"").arg(what));
        if (result != IStatus::RESULT_OK)
            return false;
        const auto count = static_cast<unsigned>(statement.outputLayout.entries.size());
        into.resize(count);
        // With inline blobs the wrapper decodes each column; otherwise readColumn reads it by the
        // prepared statement's layout.
        for (unsigned i = 0; i < count; ++i)
            into[i] = inlined ? inlined->read(*session, tx, row.data(), i)
                              : readColumn(*session, tx, statement, row.data(), i);
        return true;
    }

    // The reader goes first because its lambda reads through this cursor, then the result set
    // before the statement it came from.
    ~QueryCursor() {
        ahead.reset();   // no row is read past here
        results.reset(); // closes the cursor before its transaction ends
        statement.statement.reset();
        inlined.reset();
        if (session)
            session->cursorClosed();
    }
};

// The statements that stored rows lately, kept while the text of the query
// stays: preparing costs the database far more than running.
struct RowWriter {
    // At most eight prepared statements stay; the one used least recently is dropped.
    static constexpr std::size_t kept = 8;
    std::vector<std::pair<QString, FbStatement>> statements; // the last used first
    std::vector<int> insertFields; // the assigned fields that insertSql names
    QString insertSql;
    // The row being stored; kept to spare allocations for each row.
    std::vector<int> assigned;
    std::vector<Value> values;

    // A hit is rotated to the front, so [A, B, C] with C used becomes [C, A, B]. A miss is
    // prepared, drops the last entry when all eight slots are taken, and goes in at the front. The
    // reference returned lasts until the next call changes the vector.
    const FbStatement& statement(FbSession& session, ITransaction* tx, const QString& sql) {
        for (std::size_t i = 0; i < statements.size(); ++i) {
            if (statements[i].first == sql) {
                std::rotate(statements.begin(), statements.begin() + static_cast<std::ptrdiff_t>(i),
                            statements.begin() + static_cast<std::ptrdiff_t>(i) + 1);
                return statements.front().second;
            }
        }
        FbStatement prepared = FbStatement::prepare(session, tx, sql);
        if (statements.size() == kept)
            statements.pop_back();
        statements.insert(statements.begin(), {sql, std::move(prepared)});
        return statements.front().second;
    }
};

namespace {

// Finds the table after the first "from": a quoted name keeps its case without the quotes, an
// unquoted one is upper-cased, so "from orders" gives ORDERS.
QString tableFromSql(const QString& sql) {
    static const QRegularExpression from(
        QStringLiteral(R"(\bfrom\s+("[^"]+"|[A-Za-z_][A-Za-z0-9_$]*))"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = from.match(sql);
    if (!m.hasMatch())
        return {};
    QString t = m.captured(1);
    if (t.startsWith(QLatin1Char('"')))
        return t.mid(1, t.size() - 2);
    return t.toUpper();
}

} // namespace

// Registers itself in the connection's list; the destructor removes it, but only while connection_
// is still set.
Query::Query(Connection& connection, const QString& sql) : connection_(&connection), sql_(sql) {
    connection_->queries_.push_back(this);
}

Query::~Query() {
    release();
    if (connection_)
        std::erase(connection_->queries_, this);
}

// Closes the cursor and drops the cached writing statements.
void Query::release() {
    close();
    writer_.reset();
}

// Closing first discards a pending insert or edit, and clearing fields_, table_ and keyTable_
// makes the next open describe the columns and read the key again.
void Query::setSql(const QString& sql) {
    close();
    sql_ = sql;
    writer_.reset();
    fields_.clear();
    table_.clear();
    keyTable_.clear();
    // Values of parameters that the new text still names are kept.
    const QStringList names = SqlParameters::parse(sql).names();
    params_.keepOnly(names);
}

QStringList Query::paramNames() const {
    return SqlParameters::parse(sql_).names();
}

void Query::setParam(const QString& name, const Value& value) {
    params_.set(sql_, name, value);
}

Value Query::param(const QString& name) const {
    return params_.value(name);
}

void Query::open() {
    open(true);
}

// Prepares and describes the query without opening a cursor, so fields exist for append() while no
// row is read.
void Query::openForAppend() {
    open(false);
}

void Query::open(bool readRows) {
    // An open query is left as it is, even when it was opened with the other readRows.
    if (isOpen())
        return;
    conn().connect();
    FbSession& session = conn().session();
    const SqlParameters parsed = SqlParameters::parse(sql_);
    std::vector<Value> values;
    // Values follow the markers' order, so a name used twice is passed twice and an unset name
    // passes null.
    for (const QString& marker : parsed.markers)
        values.push_back(param(marker));

    auto cursor = std::make_unique<QueryCursor>();
    // Counted before anything can throw: if open fails, the cursor's destructor balances the
    // count.
    session.cursorOpened();
    cursor->session = &session;
    ITransaction* tx = session.readTransaction();
    cursor->tx = tx;
    fb::Status st;
    try {
        cursor->statement = FbStatement::prepare(session, tx, parsed.sql);
        // Only statements that return rows may be opened; others go through execSql.
        if (!cursor->statement.returnsRows())
            throw DbError(QCoreApplication::translate("Query", "the statement returns no rows"));
    } catch (const DbError& e) {
        throw e.withContext(
            QCoreApplication::translate("Query", "Cannot open \"%1\"").arg(sql_.simplified()));
    }
    const std::vector<ColumnInfo> columns =
        describeColumns(cursor->statement.output.get(), session.text());
    // Blobs are inlined only for remote sessions that read rows.
    if (session.remote() && readRows)
        cursor->inlined = InlineBlobs::wrap(session, tx, parsed.sql, columns);
    const FbStatement& run = cursor->inlined ? cursor->inlined->statement() : cursor->statement;
    if (readRows) {
        try {
            FbInput in = buildInput(session, tx, run, values);
            cursor->results.reset(run.statement->openCursor(st.get(), tx, in.metadata.get(),
                                                            in.buffer.data(), run.output.get(), 0));
            st.check(QString());
        } catch (const DbError& e) {
            throw e.withContext(
                QCoreApplication::translate("Query", "Cannot open \"%1\"").arg(sql_.simplified()));
        }
    }
    // The row buffer is sized by the layout of the statement actually run, the wrapper's when
    // there is one.
    cursor->row.assign(run.outputLayout.length, 0);
    cursor->what = sql_.simplified();

    // Fields are kept when every column keeps its name and type, so Field references taken before
    // a reopen stay valid; otherwise all are rebuilt.
    bool same = columns.size() == fields_.size();
    for (std::size_t i = 0; same && i < columns.size(); ++i)
        same = fields_[i].info_.name == columns[i].name && fields_[i].info_.type == columns[i].type;
    if (!same) {
        if (writer_)
            writer_->insertSql.clear(); // it names fields by their place
        fields_.clear();
        fields_.reserve(columns.size());
        for (const ColumnInfo& c : columns)
            fields_.emplace_back(*this, c);
    }
    table_.clear();
    // The first column that names its table decides table_; otherwise the text of the query does.
    for (const ColumnInfo& c : columns) {
        if (!c.relation.isEmpty()) {
            table_ = c.relation;
            break;
        }
    }
    if (table_.isEmpty())
        table_ = tableFromSql(sql_);

    // The lambda holds a raw pointer to the cursor; the cursor owns ahead and resets it first, so
    // no read outlives it.
    if (readAhead_ && readRows) {
        QueryCursor* reading = cursor.get();
        cursor->ahead = std::make_unique<ReadAhead>(
            [reading](std::vector<Value>& values) { return reading->read(values); });
    }
    cursor_ = std::move(cursor);
    state_ = State::Browse;
    // Reading opens on the first row; appending opens at the end with null, unassigned fields.
    if (readRows) {
        fetchRow();
        return;
    }
    eof_ = true;
    for (Field& f : fields_) {
        f.value_ = Value::null();
        f.assigned_ = false;
    }
}

// Values are swapped, not copied, into the fields, and the old values go back into the buffer for
// reuse.
void Query::fetchRow() {
    // Holds the row before until the next take hands it back to the reader.
    std::vector<Value>& values = cursor_->values;
    if (cursor_->ahead) {
        eof_ = !cursor_->ahead->take(values);
    } else {
        values.clear();
        eof_ = !cursor_->read(values);
    }
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        Field& f = fields_[i];
        // At the end, or when a row has fewer values than fields, the field reads null.
        if (eof_ || i >= values.size())
            f.value_ = Value::null();
        else
            std::swap(f.value_, values[i]);
        f.assigned_ = false;
    }
    if (eof_)
        values.clear();
    if (!eof_)
        ++cursor_->rowNumber;
}

// A pending insert or edit is cancelled, not stored.
void Query::close() {
    if (state_ == State::Insert || state_ == State::Edit)
        cancel();
    cursor_.reset();
    state_ = State::Inactive;
    eof_ = true;
    for (Field& f : fields_) {
        f.value_ = Value::null();
        f.assigned_ = false;
    }
}

// A pending insert or edit is stored before moving on; at the end nothing more is read.
void Query::next() {
    if (!isOpen())
        throw DbError(
            QCoreApplication::translate("Query", "\"%1\" is not open").arg(sql_.simplified()));
    if (state_ == State::Insert || state_ == State::Edit)
        post();
    if (!eof_)
        fetchRow();
}

// A query opened by openForAppend has no result set, so it is reopened with rows.
void Query::first() {
    // Still on the first row, or the result is empty: nothing to run again.
    if (isOpen() && state_ == State::Browse && cursor_->results &&
        ((cursor_->rowNumber == 1 && !eof_) || cursor_->rowNumber == 0))
        return;
    close();
    open();
}

// Runs in the session's writing transaction and is prepared each time; it closes this query's own
// cursor first.
void Query::execSql() {
    close();
    conn().connect();
    FbSession& session = conn().session();
    const SqlParameters parsed = SqlParameters::parse(sql_);
    std::vector<Value> values;
    for (const QString& marker : parsed.markers)
        values.push_back(param(marker));
    try {
        session.write([&](ITransaction* tx) {
            const FbStatement statement = FbStatement::prepare(session, tx, parsed.sql);
            executeStatement(session, tx, statement, values);
        });
    } catch (const DbError& e) {
        throw e.withContext(
            QCoreApplication::translate("Query", "Cannot run \"%1\"").arg(sql_.simplified()));
    }
}

// Reopens on each call; an empty result or one with no columns gives 0.
std::int64_t Query::firstInt() {
    close();
    open();
    return eof_ || fields_.empty() ? 0 : fields_[0].asInt();
}

Field& Query::field(int index) {
    if (index < 0 || index >= fieldCount())
        throw DbError(
            QCoreApplication::translate("Query", "Column %1 out of range: \"%2\" has %3 columns")
                .arg(index)
                .arg(sql_.simplified())
                .arg(fieldCount()));
    return fields_[static_cast<std::size_t>(index)];
}

Field* Query::findField(const QString& name) {
    for (Field& f : fields_)
        if (f.name().compare(name, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

Field& Query::fieldByName(const QString& name) {
    if (Field* f = findField(name))
        return *f;
    throw DbError(QStringLiteral("Column \"%1\" not found in \"%2\"").arg(name, sql_.simplified()));
}

QString Query::tableName() const {
    return table_;
}

// Errors are raised again as Fault::Conversion naming table and column, with "?" when the table is
// unknown.
Value Query::convertForColumn(const ColumnInfo& column, const Value& v) const {
    try {
        return convertToColumn(column, v, conn().textEncoding());
    } catch (const DbError& e) {
        // The engine's own code for a value that does not convert, so that
        // callers tell it from a fault of the link or the schema.
        throw DbError::ofKind(
            Fault::Conversion,
            QCoreApplication::translate("Query", "Cannot assign \"%1\" to column %2.%3: %4")
                .arg(v.asText(conn().textEncoding()),
                     table_.isEmpty() ? QStringLiteral("?") : table_, column.name, e.message()));
    }
}

// Opens with rows when needed and stores any pending row first. The current values are moved aside
// so cancel() can bring them back. onNewRecord runs once the state is Insert, so it can assign
// values.
void Query::append() {
    if (!isOpen())
        open();
    if (state_ == State::Insert || state_ == State::Edit)
        post();
    if (table_.isEmpty())
        throw DbError(
            QCoreApplication::translate("Query", "Cannot append to \"%1\": no table to write to")
                .arg(sql_.simplified()));
    cursor_->browseValues.clear();
    for (Field& f : fields_) {
        cursor_->browseValues.push_back(std::move(f.value_));
        f.value_ = Value::null();
        f.assigned_ = false;
    }
    state_ = State::Insert;
    if (onNewRecord)
        onNewRecord(*this);
}

// Editing at the end of the rows becomes an append; the values are copied, because the fields keep
// them to be changed.
void Query::edit() {
    if (!isOpen())
        open();
    if (state_ == State::Insert || state_ == State::Edit)
        return;
    if (eof_) {
        append();
        return;
    }
    cursor_->browseValues.clear();
    for (Field& f : fields_) {
        cursor_->browseValues.push_back(f.value_);
        f.assigned_ = false;
    }
    state_ = State::Edit;
}

// Restores the row saved by append() or edit(); a field beyond the saved values reads null.
void Query::cancel() {
    if (state_ != State::Insert && state_ != State::Edit)
        return;
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        fields_[i].value_ =
            i < cursor_->browseValues.size() ? cursor_->browseValues[i] : Value::null();
        fields_[i].assigned_ = false;
    }
    state_ = State::Browse;
}

void Query::post() {
    if (state_ == State::Insert)
        postInsert();
    else if (state_ == State::Edit)
        postUpdate();
}

// Only assigned fields go into the insert, so the database fills the others: fields 0 and 2
// assigned give "insert into T (A, C) values (?, ?)".
void Query::postInsert() {
    FbSession& session = conn().session();
    if (!writer_)
        writer_ = std::make_unique<RowWriter>();
    RowWriter& w = *writer_;
    w.assigned.clear();
    w.values.clear();
    // Lent to the statement, not copied, and given back whatever happens:
    // a refused row is judged by its values.
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        if (fields_[i].assigned_) {
            w.assigned.push_back(static_cast<int>(i));
            w.values.push_back(std::move(fields_[i].value_));
        }
    }
    // Its destructor runs on return and on an exception alike, moving each lent value back into
    // its field.
    struct GiveBack {
        RowWriter& w;
        std::vector<Field>& fields;
        ~GiveBack() {
            for (std::size_t k = 0; k < w.assigned.size(); ++k)
                fields[static_cast<std::size_t>(w.assigned[k])].value_ = std::move(w.values[k]);
        }
    } const giveBack{w, fields_};
    // The text is rebuilt only when the set of assigned fields changes, so the cached prepared
    // statement is found again.
    if (w.insertSql.isEmpty() || w.insertFields != w.assigned) {
        w.insertFields = w.assigned;
        w.insertSql = insertSql(w.assigned);
    }
    try {
        session.write([&](ITransaction* tx) {
            executeStatement(session, tx, w.statement(session, tx, w.insertSql), w.values);
        });
    } catch (const DbError& e) {
        throw e.withContext(
            QCoreApplication::translate("Query", "Cannot store the row in %1").arg(table_));
    }
    // The stored row is the current one now; columns the database filled
    // itself read as null until the query is opened again.
    for (Field& f : fields_)
        f.assigned_ = false;
    state_ = State::Browse;
}

// Cached for one table; an empty table_ never uses the cache.
QStringList Query::primaryKey() {
    if (keyTable_ == table_ && !table_.isEmpty())
        return keyColumns_;
    QStringList key;
    try {
        key = primaryKeyColumns(conn(), table_);
    } catch (const DbError& e) {
        throw e.withContext(
            QCoreApplication::translate("Query", "Cannot read the primary key of %1").arg(table_));
    }
    keyTable_ = table_;
    keyColumns_ = key;
    return key;
}

// Builds the update without running it: values and columns list the set values first, then the
// matching values, in the order of the markers. With nothing assigned the text stays empty.
Query::PendingWrite Query::pendingUpdate() {
    PendingWrite w;
    // The row is found by its values as edit() found them.
    const auto before = [&](const Field& f) {
        // The index comes from pointer arithmetic, valid because f is an element of fields_.
        const auto i = static_cast<std::size_t>(&f - fields_.data());
        return cursor_ && i < cursor_->browseValues.size() ? cursor_->browseValues[i]
                                                           : Value::null();
    };
    QStringList sets;
    for (const Field& f : fields_) {
        if (f.assigned_) {
            // A field with no source column is named by its own name.
            sets << quotedIdentifier(f.info_.column.isEmpty() ? f.info_.name : f.info_.column) +
                        QStringLiteral(" = ?");
            w.values.push_back(f.value_);
            w.columns.push_back(f.info_);
        }
    }
    if (sets.isEmpty())
        return w;
    // The row is found by its primary key; a table without one by every
    // column it showed, of which the first match is changed.
    QStringList where;
    bool byKey = false;
    const QStringList key = primaryKey();
    // Every key column must be shown from table_; one missing falls back to matching by all
    // columns. When two fields show the same key column, the later one is used.
    if (!key.isEmpty()) {
        byKey = true;
        std::vector<const Field*> keyFields;
        for (const QString& k : key) {
            const Field* f = nullptr;
            for (const Field& candidate : fields_)
                if (candidate.info_.relation == table_ && candidate.info_.column == k)
                    f = &candidate;
            if (!f) {
                byKey = false;
                break;
            }
            keyFields.push_back(f);
        }
        if (byKey) {
            // "is not distinct from" also matches a null key value to null.
            for (qsizetype i = 0; i < key.size(); ++i) {
                const Field* f = keyFields[static_cast<std::size_t>(i)];
                where << quotedIdentifier(key[i]) + QStringLiteral(" is not distinct from ?");
                w.values.push_back(before(*f));
                w.columns.push_back(f->info_);
            }
        }
    }
    if (!byKey) {
        for (const Field& f : fields_) {
            // Columns of other tables and blobs are left out of the match.
            if (f.info_.relation != table_ || f.info_.type == ColumnType::Blob)
                continue;
            where << quotedIdentifier(f.info_.column) + QStringLiteral(" is not distinct from ?");
            w.values.push_back(before(f));
            w.columns.push_back(f.info_);
        }
    }
    w.sql = QStringLiteral("update %1 set %2 where %3")
                .arg(quotedIdentifier(table_), sets.join(QStringLiteral(", ")),
                     where.join(QStringLiteral(" and ")));
    // Without a key more than one row may match, and rows 1 limits the change to one.
    if (!byKey)
        w.sql += QStringLiteral(" rows 1");
    return w;
}

// With no assigned field the row is stored with default values.
QString Query::insertSql(const std::vector<int>& fields) const {
    const QString into = QStringLiteral("insert into ") + quotedIdentifier(table_);
    if (fields.empty())
        return into + QStringLiteral(" default values");
    QStringList names, markers;
    for (const int i : fields) {
        const ColumnInfo& c = fields_[static_cast<std::size_t>(i)].info_;
        names << quotedIdentifier(c.column.isEmpty() ? c.name : c.column);
        markers << QStringLiteral("?");
    }
    return into + QStringLiteral(" (%1) values (%2)")
                      .arg(names.join(QStringLiteral(", ")), markers.join(QStringLiteral(", ")));
}

// Hands the assigned values and their field indexes, appended to the vectors given, to a caller
// that stores the row itself; the fields are left null and the state returns to Browse.
void Query::takeInserted(std::vector<Value>& values, std::vector<int>& fields) {
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        Field& f = fields_[i];
        if (!f.assigned_)
            continue;
        values.push_back(std::move(f.value_));
        f.value_ = Value::null();
        fields.push_back(static_cast<int>(i));
        f.assigned_ = false;
    }
    state_ = State::Browse;
}

// Ends an insert or edit without writing, for a row the caller has stored.
void Query::markStored() {
    for (Field& f : fields_)
        f.assigned_ = false;
    state_ = State::Browse;
}

// With nothing assigned the state returns to Browse without writing; otherwise the update's text
// is the key into the statement cache.
void Query::postUpdate() {
    FbSession& session = conn().session();
    const PendingWrite pending = pendingUpdate();
    if (pending.sql.isEmpty()) {
        state_ = State::Browse;
        return;
    }
    const QString& sql = pending.sql;
    const std::vector<Value>& values = pending.values;
    try {
        if (!writer_)
            writer_ = std::make_unique<RowWriter>();
        session.write([&](ITransaction* tx) {
            executeStatement(session, tx, writer_->statement(session, tx, sql), values);
        });
    } catch (const DbError& e) {
        throw e.withContext(
            QCoreApplication::translate("Query", "Cannot store the row in %1").arg(table_));
    }
    for (Field& f : fields_)
        f.assigned_ = false;
    state_ = State::Browse;
}

Connection& Query::conn() const {
    // connection_ may be null here; every use of the connection then fails with the query's text.
    if (!connection_)
        throw DbError(
            QCoreApplication::translate("Query", "The connection of \"%1\" no longer exists")
                .arg(sql_.simplified()));
    return *connection_;
}

} // namespace db
