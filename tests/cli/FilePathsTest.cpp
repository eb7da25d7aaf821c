#include "CliTestSupport.h"

#include <QJsonArray>
#include <QProcess>
#include <QProcessEnvironment>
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
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString& setting : environment)
        env.insert(setting.section('=', 0, 0), setting.section('=', 1));
    process.setProcessEnvironment(env);
    process.start(QV_QVIMP_PATH, args);
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        return {-1, {}, QStringLiteral("qvimp did not finish")};
    }
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

} // namespace

// Any folder the files lie in, in any locale: names over 255 bytes, and
// accented ones where the locale's character type is ASCII (C, or one that
// is not installed).
TEST(PatientImportCommand, ImportsFromAnyFolderInAnyLocale) {
    const QString deep =
        QString(110, 'a') + '/' + QString(110, 'b') + '/' + QString(110, 'c') + "/Archivio";
    const struct {
        const char* name;
        QString folder;
        QStringList environment;
    } cases[] = {
        {"a path over 300 bytes", deep, {}},
        {"an accented folder under LANG=C", "Archivio à è", {"LANG=C", "LC_ALL=C"}},
        {"an accented folder under a locale that is not installed",
         "Archivio à è",
         {"LANG=it_IT.ISO-8859-15", "LC_ALL=it_IT.ISO-8859-15"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Practice p;
        const QString folder = p.path(c.folder);
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString source = folder + "/kardelo_pazienti.fdb";
        const QString target = folder + "/quelvar_pazienti.fdb";
        ASSERT_TRUE(QFile::rename(p.sourcePatients(), source));
        ASSERT_TRUE(QFile::rename(p.targetPatients(), target));
        ASSERT_GT(source.toUtf8().size(), c.folder.size() > 255 ? 300 : 0);
        const QString report = folder + "/rapporto.json";

        const ChildRun run =
            RunQvimp({"pazienti", "--source", source, "--target", target, "--report", report},
                     c.environment);
        ASSERT_EQ(run.status, 3) << run.out.toStdString() << run.err.toStdString();
        EXPECT_TRUE(run.out.endsWith("Conversione File Pazienti terminata con successo.\n"))
            << run.out.toStdString();
        EXPECT_TRUE(run.out.contains("Verifica: ")) << run.out.toStdString();
        const QJsonObject json = readJson(report);
        const QJsonObject patients = json["tables"].toArray().first().toObject();
        EXPECT_EQ(patients["table"].toString(), "ANAGRAFICA");
        EXPECT_GT(patients["stored"].toInt(), 0);
        EXPECT_EQ(p.count(target, "select count(*) from anagrafica"), patients["stored"].toInt());
        EXPECT_EQ(json["source"].toObject()["file"].toString(), source);
        EXPECT_EQ(json["target"].toObject()["file"].toString(), target);

        // The same-database check takes such a name too.
        const QString link = folder + "/stesso.fdb";
        ASSERT_EQ(
            ::link(QFile::encodeName(source).constData(), QFile::encodeName(link).constData()), 0);
        const ChildRun twice =
            RunQvimp({"pazienti", "--source", source, "--target", link}, c.environment);
        EXPECT_EQ(twice.status, 2) << twice.err.toStdString();
        EXPECT_TRUE(twice.err.contains("the source and the target are the same database"))
            << twice.err.toStdString();
    }
}
