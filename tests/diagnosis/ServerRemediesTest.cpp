// SPDX-License-Identifier: Apache-2.0

#include "diagnosis/DiagnosisSupport.h"

#include "common/Translations.h"
#include "diagnosis/Diagnosis.h"
#include "diagnosis/DiagnosisText.h"
#include "support/TempFirebird.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>
#include <gtest/gtest.h>

using diagnosis::Door;
using diagnosis::Situation;
using qvtest::embeddedParams;
using qvtest::openingError;

namespace {

QString params(const QString& server, const QString& file) {
    return QStringLiteral("DriverID=FB\r\nServer=%1\r\nDatabase=%2\r\nuser_name=%3\r\npassword=%4")
        .arg(server, file, qvtest::serverSetting("QV_TEST_FB_USER"),
             qvtest::serverSetting("QV_TEST_FB_PASSWORD"));
}

// The words of the failure in English and in Italian.
QStringList bothLanguages(const db::DbError& error, Door door) {
    QStringList texts{diagnosis::DiagnosisText::explain(error, door)};
    const InstalledTranslations italian{QLocale(QLocale::Italian, QLocale::Italy)};
    texts << diagnosis::DiagnosisText::explain(error, door);
    return texts;
}

// The working folder for a scope.
class InFolder {
public:
    explicit InFolder(const QString& folder) : before_(QDir::currentPath()) {
        QDir::setCurrent(folder);
    }
    ~InFolder() { QDir::setCurrent(before_); }

private:
    QString before_;
};

bool run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

int freePort() {
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost))
        return 0;
    const int port = probe.serverPort();
    probe.close();
    return port;
}

// A Firebird server running as the account "firebird", as installed in
// practices: the test server's configuration and users, on a port of its own.
class ServerOfItsOwnAccount {
public:
    ServerOfItsOwnAccount() {
        const QString services = qEnvironmentVariable("QV_SERVICES_DIR");
        const QString setpriv = QStandardPaths::findExecutable("setpriv");
        if (services.isEmpty() || setpriv.isEmpty() || !root_.isValid())
            return;
        const QString conf = QDir(root_.path()).filePath("conf");
        const QString lock = QDir(root_.path()).filePath("lock");
        port_ = freePort();
        if (port_ == 0 || !run("cp", {"-a", QDir(services).filePath("firebird/conf"), conf}) ||
            !QDir(root_.path()).mkdir("lock") ||
            !run("chmod", {"-R", "a+rwX", root_.path(), conf, lock}))
            return;
        QFile settings(QDir(conf).filePath("firebird.conf"));
        if (!settings.open(QIODevice::ReadOnly))
            return;
        QString text = QString::fromUtf8(settings.readAll());
        settings.close();
        text.replace(QRegularExpression("RemoteServicePort = \\d+"),
                     QStringLiteral("RemoteServicePort = %1").arg(port_));
        text.replace(QRegularExpression("IpcName = \\S+"),
                     QStringLiteral("IpcName = qvtest_own_%1").arg(port_));
        // Its own copy of the users, in a folder its account may enter.
        text.replace(QRegularExpression("SecurityDatabase = \\S+"),
                     "SecurityDatabase = " + QDir(conf).filePath("security3.fdb"));
        if (!settings.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return;
        settings.write(text.toUtf8());
        settings.close();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("FIREBIRD", conf);
        env.insert("FIREBIRD_LOCK", lock);
        server_.setProcessEnvironment(env);
        server_.start(setpriv, {"--reuid=firebird", "--regid=firebird", "--clear-groups",
                                "/usr/sbin/firebird"});
        if (!server_.waitForStarted())
            return;
        for (int i = 0; i < 300 && server_.state() == QProcess::Running; ++i) {
            QTcpSocket probe;
            probe.connectToHost(QHostAddress::LocalHost, quint16(port_));
            if (probe.waitForConnected(100)) {
                up_ = true;
                return;
            }
            QThread::msleep(100);
        }
    }
    ~ServerOfItsOwnAccount() {
        if (server_.state() == QProcess::NotRunning)
            return;
        server_.terminate();
        if (!server_.waitForFinished(10000)) {
            server_.kill();
            server_.waitForFinished();
        }
    }
    bool up() const { return up_; }
    QString host() const { return QStringLiteral("127.0.0.1/%1").arg(port_); }
    QString why() { return QString::fromUtf8(server_.readAllStandardError()); }

private:
    QTemporaryDir root_;
    QProcess server_;
    int port_ = 0;
    bool up_ = false;
};

} // namespace

