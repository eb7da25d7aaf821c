// SPDX-License-Identifier: Apache-2.0

#include "MigrationTestSupport.h"
#include "migration/run/ImportModule.h"
#include "migration/verify/KeyedTableComparison.h"
#include "migration/verify/RefusalIndex.h"
#include "support/TempFirebird.h"

#include <QStringEncoder>
#include <gtest/gtest.h>

using qvtest::rows;
using qvtest::run;

namespace {

// Characters as a character set's bytes, written as a literal the engine
// takes into a column of that set.
QString literal(const QString& text, const char* charSet) {
    const char* codec = QByteArray(charSet) == "UTF8"        ? "UTF-8"
                        : QByteArray(charSet) == "ISO8859_1" ? "ISO-8859-1"
                                                             : "windows-1252"; // NONE, WIN1252
    QStringEncoder encoder(codec);
    return "x'" + QString::fromLatin1(QByteArray(encoder.encode(text)).toHex()) + "'";
}

QByteArray bytesOf(db::Connection& c, const QString& sql) {
    db::Query q(c, sql);
    q.open();
    return q.eof() ? QByteArray() : q.field(0).asBytes();
}

const QString accented = QStringLiteral("D'Alò Nicolò, perché");
const QString windowsOnly = QStringLiteral("€ “virgolette” ‘sì’ – fine");
const QString beyondWindows = QStringLiteral("Čapek → Dvořák");

struct Pair {
    const char* source;
    const char* target;
};

// Every pair of the practices' character sets: each text arrives as the same
// characters in a column and in a text blob, or its row is refused naming
// the column and the character; between single-byte sets the bytes arrive
// as they are; the comparison finds the target as the source has it.
TEST(CharacterSets, EveryPairCarriesTheSameCharactersOrRefusesTheRow) {
    const Pair pairs[] = {{"WIN1252", "WIN1252"}, {"ISO8859_1", "WIN1252"}, {"UTF8", "WIN1252"},
                          {"NONE", "WIN1252"},    {"WIN1252", "UTF8"},      {"ISO8859_1", "UTF8"},
                          {"UTF8", "UTF8"},       {"NONE", "UTF8"}};
    qvtest::TempFirebird source;
    qvtest::TempFirebird target;
    migration::ImportModule m;
    m.IBDatabaseKD.setParams(source.params());
    m.IBDatabaseFile.setParams(target.params());
    m.IBDatabaseKD.connect();
    m.IBDatabaseFile.connect();
    for (int i = 0; i < int(std::size(pairs)); ++i) {
        const Pair& p = pairs[i];
        SCOPED_TRACE(QString("%1 into %2").arg(p.source, p.target).toStdString());
        const QString table = QString("P%1").arg(i);
        const auto create = [&](const char* cs, bool key) {
            return QString("create table %1 (id integer%2, nome varchar(40) character set %3,"
                           " nota blob sub_type 1 character set %3)")
                .arg(table, key ? " not null primary key" : "", cs);
        };
        // What each source can hold: Latin-1 has neither € nor curly quotes,
        // only UTF-8 holds letters beyond Windows-1252.
        QList<QPair<int, QString>> texts = {{1, accented}};
        if (QByteArray(p.source) != "ISO8859_1")
            texts.append({2, windowsOnly});
        if (QByteArray(p.source) == "UTF8")
            texts.append({3, beyondWindows});
        QStringList statements = {create(p.source, true)};
        for (const auto& [id, text] : texts)
            statements << QString("insert into %1 values (%2, %3, %3)")
                              .arg(table)
                              .arg(id)
                              .arg(literal(text, p.source));
        run(source.connection(), statements);
        run(target.connection(), {create(p.target, true)});

        db::Query from(m.IBDatabaseKD, "select * from " + table);
        db::Query into(m.IBDatabaseFile, "select * from " + table);
        const qsizetype refusedBefore = m.lastSummary().refused.size();
        m.CopiaTabella(into, from, QString());

        const bool windowsTarget = QByteArray(p.target) == "WIN1252";
        QStringList expected;
        for (const auto& [id, text] : texts)
            if (!(windowsTarget && id == 3))
                expected << QString("%1|%2|%2").arg(id).arg(text);
        EXPECT_EQ(rows(target.connection(), "select id, nome, nota from " + table + " order by id"),
                  expected);
        const QList<migration::RefusedRow> refused = m.lastSummary().refused.mid(refusedBefore);
        if (windowsTarget && texts.size() == 3) {
            ASSERT_EQ(refused.size(), 1);
            EXPECT_EQ(refused[0].keyText(), "ID=3");
            const migration::Refusal& why = refused[0].refusal;
            EXPECT_EQ(why.kind, migration::RefusalKind::MissingCharacter);
            EXPECT_EQ(why.column, "NOME");
            EXPECT_EQ(why.character, "Č");
            EXPECT_EQ(why.charSet, "WIN1252");
        } else {
            EXPECT_TRUE(refused.isEmpty()) << refused.value(0).cause.toStdString();
        }
        if (windowsTarget && QByteArray(p.source) != "UTF8")
            for (const auto& [id, text] : texts)
                EXPECT_EQ(bytesOf(target.connection(),
                                  QString("select nome from %1 where id = %2").arg(table).arg(id)),
                          bytesOf(source.connection(),
                                  QString("select nome from %1 where id = %2").arg(table).arg(id)));

        migration::RefusalIndex refusals(refused);
        migration::KeyedTableComparison comparison(source.connection(), target.connection(),
                                                   {table, QString(), {"ID"}}, refusals);
        QList<migration::RowDifference> differences;
        comparison.run(differences);
        for (const migration::RowDifference& d : differences)
            EXPECT_TRUE(d.explained())
                << d.keyText().toStdString() << " " << d.column.toStdString();
    }
}

} // namespace

// The comparison reads characters, not bytes: a UTF-8 source's text stored
// in a Windows-1252 target as its UTF-8 bytes ("D'AlÃ²") is found different,
// though each of its bytes is a valid Windows-1252 character.
TEST(CharacterSets, TheComparisonFindsTextStoredWithTheWrongCharacters) {
    qvtest::TempFirebird source;
    qvtest::TempFirebird target;
    run(source.connection(),
        {"create table persone (id integer not null primary key, nome varchar(40) character set "
         "utf8)",
         "insert into persone values (1, " + literal(accented, "UTF8") + ")",
         "insert into persone values (2, " + literal(windowsOnly, "UTF8") + ")"});
    run(target.connection(),
        {"create table persone (id integer not null primary key, nome varchar(80) character set "
         "win1252)",
         "insert into persone values (1, " + literal(accented, "WIN1252") + ")",
         // What a copy that carried bytes would have stored.
         "insert into persone values (2, " + literal(windowsOnly, "UTF8") + ")"});
    migration::RefusalIndex none;
    migration::KeyedTableComparison comparison(source.connection(), target.connection(),
                                               {"PERSONE", QString(), {"ID"}}, none);
    QList<migration::RowDifference> differences;
    const migration::TableComparison t = comparison.run(differences);
    EXPECT_EQ(t.identical, 1);
    ASSERT_EQ(differences.size(), 1);
    EXPECT_EQ(differences[0].keyText(), "ID=2");
    EXPECT_EQ(differences[0].column, "NOME");
    EXPECT_EQ(differences[0].expected, windowsOnly);
}
