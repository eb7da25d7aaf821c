/*
 * Collects rows written through Query objects and stores them in groups. store() turns the row
 * being appended or edited into its own INSERT or UPDATE with "?" markers. hold() measures the row
 * and adds it to the held group, flushing first when a limit would be passed. flush() runs a group
 * of two or more rows as one EXECUTE BLOCK whose output F holds a '0' or '1' for each row. Rows
 * marked '1' are run again alone, so the settled callback receives the database's own refusal, and
 * generator values read at the block's end let generators be stepped back around those retries.
 */
#include "db/GroupedRowSink.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/FbSession.h"
#include "db/Query.h"

#include <QStringBuilder>
#include <algorithm>

using namespace Firebird;

namespace db {

namespace {

// Text longer than this goes alone: a block's message would hold few rows.
constexpr unsigned widestText = 8192;

QString quoted(const QString& identifier) {
    QString inner = identifier;
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

// Names are numbered across the whole group (p0, p1, ...), so the parameters of different rows
// never clash.
QString marker(std::size_t i) {
    return QLatin1Char('p') + QString::number(i);
}

} // namespace

GroupedRowSink::GroupedRowSink(Connection& connection, Settled settled, Limits limits)
    : connection_(connection), settled_(std::move(settled)), limits_(limits) {
    // Worst-case bytes per character: 4 under UTF-8, else 1; measure() uses it to size text
    // parameters.
    bytesPerChar_ = connection_.textEncoding() == TextEncoding::Utf8 ? 4 : 1;
}

GroupedRowSink::~GroupedRowSink() = default;

QString GroupedRowSink::declaration(const Column& c, const Value& v) const {
    // A parameter is declared as its column, and text for a blob as wide as
    // a group takes, so that groups of the same shape share one block text:
    // preparing a block costs the server far more than running it.
    const unsigned bytes = v.kind() == Value::Kind::Text || v.kind() == Value::Kind::Blob
                               ? static_cast<unsigned>(v.asBytes().size())
                               : 0;
    switch (c.sqlType) {
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
        // Every integer width becomes BIGINT, or NUMERIC(18,s) when scaled; scale -2 gives
        // NUMERIC(18,2). Groups that differ only in integer width therefore share one block text.
        return c.scale == 0 ? QStringLiteral("BIGINT")
                            : QStringLiteral("NUMERIC(18,%1)").arg(-c.scale);
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return QStringLiteral("DOUBLE PRECISION");
    case SQL_TEXT:
    case SQL_VARYING:
        // Text longer than its column goes alone, as the embedded engine
        // stores it: refused, or taken without its trailing blanks, at once
        // and with the database's own message.
        if (bytes > c.length)
            return {};
        // At least 1, so a column of length zero still gives a valid declaration.
        return QStringLiteral("VARCHAR(%1)").arg(qMax(c.length, 1u));
    case SQL_BLOB:
        // An empty declaration makes measure() return false, and the row is then stored alone.
        if (bytes > widestText)
            return {};
        // A blob of subtype 1 takes the connection's character set; any other blob is declared as
        // octets.
        return QStringLiteral("VARCHAR(%1)%2")
            .arg(widestText)
            .arg(c.subType == 1 ? QString() : QStringLiteral(" CHARACTER SET OCTETS"));
    case SQL_TYPE_DATE:
        return QStringLiteral("DATE");
    case SQL_TYPE_TIME:
        return QStringLiteral("TIME");
    case SQL_TIMESTAMP:
        return QStringLiteral("TIMESTAMP");
    case SQL_BOOLEAN:
        return QStringLiteral("BOOLEAN");
    default:
        return {};
    }
}

// Rough sizes: the text starts at 64 plus the statement, and each parameter adds its declaration
// plus 16. In the message, a non-text parameter takes 8 bytes and a text one takes width times
// bytesPerChar_ plus 2, each plus 8. For example, VARCHAR(10) under UTF-8 adds 10*4+2+8 = 50.
bool GroupedRowSink::measure(Row& row) const {
    row.textBytes = 64 + static_cast<int>(row.sql.size());
    row.messageBytes = 0;
    for (std::size_t i = 0; i < row.columns.size(); ++i) {
        const QString d = declaration(row.columns[i], row.values[i]);
        if (d.isEmpty())
            return false;
        row.textBytes += static_cast<int>(d.size()) + 16;
        const qsizetype open = d.indexOf(QLatin1Char('('));
        const bool text = d.startsWith(QLatin1String("VARCHAR"));
        const int width =
            text ? d.mid(open + 1, d.indexOf(QLatin1Char(')')) - open - 1).toInt() : 8;
        row.messageBytes += (text ? width * static_cast<int>(bytesPerChar_) + 2 : width) + 8;
    }
    // A row that alone reaches a limit could never share a block, so it counts as unfit.
    return row.textBytes < limits_.textBytes && row.messageBytes < limits_.messageBytes;
}

void GroupedRowSink::store(Query& target, std::int64_t number) {
    Row row;
    row.number = number;
    row.table = target.tableName();
    if (target.state() == Query::State::Edit) {
        Query::PendingWrite update = target.pendingUpdate();
        target.markStored();
        if (update.sql.isEmpty()) {
            // Nothing to store: settled in its turn.
            flush();
            settled_(number, nullptr);
            return;
        }
        row.sql = std::move(update.sql);
        row.contexts = 2; // measured: the engine counts an UPDATE twice
        row.values = std::move(update.values);
        for (const ColumnInfo& c : update.columns)
            row.columns.push_back({c.sqlType, c.subType, c.scale, c.length});
    } else {
        QStringList names, markers;
        for (int i = 0; i < target.fieldCount(); ++i) {
            Field& f = target.field(i);
            // Only assigned fields are inserted, so other columns take their defaults; with none
            // assigned, the statement is INSERT ... DEFAULT VALUES.
            if (!f.assigned())
                continue;
            const ColumnInfo& c = f.info();
            // The source column's name when the database gives one, else the result alias.
            names << quoted(c.column.isEmpty() ? c.name : c.column);
            markers << QStringLiteral("?");
            row.columns.push_back({c.sqlType, c.subType, c.scale, c.length});
            row.values.push_back(f.asValue());
        }
        // Every value is copied into the row before the query's insert is cancelled.
        target.cancel();
        row.sql = QStringLiteral("insert into ") + quoted(row.table) +
                  (names.isEmpty() ? QStringLiteral(" default values")
                                   : QStringLiteral(" (%1) values (%2)")
                                         .arg(names.join(QStringLiteral(", ")),
                                              markers.join(QStringLiteral(", "))));
    }
    hold(std::move(row));
}

// The held group is flushed before this row when the row is unfit or would push contexts, text or
// message past a limit. An unfit row then goes alone after that flush, so order is kept. With 128
// contexts, 64 held UPDATEs reach the limit and are flushed at once.
void GroupedRowSink::hold(Row row) {
    const bool fits = measure(row);
    if (!held_.empty() && (!fits || heldContexts_ + row.contexts > limits_.contexts ||
                           heldText_ + row.textBytes > limits_.textBytes ||
                           heldMessage_ + row.messageBytes > limits_.messageBytes))
        flush();
    if (!fits) {
        storeAlone(row);
        return;
    }
    heldText_ += row.textBytes;
    heldMessage_ += row.messageBytes;
    heldContexts_ += row.contexts;
    held_.push_back(std::move(row));
    if (heldContexts_ >= limits_.contexts)
        flush();
}

void GroupedRowSink::finish() {
    flush();
}

void GroupedRowSink::flush() {
    std::vector<Row> rows;
    // Held state is cleared before anything is stored, so a store that throws leaves no row held a
    // second time.
    rows.swap(held_);
    heldText_ = 0;
    heldMessage_ = 0;
    heldContexts_ = 0;
    if (rows.size() == 1)
        storeAlone(rows.front());
    else if (!rows.empty())
        storeGroup(rows);
}

void GroupedRowSink::storeGroup(std::vector<Row>& rows) {
    QString body;
    std::vector<Value> values;
    std::size_t p = 0;
    QString declarations;
    // Each row runs in its own BEGIN ... END with WHEN ANY, so a refused row appends '1' to F and
    // the block goes on, while a stored row appends '0'. F is declared with one character per row.
    for (const Row& row : rows)
        body += QStringLiteral("BEGIN ") + withMarkers(row, p, declarations, values) +
                QStringLiteral(";F=F||'0';WHEN ANY DO F=F||'1';END\n");
    // The generators as the group leaves them, for giving back what the
    // rows refused in it draw when they are stored alone once more.
    const QStringList& gens = generators();
    QString outputs, reads;
    for (qsizetype g = 0; g < gens.size(); ++g) {
        outputs += QStringLiteral(",G%1 BIGINT").arg(g);
        reads += QStringLiteral("G%1=gen_id(%2,0);").arg(g).arg(gens[g]);
    }
    const QString sql =
        QStringLiteral("EXECUTE BLOCK %1RETURNS(F VARCHAR(%2)%3)AS BEGIN F='';\n")
            .arg(declarations.isEmpty() ? QString()
                                        : QLatin1Char('(') + declarations + QLatin1Char(')'))
            .arg(rows.size())
            .arg(outputs) +
        body + reads + QStringLiteral("SUSPEND;END");
    std::vector<std::int64_t> generatorsAfter;

    FbSession& session = connection_.session();
    QByteArray flags;
    bool tried = true; // the rows went through the block
    try {
        session.write([&](ITransaction* tx) {
            // Up to 16 block texts are kept, and up to 8 single statements.
            const FbStatement& block = prepared(blocks_, tx, sql, 16);
            FbInput in = buildInput(session, tx, block, values);
            std::vector<unsigned char> out(block.outputLayout.length);
            fb::Status st;
            // With output parameters the block is opened as a cursor, and the one row its SUSPEND
            // yields is fetched.
            if (block.returnsRows()) {
                fb::Ref<IResultSet> rs(block.statement->openCursor(
                    st.get(), tx, in.metadata.get(), in.buffer.data(), block.output.get(), 0));
                st.check(QString());
                const int r = rs->fetchNext(st.get(), out.data());
                st.check(QString());
                if (r != IStatus::RESULT_OK)
                    throw DbError(QStringLiteral("the group's block gave no answer"));
                rs->close(st.get());
                st.check(QString());
                rs.release();
            } else {
                block.statement->execute(st.get(), tx, in.metadata.get(), in.buffer.data(),
                                         block.output.get(), out.data());
                st.check(QString());
            }
            // Column 0 is F; columns from 1 on are the generators' values, in the order of
            // generators().
            flags = readColumn(session, tx, block, out.data(), 0).asBytes();
            for (qsizetype g = 0; g < gens.size(); ++g)
                generatorsAfter.push_back(
                    readColumn(session, tx, block, out.data(), static_cast<unsigned>(g + 1))
                        .asInt());
        });
    } catch (const DbError&) {
        // The whole block failed (and stored nothing): a value that its
        // parameter could not take, or the block itself. Each row alone
        // meets the same fault with its own message.
        flags = QByteArray(static_cast<qsizetype>(rows.size()), '1');
        tried = false;
    }
    // A row's try in the group may have drawn keys from generators through a
    // trigger before it was refused, as the embedded engine's one try does;
    // its second try alone must not draw them again, or the keys of every
    // later row would shift. So what refused second tries draw is given back
    // before anything else draws.
    bool drawnAgain = false;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // A position past the end of F counts as refused.
        if (i < static_cast<std::size_t>(flags.size()) && flags[static_cast<qsizetype>(i)] == '0') {
            settled_(rows[i].number, nullptr);
            continue;
        }
        // Without generator values there is nothing to step back to, so each row is just tried
        // again.
        if (!tried || generatorsAfter.empty()) {
            storeAlone(rows[i]);
            continue;
        }
        // The previous refused retry may have drawn keys, so generators are first stepped back to
        // the last known values.
        if (drawnAgain)
            giveBack(generatorsAfter);
        drawnAgain = !storeAlone(rows[i]);
        if (!drawnAgain)
            generatorsAfter = generatorValues(); // a row stored at its second try
    }
    // The last refused retry is undone too, before anything else draws.
    if (drawnAgain)
        giveBack(generatorsAfter);
}

// The list is read once and shared through the session when it offers a place for it. Otherwise
// user generators are read from rdb$generators, sorted by name and quoted.
const QStringList& GroupedRowSink::generators() {
    if (!generatorsKnown_) {
        // One read for every table of a run in one transaction.
        std::optional<QStringList>* known = connection_.session().heldGenerators();
        if (known && *known) {
            generators_ = **known;
            generatorsKnown_ = true;
            return generators_;
        }
        Query names(connection_, QStringLiteral("select trim(rdb$generator_name) from "
                                                "rdb$generators where coalesce(rdb$system_flag, "
                                                "0) = 0 order by 1"));
        for (names.open(); !names.eof(); names.next())
            generators_ << quoted(names.field(0).asText());
        generatorsKnown_ = true;
        if (known)
            *known = generators_;
    }
    return generators_;
}

// Each "?" outside double quotes becomes :p<n>, declared with its type and "=?" so the block takes
// the value as an input. With p at 3, "set \"A\"=? where \"K\"=?" becomes "set \"A\"=:p3 where
// \"K\"=:p4", and p ends at 5.
QString GroupedRowSink::withMarkers(const Row& row, std::size_t& p, QString& declarations,
                                    std::vector<Value>& values) const {
    // The row's identifiers are quoted and it holds no literals.
    QString text;
    std::size_t i = 0;
    bool inQuotes = false;
    for (const QChar ch : row.sql) {
        // A doubled quote inside an identifier toggles twice, so the state comes out right.
        if (ch == QLatin1Char('"'))
            inQuotes = !inQuotes;
        if (ch != QLatin1Char('?') || inQuotes) {
            text += ch;
            continue;
        }
        if (!declarations.isEmpty())
            declarations += QLatin1Char(',');
        declarations += marker(p) % QLatin1Char(' ') % declaration(row.columns[i], row.values[i]) %
                        QStringLiteral("=?");
        text += QLatin1Char(':') + marker(p);
        values.push_back(row.values[i]);
        ++i;
        ++p;
    }
    return text;
}

// For each generator, d is the target minus the current value. Only a negative d is applied,
// through gen_id(g, d): a target of 100 with a current value of 103 gives d = -3 and a return to
// 100, while a generator below its target is left alone.
void GroupedRowSink::giveBack(const std::vector<std::int64_t>& to) {
    const QStringList& gens = generators();
    QString body;
    std::vector<Value> values;
    QStringList declarations;
    for (qsizetype g = 0; g < gens.size(); ++g) {
        declarations << QStringLiteral("b%1 BIGINT=?").arg(g);
        body +=
            QStringLiteral("d=:b%1-gen_id(%2,0);IF(d<0)THEN d=gen_id(%2,d);").arg(g).arg(gens[g]);
        // `to` is indexed like generators(), so it must hold one value for each generator.
        values.push_back(Value::fromInt(to[static_cast<std::size_t>(g)]));
    }
    const QString sql = QStringLiteral("EXECUTE BLOCK (%1)AS DECLARE d BIGINT;BEGIN %2 END")
                            .arg(declarations.join(QLatin1Char(',')), body);
    FbSession& session = connection_.session();
    session.write([&](Firebird::ITransaction* tx) {
        executeStatement(session, tx, prepared(singles_, tx, sql, 8), values);
    });
}

std::vector<std::int64_t> GroupedRowSink::generatorValues() {
    const QStringList& gens = generators();
    QStringList reads;
    for (const QString& g : gens)
        reads << QStringLiteral("gen_id(%1,0)").arg(g);
    // Every generator is read in one select from rdb$database, in the order of generators().
    Query q(connection_,
            QStringLiteral("select %1 from rdb$database").arg(reads.join(QLatin1Char(','))));
    q.open();
    std::vector<std::int64_t> values;
    for (int i = 0; i < q.fieldCount(); ++i)
        values.push_back(q.field(i).asInt());
    return values;
}

bool GroupedRowSink::storeAlone(const Row& row) {
    FbSession& session = connection_.session();
    try {
        session.write([&](ITransaction* tx) {
            executeStatement(session, tx, prepared(singles_, tx, row.sql, 8), row.values);
        });
    } catch (const DbError& e) {
        // The refusal keeps the database's message and names the table, and returning false tells
        // storeGroup that keys may have been drawn.
        const DbError refusal =
            e.withContext(QStringLiteral("Cannot store the row in %1").arg(row.table));
        settled_(row.number, &refusal);
        return false;
    }
    settled_(row.number, nullptr);
    return true;
}

const FbStatement& GroupedRowSink::prepared(std::deque<std::pair<QString, FbStatement>>& cache,
                                            ITransaction* tx, const QString& sql,
                                            std::size_t kept) {
    // Most recently used first: a hit moves its entry to the front. A miss prepares the statement
    // and, once `kept` entries are held, drops the one at the back.
    for (auto it = cache.begin(); it != cache.end(); ++it) {
        if (it->first == sql) {
            if (it != cache.begin()) {
                auto entry = std::move(*it);
                cache.erase(it);
                cache.push_front(std::move(entry));
            }
            return cache.front().second;
        }
    }
    FbStatement statement = FbStatement::prepare(connection_.session(), tx, sql);
    if (cache.size() >= kept)
        cache.pop_back();
    cache.emplace_front(sql, std::move(statement));
    return cache.front().second;
}

} // namespace db