// The held-file remedy followed with the name as given, relative to this
// machine's working folder: the server reads that name from its own folder.
// Both remedies name the full path, and the full path opens.
TEST(ServerRemedies, ARelativeNameThroughAServerAsksForTheFullPath) {
    QV_REQUIRE_SERVER("QV_TEST_FB_SERVER");
    const QString server = qvtest::serverSetting("QV_TEST_FB_SERVER");
    const QString folder = qvtest::serverSetting("QV_TEST_FB_DIR");
    const QString name = QUuid::createUuid().toString(QUuid::Id128) + ".fdb";
    const QString full = QDir(folder).filePath(name);
    db::Connection held(params(server, full));
    held.createDatabase();
    InFolder here(QFileInfo(folder).absolutePath());
    const QString relative = QFileInfo(folder).fileName() + '/' + name;
    ASSERT_TRUE(QFileInfo(relative).isFile());

    // The embedded engine meets the server's hold; its remedy names the
    // server and the full path.
    const db::DbError embedded = openingError(embeddedParams(relative), db::DatabaseRole::Source);
    ASSERT_EQ(diagnosis::diagnose(embedded)->situation, Situation::HeldByServer) << embedded.what();
    for (const QString& text : bothLanguages(embedded, Door::CommandLine)) {
        EXPECT_TRUE(text.contains("--source-host localhost")) << text.toStdString();
        EXPECT_TRUE(text.contains(full)) << text.toStdString();
    }
    for (const QString& text : bothLanguages(embedded, Door::Window))
        EXPECT_TRUE(text.contains(full)) << text.toStdString();

    // Followed with the name as given, the server finds no such file of its
    // own, and says to give the full path, not to change the file's rights.
    const db::DbError through = openingError(params(server, relative), db::DatabaseRole::Source);
    const std::optional<diagnosis::Diagnosis> d = diagnosis::diagnose(through);
    ASSERT_TRUE(d) << through.what();
    EXPECT_EQ(d->situation, Situation::PathNotFull) << through.what();
    for (const Door door : {Door::CommandLine, Door::Window})
        for (const QString& text : bothLanguages(through, door)) {
            EXPECT_TRUE(text.contains(full)) << text.toStdString();
            EXPECT_FALSE(text.contains("0666") || text.contains("permission") ||
                         text.contains("permesso"))
                << text.toStdString();
        }

    // The path the remedies name opens through the server.
    db::Connection followed(params(server, full));
    EXPECT_NO_THROW(followed.connect());
}

// A file of the operator's, mode 0644, through a server that runs as its own
// account: that account needs the right, and given it as the remedy says,
// the file opens.
TEST(ServerRemedies, AServerOfItsOwnAccountNeedsTheRightItself) {
    QV_REQUIRE_SERVER("QV_TEST_FB_SERVER");
    ServerOfItsOwnAccount server;
    if (!server.up())
        GTEST_SKIP() << "no server could run as the account firebird here: "
                     << server.why().toStdString();
    QTemporaryDir folder;
    ASSERT_TRUE(run("chmod", {"0755", folder.path()}));
    const QString file = QDir(folder.path()).filePath("k.fdb");
    db::Connection(embeddedParams(file)).createDatabase();
    ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::Permissions(0x6444)));

    const db::DbError error = openingError(params(server.host(), file), db::DatabaseRole::Source);
    const std::optional<diagnosis::Diagnosis> d = diagnosis::diagnose(error);
    ASSERT_TRUE(d) << error.what();
    EXPECT_EQ(d->situation, Situation::NotWritable) << error.what();
    QString command;
    for (const Door door : {Door::CommandLine, Door::Window})
        for (const QString& text : bothLanguages(error, door)) {
            EXPECT_FALSE(text.contains("a folder you may write") ||
                         text.contains("cartella in cui si può scrivere"))
                << text.toStdString();
            const QRegularExpressionMatch m =
                QRegularExpression("chown firebird \"([^\"]+)\"").match(text);
            ASSERT_TRUE(m.hasMatch()) << text.toStdString();
            EXPECT_EQ(m.captured(1), file);
        }

    // As the remedy says.
    ASSERT_TRUE(run("chown", {"firebird", file}));
    db::Connection followed(params(server.host(), file));
    EXPECT_NO_THROW(followed.connect());
}
