// SPDX-License-Identifier: Apache-2.0

#include "CliTestSupport.h"

#include "db/Query.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using qvtest::CliRun;
using qvtest::readJson;
using qvtest::runCli;
using qvtest::unexplained;

namespace {

std::unique_ptr<db::Connection> open(const QString& file) {
    auto c = std::make_unique<db::Connection>(
        QStringLiteral("DriverID=FB\r\nDatabase=%1\r\nuser_name=SYSDBA").arg(file));
    c->connect();
    return c;
}

// The first patient whose surname the source holds with a letter beyond
// ASCII: its code and the source's bytes of the surname.
std::pair<std::int64_t, QByteArray> accentedSurname(const QString& source) {
    auto c = open(source);
    db::Query q(*c, "select codice_cliente, cast(cognome as varchar(200) character set octets) "
                    "from anagrafica where codice_cliente > 0 order by codice_cliente");
    for (q.open(); !q.eof(); q.next()) {
        const QByteArray bytes = q.field(1).asBytes();
        for (const char b : bytes)
            if (static_cast<unsigned char>(b) >= 0x80)
                return {q.field(0).asInt(), bytes};
    }
    return {0, {}};
}

// A practice made in each pair of sets, imported by qvimp: the comparison
// after the import and qvimp verifica find the patient file as the source
// has it, diaries and notes included; a surname stored as the source's bytes
// read as Windows-1252 is found and named.
TEST(PracticeCharacterSets, EachPairImportsAndProvesCleanAndABytesCopyIsFound) {
    struct Pair {
        const char* source;
        const char* target;
    };
    const Pair pairs[] = {{"NONE", "UTF8"},   {"WIN1252", "UTF8"},    {"DOS850", "WIN1252"},
                          {"DOS437", "UTF8"}, {"WIN1250", "WIN1252"}, {"ISO8859_2", "UTF8"},
                          {"UTF8", "WIN1252"}};
    for (const Pair& p : pairs) {
        SCOPED_TRACE(QString("%1 into %2").arg(p.source, p.target).toStdString());
        QTemporaryDir dir;
        const CliRun made =
            runCli({"esempio", "--dir", dir.path(), "--patients", "40", "--seed", "3",
                    "--source-charset", p.source, "--target-charset", p.target});
        ASSERT_EQ(made.status, 0) << made.err.toStdString();
        const QString source = QDir(dir.path()).filePath("kardelo_pazienti.fdb");
        const QString target = QDir(dir.path()).filePath("quelvar_pazienti.fdb");
        const QString importReport = QDir(dir.path()).filePath("import.json");
        const CliRun imported =
            runCli({"pazienti", "--source", source, "--target", target, "--report", importReport});
        // The sample plants refused rows; nothing else may differ.
        EXPECT_EQ(imported.status, 3) << imported.out.toStdString() << imported.err.toStdString();
        EXPECT_EQ(unexplained(readJson(importReport)["verification"].toObject()), QStringList())
            << imported.out.toStdString();

        const QString report = QDir(dir.path()).filePath("verify.json");
        const QStringList verify = {"verifica",        "--source",   source,     "--target", target,
                                    "--import-report", importReport, "--report", report};
        CliRun checked = runCli(verify);
        EXPECT_EQ(checked.status, 0) << checked.out.toStdString();
        EXPECT_EQ(unexplained(readJson(report)), QStringList());

        const auto [patient, bytes] = accentedSurname(source);
        // The Central-European sets lack the sample's à, è, ò, ù: its
        // surnames arrive there plain (their letters are tried elsewhere).
        if (patient == 0 && (QString(p.source) == "WIN1250" || QString(p.source) == "ISO8859_2"))
            continue;
        ASSERT_NE(patient, 0);
        {
            auto c = open(target);
            c->execute(QString("update anagrafica set cognome = cast(cast(x'%1' as varchar(200) "
                               "character set octets) as varchar(200) character set win1252) "
                               "where codice_cliente = %2")
                           .arg(QString::fromLatin1(bytes.toHex()))
                           .arg(patient));
        }
        checked = runCli(verify);
        // A Windows-1252 source's bytes are its letters.
        if (QString(p.source) == "NONE" || QString(p.source) == "WIN1252")
            continue;
        EXPECT_EQ(checked.status, 3) << checked.out.toStdString();
        EXPECT_EQ(unexplained(readJson(report)), QStringList{"different ANAGRAFICA COGNOME"});
        EXPECT_TRUE(checked.out.contains(QString("CODICE_CLIENTE=%1").arg(patient)))
            << checked.out.toStdString();
    }
}

} // namespace
