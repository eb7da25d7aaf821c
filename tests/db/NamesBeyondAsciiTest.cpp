// SPDX-License-Identifier: Apache-2.0

#include "db/DbError.h"
#include "db/Query.h"
#include "db/catalogue/CatalogueNames.h"
#include "db/catalogue/TableMetadata.h"
#include "db/catalogue/TableRules.h"
#include "db/firebird/GroupedRowSink.h"
#include "support/TempFirebird.h"

#include <gtest/gtest.h>

namespace {

const QString City = QString::fromUtf8("Città");
const QString Birthplace = QString::fromUtf8("Città di nascita");
const QString Number = QString::fromUtf8("Nº");

QString params(const qvtest::TempFirebird& db, const char* charSet) {
    return db.params() + QStringLiteral("\r\nCharacterSet=") + QLatin1String(charSet);
}

// The column's bytes as stored, whatever the connection's set.
QByteArray storedBytes(db::Connection& c, const QString& column, int key) {
    db::Query q(c, QString::fromUtf8("select cast(\"%1\" as varchar(120) character set octets) "
                                     "from \"Città\" where \"Nº\" = %2")
                       .arg(column)
                       .arg(key));
    q.open();
    return q.eof() ? QByteArray("<no row>") : q.field(0).asBytes();
}

} // namespace

// Tables and columns named beyond ASCII are named, read back, reported and
// written like any other over a connection of every character set the
// program opens: the catalogue keeps names in UTF-8, whatever the connection
// sends them in.
TEST(NamesBeyondAscii, StatementsNameThemOverEveryConnectionSet) {
    for (const char* charSet : {"NONE", "UTF8", "WIN1252", "ISO8859_1"}) {
        SCOPED_TRACE(charSet);
        qvtest::TempFirebird db(QStringLiteral("WIN1252"));
        db.connection().disconnect();
        db::Connection c(params(db, charSet));
        c.execute(QString::fromUtf8(
            "create table \"Città\" (\"Nº\" integer not null primary key,"
            " \"Città di nascita\" varchar(30), nota varchar(30) character set utf8)"));

        // A row appended and then edited by its key: the statements name the
        // table and columns as the engine described them.
        db::Query q(c, QString::fromUtf8("select * from \"Città\""));
        q.open();
        ASSERT_EQ(q.fieldCount(), 3);
        EXPECT_EQ(q.field(0).name(), Number);
        EXPECT_EQ(q.field(1).name(), Birthplace);
        EXPECT_EQ(q.field(1).info().relation, City);
        EXPECT_EQ(q.tableName(), City);
        q.append();
        q.fieldByName(Number).setInt(1);
        q.fieldByName(Birthplace).setText(QString::fromUtf8("Forlì"));
        q.post();
        q.close();
        q.open();
        q.edit();
        q.fieldByName(Birthplace).setText(QString::fromUtf8("Cefalù"));
        q.post();
        EXPECT_EQ(storedBytes(c, Birthplace, 1), QByteArray("Cefal\xf9"));

        // A quoted text of a statement arrives as its characters in columns
        // of either set.
        c.execute(QString::fromUtf8("insert into \"Città\" values (2, 'perché così', "
                                    "'perché così')"));
        EXPECT_EQ(storedBytes(c, Birthplace, 2), QByteArray("perch\xe9 cos\xec"));
        EXPECT_EQ(storedBytes(c, "NOTA", 2), QString::fromUtf8("perché così").toUtf8());

        // Rows stored in groups name them in a block of their own.
        {
            db::Query target(c, QString::fromUtf8("select * from \"Città\""));
            std::vector<std::int64_t> stored;
            db::GroupedRowSink sink(c, [&](std::int64_t row, const db::DbError* e) {
                EXPECT_EQ(e, nullptr) << (e ? e->message().toStdString() : "");
                stored.push_back(row);
            });
            for (int key = 10; key < 14; ++key) {
                target.append();
                target.fieldByName(Number).setInt(key);
                target.fieldByName(Birthplace).setText(QString::fromUtf8("Sant'Agnès"));
                sink.store(target, key);
            }
            sink.finish();
            EXPECT_EQ(stored.size(), 4u);
        }
        EXPECT_EQ(storedBytes(c, Birthplace, 13), QByteArray("Sant'Agn\xe8s"));

        // What the catalogue says of them.
        const auto names = db::catalogueNames(c);
        EXPECT_EQ(names->table(QString::fromUtf8("CITTÀ")), QString::fromUtf8("\"Città\""));
        EXPECT_EQ(names->column(City, QString::fromUtf8("città di nascita")),
                  QString::fromUtf8("\"Città di nascita\""));
        EXPECT_EQ(db::primaryKeyColumns(c, City), QStringList{Number});
        const db::TableRules rules = db::tableRules(c, City);
        EXPECT_TRUE(rules.columns.value(Number.toUpper()).notNull);
        EXPECT_EQ(rules.columns.value(Birthplace.toUpper()).characters, 30);

        // The engine's words name them as they are.
        try {
            c.execute(QString::fromUtf8("insert into \"Città\" (\"Nº\") values (1)"));
            ADD_FAILURE() << "a second key 1 was stored";
        } catch (const db::DbError& e) {
            EXPECT_TRUE(e.engineText().contains(QString::fromUtf8("on table \"Città\"")))
                << e.engineText().toStdString();
        }
        try {
            db::Query unknown(c, QString::fromUtf8("select r.\"Cittò\" from \"Città\" r"));
            unknown.open();
            ADD_FAILURE() << "an unknown column was read";
        } catch (const db::DbError& e) {
            EXPECT_TRUE(e.engineText().contains(QString::fromUtf8("R.Cittò")))
                << e.engineText().toStdString();
        }
    }
}

