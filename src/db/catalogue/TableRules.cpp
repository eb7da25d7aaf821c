// SPDX-License-Identifier: Apache-2.0

#include "db/catalogue/TableRules.h"

#include "db/Query.h"
#include "db/catalogue/CatalogueNames.h"

namespace db {

// One stored name, looked up once, is bound to all three queries; a table the catalogue lacks is
// tried upper-cased and, finding no rows, yields empty rules.
TableRules tableRules(Connection& connection, const QString& table) {
    TableRules rules;
    const Value stored = storedNameValue(catalogueNames(connection)->tableName(table));

    // The length is read for every column but kept only for the text types below.
    Query columns(connection,
                  QStringLiteral("select %1, f.rdb$character_length, "
                                 "coalesce(rf.rdb$null_flag, f.rdb$null_flag, 0), "
                                 "iif(rf.rdb$default_source is null and f.rdb$default_source is "
                                 "null and f.rdb$computed_blr is null and rf.rdb$identity_type "
                                 "is null, 0, 1), f.rdb$field_type, %3, "
                                 "f.rdb$validation_source "
                                 "from rdb$relation_fields rf "
                                 "join rdb$fields f on f.rdb$field_name = rf.rdb$field_source "
                                 "where %2 = :t")
                      .arg(storedNameSql(QStringLiteral("rf.rdb$field_name")),
                           storedNameSql(QStringLiteral("rf.rdb$relation_name")),
                           storedNameSql(QStringLiteral("rf.rdb$field_source"))));
    columns.setParam(QStringLiteral("t"), stored);
    for (columns.open(); !columns.eof(); columns.next()) {
        TableRules::Column c;
        const std::int64_t type = columns.field(4).asInt();
        if (type == 14 || type == 37) // CHAR, VARCHAR
            c.characters = static_cast<int>(columns.field(1).asInt());
        c.notNull = columns.field(2).asInt() != 0;
        // A column counts as having a default when it or its domain has one, or when it is
        // computed or an identity.
        c.hasDefault = columns.field(3).asInt() != 0;
        // The domain and its check are kept only when the domain validates; field 5 is the field
        // source, the domain's name.
        if (!columns.field(6).isNull()) {
            c.domain = storedName(columns.field(5));
            c.domainCheck = columns.field(6).asText().simplified();
        }
        // Keyed by upper-cased column name.
        rules.columns.insert(storedName(columns.field(0)).toUpper(), c);
    }

    // An inactive index enforces nothing.
    Query keys(connection,
               QStringLiteral("select %1, "
                              "iif(rc.rdb$constraint_type = 'PRIMARY KEY', 1, 0), "
                              "%2, i.rdb$index_name "
                              "from rdb$indices i "
                              "join rdb$index_segments s on s.rdb$index_name = i.rdb$index_name "
                              "left join rdb$relation_constraints rc "
                              "on rc.rdb$index_name = i.rdb$index_name "
                              "where %3 = :t and i.rdb$unique_flag = 1 "
                              "and coalesce(i.rdb$index_inactive, 0) = 0 "
                              "order by 2 desc, i.rdb$index_name, s.rdb$field_position")
                   .arg(storedNameSql(
                            QStringLiteral("coalesce(rc.rdb$constraint_name, i.rdb$index_name)")),
                        storedNameSql(QStringLiteral("s.rdb$field_name")),
                        storedNameSql(QStringLiteral("i.rdb$relation_name"))));
    keys.setParam(QStringLiteral("t"), stored);
    QString index;
    // Unique indices come with the primary key first, then by index name, each with its segments
    // in position order; a key is named by its constraint when the index backs one, else by the
    // index itself.
    for (keys.open(); !keys.eof(); keys.next()) {
        // A new entry starts at the first row and whenever the index name changes, so consecutive
        // rows of one index gather into one key.
        if (rules.uniqueKeys.isEmpty() || keys.field(3).asText() != index) {
            index = keys.field(3).asText();
            rules.uniqueKeys.append({storedName(keys.field(0)), keys.field(1).asInt() != 0, {}});
        }
        // Each row adds one column to the key begun last.
        rules.uniqueKeys.last().columns << storedName(keys.field(2));
    }

    // Each CHECK has a trigger before insert and one before update; the
    // first holds its condition.
    Query checks(connection,
                 QStringLiteral("select %1, t.rdb$trigger_source "
                                "from rdb$relation_constraints rc "
                                "join rdb$check_constraints cc "
                                "on cc.rdb$constraint_name = rc.rdb$constraint_name "
                                "join rdb$triggers t on t.rdb$trigger_name = cc.rdb$trigger_name "
                                "where %2 = :t "
                                "and rc.rdb$constraint_type = 'CHECK' and t.rdb$trigger_type = 1 "
                                "order by rc.rdb$constraint_name")
                     .arg(storedNameSql(QStringLiteral("rc.rdb$constraint_name")),
                          storedNameSql(QStringLiteral("rc.rdb$relation_name"))));
    checks.setParam(QStringLiteral("t"), stored);
    // Conditions keep their text with runs of white space collapsed to single blanks, in
    // constraint-name order.
    for (checks.open(); !checks.eof(); checks.next())
        rules.checks.append({storedName(checks.field(0)), checks.field(1).asText().simplified()});
    return rules;
}

} // namespace db
