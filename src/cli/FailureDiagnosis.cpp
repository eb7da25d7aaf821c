// SPDX-License-Identifier: Apache-2.0

#include "cli/FailureDiagnosis.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/catalogue/CatalogueNames.h"

#include <QCoreApplication>
#include <optional>

namespace {

// A missing object as the error names it.
struct MissingObject {
    enum class Kind { Table, Column, Generator, Domain } kind;
    QString name;
};

// The name the first entry of the kind is about: its own first argument, or
// the one the engine puts in the entry that follows it.
QString nameFor(const db::DbError& error, db::Fault kind) {
    const std::vector<db::StatusEntry>& status = error.status();
    for (std::size_t i = 0; i < status.size(); ++i) {
        if (!db::isFault(status[i].code, kind))
            continue;
        if (!status[i].texts.isEmpty())
            return status[i].texts.first();
        if (i + 1 < status.size() && db::isFault(status[i + 1].code, db::Fault::FreeText) &&
            !status[i + 1].texts.isEmpty())
            return status[i + 1].texts.first();
        return {};
    }
    return {};
}

QString unquoted(QString name) {
    if (name.size() > 1 && name.startsWith(QLatin1Char('"')) && name.endsWith(QLatin1Char('"')))
        return name.mid(1, name.size() - 2);
    return name;
}

std::optional<MissingObject> missingObjectOf(const db::DbError& error) {
    using Kind = MissingObject::Kind;
    if (const QString table = nameFor(error, db::Fault::UnknownTable); !table.isEmpty())
        return MissingObject{Kind::Table, unquoted(table)};
    if (QString column = nameFor(error, db::Fault::UnknownColumn); !column.isEmpty()) {
        // The engine names it as the statement did, with its table's alias.
        const qsizetype dot = column.lastIndexOf(QLatin1Char('.'));
        if (dot >= 0)
            column = column.mid(dot + 1);
        return MissingObject{Kind::Column, unquoted(column)};
    }
    if (const QString generator = nameFor(error, db::Fault::GeneratorMissing); !generator.isEmpty())
        return MissingObject{Kind::Generator, generator};
    if (const QString domain = nameFor(error, db::Fault::DomainMissing); !domain.isEmpty())
        return MissingObject{Kind::Domain, domain};
    return std::nullopt;
}

// The engine names the object as it looked for it: as stored when quoted,
// upper-cased when not. A database that holds it in another spelling does not
// hold what the statement asked for.
QString stored(const QString& name) {
    return name.contains(QLatin1Char('"')) ? unquoted(name) : name;
}

// Whether the database holds the object; nullopt when it cannot be asked.
std::optional<bool> holds(db::Connection& connection, const MissingObject& object) {
    QString table;
    QString column;
    using Kind = MissingObject::Kind;
    if (object.kind == Kind::Table) {
        table = QStringLiteral("rdb$relations");
        column = QStringLiteral("rdb$relation_name");
    } else if (object.kind == Kind::Column) {
        table = QStringLiteral("rdb$relation_fields");
        column = QStringLiteral("rdb$field_name");
    } else if (object.kind == Kind::Generator) {
        table = QStringLiteral("rdb$generators");
        column = QStringLiteral("rdb$generator_name");
    } else {
        table = QStringLiteral("rdb$fields");
        column = QStringLiteral("rdb$field_name");
    }
    try {
        connection.connect();
        db::Query q(connection, QStringLiteral("select count(*) from %1 where %2 = :name")
                                    .arg(table, db::storedNameSql(column)));
        q.setParam(QStringLiteral("name"), db::storedNameValue(stored(object.name)));
        return q.firstInt() > 0;
    } catch (const db::DbError&) {
        return std::nullopt;
    }
}

} // namespace

QString diagnoseMissingObject(const db::DbError& error,
                              const std::vector<NamedDatabase>& databases) {
    const std::optional<MissingObject> object = missingObjectOf(error);
    if (!object)
        return {};
    for (const NamedDatabase& d : databases) {
        if (holds(*d.connection, *object) != false)
            continue;
        switch (object->kind) {
        case MissingObject::Kind::Table:
            return QCoreApplication::translate("FailureDiagnosis", "the %1 has no table %2")
                .arg(d.description, object->name);
        case MissingObject::Kind::Column:
            return QCoreApplication::translate("FailureDiagnosis", "the %1 has no column %2")
                .arg(d.description, object->name);
        case MissingObject::Kind::Generator:
            return QCoreApplication::translate("FailureDiagnosis", "the %1 has no generator %2")
                .arg(d.description, object->name);
        case MissingObject::Kind::Domain:
            return QCoreApplication::translate("FailureDiagnosis", "the %1 has no domain %2")
                .arg(d.description, object->name);
        }
    }
    return {};
}

QString diagnoseUndroppedTable(const db::DbError& error, const QString& targetDescription) {
    // The drop's refusal comes when its transaction commits; a create in a
    // transaction of its own met the table still there.
    QString table;
    if (const db::StatusEntry* inUse = error.entry(db::Fault::ObjectInUse);
        inUse && !inUse->texts.isEmpty()) {
        // The engine names it with its kind: TABLE "CODICI2".
        table = inUse->texts.last();
        if (inUse->texts.size() == 1 && table.startsWith(QLatin1String("TABLE ")))
            table = table.mid(6).trimmed();
    } else if (error.is(db::Fault::TableExists)) {
        table = nameFor(error, db::Fault::TableExists);
    }
    if (table.isEmpty())
        return {};
    return QCoreApplication::translate("FailureDiagnosis",
                                       "the table %1 of the %2 could not be dropped: another "
                                       "connection is probably using it")
        .arg(unquoted(table), targetDescription);
}
