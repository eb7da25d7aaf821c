// SPDX-License-Identifier: Apache-2.0

#include "CliTestSupport.h"
#include "diagnosis/Holder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using qvtest::CliRun;
using qvtest::Practice;

namespace {

// Two accounts of one computer, each with a home of its own in a scratch
// folder; the temporary folder is shared, as /tmp is.
class TwoAccounts : public ::testing::Test {
protected:
    struct Account {
        uid_t uid = 0;
        QString home;
        QString runtime; // its XDG_RUNTIME_DIR; empty: none
    };

    void SetUp() override {
        if (::geteuid() != 0)
            GTEST_SKIP() << "only root may run qvimp as two other accounts";
        setpriv_ = QStandardPaths::findExecutable("setpriv");
        if (setpriv_.isEmpty())
            GTEST_SKIP() << "no setpriv to run qvimp as another account";
        ASSERT_TRUE(scratch_.isValid());
        ::chmod(QFile::encodeName(scratch_.path()).constData(), 0755);
        QDir(scratch_.path()).mkdir("tmp");
        ::chmod(QFile::encodeName(temporary()).constData(), 01777);
        // nobody, and a user id no account of this machine has.
        uid_t other = 64999;
        while (::getpwuid(other))
            --other;
        // The first without a runtime folder, the second with one.
        first_ = make(65534, false);
        second_ = make(other, true);
        const CliRun probe = runAs(first_, {"--version"});
        if (probe.err.contains("setpriv:"))
            GTEST_SKIP() << "setpriv cannot change the account here: " << probe.err.toStdString();
    }

    QString temporary() const { return QDir(scratch_.path()).filePath("tmp"); }

    Account make(uid_t uid, bool withRuntime) {
        Account a;
        a.uid = uid;
        a.home = QDir(scratch_.path()).filePath(QString("home-%1").arg(uid));
        QDir().mkpath(a.home);
        EXPECT_EQ(::chown(QFile::encodeName(a.home).constData(), uid, uid), 0)
            << a.home.toStdString();
        if (withRuntime) {
            a.runtime = QDir(scratch_.path()).filePath(QString("run-%1").arg(uid));
            QDir().mkpath(a.runtime);
            ::chmod(QFile::encodeName(a.runtime).constData(), 0700);
            EXPECT_EQ(::chown(QFile::encodeName(a.runtime).constData(), uid, uid), 0)
                << a.runtime.toStdString();
        }
        return a;
    }

    // The environment the account's session would give, with no lock
    // folder named.
    QProcessEnvironment environmentOf(const Account& a) const {
        QProcessEnvironment env = qvtest::childEnvironment();
        for (const QString& name : env.keys())
            if (name.startsWith("XDG_"))
                env.remove(name);
        env.remove("FIREBIRD_LOCK");
        env.insert("HOME", a.home);
        env.insert("XDG_CONFIG_HOME", a.home + "/.config");
        env.insert("XDG_DATA_HOME", a.home + "/.local/share");
        env.insert("XDG_CACHE_HOME", a.home + "/.cache");
        env.insert("TMPDIR", temporary());
        if (!a.runtime.isEmpty())
            env.insert("XDG_RUNTIME_DIR", a.runtime);
        return env;
    }

    QStringList asAccount(const Account& a, const QStringList& args) const {
        return QStringList{QString("--reuid=%1").arg(a.uid), QString("--regid=%1").arg(a.uid),
                           "--clear-groups", QV_QVIMP_PATH} +
               args;
    }

    void start(QProcess& p, const Account& a, const QStringList& args,
               const QStringList& settings = {}) const {
        QProcessEnvironment env = environmentOf(a);
        for (const QString& s : settings)
            env.insert(s.section('=', 0, 0), s.section('=', 1));
        p.setProcessEnvironment(env);
        p.start(setpriv_, asAccount(a, args));
    }

    CliRun runAs(const Account& a, const QStringList& args,
                 const QStringList& settings = {}) const {
        QProcess p;
        start(p, a, args, settings);
        if (!p.waitForFinished(300000)) {
            p.kill();
            p.waitForFinished();
            return {-1, {}, "qvimp did not finish"};
        }
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }

    // Where the rule puts the account's lock folder.
    QString lockFolderOf(const Account& a) const {
        if (!a.runtime.isEmpty())
            return a.runtime + "/QVImpKardelo/firebird-lock";
        return temporary() + QString("/qvimpkardelo-%1").arg(a.uid);
    }

    // A folder and files every account may use, as a shared practice folder.
    static void openToAll(const QString& folder) {
        ::chmod(QFile::encodeName(folder).constData(), 0777);
        for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::Files))
            ::chmod(QFile::encodeName(f.filePath()).constData(), 0666);
    }

    QTemporaryDir scratch_;
    QString setpriv_;
    Account first_, second_;
};

