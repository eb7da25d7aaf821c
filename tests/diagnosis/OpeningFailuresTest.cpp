// SPDX-License-Identifier: Apache-2.0

#include "diagnosis/DiagnosisSupport.h"

#include "common/AppLocations.h"
#include "common/Translations.h"
#include "diagnosis/Diagnosis.h"
#include "diagnosis/DiagnosisText.h"
#include "support/TempFirebird.h"

#include <QDir>
#include <QLocale>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QUuid>
#include <functional>

using diagnosis::Door;
using diagnosis::Situation;
using qvtest::embeddedParams;
using qvtest::openingError;

namespace {

// Joins what and remedy as the holder tests do, so that one search covers the whole explanation
// for either door.
QString words(const diagnosis::Diagnosis& d, Door door) {
    const diagnosis::Explanation e = diagnosis::DiagnosisText::explain(d, door);
    return e.what + QLatin1Char('\n') + e.remedy;
}

// A port nothing listens on: taken and given back.
int closedPort() {
    // Lets the system choose a free local port, then closes it. A return of 0 tells the caller
    // that no port could be had.
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost))
        return 0;
    const int port = probe.serverPort();
    probe.close();
    return port;
}

// Key=value lines are separated by CR LF. Server and user come from the test settings; the
// password comes from the caller so that a wrong one can be given.
QString serverParams(const QString& file, const QString& password) {
    return QStringLiteral("DriverID=FB\r\nServer=%1\r\nDatabase=%2\r\nuser_name=%3\r\npassword=%4")
        .arg(qvtest::serverSetting("QV_TEST_FB_SERVER"), file,
             qvtest::serverSetting("QV_TEST_FB_USER"), password);
}

// A new UUID, written as 32 hex digits, names a fresh database in the server's folder on each
// call.
QString serverFile() {
    return QDir(qvtest::serverSetting("QV_TEST_FB_DIR"))
        .filePath(QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".fdb"));
}

} // namespace

// Files the embedded engine meets as they are in practices: each real
// error gives its situation, the facts behind it and a remedy naming them.
TEST(OpeningFailures, EmbeddedEngineTellsTheSituationAndItsFacts) {
    // make returns the path of the file to open, after putting into the temporary folder whatever
    // the case needs.
    struct Case {
        const char* name;
        std::function<QString(const QString& folder)> make; // the file to open
        Situation situation;
        QStringList inWords; // the command line's English
    };
    const std::vector<Case> cases = {
        {"a file of an older engine",
         [](const QString& folder) {
             const QString file = QDir(folder).filePath("vecchio.fdb");
             {
                 db::Connection c(embeddedParams(file));
                 c.createDatabase();
             }
             // EXPECT is used rather than ASSERT because gtest's fatal assertions return nothing,
             // which a lambda returning a QString cannot do.
             EXPECT_TRUE(qvtest::claimStructure(file, 11, 2));
             return file;
         },
         Situation::OlderStructure,
         {"vecchio.fdb", "on-disk structure 11.2", "this engine reads 12.", "gbak -b", "gbak -c",
          "--source-host HOST"}},
        {"a file of a newer engine",
         [](const QString& folder) {
             const QString file = QDir(folder).filePath("nuovo.fdb");
             {
                 db::Connection c(embeddedParams(file));
                 c.createDatabase();
             }
             // The expected words for this file are its name, its version and a host option.
             EXPECT_TRUE(qvtest::claimStructure(file, 13, 0));
             return file;
         },
         Situation::NewerStructure,
         {"nuovo.fdb", "on-disk structure 13.0", "--source-host HOST"}},
        {"no such file",
         [](const QString& folder) { return QDir(folder).filePath("assente.fdb"); },
         Situation::FileMissing,
         {"There is no file", "assente.fdb",
          "looked for in the folder \"" + AppLocations::Current().DatabaseFolder() + "\""}},
    };
    // Every case opens its file as a source with a built-in default login. The error must carry
    // the file and role back, keep the engine's own text, and diagnose into the case's situation.
    // For the missing file, the text must also name the folder AppLocations reports as the
    // database folder.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a folder of its own, removed when the iteration ends.
        QTemporaryDir folder;
        const QString file = c.make(folder.path());
        const db::DbError error =
            openingError(embeddedParams(file), db::DatabaseRole::Source,
                         {db::LoginOrigin::Kind::BuiltInDefault, QStringLiteral("/x/config.ini")});
        // ASSERT, because the following lines dereference the opening facts.
        ASSERT_TRUE(error.opening()) << error.what();
        EXPECT_EQ(error.opening()->file, file);
        EXPECT_EQ(error.opening()->role, db::DatabaseRole::Source);
        EXPECT_FALSE(error.engineText().isEmpty());
        const std::optional<diagnosis::Diagnosis> d = diagnosis::diagnose(error);
        ASSERT_TRUE(d) << error.what();
        EXPECT_EQ(d->situation, c.situation) << error.what();
        EXPECT_EQ(d->file, file);
        const QString english = words(*d, Door::CommandLine);
        for (const QString& part : c.inWords)
            EXPECT_TRUE(english.contains(part)) << part.toStdString() << " in\n"
                                                << english.toStdString();
    }
}

