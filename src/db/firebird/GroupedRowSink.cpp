// SPDX-License-Identifier: Apache-2.0

#include "db/firebird/GroupedRowSink.h"

#include "db/Identifier.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/firebird/FbSession.h"

#include <QCoreApplication>
#include <algorithm>
#include <future>

using namespace Firebird;

namespace db {

namespace {

// Text longer than this goes alone: a block's message would hold few rows.
constexpr unsigned widestText = 8192;

} // namespace

GroupedRowSink::GroupedRowSink(Connection& connection, Settled settled, Limits limits,
                               bool background)
    : connection_(connection), settled_(std::move(settled)), limits_(limits),
      background_(background) {
    bytesPerChar_ = connection_.textEncoding() == TextEncoding::Utf8 ? 4 : 1;
}

GroupedRowSink::~GroupedRowSink() {
    // Left with an error: the running group's rows go with the caller's
    // transaction, but its thread must end before what it uses goes away.
    if (running_ && runner_.valid())
        runner_.wait();
}

QString GroupedRowSink::declaration(const Column& c) const {
    // A parameter is declared as its column, and text for a blob as wide as
    // a group takes, so that rows of one shape share one declaration.
    switch (c.type) {
    case ColumnType::SmallInt:
    case ColumnType::Integer:
    case ColumnType::BigInt:
        return c.scale == 0 ? QStringLiteral("BIGINT")
                            : QStringLiteral("NUMERIC(18,%1)").arg(-c.scale);
    case ColumnType::Float:
    case ColumnType::Double:
    case ColumnType::DFloat:
        return QStringLiteral("DOUBLE PRECISION");
    case ColumnType::Char:
    case ColumnType::VarChar:
        return QStringLiteral("VARCHAR(%1)").arg(qMax(c.length, 1u));
    case ColumnType::Blob:
        return QStringLiteral("VARCHAR(%1)%2")
            .arg(widestText)
            .arg(c.subType == 1 ? QString() : QStringLiteral(" CHARACTER SET OCTETS"));
    case ColumnType::Date:
        return QStringLiteral("DATE");
    case ColumnType::Time:
        return QStringLiteral("TIME");
    case ColumnType::Timestamp:
        return QStringLiteral("TIMESTAMP");
    case ColumnType::Boolean:
        return QStringLiteral("BOOLEAN");
    default:
        return {};
    }
}

void GroupedRowSink::measure(Shape& shape) const {
    // Its bytes in UTF-8, no fewer than in any set it is sent in.
    shape.textBytes = 64 + static_cast<int>(shape.sql.toUtf8().size());
    shape.messageBytes = 0;
    shape.capacity = 0;
    for (const Column& c : shape.columns) {
        const QString d = declaration(c);
        if (d.isEmpty())
            return;
        shape.declarations << d;
        shape.textBytes += static_cast<int>(d.size()) + 32;
        const bool text = c.type == ColumnType::Char || c.type == ColumnType::VarChar ||
                          c.type == ColumnType::Blob;
        const int width = c.type == ColumnType::Blob ? static_cast<int>(widestText)
                                                     : static_cast<int>(qMax(c.length, 1u));
        shape.messageBytes += (text ? width * static_cast<int>(bytesPerChar_) + 2 : 8) + 8;
    }
    // As many rows as hold() lets into one group.
    shape.capacity = limits_.contexts / shape.contexts;
    shape.capacity = qMin(shape.capacity, limits_.textBytes / qMax(shape.textBytes, 1));
    shape.capacity = qMin(shape.capacity, limits_.messageBytes / qMax(shape.messageBytes, 1));
}

bool GroupedRowSink::fits(const Row& row) const {
    const Shape& shape = shapes_[static_cast<std::size_t>(row.shape)];
    for (std::size_t i = 0; i < shape.columns.size(); ++i) {
        const Value& v = row.values[i];
        if (v.kind() != Value::Kind::Text && v.kind() != Value::Kind::Blob)
            continue;
        const Column& c = shape.columns[i];
        const qint64 bytes = v.byteSize();
        // Text longer than its column goes alone, as the embedded engine
        // stores it: refused, or taken without its trailing blanks, at once
        // and with the database's own message. A long blob would leave room
        // for few rows in a block's message.
        if (c.type == ColumnType::Blob
                ? bytes > widestText
                : (c.type == ColumnType::Char || c.type == ColumnType::VarChar) && bytes > c.length)
            return false;
    }
    return true;
}

int GroupedRowSink::shapeOf(const std::string& key, const std::function<Shape()>& make) {
    const auto found = shapeIds_.find(key);
    if (found != shapeIds_.end())
        return found->second;
    Shape shape = make();
    measure(shape);
    shapes_.push_back(std::move(shape));
    const int id = static_cast<int>(shapes_.size()) - 1;
    shapeIds_.emplace(key, id);
    return id;
}

void GroupedRowSink::store(Query& target, std::int64_t number) {
    Row row;
    row.number = number;
    if (target.state() == Query::State::Edit) {
        Query::PendingWrite update = target.pendingUpdate();
        target.markStored();
        if (update.sql.isEmpty()) {
            // Nothing to store: settled in its turn.
            flush();
            settled_(number, nullptr);
            return;
        }
        row.values = std::move(update.values);
        row.shape = shapeOf(std::string("U") + update.sql.toStdString(), [&] {
            Shape shape;
            shape.table = target.tableName();
            shape.sql = update.sql;
            shape.contexts = 2; // measured: the engine counts an UPDATE twice
            for (const ColumnInfo& c : update.columns)
                shape.columns.push_back({c.type, c.subType, c.scale, c.length});
            return shape;
        });
    } else {
        // The shape of an insert is the table and its assigned columns.
        const QString table = target.tableName();
        if (table != insertTable_) {
            insertTable_ = table;
            insertKey_.assign(1, 'I');
            insertKey_ += table.toStdString();
            insertKey_ += '\0';
        }
        std::string key = insertKey_;
        for (int i = 0; i < target.fieldCount(); ++i) {
            Field& f = target.field(i);
            if (!f.assigned())
                continue;
            key += static_cast<char>(i & 0xff);
            key += static_cast<char>(i >> 8);
            row.values.push_back(f.asValue());
        }
        row.shape = shapeOf(key, [&] {
            Shape shape;
            shape.table = target.tableName();
            for (int i = 0; i < target.fieldCount(); ++i) {
                Field& f = target.field(i);
                if (!f.assigned())
                    continue;
                const ColumnInfo& c = f.info();
                shape.columns.push_back({c.type, c.subType, c.scale, c.length});
                shape.fields.push_back(i);
            }
            shape.insert = true;
            shape.sql = target.insertSql(shape.fields);
            return shape;
        });
        target.cancel();
    }
    hold(std::move(row));
}

void GroupedRowSink::hold(Row row) {
    const Shape& shape = shapes_[static_cast<std::size_t>(row.shape)];
    const bool groupable = shape.capacity > 0 && fits(row);
    if (!held_.empty() && (!groupable || heldContexts_ + shape.contexts > limits_.contexts ||
                           heldText_ + shape.textBytes > limits_.textBytes ||
                           heldMessage_ + shape.messageBytes > limits_.messageBytes))
        flush();
    if (!groupable) {
        waitForRunning();
        storeAlone(row);
        return;
    }
    heldText_ += shape.textBytes;
    heldMessage_ += shape.messageBytes;
    heldContexts_ += shape.contexts;
    held_.push_back(std::move(row));
    if (heldContexts_ >= limits_.contexts)
        flush();
}

void GroupedRowSink::finish() {
    flush();
    waitForRunning();
}

void GroupedRowSink::flush() {
    // Whatever comes next goes after the group still running.
    waitForRunning();
    std::vector<Row> rows;
    rows.swap(held_);
    heldText_ = 0;
    heldMessage_ = 0;
    heldContexts_ = 0;
    if (rows.size() == 1)
        storeAlone(rows.front());
    else if (!rows.empty())
        storeGroup(rows);
}

QString GroupedRowSink::blockSql(const std::vector<int>& shapes) const {
    // Row r runs only when the group has more than r rows, so a full block
    // also serves a shorter group of the same shape.
    QString declarations = QStringLiteral("n INTEGER=?");
    QString body;
    std::size_t p = 0;
    for (std::size_t r = 0; r < shapes.size(); ++r) {
        const Shape& shape = shapes_[static_cast<std::size_t>(shapes[r])];
        // The row's identifiers are quoted and it holds no literals.
        QString statement;
        std::size_t i = 0;
        bool inQuotes = false;
        for (const QChar ch : shape.sql) {
            if (ch == QLatin1Char('"'))
                inQuotes = !inQuotes;
            if (ch != QLatin1Char('?') || inQuotes) {
                statement += ch;
                continue;
            }
            declarations += QStringLiteral(",p%1 %2=?").arg(p).arg(shape.declarations[i]);
            statement += QStringLiteral(":p%1").arg(p);
            ++i;
            ++p;
        }
        body += QStringLiteral("IF(:n>%1)THEN BEGIN %2;F=F||'0';WHEN ANY DO F=F||'1';END\n")
                    .arg(r)
                    .arg(statement);
    }
    // The generators as the group finds and leaves them: what the rows
    // refused in it draw when they are stored alone once more is given back,
    // unless the group drew nothing.
    QString outputs, before, after;
    for (qsizetype g = 0; g < generators_.size(); ++g) {
        outputs += QStringLiteral(",G%1 BIGINT,B%1 BIGINT").arg(g);
        before += QStringLiteral("B%1=gen_id(%2,0);").arg(g).arg(generators_[g]);
        after += QStringLiteral("G%1=gen_id(%2,0);").arg(g).arg(generators_[g]);
    }
    return QStringLiteral("EXECUTE BLOCK (%1)RETURNS(F VARCHAR(%2)%3)AS BEGIN F='';%4\n")
               .arg(declarations)
               .arg(shapes.size())
               .arg(outputs)
               .arg(before) +
           body + after + QStringLiteral("SUSPEND;END");
}

void GroupedRowSink::storeGroup(std::vector<Row>& rows) {
    const int first = rows.front().shape;
    bool alike = true;
    for (const Row& row : rows)
        alike = alike && row.shape == first;
    const int capacity = shapes_[static_cast<std::size_t>(first)].capacity;
    const QByteArray fullKey = QByteArrayLiteral("F") + QByteArray::number(first);
    const bool fullReady = isPrepared(fullKey);
    Group group;
    // A group of one shape that is not tiny is most likely followed by full
    // ones: its full block serves them all.
    if (alike && (fullReady || static_cast<int>(rows.size()) * 32 >= capacity)) {
        group.shapes.assign(static_cast<std::size_t>(capacity), first);
        group.key = fullKey;
    } else {
        group.key = QByteArrayLiteral("E");
        for (const Row& row : rows) {
            group.shapes.push_back(row.shape);
            group.key += QByteArray::number(row.shape) + ',';
        }
    }
    group.values.push_back(Value::fromInt(static_cast<std::int64_t>(rows.size())));
    for (std::size_t r = 0; r < group.shapes.size(); ++r) {
        if (r < rows.size()) {
            group.values.insert(group.values.end(), rows[r].values.begin(), rows[r].values.end());
        } else {
            const std::size_t n = shapes_[static_cast<std::size_t>(group.shapes[r])].columns.size();
            group.values.resize(group.values.size() + n);
        }
    }
    group.rows = std::move(rows);
    generators(); // read here: the block names them
    // The text is made here, as only this thread adds shapes.
    if (!isPrepared(group.key))
        group.sql = blockSql(group.shapes);
    if (!background_) {
        runBlock(group);
        settleGroup(group);
        return;
    }
    running_ = std::make_unique<Group>(std::move(group));
    Group* running = running_.get();
    runner_ = std::async(std::launch::async, [this, running] { runBlock(*running); });
}

bool GroupedRowSink::isPrepared(const QByteArray& key) const {
    return std::any_of(blocks_.begin(), blocks_.end(),
                       [&](const auto& entry) { return entry.first == key; });
}

void GroupedRowSink::waitForRunning() {
    if (!running_)
        return;
    runner_.get();
    const std::unique_ptr<Group> group = std::move(running_);
    settleGroup(*group);
}

void GroupedRowSink::runBlock(Group& group) {
    FbSession& session = connection_.session();
    const QStringList& gens = generators_;
    try {
        session.write([&](ITransaction* tx) {
            const FbStatement& block = prepared(
                blocks_, tx, group.key, [&] { return group.sql; }, 16);
            FbInput in = buildInput(session, tx, block, group.values);
            std::vector<unsigned char> out(block.outputLayout.length);
            fb::Status st;
            // Its one row comes back with the round trip that runs it.
            block.statement->execute(st.get(), tx, in.metadata.get(), in.buffer.data(),
                                     block.output.get(), out.data());
            st.check(QString());
            group.flags = readColumn(session, tx, block, out.data(), 0).asBytes();
            for (qsizetype g = 0; g < gens.size(); ++g) {
                const auto column = static_cast<unsigned>(2 * g + 1);
                group.generatorsAfter.push_back(
                    readColumn(session, tx, block, out.data(), column).asInt());
                group.drew =
                    group.drew || readColumn(session, tx, block, out.data(), column + 1).asInt() !=
                                      group.generatorsAfter.back();
            }
        });
    } catch (const DbError& e) {
        // A stop cancelled the block, or the link broke: trying each row
        // again would only wait on each in turn.
        if (e.isCancelled() || e.isLostLink()) {
            group.fault = e;
            return;
        }
        // The whole block failed (and stored nothing): a value that its
        // parameter could not take, or the block itself. Each row alone
        // meets the same fault with its own message.
        group.flags = QByteArray(static_cast<qsizetype>(group.rows.size()), '1');
        group.tried = false;
    }
}

void GroupedRowSink::settleGroup(Group& group) {
    if (group.fault)
        throw *group.fault;
    std::vector<Row>& rows = group.rows;
    std::vector<std::int64_t>& generatorsAfter = group.generatorsAfter;
    // A row's try in the group may have drawn keys from generators through a
    // trigger before it was refused, as the embedded engine's one try does;
    // its second try alone must not draw them again, or the keys of every
    // later row would shift. So what refused second tries draw is given back
    // before anything else draws.
    bool drawnAgain = false;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i < static_cast<std::size_t>(group.flags.size()) &&
            group.flags[static_cast<qsizetype>(i)] == '0') {
            settled_(rows[i].number, nullptr);
            continue;
        }
        if (!group.tried || !group.drew) {
            // The same row draws alone what it drew in the group: nothing.
            storeAlone(rows[i]);
            continue;
        }
        if (drawnAgain)
            giveBack(generatorsAfter);
        drawnAgain = !storeAlone(rows[i]);
        if (!drawnAgain)
            generatorsAfter = generatorValues(); // a row stored at its second try
    }
    if (drawnAgain)
        giveBack(generatorsAfter);
}

