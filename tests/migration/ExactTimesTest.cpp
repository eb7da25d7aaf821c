// SPDX-License-Identifier: Apache-2.0

#include "MigrationTestSupport.h"
#include "migration/run/ImportModule.h"
#include "support/TempFirebird.h"

#include <QDir>
#include <QFile>
#include <QUuid>
#include <gtest/gtest.h>

using qvtest::rows;
using qvtest::run;

namespace {

// Times at the edges of the engine's ten-thousandths of a second, written as
// the engine writes them.
struct Moment {
    const char* what;
    const char* stamp; // nullptr: null
    const char* time;
};
const Moment Moments[] = {
    {"the last ten-thousandth of a day", "2023-12-31 23:59:59.9999", "23:59:59.9999"},
    {"half a millisecond", "2024-02-29 10:00:00.0005", "10:00:00.0005"},
    {"one ten-thousandth past midnight", "2024-03-01 00:00:00.0001", "00:00:00.0001"},
    {"midnight", "2024-03-02 00:00:00.0000", "00:00:00.0000"},
    {"before 1900 and the engine's day zero", "1858-11-16 12:34:56.7891", "12:34:56.7891"},
    {"null", nullptr, nullptr},
};

// Wraps the text in a cast so the engine reads it as the named type; a null text gives a bare SQL
// null. For example, ("10:00:00.0005", "time") gives "cast('10:00:00.0005' as time)".
QString literal(const char* text, const char* type) {
    return text ? QStringLiteral("cast('%1' as %2)").arg(QLatin1String(text), QLatin1String(type))
                : QStringLiteral("null");
}

// A patient per moment, with the moment as the time of the patient's
// record and of an image; a treatment dated by a DATE that the target keeps
// as a TIMESTAMP.
void MakeFiles(db::Connection& source, db::Connection& target) {
    // The source patient file is built with a timestamp variant of its schema, and the extra
    // columns below hold the moments under test.
    run(source, qvtest::SourcePatientFileSchema(QStringLiteral("timestamp")));
    run(source,
        {"alter table anagrafica add inserito timestamp, add ora time",
         "alter table clinica add eseguita date", "alter table immagini add ripresa timestamp"});
    // Codes start at 1 and follow the order of Moments, so each moment's position also fixes its
    // patient, record and image keys and the order of the rows read back.
    int code = 0;
    for (const Moment& m : Moments) {
        ++code;
        // Each moment goes into three tables under the same code: the patient's inserito and ora,
        // a record for that patient, and an image taken at the same timestamp.
        run(source,
            {QStringLiteral("insert into anagrafica (codice_cliente, cognome, inserito, ora) "
                            "values (%1, 'Paziente', %2, %3)")
                 .arg(code)
                 .arg(literal(m.stamp, "timestamp"), literal(m.time, "time")),
             QStringLiteral("insert into cartelle values (%1, %1, '2020-01-01', null, null)")
                 .arg(code),
             QStringLiteral("insert into immagini values (%1, %1, %1, 'foto.jpg', %2)")
                 .arg(code)
                 .arg(literal(m.stamp, "timestamp"))});
    }
    // One treatment for patient 1, dated by a DATE, checks that the target's TIMESTAMP column
    // receives that day at midnight.
    run(source, {"insert into clinica values (1, 1, 1, '1', 'Visita', '1899-12-30')"});
    // The target gets the same extra columns, but eseguita is a timestamp there, so the import has
    // to widen the source DATE.
    qvtest::MakeTargetPatientFile(target);
    run(target,
        {"alter table anagrafica add inserito timestamp", "alter table anagrafica add ora time",
         "alter table clinica add eseguita timestamp",
         "alter table immagini add ripresa timestamp"});
}

// Imports source into target, then reads the target as the engine writes
// its values.
void CopyAndCompare(const QString& sourceParams, db::Connection& source,
                    const QString& targetParams, db::Connection& target) {
    MakeFiles(source, target);
    migration::ImportModule module;
    module.IBDatabaseKD.setParams(sourceParams);
    module.IBDatabaseKD.connect();
    module.IBDatabaseFile.setParams(targetParams);
    module.IBDatabaseFile.connect();
    // The import reads through IBDatabaseKD and writes through IBDatabaseFile, so both must be
    // connected before this call.
    const migration::ImportSummary s = module.ImportaPazienti();
    // No moment may be refused, and the verification must count every carried value as identical,
    // so a difference of even one ten-thousandth fails here.
    EXPECT_EQ(s.refused.size(), 0);
    ASSERT_TRUE(s.verification);
    EXPECT_TRUE(s.verification->clean()) << s.verification->summaryLine().toStdString();
    EXPECT_EQ(s.verification->identical(), s.verification->carried());

    QStringList patients, images;
    int code = 0;
    for (const Moment& m : Moments) {
        ++code;
        // The expected rows use the same code order and the literal texts from Moments, and a null
        // moment is expected as "<null>".
        patients << QStringLiteral("%1|%2|%3")
                        .arg(code)
                        .arg(m.stamp ? m.stamp : "<null>", m.time ? m.time : "<null>");
        images << (m.stamp ? m.stamp : "<null>");
    }
    module.IBDatabaseKD.disconnect();
    module.IBDatabaseFile.disconnect();
    // A varchar(24) cast yields the engine's full timestamp text, 10 date characters, a space and
    // 13 time characters, as in "2023-12-31 23:59:59.9999"; varchar(13) fits "23:59:59.9999".
    EXPECT_EQ(rows(target, "select codice_cliente, cast(inserito as varchar(24)),"
                           " cast(ora as varchar(13)) from anagrafica order by 1"),
              patients);
    EXPECT_EQ(rows(target, "select cast(ripresa as varchar(24)) from immagini"
                           " order by codice_cliente"),
              images);
    // A date with no time part is expected to arrive at midnight, "1899-12-30 00:00:00.0000".
    EXPECT_EQ(rows(target, "select cast(eseguita as varchar(24)) from clinica"),
              QStringList{"1899-12-30 00:00:00.0000"});
}

} // namespace

