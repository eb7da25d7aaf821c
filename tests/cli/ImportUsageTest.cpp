// SPDX-License-Identifier: Apache-2.0

#include "CliTestSupport.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QProcess>
#include <gtest/gtest.h>
#include <unistd.h>

using qvtest::CliRun;
using qvtest::Practice;
using qvtest::runCli;

TEST(ImportCommand, WrongUsageExitsTwoAndSaysWhy) {
    Practice p;
    // Neither file exists, and neither must be created: wrong usage is caught before any database
    // is touched.
    const QString a = p.path("a.fdb"), b = p.path("b.fdb");
    const struct {
        QStringList args;
        QString expected;
    } cases[] = {
        {{"pazienti"}, "--source is required"},
        {{"prezzi", "--source", a}, "--target is required"},
        {{"pazienti", "--source"}, "--source needs a value"},
        {{"pazienti", "--source", a, "--target", b, "--frob"}, "unknown option \"--frob\""},
        // Gone: the import commits once, at its end.
        {{"pazienti", "--source", a, "--target", b, "--commit-every", "7"},
         "unknown option \"--commit-every\""},
        {{"pazienti", "--source", a, "--target", b, "--dry-run=yes"}, "--dry-run takes no value"},
        {{"prezzi", "--source", a, "--target", b, "--dry-run"}, "unknown option \"--dry-run\""},
        {{"prezzi", "--source", a, "--target", b, "--allow-nonempty-target"},
         "unknown option \"--allow-nonempty-target\""},
        {{"prezzi", "--source", a, "--target", b, "--no-note"}, "unknown option \"--no-note\""},
        {{"prezzi", "--source", a, "--target", b, "--commit-every", "5"},
         "unknown option \"--commit-every\""},
        {{"pazienti", "--source", a, "--target", b, "--password", "x"},
         "no password on the command line"},
        {{"pazienti", "--source", a, "--target", b, "--password-file", p.path("nessuno.txt")},
         "cannot read the password file"},
        {{"pazienti", "--source", a, "--target", b, "--password-file",
          p.writeFile("vuoto.txt", "")},
         "the password file \"" + p.path("vuoto.txt") + "\": its first line is empty"},
        {{"prezzi", "--source", a, "--target", b, "--password-file",
          p.writeFile("riga-vuota.txt", "\r\nsegreto\n")},
         "its first line is empty"},
        {{"pazienti", "--source", a, "--target", b, "--report", p.path("manca/r.json")},
         "cannot write the report file"},
        {{"pazienti", "--source", a, "--target", b, "--password-file",
          p.writeFile("nul.txt", QByteArray("seg\0reto\n", 9))},
         "its first line holds a NUL character"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CliRun r = runCli(c.args);
        // Every case is wrong usage, status 2, and standard output stays empty.
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(r.err.contains(c.expected)) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
    }
    // None of the cases created either file.
    EXPECT_FALSE(QFile::exists(a));
    EXPECT_FALSE(QFile::exists(b));
}

namespace {

// Every file of a folder with its bytes' digest and time of change.
QStringList folderState(const QString& path) {
    QStringList state;
    // Hidden and system entries are included and "." and ".." are left out, so any new file in the
    // folder changes the list.
    for (const QFileInfo& f : QDir(path).entryInfoList(QDir::AllEntries | QDir::Hidden |
                                                       QDir::System | QDir::NoDotAndDotDot)) {
        QFile file(f.filePath());
        QByteArray digest;
        // Directories and files that cannot be read get an empty digest, but their name and time
        // are still listed, so a new directory still shows.
        if (f.isFile() && file.open(QIODevice::ReadOnly))
            digest = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Md5).toHex();
        // One line for each entry, holding its name, its digest and its change time to the
        // millisecond. A file rewritten with the same bytes still shows through the new time.
        state << QString("%1 %2 %3")
                     .arg(f.fileName(), QString::fromLatin1(digest),
                          f.lastModified().toString(Qt::ISODateWithMs));
    }
    return state;
}

} // namespace

