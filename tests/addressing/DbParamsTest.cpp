// SPDX-License-Identifier: Apache-2.0

#include "addressing/DbParams.h"
#include "common/AppLocations.h"
#include "common/ExecutableFolder.h"
#include "db/DbError.h"

#include <gtest/gtest.h>

namespace {

// One row of the table: the builder it calls, that builder's inputs and the exact text it must
// return. Login rows use user and password and ignore fileKind and schema, and the other rows do
// the opposite.
struct Case {
    const char* what;
    bool login; // BuildDbLoginParams (user, password) instead of BuildDbParams (fileKind, schema)
    QString host;
    QString file;
    int dbKind;
    int fileKind;
    QString schema;
    QString user;
    QString password;
    QString expected;
};

} // namespace

// Texts are compared whole, so every line break counts. Lines are joined by CRLF, the driver line
// has a CRLF on each side, and each login line starts with its own CRLF and is written only when
// its value is not empty.
TEST(DbParams, BuildsTheExactText) {
    // A file name with neither a slash nor a backslash gets this folder in front. On kind 0 this
    // happens even when a host is given, so "a.fdb" is expected as db + "a.fdb", and an empty name
    // leaves just the folder.
    const QString db = AppLocations::Current().DatabaseFolder() + PathSeparator();
    const QString winFile = QStringLiteral("C:\\Dati\\ARCHIVIO.FDB");
    // Because fb ends with a CRLF and a login line begins with one, the expected text holds an
    // empty line between the driver line and user_name.
    const QString fb = QStringLiteral("\r\nDriverID=FB\r\n");
    const QString my = QStringLiteral("\r\nDriverID=MySQL\r\n");
    const QString sysdba = QStringLiteral("SYSDBA");
    // The equals sign checks that values go in unescaped: the line reads password=pa=ss.
    const QString pw = QStringLiteral("pa=ss");

    // On the MySQL kinds with a schema, file kinds 0 to 3 give schema, letter and file joined by
    // underscores, as in sch1_c_studio for file kind 1. Other file kinds leave the Database line
    // empty but keep its line break and the AliasName line. Without a schema only Database=file is
    // written. Kind 1 with a schema writes the bare file and an AliasName line. Kinds 3 and -1
    // give an empty text, and kind 5 gives only the login lines.
    const Case cases[] = {
        {"local file", true, "", winFile, 0, 0, "", sysdba, pw,
         "Database=" + winFile + fb + "\r\nuser_name=SYSDBA\r\npassword=pa=ss"},
        {"remote file", true, "192.168.1.10", winFile, 0, 0, "", sysdba, pw,
         "Server=192.168.1.10\r\nDatabase=" + winFile + fb +
             "\r\nuser_name=SYSDBA\r\npassword=pa=ss"},
        {"bare file name", true, "", "ARCHIVIO.FDB", 0, 0, "", sysdba, pw,
         "Database=" + db + "ARCHIVIO.FDB" + fb + "\r\nuser_name=SYSDBA\r\npassword=pa=ss"},
        {"bare file name with a host still gets the local folder", false, "srv", "a.fdb", 0, 0, "",
         "", "", "Server=srv\r\nDatabase=" + db + "a.fdb" + fb},
        {"empty file names the default folder itself", false, "", "", 0, 0, "", "", "",
         "Database=" + db + fb},
        {"a slash keeps the file unchanged", false, "", "data/archivio.fdb", 0, 0, "", "", "",
         "Database=data/archivio.fdb" + fb},
        {"a backslash keeps the file unchanged", false, "", "\\\\server\\share\\a.fdb", 0, 0, "",
         "", "", "Database=\\\\server\\share\\a.fdb" + fb},
        {"values go in untrimmed", false, " h ", "C:\\a b\\x=y.fdb ", 0, 0, "", "", "",
         "Server= h \r\nDatabase=C:\\a b\\x=y.fdb " + fb},
        {"Firebird ignores file kind and schema", false, "", "a.fdb", 0, 9, "sch", "", "",
         "Database=" + db + "a.fdb" + fb},
        {"cloud database", false, "192.168.1.20", "studio", 2, 1, "sch1", "", "",
         "Server=192.168.1.20\r\nDatabase=sch1_c_studio\r\nAliasName=studio" + my},
        {"file kind 0", false, "", "f", 2, 0, "s", "", "", "Database=s_p_f\r\nAliasName=f" + my},
        {"file kind 2", false, "", "f", 2, 2, "s", "", "", "Database=s_a_f\r\nAliasName=f" + my},
        {"file kind 3", false, "", "f", 2, 3, "s", "", "", "Database=s_m_f\r\nAliasName=f" + my},
        {"file kind 7 drops the Database line", false, "", "studio", 2, 7, "sch", "", "",
         "\r\nAliasName=studio" + my},
        {"file kind -1 with a host", false, "h", "studio", 2, -1, "sch", "", "",
         "Server=h\r\n\r\nAliasName=studio" + my},
        {"kind 2 without schema names the file", false, "", "studio", 2, 1, "", "", "",
         "Database=studio" + my},
        {"kind 2 with schema but no file", false, "", "", 2, 1, "sch", "", "",
         "\r\nAliasName=" + my},
        {"kind 1 with schema", false, "", "studio", 1, 3, "sch", "", "",
         "Database=studio\r\nAliasName=studio" + my},
        {"kind 1 with a host", false, "h", "studio", 1, 0, "", "", "",
         "Server=h\r\nDatabase=studio" + my},
        {"kind 1 with nothing", false, "", "", 1, 0, "", "", "", my},
        {"kind 2 with nothing", false, "", "", 2, 0, "", "", "", my},
        {"kind 3", false, "h", "f", 3, 0, "s", "", "", ""},
        {"kind -1", false, "h", "f", -1, 0, "s", "", "", ""},
        {"kind 5 with login", true, "h", "f", 5, 0, "", "u", "p", "\r\nuser_name=u\r\npassword=p"},
        {"empty login adds nothing", true, "h", "C:/x.fdb", 0, 0, "", "", "",
         "Server=h\r\nDatabase=C:/x.fdb" + fb},
        {"password without user", true, "", "C:/x.fdb", 0, 0, "", "", "p",
         "Database=C:/x.fdb" + fb + "\r\npassword=p"},
        {"login on a MySQL kind uses no schema", true, "", "studio", 2, 0, "", "u", "",
         "Database=studio" + my + "\r\nuser_name=u"},
    };
    for (const Case& c : cases) {
        const QString text = c.login
                                 ? BuildDbLoginParams(c.host, c.file, c.dbKind, c.user, c.password)
                                 : BuildDbParams(c.host, c.file, c.dbKind, c.fileKind, c.schema);
        EXPECT_EQ(text, c.expected) << c.what;
    }
}