mode_t modeOf(const QString& path) {
    struct stat st {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 07777;
}

// Each account makes a sample practice and imports it, one after the other:
// the first one's engine leaves nothing that keeps the second out, and each
// keeps its locks in a private folder of its own.
TEST_F(TwoAccounts, EachMakesAndImportsASamplePracticeOneAfterTheOther) {
    for (const Account* a : {&first_, &second_}) {
        SCOPED_TRACE(a->uid);
        const QString db = a->home + "/db";
        const CliRun sample = runAs(*a, {"esempio", "--dir", db, "--patients", "50"});
        ASSERT_EQ(sample.status, 0) << sample.err.toStdString();
        EXPECT_TRUE(sample.out.contains("Sample databases ready")) << sample.out.toStdString();
        const CliRun import = runAs(*a, {"pazienti", "--source", db + "/kardelo_pazienti.fdb",
                                         "--target", db + "/quelvar_pazienti.fdb"});
        // The sample holds rows the target refuses on purpose.
        EXPECT_EQ(import.status, 3) << import.err.toStdString();
        EXPECT_TRUE(import.out.contains("Patient file conversion finished"))
            << import.out.toStdString();

        const QString lock = lockFolderOf(*a);
        EXPECT_TRUE(QFileInfo::exists(lock + "/fb_init")) << lock.toStdString();
        EXPECT_EQ(QFileInfo(lock).ownerId(), a->uid);
        EXPECT_EQ(modeOf(lock), 0700u);
    }
}

// The first account's import holds the target; the second account's, into
// the same file, is refused at its opening with the engine's words and told
// that another account's import has it, and writes nothing: the target then
// holds what the first says it stored.
TEST_F(TwoAccounts, TheSameFileOpenedByBothAtOnceIsRefusedForTheSecond) {
    Practice p;
    qvtest::slowFirstTreatment(p);
    const QString folder = QFileInfo(p.targetPatients()).absolutePath();
    ASSERT_TRUE(QFile::copy(p.sourcePatients(), p.path("kardelo_copia.fdb")));
    openToAll(folder);

    QProcess first;
    start(first, first_,
          {"pazienti", "--source", p.sourcePatients(), "--target", p.targetPatients()});
    ASSERT_TRUE(first.waitForStarted());
    ASSERT_TRUE(qvtest::freezeOnceHolding(first, p.targetPatients()))
        << first.readAllStandardError().toStdString();
    const qint64 pid = first.processId();
    const CliRun second = runAs(second_, {"pazienti", "--source", p.path("kardelo_copia.fdb"),
                                          "--target", p.targetPatients()});
    ::kill(static_cast<pid_t>(pid), SIGCONT);
    ASSERT_TRUE(first.waitForFinished(300000));

    EXPECT_EQ(second.status, 1) << second.err.toStdString();
    for (const QString& part :
         {QString("cannot open the target patient file"),
          QString("I/O error during \"lock\" operation"),
          QString("Database already opened with engine instance"),
          QString("in use by another program or another account"),
          QString("qvimp, process %1, account nobody").arg(pid), QString("Wait until")})
        EXPECT_TRUE(second.err.contains(part)) << part.toStdString() << " in\n"
                                               << second.err.toStdString();
    EXPECT_FALSE(second.out.contains("finished")) << second.out.toStdString();

    EXPECT_EQ(first.exitCode(), 3) << first.readAllStandardError().toStdString();
    const QString out = QString::fromUtf8(first.readAllStandardOutput());
    for (const char* table : {"ANAGRAFICA", "CLINICA"}) {
        const QRegularExpression line(QString("^%1 +[0-9,]+ +([0-9,]+) ").arg(table),
                                      QRegularExpression::MultilineOption);
        const QRegularExpressionMatch m = line.match(out);
        ASSERT_TRUE(m.hasMatch()) << out.toStdString();
        EXPECT_EQ(p.count(p.targetPatients(), QString("select count(*) from %1").arg(table)),
                  m.captured(1).remove(',').toLongLong())
            << table;
    }
}

// A lock folder the account may not use is refused with its path and what
// to do: one named in FIREBIRD_LOCK that the account may not write, and the
// account's own made before by another account.
TEST_F(TwoAccounts, ALockFolderTheAccountMayNotUseIsSaidWithItsRemedy) {
    Practice p;
    openToAll(QFileInfo(p.sourcePatients()).absolutePath());
    const QString rootOnly = QDir(scratch_.path()).filePath("root-lock");
    QDir().mkpath(rootOnly);
    ::chmod(QFile::encodeName(rootOnly).constData(), 0700);
    // Made by root where the account's own would go.
    const QString taken = temporary() + QString("/qvimpkardelo-%1").arg(first_.uid);
    QDir().mkpath(taken);
    struct Case {
        const char* what;
        QStringList settings;
        QStringList expected;
    };
    const std::vector<Case> cases = {
        {"FIREBIRD_LOCK names a folder of root's",
         {"FIREBIRD_LOCK=" + rootOnly},
         {"may not use its lock folder \"" + rootOnly, "Permission denied",
          "leave the environment variable FIREBIRD_LOCK unset"}},
        {"the account's own, made before by root",
         {},
         {"lock folder \"" + taken + "\" belongs to another account (root)",
          "rm -r \"" + taken + "\"", "FIREBIRD_LOCK"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CliRun r = runAs(
            first_, {"pazienti", "--source", p.sourcePatients(), "--target", p.targetPatients()},
            c.settings);
        EXPECT_EQ(r.status, 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("cannot open the source patient file")) << r.err.toStdString();
        for (const QString& part : c.expected)
            EXPECT_TRUE(r.err.contains(part)) << part.toStdString() << " in\n"
                                              << r.err.toStdString();
    }
    // Nothing was written into the target.
    EXPECT_EQ(p.count(p.targetPatients(), "select count(*) from anagrafica"), 0);
}

} // namespace
