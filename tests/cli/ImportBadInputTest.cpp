// SPDX-License-Identifier: Apache-2.0

#include "CliTestSupport.h"

#include <QRandomGenerator>
#include <functional>
#include <gtest/gtest.h>

using qvtest::CliRun;
using qvtest::Practice;
using qvtest::runCli;

namespace {

// One bad input: a name, a function that spoils a fresh practice, the texts expected on standard
// error, and whether the target opens and so must stay empty.
struct BadInput {
    const char* name;
    // Spoils the practice; returns the source and target to name.
    std::function<QPair<QString, QString>(Practice&)> spoil;
    QStringList expected; // in standard error
    bool targetOpened;    // the target could be opened: it must be left as it was
};

// Makes size bytes that cannot form a valid database file.
QByteArray noise(int size) {
    QByteArray bytes(size, '\0');
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    QRandomGenerator gen(11);
    for (char& c : bytes)
        c = static_cast<char>(gen.bounded(256));
    return bytes;
}

} // namespace

TEST(PatientImportCommand, BadInputStopsWithTheDatabaseAndTheObjectNamed) {
    const std::vector<BadInput> cases = {
        {"missing source",
         [](Practice& p) { return qMakePair(p.path("assente.fdb"), p.targetPatients()); },
         {"cannot open the source patient file", "assente.fdb", "No such file"},
         false},
        {"source not a database",
         [](Practice& p) {
             // 65536 bytes of noise, a file large enough to be read as a database header.
             return qMakePair(p.writeFile("rumore.fdb", noise(65536)), p.targetPatients());
         },
         {"cannot open the source patient file", "rumore.fdb", "not a valid database"},
         false},
        {"target a short text file",
         [](Practice& p) {
             return qMakePair(p.sourcePatients(), p.writeFile("testo.fdb", "non un database\n"));
         },
         {"cannot open the target patient file", "testo.fdb"},
         false},
        {"target without a table",
         [](Practice& p) {
             p.execute(p.targetPatients(), {"drop table clinica"});
             return qMakePair(p.sourcePatients(), p.targetPatients());
         },
         {"the target patient file", "has no table CLINICA", "nothing was written"},
         true},
        {"source without the notes",
         [](Practice& p) {
             p.execute(p.sourcePatients(), {"drop table note"});
             return qMakePair(p.sourcePatients(), p.targetPatients());
         },
         {"the source patient file", "has no table NOTE", "nothing was written"},
         true},
        {"source a configuration database",
         [](Practice& p) { return qMakePair(p.sourceConfig(), p.targetPatients()); },
         {"the source patient file is not a Kardelo patient file, it has no table ANAGRAFICA",
          "nothing was written"},
         true},
        {"source a target patient file",
         [](Practice& p) {
             const QString other = p.path("altra_quelvar.fdb");
             // The source is a copy of the target product's empty file, which has that product's
             // tables and generators.
             QFile::copy(p.targetPatients(), other);
             return qMakePair(other, p.targetPatients());
         },
         {"the source patient file is a Quelvar patient file, not a Kardelo one: it holds table "
          "SCLINICA, table DOCUMENTI, generator COD_AN_GEN",
          "Give the Kardelo patient file as --source"},
         true},
        {"source a filled target patient file",
         [](Practice& p) {
             const QString filled = p.path("quelvar_piena.fdb");
             QFile::copy(p.targetPatients(), filled);
             // The copy is filled by an import first, so it holds rows and is still rejected as a
             // source from its tables alone.
             runCli(
                 {"pazienti", "--source", p.sourcePatients(), "--target", filled, "--no-verify"});
             // Checks that the filling import really inserted rows; otherwise this case would
             // repeat the previous one.
             EXPECT_GT(p.count(filled, "select count(*) from anagrafica"), 0);
             return qMakePair(filled, p.targetPatients());
         },
         {"the source patient file is a Quelvar patient file", "nothing was written"},
         true},
        {"target without a column",
         [](Practice& p) {
             p.execute(p.targetPatients(), {"alter table contab drop tipo"});
             return qMakePair(p.sourcePatients(), p.targetPatients());
         },
         {"the target patient file", "has no column CONTAB.TIPO", "nothing was written"},
         true},
        {"target without a generator",
         [](Practice& p) {
             p.execute(p.targetPatients(), {"drop generator cod_an_gen"});
             return qMakePair(p.sourcePatients(), p.targetPatients());
         },
         {"the target patient file", "has no generator COD_AN_GEN", "nothing was written"},
         true},
    };
    for (const BadInput& c : cases) {
        SCOPED_TRACE(c.name);
        Practice p;
        const auto [source, target] = c.spoil(p);
        // Counted before the run so that the run can be shown not to write the source. The
        // existence check lets a case remove the file, in which case it counts as 0.
        const std::int64_t sourceCharts =
            QFile::exists(p.sourcePatients())
                ? p.count(p.sourcePatients(), "select count(*) from cartelle")
                : 0;
        const CliRun r = runCli(
            {"pazienti", "--source", source, "--target", target, "--report", p.path("r.json")});
        // Every bad input ends with status 1, unlike wrong usage, which ends with 2.
        EXPECT_EQ(r.status, 1);
        for (const QString& e : c.expected)
            EXPECT_TRUE(r.err.contains(e, Qt::CaseInsensitive))
                << e.toStdString() << " not in: " << r.err.toStdString();
        EXPECT_FALSE(r.out.contains("terminata con successo"));
        EXPECT_EQ(p.count(p.sourcePatients(), "select count(*) from cartelle"), sourceCharts);
        // Only in cases where the target opens: its patients, charts and images must still be
        // empty, as they are in a fresh practice.
        if (c.targetOpened) {
            for (const char* table : {"anagrafica", "cartelle", "immagini"})
                EXPECT_EQ(
                    p.count(p.targetPatients(), QString("select count(*) from %1").arg(table)), 0)
                    << table;
        }
        // Even a failed run writes its report. The texts are matched exactly, including the space
        // after the colon.
        QFile report(p.path("r.json"));
        ASSERT_TRUE(report.open(QIODevice::ReadOnly));
        const QByteArray json = report.readAll();
        EXPECT_TRUE(json.contains("\"status\": 1"));
        EXPECT_TRUE(json.contains("\"completed\": false"));
    }
}