// A connection of a single-byte set cannot name what its set lacks: the
// statement is not sent, and the error says which character and set; the
// catalogue is still read whole, and the rest of the database still used.
TEST(NamesBeyondAscii, ANameTheConnectionSetLacksIsSaidNotSentAsOtherBytes) {
    qvtest::TempFirebird db(QStringLiteral("WIN1252"));
    {
        db::Connection utf8(params(db, "UTF8"));
        utf8.execute(QString::fromUtf8("create table \"Łódź\" (a integer)"));
        utf8.execute(QString::fromUtf8("create table \"Città\" (\"Nº\" integer)"));
    }
    db.connection().disconnect();
    db::Connection c(params(db, "WIN1252"));

    const auto names = db::catalogueNames(c);
    EXPECT_TRUE(names->hasTable(QString::fromUtf8("łódź")));
    EXPECT_EQ(names->column(City, QString::fromUtf8("nº")), QString::fromUtf8("\"Nº\""));

    try {
        c.execute(QString::fromUtf8("insert into \"Łódź\" values (1)"));
        ADD_FAILURE() << "the statement was sent";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.message().contains(QString::fromUtf8("\"Ł\" (U+0141)")))
            << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("WIN1252"))) << e.message().toStdString();
    }
    c.execute(QString::fromUtf8("insert into \"Città\" values (7)"));
    EXPECT_EQ(db::Query(c, QString::fromUtf8("select \"Nº\" from \"Città\"")).firstInt(), 7);
}

// Over NONE a quoted text goes as characters, never as the bytes of one
// encoding: a set that holds them takes them, and one that lacks them
// refuses the row with the engine's words.
TEST(NamesBeyondAscii, QuotedTextsOverNoneArriveAsTheirCharacters) {
    qvtest::TempFirebird db(QStringLiteral("WIN1252"));
    db::Connection& c = db.connection();
    c.execute("create table t (k integer, w varchar(20), u varchar(20) character set utf8, "
              "n varchar(20) character set none)");
    c.execute(QString::fromUtf8("insert into t (k, w, u, n) values (1, 'Già', 'Già', 'Già')"));
    c.execute(QString::fromUtf8("insert into t (k, u) values (2, 'Łódź -- ''x'' /* y */')"));
    c.execute(QString::fromUtf8("insert into t (k, u) values (3, _UTF8 'Dvořák')"));
    c.execute(QString::fromUtf8("insert into t (k, w) values (4, q'{l'è}')"));
    const auto bytes = [&](const char* column, int key) {
        db::Query q(c, QStringLiteral("select cast(%1 as varchar(80) character set octets) "
                                      "from t where k = %2")
                           .arg(QLatin1String(column))
                           .arg(key));
        q.open();
        return q.field(0).asBytes();
    };
    EXPECT_EQ(bytes("w", 1), QByteArray("Gi\xe0"));
    EXPECT_EQ(bytes("u", 1), QByteArray("Gi\xc3\xa0"));
    EXPECT_EQ(bytes("n", 1), QByteArray("Gi\xe0"));
    EXPECT_EQ(bytes("u", 2), QString::fromUtf8("Łódź -- 'x' /* y */").toUtf8());
    EXPECT_EQ(bytes("u", 3), QString::fromUtf8("Dvořák").toUtf8());
    EXPECT_EQ(bytes("w", 4), QByteArray("l'\xe8"));
    EXPECT_EQ(db::Query(c, QString::fromUtf8("select k from t where w = 'Già'")).firstInt(), 1);
    EXPECT_THROW(c.execute(QString::fromUtf8("insert into t (k, w) values (5, 'Łódź')")),
                 db::DbError);
}
