#include "cli/FailureDiagnosis.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Query.h"

#include <QRegularExpression>
#include <optional>

namespace {

// A missing object as the error names it; table is set for a column.
struct MissingObject {
    QString kind; // "table", "column", "generator", "domain"
    QString name;
    QString table;
};

QString captured(const QString& text, const char* pattern, int group = 1) {
    const QRegularExpression re(QLatin1String(pattern), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(text);
    return m.hasMatch() ? m.captured(group) : QString();
}

QString unquoted(QString name) {
    if (name.size() > 1 && name.startsWith(QLatin1Char('"')) && name.endsWith(QLatin1Char('"')))
        return name.mid(1, name.size() - 2);
    return name;
}

std::optional<MissingObject> missingObjectOf(const QString& message) {
    QString name = captured(message, R"re(Table unknown\s*-?\s*("[^"]+"|[\w$]+))re");
    if (!name.isEmpty())
        return MissingObject{QStringLiteral("table"), unquoted(name), {}};
    // The data layer's: Column "X" not found in "select * from T".
    name = captured(message, R"re(Column "([^"]+)" not found in)re");
    if (!name.isEmpty())
        return MissingObject{
            QStringLiteral("column"), name,
            captured(message, R"re(not found in "[^"]*?\bfrom\s+("[^"]+"|[\w$]+))re")};
    name = captured(message, R"re(Column unknown\s*-?\s*(?:[\w$]+\.)?("[^"]+"|[\w$]+))re");
    if (!name.isEmpty())
        return MissingObject{
            QStringLiteral("column"), unquoted(name),
            captured(message, R"re(Cannot prepare "[^"]*?\bfrom\s+("[^"]+"|[\w$]+))re")};
    name = captured(message,
                    R"re((?:Generator|Sequence)\s+([\w$]+)\s+(?:is not defined|not found))re");
    if (!name.isEmpty())
        return MissingObject{QStringLiteral("generator"), name, {}};
    name = captured(message, R"re(domain or source column\s+([\w$]+)\s+does not exist)re");
    if (!name.isEmpty())
        return MissingObject{QStringLiteral("domain"), name, {}};
    return std::nullopt;
}

// Names in the system tables are as stored: upper case unless quoted.
QString stored(const QString& name) {
    return name.contains(QLatin1Char('"')) ? unquoted(name) : name;
}

// Whether the database holds the object; nullopt when it cannot be asked.
std::optional<bool> holds(db::Connection& connection, const MissingObject& object) {
    QString sql;
    if (object.kind == QLatin1String("table"))
        sql = QStringLiteral("select count(*) from rdb$relations where "
                             "upper(trim(rdb$relation_name)) = upper(:name)");
    else if (object.kind == QLatin1String("column"))
        sql = QStringLiteral("select count(*) from rdb$relation_fields where "
                             "upper(trim(rdb$field_name)) = upper(:name)") +
              (object.table.isEmpty() ? QString()
                                      : QStringLiteral(" and upper(trim(rdb$relation_name)) = "
                                                       "upper(:tab)"));
    else if (object.kind == QLatin1String("generator"))
        sql = QStringLiteral("select count(*) from rdb$generators where "
                             "upper(trim(rdb$generator_name)) = upper(:name)");
    else
        sql = QStringLiteral("select count(*) from rdb$fields where "
                             "upper(trim(rdb$field_name)) = upper(:name)");
    try {
        connection.connect();
        db::Query q(connection, sql);
        q.setParam(QStringLiteral("name"), db::Value::fromText(stored(object.name)));
        if (!object.table.isEmpty())
            q.setParam(QStringLiteral("tab"), db::Value::fromText(unquoted(object.table)));
        return q.firstInt() > 0;
    } catch (const db::DbError&) {
        return std::nullopt;
    }
}

} // namespace

QString diagnoseMissingObject(const db::DbError& error,
                              const std::vector<NamedDatabase>& databases) {
    const std::optional<MissingObject> object = missingObjectOf(error.message());
    if (!object)
        return {};
    QString what = object->kind + QLatin1Char(' ') + object->name;
    if (!object->table.isEmpty())
        what += QStringLiteral(" in table ") + unquoted(object->table);
    for (const NamedDatabase& d : databases) {
        if (holds(*d.connection, *object) == false)
            return QStringLiteral("the %1 has no %2").arg(d.description, what);
    }
    return {};
}

QString diagnoseUndroppedTable(const db::DbError& error, const QString& targetDescription) {
    // The drop's refusal comes when its transaction commits; a create in a
    // transaction of its own met the table still there.
    QString table = captured(error.message(), R"re(object TABLE\s+("[^"]+"|[\w$]+)\s+is in use)re");
    if (table.isEmpty())
        table = captured(error.message(),
                         R"re(CREATE TABLE\s+("[^"]+"|[\w$]+)\s+failed[\s\S]*already exists)re");
    if (table.isEmpty())
        return {};
    return QStringLiteral("the table %1 of the %2 could not be dropped: another connection is "
                          "probably using it")
        .arg(unquoted(table), targetDescription);
}