// A name holding a line break or another control character is wrong usage,
// refused before anything is opened or made: the part before a line break
// would otherwise open another file (here one that exists), and a host
// would lose its port. The option is named, its value never echoed.
TEST(ImportCommand, NamesWithControlCharactersAreRefusedBeforeAnythingIsOpened) {
    Practice p;
    // This file exists so that the text before the line break in the first case names a real file.
    // Opening it would leave a mark that folderState and the final count would catch.
    const QString existing = p.path("quelvar");
    ASSERT_TRUE(QFile::copy(p.targetPatients(), existing));
    const QString source = p.sourcePatients(), target = p.targetPatients();
    const QStringList both = {"--source", source, "--target", target};
    const struct {
        QStringList args;
        QString expected;
    } cases[] = {
        {{"pazienti", "--source", source, "--target", existing + "\n_pazienti.fdb"},
         "--target holds a line break"},
        {{"pazienti", "--source", source + "\r", "--target", target},
         "--source holds a line break"},
        {QStringList{"pazienti", "--target-host", "localhost\n/3050"} + both,
         "--target-host holds a line break"},
        {{"prezzi", "--source", p.sourceConfig(), "--target", p.targetConfig(), "--source-host",
          "server\t"},
         "--source-host holds a tab"},
        {{"verifica", "--source", source, "--target", existing + QChar(0x7F)},
         "--target holds the control character U+007F"},
        {QStringList{"pazienti", "--user", QString("SYS") + QChar(0x85) + "DBA"} + both,
         "--user holds the control character U+0085"},
        {QStringList{"pazienti", "--report", p.path("r\n.json")} + both,
         "--report holds a line break"},
        {QStringList{"pazienti", "--password-file", p.path("pw\x01.txt")} + both,
         "--password-file holds the control character U+0001"},
        {{"esempio", "--dir", p.path("nuova\ncartella")}, "--dir holds a line break"},
    };
    // The state of the whole practice folder, compared after every case and after the child run.
    const QStringList before = folderState(p.path(""));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        const CliRun r = runCli(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(r.err.contains(c.expected)) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
        // The refused case opened and created nothing, not even a report file.
        EXPECT_EQ(folderState(p.path("")), before);
    }
    // As the shell hands it over, to the program itself.
    const CliRun child = qvtest::runChild(
        {"pazienti", "--source", source, "--target", existing + "\n_pazienti.fdb"});
    // The same refusal when the program runs as a child process and receives the argument as a
    // shell would pass it.
    EXPECT_EQ(child.status, 2);
    EXPECT_TRUE(child.err.contains("--target holds a line break")) << child.err.toStdString();
    EXPECT_EQ(folderState(p.path("")), before);
    // The existing file beside the rejected name was not imported into.
    EXPECT_EQ(p.count(existing, "select count(*) from anagrafica"), 0);
}