// For a wrong on-disk structure, the engine's status entry names the file first and carries at
// least four numbers. Only the first two are checked, as the version found. The diagnosis must
// copy that version and set 12 as the supported major.
TEST(OpeningFailures, OlderStructureCarriesBothVersionsFromTheStatusVector) {
    QTemporaryDir folder;
    const QString file = QDir(folder.path()).filePath("k.fdb");
    // The temporary connection is destroyed at the end of the statement, before the header is
    // rewritten.
    db::Connection(embeddedParams(file)).createDatabase();
    ASSERT_TRUE(qvtest::claimStructure(file, 11, 2));
    const db::DbError error = openingError(embeddedParams(file));
    const db::StatusEntry* ods = error.entry(db::Fault::WrongOds);
    ASSERT_NE(ods, nullptr) << error.what();
    EXPECT_EQ(ods->texts.value(0), file);
    ASSERT_GE(ods->numbers.size(), 4u);
    EXPECT_EQ(ods->numbers[0], 11);
    EXPECT_EQ(ods->numbers[1], 2);
    const diagnosis::Diagnosis d = *diagnosis::diagnose(error);
    EXPECT_EQ(d.found.major, 11);
    EXPECT_EQ(d.found.minor, 2);
    EXPECT_EQ(d.supported.major, 12);
}

TEST(OpeningFailures, NothingListensAtThePort) {
    const int port = closedPort();
    ASSERT_GT(port, 0);
    for (const bool givenPort : {true, false}) {
        const QString server = givenPort ? QStringLiteral("127.0.0.1/%1").arg(port)
                                         : QStringLiteral("nessuno.invalid");
        const db::DbError error = openingError(
            QStringLiteral("DriverID=FB\r\nServer=%1\r\nDatabase=/dati/k.fdb\r\nuser_name=SYSDBA")
                .arg(server),
            db::DatabaseRole::Target);
        const std::optional<diagnosis::Diagnosis> d = diagnosis::diagnose(error);
        ASSERT_TRUE(d) << error.what();
        const QString english = words(*d, Door::CommandLine);
        if (givenPort) {
            EXPECT_EQ(d->situation, Situation::NoServer) << error.what();
            EXPECT_EQ(d->host, "127.0.0.1");
            EXPECT_EQ(d->port, port);
            EXPECT_TRUE(english.contains(QStringLiteral("at 127.0.0.1, port %1").arg(port)))
                << english.toStdString();
            // The text also names 3050, Firebird's usual port, although another port was given.
            EXPECT_TRUE(english.contains("3050")) << english.toStdString();
        } else {
            EXPECT_EQ(d->situation, Situation::HostUnknown) << error.what();
            EXPECT_TRUE(english.contains("nessuno.invalid")) << english.toStdString();
        }
    }
}

// The practice's server holds the file; this program's own engine cannot
// open it beside the server, but the server can.
TEST(OpeningFailures, FileHeldByAServerOnThisMachine) {
    QV_REQUIRE_SERVER("QV_TEST_FB_SERVER");
    const QString file = serverFile();
    const QString password = qvtest::serverSetting("QV_TEST_FB_PASSWORD");
    // This connection stays open to the end of the test, so the server holds the file while the
    // embedded engine tries to open it.
    db::Connection held(serverParams(file, password));
    held.createDatabase();
    const db::DbError error = openingError(embeddedParams(file), db::DatabaseRole::Target);
    const std::optional<diagnosis::Diagnosis> d = diagnosis::diagnose(error);
    ASSERT_TRUE(d) << error.what();
    EXPECT_EQ(d->situation, Situation::HeldByServer) << error.what();
    // The command line's remedy names the option with localhost; the window's remedy names the
    // choice "Remoto".
    EXPECT_TRUE(words(*d, Door::CommandLine).contains("give --target-host localhost"));
    EXPECT_TRUE(words(*d, Door::Window).contains("\"Remoto\""));
    // What the remedy says works.
    db::Connection through(serverParams(file, password));
    EXPECT_NO_THROW(through.connect());
}

