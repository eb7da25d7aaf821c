// SPDX-License-Identifier: Apache-2.0

#include "CliTestSupport.h"
#include "common/ProgramVersion.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

using qvtest::CliRun;
using qvtest::Practice;
using qvtest::readJson;
using qvtest::runCli;

namespace {

const QStringList PatientTables = {"ANAGRAFICA", "CARTELLE", "CLINICA", "CONTAB", "IMMAGINI"};
const QString DoneMessage = "Conversione File Pazienti terminata con successo.";
// With rows left behind the success sentence gives way to these words.
const QString NotEverything = "Patient file conversion finished, but not everything was imported: ";

QStringList lines(const QString& text) {
    return text.split('\n', Qt::SkipEmptyParts);
}

// Each chart's diary by "patient/chart".
QMap<QString, QString> diaries(const Practice& p, const QString& file) {
    auto c = p.open(file);
    db::Query q(*c, "select codice_cliente, numero_cartella, note_cliniche from cartelle");
    QMap<QString, QString> out;
    for (q.open(); !q.eof(); q.next())
        out.insert(q.field(0).asText() + '/' + q.field(1).asText(), q.field(2).asText());
    return out;
}

} // namespace

TEST(PatientImportCommand, SamplePracticeArrivesWithItsRefusedRowsListed) {
    Practice p;
    const std::int64_t sourcePatients =
        p.count(p.sourcePatients(), "select count(*) from anagrafica");
    const QString report = p.path("report.json");
    const CliRun r = runCli({"pazienti", "--source", p.sourcePatients(), "--target",
                             p.targetPatients(), "--report", report});
    ASSERT_EQ(r.status, 3) << r.out.toStdString() << r.err.toStdString();

    // Summary on standard output, final message last; progress on standard error.
    // Rows were refused: not the success sentence, what was left behind.
    EXPECT_TRUE(lines(r.out).last().startsWith(NotEverything)) << r.out.toStdString();

    EXPECT_TRUE(r.out.contains(
        QRegularExpression("^Table +Read +Stored +Refused$", QRegularExpression::MultilineOption)));
    EXPECT_TRUE(r.out.contains("Refused rows:"));
    for (const QString& t : PatientTables)
        EXPECT_TRUE(r.err.contains(
            QRegularExpression("^" + t + ": .* rows", QRegularExpression::MultilineOption)))
            << t.toStdString();
    EXPECT_FALSE(r.out.contains("rows/s"));

    const QJsonObject json = readJson(report);
    EXPECT_EQ(json["command"].toString(), "pazienti");
    EXPECT_EQ(json["program"].toObject()["version"].toString(), programVersion());
    EXPECT_EQ(json["status"].toInt(), 3);
    EXPECT_TRUE(json["completed"].toBool());
    // What scripts read keeps the run's own sentence.
    EXPECT_EQ(json["finalMessage"].toString(), DoneMessage);
    EXPECT_TRUE(json["error"].isNull());
    EXPECT_TRUE(lines(r.out).last().contains(
        QString(": %1 rows refused").arg(json["refused"].toArray().size())))
        << r.out.toStdString();

    // The counts agree with the target, and every refused row is listed once
    // with a key that names the source row.
    const QJsonArray tables = json["tables"].toArray();
    ASSERT_EQ(tables.size(), PatientTables.size());
    qint64 refusedInAll = 0;
    QMap<QString, int> refusedPerTable;
    for (const QJsonValue& v : json["refused"].toArray()) {
        const QJsonObject row = v.toObject();
        refusedPerTable[row["table"].toString()]++;
        EXPECT_FALSE(row["key"].toArray().isEmpty());
        // Why, in our words from the refusal's facts, beside the server's message.
        EXPECT_NE(row["kind"].toString(), "other") << row["message"].toString().toStdString();
        EXPECT_FALSE(row["reason"].toString().isEmpty());
        EXPECT_FALSE(row["message"].toString().isEmpty());
    }
    for (int i = 0; i < tables.size(); ++i) {
        const QJsonObject t = tables[i].toObject();
        const QString name = t["table"].toString();
        EXPECT_EQ(name, PatientTables[i]);
        EXPECT_EQ(t["read"].toInteger(), t["stored"].toInteger() + t["refused"].toInteger());
        EXPECT_EQ(p.count(p.targetPatients(), "select count(*) from " + name),
                  t["stored"].toInteger())
            << name.toStdString();
        EXPECT_EQ(refusedPerTable.value(name), t["refused"].toInteger()) << name.toStdString();
        refusedInAll += t["refused"].toInteger();
        // The table's line in the summary carries the same figures.
        EXPECT_TRUE(r.out.contains(QRegularExpression(QStringLiteral("^%1 +%2 +%3 +%4$")
                                                          .arg(name)
                                                          .arg(t["read"].toInteger())
                                                          .arg(t["stored"].toInteger())
                                                          .arg(t["refused"].toInteger()),
                                                      QRegularExpression::MultilineOption)))
            << name.toStdString();
    }
    EXPECT_GT(refusedInAll, 0);
    EXPECT_EQ(json["generators"].toArray().size(), 7);
    EXPECT_GT(json["notesConverted"].toInt(), 0);
    // A refused patient is named by its code in the report and on screen.
    const QJsonObject firstRefused = json["refused"].toArray().first().toObject();
    EXPECT_EQ(firstRefused["table"].toString(), "ANAGRAFICA");
    EXPECT_EQ(firstRefused["key"].toArray().first().toObject()["column"].toString(),
              "CODICE_CLIENTE");
    EXPECT_TRUE(
        r.out.contains("ANAGRAFICA  CODICE_CLIENTE=" +
                       firstRefused["key"].toArray().first().toObject()["value"].toString()));

    // Note dates reach the diaries with the window's time separator.
    bool sawTime = false;
    for (const QString& d : diaries(p, p.targetPatients())) {
        EXPECT_FALSE(d.contains(QRegularExpression("\\d\\d:\\d\\d:\\d\\d"))) << d.toStdString();
        sawTime = sawTime || d.contains(QRegularExpression("\\d\\d\\.\\d\\d\\.\\d\\d"));
    }
    EXPECT_TRUE(sawTime);

    EXPECT_EQ(p.count(p.sourcePatients(), "select count(*) from anagrafica"), sourcePatients);
}