// Every command reads its options the same way: a fault is named without
// the value that came with it, and nothing runs.
TEST(ImportCommand, OptionFaultsNameTheOptionNeverItsValue) {
    Practice p;
    const QString a = p.path("a.fdb"), b = p.path("b.fdb");
    // The secret is checked never to appear on standard error, whichever option carried it.
    const QString secret = "Zq9-segreto";
    const QStringList both = {"--source", a, "--target", b};
    // Covers password options, unknown options with attached values, missing or empty values, a
    // stray argument, a non-numeric count, an option before the command and an unknown command.
    const struct {
        QStringList args;
        QString expected;
    } cases[] = {
        {QStringList{"pazienti"} + both + QStringList{"--password"},
         "no password on the command line"},
        {QStringList{"prezzi", "-p", secret} + both, "no password on the command line"},
        {QStringList{"verifica"} + both + QStringList{"-p" + secret},
         "no password on the command line"},
        {QStringList{"pazienti", "--password=" + secret, "--frob"} + both,
         "no password on the command line"},
        {QStringList{"pazienti"} + both + QStringList{"--pwd=" + secret},
         "unknown option \"--pwd\""},
        {QStringList{"pazienti"} + both + QStringList{"-P" + secret}, "unknown option \"-P\""},
        {QStringList{"verifica"} + both + QStringList{"--no-note=" + secret},
         "--no-note takes no value"},
        {QStringList{"esempio", "--dir", a, "--secret=" + secret}, "unknown option \"--secret\""},
        {{"pazienti", "--source", a, "--target"}, "--target needs a value"},
        {{"verifica", "--source", a, "--target", b, "--import-report"},
         "--import-report needs a value"},
        {{"pazienti", "--source=", "--target", b}, "--source needs a value"},
        {QStringList{"prezzi", "--user="} + both, "--user needs a value"},
        {QStringList{"pazienti"} + both + QStringList{"--report", ""}, "--report needs a value"},
        {QStringList{"pazienti"} + both + QStringList{"altro.fdb"},
         "unexpected argument \"altro.fdb\""},
        {{"verifica", "--source", a}, "--target is required"},
        {{"esempio", "--dir", a, "--patients", "molti"}, "--patients wants a whole number"},
        {{"--frob", "pazienti"}, "unknown option \"--frob\""},
        {{"frob"}, "unknown command \"frob\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CliRun r = runCli(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(r.err.contains(c.expected)) << r.err.toStdString();
        // The fault names the option; the value that came with it is never echoed.
        EXPECT_FALSE(r.err.contains(secret)) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
    }
    // No case created a database.
    EXPECT_FALSE(QFile::exists(a));
    EXPECT_FALSE(QFile::exists(b));
}

// The help names every option its command reads, and only those; --help
// wins over anything wrong beside it.
TEST(ImportCommand, HelpOfEachCommand) {
    // For each command, the options its help must list and the options it must not list.
    const struct {
        const char* command;
        QStringList options;
        QStringList notOptions;
    } cases[] = {
        {"pazienti",
         {"--source FILE", "--source-host HOST", "--target FILE", "--target-host HOST",
          "--user USER", "--password-file FILE", "--no-note", "--no-verify", "--report FILE",
          "--allow-nonempty-target", "--dry-run", "-h, --help"},
         {"--import-report"}},
        {"prezzi",
         {"--source FILE", "--target FILE", "--user USER", "--password-file FILE", "--report FILE"},
         {"--no-note", "--dry-run", "--allow-nonempty-target", "--no-verify"}},
        {"verifica",
         {"--source FILE", "--target FILE", "--no-note", "--import-report FILE", "--report FILE"},
         {"--dry-run", "--no-verify"}},
        {"esempio",
         {"--dir DIR", "--patients N", "--seed S", "--sql DIR", "--replace"},
         {"--user"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        // "--frob" is an unknown option, yet "--help" beside it still wins: the help is printed
        // and the status is 0.
        const CliRun r = runCli({c.command, "--frob", "--help"});
        EXPECT_EQ(r.status, 0) << r.err.toStdString();
        EXPECT_TRUE(r.out.startsWith(QStringLiteral("Usage: qvimp ") + c.command))
            << r.out.toStdString();
        // Options are matched with two leading spaces, as each entry is indented in the help.
        for (const QString& option : c.options)
            EXPECT_TRUE(r.out.contains("  " + option)) << option.toStdString();
        // The trailing space and comma keep "--password-file" from matching. Every command's help
        // must omit any option that takes the password itself.
        for (const QString& option : c.notOptions + QStringList{"--password ", "-p,"})
            EXPECT_FALSE(r.out.contains(option)) << option.toStdString();
    }
}

TEST(ImportCommand, PasswordNeverShows) {
    Practice p;
    const QString secret = "Segreto-Zq9";
    // Only the first line is the password; the CRLF after it and the second line must not become
    // part of it.
    const QString passwordFile = p.writeFile("pw.txt", secret.toUtf8() + "\r\nsecond line\n");
    const QString report = p.path("r.json");
    // Covers a full run, a run with a missing source, the prices command, and two runs that pass
    // the secret on the command line.
    const QList<QStringList> runs = {
        {"pazienti", "--source", p.sourcePatients(), "--target", p.targetPatients(),
         "--password-file", passwordFile, "--report", report},
        {"pazienti", "--source", p.path("assente.fdb"), "--target", p.targetPatients(),
         "--password-file", passwordFile},
        {"prezzi", "--source", p.sourceConfig(), "--target", p.targetConfig(), "--password-file",
         passwordFile},
        {"pazienti", "--source", p.sourcePatients(), "--target", p.targetPatients(),
         "--password=" + secret},
        {"prezzi", "--source", p.sourceConfig(), "--target", p.targetConfig(), "--pwd=" + secret},
    };
    for (const QStringList& args : runs) {
        const CliRun r = runCli(args);
        EXPECT_FALSE(r.out.contains(secret)) << r.out.toStdString();
        EXPECT_FALSE(r.err.contains(secret)) << r.err.toStdString();
        EXPECT_FALSE(r.out.contains("quillbore"));
        EXPECT_FALSE(r.err.contains("quillbore"));
    }
    // Only the first run writes this report. It finishes with status 3 and holds no trace of the
    // secret.
    QFile f(report);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray json = f.readAll();
    EXPECT_TRUE(json.contains("\"status\": 3"));
    EXPECT_FALSE(json.contains(secret.toUtf8()));
}

// A copy of qvimp with a config.ini of its own: the login comes from it
// unless --user names another, and its password is never shown.
TEST(ImportCommand, LoginComesFromConfigIniBesideTheExecutable) {
    Practice p;
    const QString qvimp = p.path("qvimp");
    // A copy of the built executable placed in the practice folder, so that the config.ini written
    // beside it is the one this copy reads.
    ASSERT_TRUE(QFile::copy(QV_QVIMP_PATH, qvimp));
    // The copy keeps the original's permissions, so it can still be run.
    QFile::setPermissions(qvimp, QFile::permissions(QV_QVIMP_PATH));
    // The ini uses CRLF line ends and names a user other than SYSDBA, together with a password
    // that must never appear.
    p.writeFile("config.ini", "[Database]\r\nUser=ALTRO\r\npwd=Segreto-ini\r\n");
    const auto run = [&](const QStringList& extra) {
        return qvtest::runChild(QStringList{"pazienti", "--source", p.sourcePatients(), "--target",
                                            p.targetPatients()} +
                                    extra,
                                {}, qvimp);
    };
    // The embedded engine takes the user at its word, and ALTRO, unlike
    // SYSDBA, may read nothing.
    const CliRun asAltro = run({});
    // Run as the ini's user, the import is refused for lack of permission, the ini password is not
    // shown, and the target stays empty.
    EXPECT_EQ(asAltro.status, 1);
    EXPECT_TRUE(asAltro.err.contains("no permission for")) << asAltro.err.toStdString();
    EXPECT_FALSE(asAltro.err.contains("Segreto-ini"));
    EXPECT_EQ(p.count(p.targetPatients(), "select count(*) from anagrafica"), 0);

    // With --user naming SYSDBA, the ini's user is overridden and the run completes.
    const CliRun asSysdba = run({"--user", "SYSDBA"});
    EXPECT_EQ(asSysdba.status, 3) << asSysdba.err.toStdString();
    EXPECT_FALSE(asSysdba.out.contains("Segreto-ini"));
    EXPECT_FALSE(asSysdba.err.contains("Segreto-ini"));
}

// A report path that names one of the run's databases, however spelt, would
// replace that database with the report: nothing is written.
TEST(ImportCommand, ReportOnADatabaseFileIsWrongUsage) {
    Practice p;
    // The "sub" directory makes "sub/../quelvar_pazienti.fdb" a real path that resolves to the
    // target.
    QDir(p.path(".")).mkdir("sub");
    // A symbolic link to the source and a hard link to the target config give two more names for
    // databases of the run.
    ASSERT_TRUE(QFile::link(p.sourcePatients(), p.path("link.json")));
    ASSERT_EQ(::link(QFile::encodeName(p.targetConfig()).constData(),
                     QFile::encodeName(p.path("hard.json")).constData()),
              0);
    const QString source = p.sourcePatients(), target = p.targetPatients();
    const struct {
        QStringList args;
        QString database;
    } cases[] = {
        {{"pazienti", "--source", source, "--target", target, "--report", source}, source},
        {{"pazienti", "--source", source, "--target", target, "--report",
          p.path("sub/../quelvar_pazienti.fdb")},
         target},
        {{"pazienti", "--source", source, "--target", target, "--report", p.path("link.json")},
         source},
        {{"prezzi", "--source", p.sourceConfig(), "--target", p.targetConfig(), "--report",
          p.path("hard.json")},
         p.targetConfig()},
        // A server on this machine opens the same file.
        {{"pazienti", "--source", source, "--target", target, "--target-host", "localhost/3050",
          "--report", target},
         target},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        // The database's bytes are read before the run, so the comparison afterwards shows the
        // report did not overwrite them.
        QFile database(c.database);
        ASSERT_TRUE(database.open(QIODevice::ReadOnly));
        const QByteArray before = database.readAll();
        database.close();
        const CliRun r = runCli(c.args);
        // Each spelling is caught as wrong usage with status 2, and the database bytes are
        // unchanged.
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(r.err.contains("is one of the databases of the run")) << r.err.toStdString();
        ASSERT_TRUE(database.open(QIODevice::ReadOnly));
        EXPECT_TRUE(database.readAll() == before);
    }
}