TEST(OpeningFailures, WrongPasswordSaysWhereItCameFromNeverWhatItWas) {
    QV_REQUIRE_SERVER("QV_TEST_FB_SERVER");
    const QString file = serverFile();
    db::Connection(serverParams(file, qvtest::serverSetting("QV_TEST_FB_PASSWORD")))
        .createDatabase();
    // Each login origin must be reported in its own words. The wrong password may appear in
    // neither door's text, while the origin wording is checked only on the command line.
    struct Case {
        db::LoginOrigin origin;
        QString expected;
    };
    const std::vector<Case> cases = {
        {{db::LoginOrigin::Kind::PasswordFile, "/etc/qv/segreto"},
         "first line of /etc/qv/segreto (--password-file)"},
        {{db::LoginOrigin::Kind::ConfigIni, "/opt/qv/config.ini"},
         "came from /opt/qv/config.ini (section Database, key pwd)"},
        {{db::LoginOrigin::Kind::BuiltInDefault, "/opt/qv/config.ini"},
         "built-in default was used: set the server's password in /opt/qv/config.ini"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        const db::DbError error =
            openingError(serverParams(file, "Sbagliata-123"), db::DatabaseRole::Source, c.origin);
        const std::optional<diagnosis::Diagnosis> d = diagnosis::diagnose(error);
        ASSERT_TRUE(d) << error.what();
        EXPECT_EQ(d->situation, Situation::LoginRefused);
        EXPECT_EQ(d->user, qvtest::serverSetting("QV_TEST_FB_USER"));
        for (const Door door : {Door::CommandLine, Door::Window}) {
            const QString english = words(*d, door);
            EXPECT_FALSE(english.contains("Sbagliata-123"));
            if (door == Door::CommandLine) {
                EXPECT_TRUE(english.contains(c.expected)) << english.toStdString();
            }
        }
    }
}

// Each situation in both languages: the facts in the text, the Italian a
// translation of its own, never the English left over.
TEST(OpeningFailures, WordedInEnglishAndItalian) {
    // One set of facts serves the file cases: owner root, group staff, mode 0444, readable by all
    // and writable by none.
    diagnosis::FileFacts facts;
    facts.exists = true;
    facts.owner = "root";
    facts.group = "staff";
    facts.mode = 0444;
    struct Case {
        diagnosis::Diagnosis d;
        Door door;
        QStringList english;
        QStringList italian;
    };
    // Each diagnosis concerns the source /dati/k.fdb; the optional setter adds the facts a
    // situation needs.
    const auto make = [&](Situation s, std::function<void(diagnosis::Diagnosis&)> set = {}) {
        diagnosis::Diagnosis d;
        d.situation = s;
        d.file = "/dati/k.fdb";
        d.role = db::DatabaseRole::Source;
        if (set)
            set(d);
        return d;
    };
    const std::vector<Case> cases = {
        {make(Situation::HeldByServer),
         Door::CommandLine,
         {"held by a Firebird server", "--source-host localhost"},
         {"--source-host localhost", "server"}},
        {make(Situation::HeldByServer), Door::Window, {"\"Remoto\""}, {"\"Remoto\""}},
        {make(Situation::NotWritable, [&](auto& d) { d.fileFacts = facts; }),
         Door::CommandLine,
         {"/dati/k.fdb", "root", "staff", "0444", "gfix -mode read_only"},
         {"/dati/k.fdb", "root", "staff", "0444", "gfix -mode read_only"}},
        {make(Situation::AccountRefused,
              [&](auto& d) {
                  d.account = "nobody";
                  d.fileFacts = facts;
              }),
         Door::CommandLine,
         {"account nobody", "0444"},
         {"nobody", "0444"}},
        {make(Situation::DiskFull,
              [&](auto& d) {
                  d.fileFacts = facts;
                  // 4096 bytes are left. The text is searched only for a 4, which 4096 itself
                  // contains.
                  d.fileFacts->bytesAvailable = 4096;
              }),
         Door::CommandLine,
         {"/dati/k.fdb", "is full", "4"},
         {"/dati/k.fdb", "4"}},
        {make(Situation::NoServer,
              [](auto& d) {
                  d.host = "studio";
                  // With port 0 the text must still name 3050.
                  d.port = 0;
              }),
         Door::CommandLine,
         {"studio", "3050"},
         {"studio", "3050"}},
        {make(Situation::TargetReadOnly),
         Door::CommandLine,
         {"read-only", "gfix -mode read_write"},
         {"gfix -mode read_write"}},
        {make(Situation::LoginRefused,
              [](auto& d) {
                  // The login facts must appear in both languages: the user and the path of the
                  // password file.
                  d.user = "SYSDBA";
                  d.login = {db::LoginOrigin::Kind::PasswordFile, "/p/pw"};
              }),
         Door::CommandLine,
         {"SYSDBA", "/p/pw"},
         {"SYSDBA", "/p/pw"}},
    };
    // English texts are kept by case index for the Italian comparison below.
    std::vector<QString> englishTexts;
    for (const Case& c : cases) {
        const QString english = words(c.d, c.door);
        englishTexts.push_back(english);
        for (const QString& part : c.english)
            EXPECT_TRUE(english.contains(part)) << part.toStdString() << " in\n"
                                                << english.toStdString();
    }
    // The Italian pass needs the program's own translations. Each text must differ from its
    // English yet keep the facts, commands and options, which stay untranslated.
    const InstalledTranslations italian{QLocale(QLocale::Italian, QLocale::Italy)};
    ASSERT_TRUE(italian.ours());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const QString text = words(cases[i].d, cases[i].door);
        EXPECT_NE(text, englishTexts[i]) << text.toStdString();
        for (const QString& part : cases[i].italian)
            EXPECT_TRUE(text.contains(part)) << part.toStdString() << " in\n" << text.toStdString();
    }
}