// Taking out of the source the rows the first run refused (named by the
// report's keys) and the notes left without a chart gives a clean run.
TEST(PatientImportCommand, CleanPracticeExitsZero) {
    Practice p;
    const QString report = p.path("report.json");
    ASSERT_EQ(runCli({"pazienti", "--source", p.sourcePatients(), "--target", p.targetPatients(),
                      "--report", report})
                  .status,
              3);
    const QJsonObject json = readJson(report);
    QStringList cleanUp;
    for (const QJsonValue& v : json["refused"].toArray()) {
        QStringList where;
        for (const QJsonValue& k : v.toObject()["key"].toArray())
            where << k.toObject()["column"].toString() + " = " + k.toObject()["value"].toString();
        cleanUp << "delete from " + v.toObject()["table"].toString() + " where " +
                       where.join(" and ");
    }
    // Notes left unconverted: no chart, or the patient refused (its row goes
    // above, its notes here).
    for (const char* list : {"notesWithoutChart", "notesPatientNotInTarget"})
        for (const QJsonValue& code : json[list].toArray())
            cleanUp << QStringLiteral("delete from note where codice_cliente = %1")
                           .arg(code.toInteger());
    ASSERT_FALSE(cleanUp.isEmpty());

    Practice clean;
    clean.execute(clean.sourcePatients(), cleanUp);
    const CliRun r = runCli({"pazienti", "--source", clean.sourcePatients(), "--target",
                             clean.targetPatients(), "--report", clean.path("report.json")});
    EXPECT_EQ(r.status, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_FALSE(r.out.contains("Refused rows"));
    EXPECT_FALSE(r.out.contains("left unconverted"));
    EXPECT_EQ(lines(r.out).last(), DoneMessage);
    EXPECT_EQ(readJson(clean.path("report.json"))["status"].toInt(), 0);
    EXPECT_TRUE(readJson(clean.path("report.json"))["refused"].toArray().isEmpty());
}

// A source without patients moves nothing, and says so rather than that the
// conversion succeeded; a trial the same. Nothing is left behind: exit 0.
TEST(PatientImportCommand, ASourceWithoutPatientsSaysThereIsNothingToMove) {
    const QString nothing = "no patients in the source: nothing to move";
    for (const bool trial : {false, true}) {
        SCOPED_TRACE(trial);
        Practice p;
        p.execute(p.sourcePatients(),
                  {"delete from note", "delete from immagini", "delete from contab",
                   "delete from clinica", "delete from cartelle", "delete from anagrafica"});
        QStringList args = {"pazienti",         "--source", p.sourcePatients(),   "--target",
                            p.targetPatients(), "--report", p.path("report.json")};
        if (trial)
            args << "--dry-run";
        const CliRun r = runCli(args);
        EXPECT_EQ(r.status, 0) << r.out.toStdString() << r.err.toStdString();
        EXPECT_TRUE(lines(r.out).contains(nothing)) << r.out.toStdString();
        EXPECT_FALSE(r.out.contains(DoneMessage)) << r.out.toStdString();
        EXPECT_EQ(readJson(p.path("report.json"))["finalMessage"].toString(), nothing);
    }
}

TEST(PatientImportCommand, NoNoteLeavesTheDiariesAsTheSourceHasThem) {
    Practice p;
    const QMap<QString, QString> before = diaries(p, p.sourcePatients());
    const CliRun r = runCli({"pazienti", "--source", p.sourcePatients(), "--target",
                             p.targetPatients(), "--no-note", "--report", p.path("r.json")});
    EXPECT_EQ(r.status, 3);
    EXPECT_FALSE(r.out.contains("Notes:"));
    EXPECT_EQ(readJson(p.path("r.json"))["notesConverted"].toInt(), 0);
    const QMap<QString, QString> after = diaries(p, p.targetPatients());
    ASSERT_FALSE(after.isEmpty());
    for (auto it = after.begin(); it != after.end(); ++it)
        EXPECT_EQ(it.value(), before.value(it.key())) << it.key().toStdString();

    // The same practice with notes: each converted patient's latest diary changes.
    Practice withNotes;
    EXPECT_EQ(runCli({"pazienti", "--source", withNotes.sourcePatients(), "--target",
                      withNotes.targetPatients(), "--report", withNotes.path("r.json")})
                  .status,
              3);
    const QMap<QString, QString> converted = diaries(withNotes, withNotes.targetPatients());
    int changed = 0;
    for (auto it = converted.begin(); it != converted.end(); ++it)
        changed += it.value() != before.value(it.key()) ? 1 : 0;
    EXPECT_EQ(changed, readJson(withNotes.path("r.json"))["notesConverted"].toInt());
    EXPECT_GT(changed, 0);
}

// The built executable: real exit status, streams kept apart.
TEST(PatientImportCommand, ExecutableKeepsSummaryAndProgressApart) {
    Practice p;
    QProcess qvimp;
    qvimp.setProcessEnvironment(qvtest::childEnvironment());
    qvimp.start(QV_QVIMP_PATH,
                {"pazienti", "--source", p.sourcePatients(), "--target", p.targetPatients()});
    ASSERT_TRUE(qvimp.waitForFinished(120000));
    EXPECT_EQ(qvimp.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(qvimp.exitCode(), 3);
    const QString out = QString::fromUtf8(qvimp.readAllStandardOutput());
    const QString err = QString::fromUtf8(qvimp.readAllStandardError());
    EXPECT_TRUE(lines(out).last().startsWith(NotEverything)) << out.toStdString();
    EXPECT_FALSE(out.contains(DoneMessage));
    EXPECT_TRUE(err.contains("IMMAGINI: "));
    EXPECT_FALSE(err.contains(DoneMessage));
    EXPECT_FALSE(err.contains('\r')); // no bar when standard error is a pipe
}