// A line break in any value would make a line of its own: the rest of a
// file name would be taken for another key, a port would be lost.
TEST(DbParams, AValueWithALineBreakIsRefused) {
    // Each case puts a LF or a CRLF into exactly one of the four values, so each field's refusal
    // is checked on its own.
    const struct {
        QString host, file, user, password;
    } cases[] = {
        {"", "/dati/quelvar\n_pazienti.fdb", "SYSDBA", "pw"},
        {"localhost\n/3050", "/dati/a.fdb", "SYSDBA", "pw"},
        {"", "a.fdb", "SYSDBA\r\nDatabase=/altro.fdb", "pw"},
        {"", "a.fdb", "SYSDBA", "pw\nServer=altro"},
    };
    // Both kind 0, which writes the Firebird driver line, and kind 1, which writes the MySQL one,
    // must throw db::DbError rather than return a text.
    for (const auto& c : cases) {
        SCOPED_TRACE((c.host + "|" + c.file + "|" + c.user).toStdString());
        EXPECT_THROW(BuildDbLoginParams(c.host, c.file, 0, c.user, c.password), db::DbError);
        EXPECT_THROW(BuildDbLoginParams(c.host, c.file, 1, c.user, c.password), db::DbError);
    }
    // BuildDbParams refuses too, here with the break at the end of the file name on kind 2.
    EXPECT_THROW(BuildDbParams("", "studio\n", 2, 1, "sch"), db::DbError);
}

TEST(DbParams, DefaultDatabaseFolderIsTheProgramsDatabaseFolder) {
    // The default folder is expected with a forward slash appended, while the table test above
    // joins the same folder with PathSeparator().
    EXPECT_EQ(DefaultDatabaseFolder(), AppLocations::Current().DatabaseFolder() + "/");
}