TEST(ExactTimes, EveryTenThousandthArrivesAndTheComparisonSeesItOnTheEmbeddedEngine) {
    // Both databases are temporary and are opened without a server.
    qvtest::TempFirebird source;
    qvtest::TempFirebird target;
    CopyAndCompare(source.params(), source.connection(), target.params(), target.connection());
}

// Through a server the rows travel in groups of rows, in messages of their own.
TEST(ExactTimes, EveryTenThousandthArrivesAndTheComparisonSeesItThroughAServer) {
    // Needs the server named by the QV_TEST_FB_SERVER setting.
    QV_REQUIRE_SERVER("QV_TEST_FB_SERVER");
    const auto params = [](const QString& file) {
        // The connection parameters are key=value pairs separated by CR LF.
        return QStringLiteral("DriverID=FB\r\nServer=%1\r\nDatabase=%2\r\nuser_name=%3\r\n"
                              "password=%4")
            .arg(qvtest::serverSetting("QV_TEST_FB_SERVER"), file,
                 qvtest::serverSetting("QV_TEST_FB_USER"),
                 qvtest::serverSetting("QV_TEST_FB_PASSWORD"));
    };
    const QDir folder(qvtest::serverSetting("QV_TEST_FB_DIR"));
    // A fresh UUID in each file name keeps the source and target files apart from each other and
    // from other runs in the same server folder.
    const QString sourceFile =
        folder.filePath(QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".fdb"));
    const QString targetFile =
        folder.filePath(QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".fdb"));
    {
        // The connections live in this block, so they are closed before the database files are
        // removed.
        db::Connection source(params(sourceFile));
        source.createDatabase();
        db::Connection target(params(targetFile));
        target.createDatabase();
        CopyAndCompare(params(sourceFile), source, params(targetFile), target);
    }
    QFile::remove(sourceFile);
    QFile::remove(targetFile);
}
