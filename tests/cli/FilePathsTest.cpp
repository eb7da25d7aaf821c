// SPDX-License-Identifier: Apache-2.0

#include "CliTestSupport.h"
#include "common/ProgramVersion.h"
#include "support/TempFirebird.h"

#include <QJsonArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QUuid>
#include <gtest/gtest.h>
#include <unistd.h>

using qvtest::Practice;
using qvtest::readJson;

namespace {

struct ChildRun {
    int status = -1;
    QString out, err;
};

// The built qvimp in an environment of its own: the engine takes the
// encoding of file names from the process's locale.
ChildRun RunQvimp(const QStringList& args, const QStringList& environment) {
    QProcess process;
    process.setProcessEnvironment(qvtest::childEnvironment(environment));
    process.start(QV_QVIMP_PATH, args);
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        return {-1, {}, QStringLiteral("qvimp did not finish")};
    }
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// Imports the practice's patient file from folder, then gives its source
// twice (the second name a hard link): both in the environment given,
// through the server when hostArgs name it.
void ImportFromFolder(Practice& p, const QString& folder, const QStringList& environment,
                      const QStringList& hostArgs = {}) {
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString source = folder + "/kardelo_pazienti.fdb";
    const QString target = folder + "/quelvar_pazienti.fdb";
    ASSERT_TRUE(QFile::copy(p.sourcePatients(), source));
    ASSERT_TRUE(QFile::copy(p.targetPatients(), target));
    const QString report = p.path("rapporto.json");

    const ChildRun run = RunQvimp(
        QStringList{"pazienti", "--source", source, "--target", target, "--report", report} +
            hostArgs,
        environment);
    ASSERT_EQ(run.status, 3) << run.out.toStdString() << run.err.toStdString();
    EXPECT_FALSE(run.out.contains("terminata con successo")) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("present and identical")) << run.out.toStdString();
    const QJsonObject json = readJson(report);
    const QJsonObject patients = json["tables"].toArray().first().toObject();
    EXPECT_EQ(patients["table"].toString(), "ANAGRAFICA");
    EXPECT_GT(patients["stored"].toInt(), 0);
    EXPECT_EQ(json["source"].toObject()["file"].toString(), source);
    EXPECT_EQ(json["target"].toObject()["file"].toString(), target);
    // Which build made the move.
    EXPECT_EQ(json["program"].toObject()["name"].toString(), "qvimp");
    EXPECT_EQ(json["program"].toObject()["version"].toString(), programVersion());

    // The same-database check takes such a name too.
    const QString link = folder + "/stesso.fdb";
    ASSERT_EQ(::link(QFile::encodeName(source).constData(), QFile::encodeName(link).constData()),
              0);
    const ChildRun twice = RunQvimp(
        QStringList{"pazienti", "--source", source, "--target", link} + hostArgs, environment);
    EXPECT_EQ(twice.status, 2) << twice.err.toStdString();
    EXPECT_TRUE(twice.err.contains("the source and the target are the same database"))
        << twice.err.toStdString();
}

// Over 300 bytes by itself.
const QString DeepFolder =
    QString(110, 'a') + '/' + QString(110, 'b') + '/' + QString(110, 'c') + "/Archivio";

} // namespace

// Any folder the files lie in, in any locale: names over 255 bytes, and
// accented ones where the locale's character type is ASCII (C, or one that
// is not installed).
TEST(PatientImportCommand, ImportsFromAnyFolderInAnyLocale) {
    const struct {
        const char* name;
        QString folder;
        QStringList environment;
    } cases[] = {
        {"a path over 300 bytes", DeepFolder, {}},
        {"an accented folder under LANG=C", "Archivio à è", {"LANG=C", "LC_ALL=C"}},
        // LANGUAGE keeps the messages English: the locale is for the file names.
        {"an accented folder under a locale that is not installed",
         "Archivio à è",
         {"LANG=it_IT.ISO-8859-15", "LC_ALL=it_IT.ISO-8859-15", "LANGUAGE=en"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Practice p;
        ImportFromFolder(p, p.path(c.folder), c.environment);
        EXPECT_GT(
            p.count(p.path(c.folder + "/quelvar_pazienti.fdb"), "select count(*) from anagrafica"),
            0);
    }
}

// Through a server the name travels as UTF-8 and the server opens it.
TEST(ServerImport, ImportsFromADeepAccentedFolderUnderLangC) {
    QV_REQUIRE_SERVER("QV_TEST_FB_SERVER");
    Practice p;
    const QString mine =
        qvtest::serverSetting("QV_TEST_FB_DIR") + '/' + QUuid::createUuid().toString(QUuid::Id128);
    const QString folder = mine + '/' + DeepFolder + " à è";
    const QString password =
        p.writeFile("password.txt", qvtest::serverSetting("QV_TEST_FB_PASSWORD").toUtf8() + "\n");
    const QString host = qvtest::serverSetting("QV_TEST_FB_SERVER");
    ImportFromFolder(p, folder, {"LANG=C", "LC_ALL=C"},
                     {"--source-host", host, "--target-host", host, "--user",
                      qvtest::serverSetting("QV_TEST_FB_USER"), "--password-file", password});
    QDir(mine).removeRecursively();
}
