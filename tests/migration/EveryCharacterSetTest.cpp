// SPDX-License-Identifier: Apache-2.0

#include "MigrationTestSupport.h"
#include "migration/guards/GuardError.h"
#include "migration/guards/TextCharacterSets.h"
#include "migration/run/ImportModule.h"
#include "migration/verify/KeyedTableComparison.h"
#include "migration/verify/RefusalIndex.h"
#include "support/TempFirebird.h"

#include <gtest/gtest.h>

using qvtest::rows;
using qvtest::run;

namespace {

// Characters made into a column's set by the engine itself, from their UTF-8:
// the fixtures owe nothing to the converters the copy uses.
QString inSet(const QString& text, const QString& charSet, bool blob = false) {
    const QString utf8 = QString("cast(cast(x'%1' as varchar(200) character set octets) as "
                                 "varchar(200) character set utf8)")
                             .arg(QString::fromLatin1(text.toUtf8().toHex()));
    // NONE is Windows-1252 to the practices.
    const QString set = charSet == "NONE" ? "WIN1252" : charSet;
    return blob ? QString("cast(%1 as blob sub_type text character set %2)").arg(utf8, set)
                : QString("cast(%1 as varchar(200) character set %2)").arg(utf8, set);
}

// The target's texts as the engine turns them into UTF-8.
QStringList targetTexts(db::Connection& c, const QString& table) {
    return rows(c, QString("select id, cast(nome as varchar(40) character set utf8), "
                           "cast(nota as blob sub_type text character set utf8) from %1 "
                           "order by id")
                       .arg(table));
}

QList<migration::RowDifference> compare(qvtest::TempFirebird& source, qvtest::TempFirebird& target,
                                        const QString& table,
                                        const QList<migration::RefusedRow>& refused) {
    migration::RefusalIndex refusals(refused);
    migration::KeyedTableComparison comparison(source.connection(), target.connection(),
                                               {table, QString(), {"ID"}}, refusals);
    QList<migration::RowDifference> differences;
    comparison.run(differences);
    QList<migration::RowDifference> unexplained;
    for (const migration::RowDifference& d : differences)
        if (!d.explained())
            unexplained << d;
    return unexplained;
}

struct SourceSet {
    const char* name;
    // Letters this set holds that Windows-1252 holds too.
    const char* common;
    // Letters this set holds beyond Windows-1252 (none: empty), the first of
    // them the one a Windows-1252 target lacks first.
    const char* beyond;
    const char* lacking;
};

// Each source set's letters arrive as the same characters in a column of the
// database's default set and in a text blob of another set, or their row is
// refused naming the character; the comparison finds a right copy clean and
// a byte carried where a character belonged.
TEST(EveryCharacterSet, TheSameCharactersArriveOrTheRowIsRefusedAndTheProofSeesBytes) {
    const SourceSet sources[] = {
        {"WIN1250", "Šárka perché", "Łódź Dvořák", "Ł"},
        {"ISO8859_2", "Šárka perché", "Łódź Dvořák", "Ł"},
        {"DOS850", "perché così, Via Università", "", ""},
        {"DOS437", "perché così, più", "", ""},
        {"DOS852", "Šárka perché", "Łódź Dvořák", "Ł"},
        {"WIN1252", "perché € “sì”", "", ""},
        {"ISO8859_1", "perché così", "", ""},
        {"UTF8", "Šárka perché", "Łódź Dvořák", "Ł"},
        {"NONE", "perché € così", "", ""},
    };
    for (const char* targetSet : {"WIN1252", "UTF8"}) {
        for (const SourceSet& s : sources) {
            SCOPED_TRACE(QString("%1 into %2").arg(s.name, targetSet).toStdString());
            qvtest::TempFirebird source(s.name);
            qvtest::TempFirebird target(targetSet);
            // The blob's set differs from its database's default.
            const QString blobSet = QString(s.name) == "UTF8" ? "ISO8859_2" : "UTF8";
            const QString table = "PERSONE";
            run(source.connection(),
                {QString("create table %1 (id integer not null primary key, nome varchar(40), "
                         "nota blob sub_type 1 character set %2)")
                     .arg(table, blobSet)});
            QList<QPair<int, QString>> texts = {{1, s.common}};
            if (*s.beyond)
                texts.append({2, s.beyond});
            for (const auto& [id, text] : texts)
                run(source.connection(),
                    {QString("insert into %1 values (%2, %3, %4)")
                         .arg(table)
                         .arg(id)
                         .arg(inSet(text, s.name), inSet(text, blobSet, true))});
            run(target.connection(),
                {QString("create table %1 (id integer not null primary key, nome varchar(40), "
                         "nota blob sub_type 1)")
                     .arg(table)});

            migration::ImportModule m;
            m.IBDatabaseKD.setParams(source.params());
            m.IBDatabaseFile.setParams(target.params());
            m.IBDatabaseKD.connect();
            m.IBDatabaseFile.connect();
            {
                db::Query from(m.IBDatabaseKD, "select * from " + table);
                db::Query into(m.IBDatabaseFile, "select * from " + table);
                m.CopiaTabella(into, from, QString());
            }
            const QList<migration::RefusedRow> refused = m.lastSummary().refused;
            const bool lacks = QString(targetSet) == "WIN1252" && *s.beyond;
            QStringList expected = {QString("1|%1|%1").arg(s.common)};
            if (*s.beyond && !lacks)
                expected << QString("2|%1|%1").arg(s.beyond);
            EXPECT_EQ(targetTexts(target.connection(), table), expected);
            if (lacks) {
                ASSERT_EQ(refused.size(), 1);
                EXPECT_EQ(refused[0].keyText(), "ID=2");
                EXPECT_EQ(refused[0].refusal.kind, migration::RefusalKind::MissingCharacter);
                EXPECT_EQ(refused[0].refusal.column, "NOME");
                EXPECT_EQ(refused[0].refusal.character, s.lacking);
                EXPECT_EQ(refused[0].refusal.charSet, "WIN1252");
            } else {
                EXPECT_TRUE(refused.isEmpty()) << refused.value(0).cause.toStdString();
            }
            EXPECT_TRUE(compare(source, target, table, refused).isEmpty());

            // The source's bytes stored as they are, read as Windows-1252:
            // for a set that encodes the letters otherwise, a difference.
            const bool encodesAlike = QString(s.name) == "WIN1252" || QString(s.name) == "NONE" ||
                                      QString(s.name) == "ISO8859_1";
            if (encodesAlike)
                continue;
            const int tampered = *s.beyond ? 2 : 1;
            db::Query raw(source.connection(),
                          QString("select cast(nome as varchar(40) character set octets) from %1 "
                                  "where id = %2")
                              .arg(table)
                              .arg(tampered));
            raw.open();
            run(target.connection(),
                {QString("update or insert into %1 (id, nome) values (%2, cast(cast(x'%3' as "
                         "varchar(40) character set octets) as varchar(40) character set "
                         "win1252)) matching (id)")
                     .arg(table)
                     .arg(tampered)
                     .arg(QString::fromLatin1(raw.field(0).asBytes().toHex()))});
            const QList<migration::RowDifference> found = compare(source, target, table, refused);
            ASSERT_EQ(found.size(), 1);
            EXPECT_EQ(found[0].keyText(), QString("ID=%1").arg(tampered));
            EXPECT_EQ(found[0].column, "NOME");
            EXPECT_EQ(found[0].expected, tampered == 2 ? s.beyond : s.common);
        }
    }
}

// A Windows-1252 practice into a UTF-8 target: every text is the same
// characters, and the proof says so.
TEST(EveryCharacterSet, AWindowsSourceIntoAUtf8TargetIsProvedClean) {
    qvtest::TempFirebird source("WIN1252");
    qvtest::TempFirebird target("UTF8");
    const QString texts[] = {"D'Alò Nicolò, perché", "€ “virgolette” ‘sì’ – fine", "Ÿ œ Š ž", ""};
    run(source.connection(), {"create table note_cliniche (id integer not null primary key, "
                              "testo varchar(60), lungo blob sub_type 1, corto char(30))"});
    run(target.connection(), {"create table note_cliniche (id integer not null primary key, "
                              "testo varchar(60), lungo blob sub_type 1, corto char(30))"});
    int id = 0;
    for (const QString& t : texts)
        run(source.connection(), {QString("insert into note_cliniche values (%1, %2, %3, %4)")
                                      .arg(++id)
                                      .arg(inSet(t, "WIN1252"), inSet(t, "WIN1252", true),
                                           inSet(t.left(30), "WIN1252"))});
    migration::ImportModule m;
    m.IBDatabaseKD.setParams(source.params());
    m.IBDatabaseFile.setParams(target.params());
    m.IBDatabaseKD.connect();
    m.IBDatabaseFile.connect();
    {
        db::Query from(m.IBDatabaseKD, "select * from note_cliniche");
        db::Query into(m.IBDatabaseFile, "select * from note_cliniche");
        m.CopiaTabella(into, from, QString());
    }
    EXPECT_TRUE(m.lastSummary().refused.isEmpty());
    EXPECT_TRUE(compare(source, target, "NOTE_CLINICHE", {}).isEmpty());
}

// A set the system has no table for stops the run before any write, naming
// the column and the set: nothing of it passes as bytes. The same set on
// both sides travels as it is.
TEST(EveryCharacterSet, ASetWithoutATableStopsTheRunNamingColumnAndSet) {
    qvtest::TempFirebird source("NEXT");
    qvtest::TempFirebird target("UTF8");
    qvtest::TempFirebird alike("NEXT");
    const QString table = "create table anagrafica (id integer not null primary key, nome "
                          "varchar(40), codice varchar(8) character set utf8)";
    run(source.connection(), {table});
    run(target.connection(), {table});
    run(alike.connection(), {table});
    try {
        migration::checkTextCharacterSets(source.connection(), target.connection(), {"ANAGRAFICA"},
                                          false);
        ADD_FAILURE() << "a text of NEXT into UTF8 was let through";
    } catch (const migration::GuardError& e) {
        EXPECT_EQ(e.kind(), migration::GuardError::Kind::UnreadableText);
        EXPECT_EQ(e.unreadable(), QStringList{"ANAGRAFICA.NOME (NEXT)"});
    }
    EXPECT_NO_THROW(migration::checkTextCharacterSets(source.connection(), alike.connection(),
                                                      {"ANAGRAFICA"}, false));
}

} // namespace