const QStringList& GroupedRowSink::generators() {
    if (!generatorsKnown_) {
        for (const QString& name : connection_.userGenerators())
            generators_ << quotedIdentifier(name);
        generatorsKnown_ = true;
    }
    return generators_;
}

void GroupedRowSink::giveBack(const std::vector<std::int64_t>& to) {
    const QStringList& gens = generators();
    QString body;
    std::vector<Value> values;
    QStringList declarations;
    for (qsizetype g = 0; g < gens.size(); ++g) {
        declarations << QStringLiteral("b%1 BIGINT=?").arg(g);
        body +=
            QStringLiteral("d=:b%1-gen_id(%2,0);IF(d<0)THEN d=gen_id(%2,d);").arg(g).arg(gens[g]);
        values.push_back(Value::fromInt(to[static_cast<std::size_t>(g)]));
    }
    const QString sql = QStringLiteral("EXECUTE BLOCK (%1)AS DECLARE d BIGINT;BEGIN %2 END")
                            .arg(declarations.join(QLatin1Char(',')), body);
    FbSession& session = connection_.session();
    session.write([&](Firebird::ITransaction* tx) {
        executeStatement(session, tx,
                         prepared(
                             singles_, tx, QByteArrayLiteral("giveBack"), [&] { return sql; }, 8),
                         values);
    });
}

std::vector<std::int64_t> GroupedRowSink::generatorValues() {
    const QStringList& gens = generators();
    QStringList reads;
    for (const QString& g : gens)
        reads << QStringLiteral("gen_id(%1,0)").arg(g);
    Query q(connection_,
            QStringLiteral("select %1 from rdb$database").arg(reads.join(QLatin1Char(','))));
    q.open();
    std::vector<std::int64_t> values;
    for (int i = 0; i < q.fieldCount(); ++i)
        values.push_back(q.field(i).asInt());
    return values;
}

bool GroupedRowSink::refusedValues(const std::vector<int>*& fields,
                                   const std::vector<Value>*& values) const {
    if (!settling_)
        return false;
    const Shape& shape = shapes_[static_cast<std::size_t>(settling_->shape)];
    if (!shape.insert)
        return false;
    fields = &shape.fields;
    values = &settling_->values;
    return true;
}

bool GroupedRowSink::storeAlone(const Row& row) {
    const Shape& shape = shapes_[static_cast<std::size_t>(row.shape)];
    FbSession& session = connection_.session();
    try {
        session.write([&](ITransaction* tx) {
            executeStatement(session, tx,
                             prepared(
                                 singles_, tx,
                                 QByteArrayLiteral("S") + QByteArray::number(row.shape),
                                 [&] { return shape.sql; }, 8),
                             row.values);
        });
    } catch (const DbError& e) {
        const DbError refusal = e.withContext(
            QCoreApplication::translate("GroupedRowSink", "Cannot store the row in %1")
                .arg(shape.table));
        settling_ = &row;
        struct Done {
            const Row*& settling;
            ~Done() { settling = nullptr; }
        } const done{settling_};
        settled_(row.number, &refusal);
        return false;
    }
    settled_(row.number, nullptr);
    return true;
}

const FbStatement& GroupedRowSink::prepared(Cache& cache, ITransaction* tx, const QByteArray& key,
                                            const std::function<QString()>& sql, std::size_t kept) {
    for (auto it = cache.begin(); it != cache.end(); ++it) {
        if (it->first == key) {
            if (it != cache.begin()) {
                auto entry = std::move(*it);
                cache.erase(it);
                cache.push_front(std::move(entry));
            }
            return cache.front().second;
        }
    }
    FbStatement statement = FbStatement::prepare(connection_.session(), tx, sql());
    if (cache.size() >= kept)
        cache.pop_back();
    cache.emplace_front(key, std::move(statement));
    return cache.front().second;
}

} // namespace db
