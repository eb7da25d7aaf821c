// SPDX-License-Identifier: Apache-2.0

#include "addressing/ConfigFile.h"
#include "common/AppLocations.h"
#include "support/ScopedEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <chrono>
#include <fcntl.h>
#include <future>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class ConfigFileTest : public ::testing::Test {
protected:
    QString path() const { return dir_.filePath(QStringLiteral("config.ini")); }

    // As another program would leave it, byte for byte.
    void writeRaw(const QByteArray& bytes) const {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QByteArray readRaw() const {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir_;
};

} // namespace

TEST_F(ConfigFileTest, MatchesSectionsAndKeysWithoutCase) {
    writeRaw("[Cloud]\nTipo=3\nSetup=abc\n");
    ConfigFile ini(path());
    EXPECT_EQ(ini.ReadInteger("cloud", "tipo", -1), 3);
    EXPECT_EQ(ini.ReadString("CLOUD", "setup", "x"), "abc");

    // A write under another spelling replaces the value instead of adding a second key.
    ini.WriteInteger("CLOUD", "TIPO", 5);
    EXPECT_EQ(ini.ReadInteger("Cloud", "Tipo", -1), 5);
    EXPECT_EQ(readRaw().toLower().count("tipo="), 1) << readRaw().constData();
}

TEST_F(ConfigFileTest, ReadsAnotherProgramsCrLfFileAndKeepsItsForm) {
    writeRaw("\xEF\xBB\xBF[Database]\r\nUser=MARIO\r\npwd=segreta\r\n\r\n[Cloud]\r\nuser=abc\r\n");
    ConfigFile ini(path());
    EXPECT_EQ(ini.ReadString("Database", "User", "SYSDBA"), "MARIO");
    EXPECT_EQ(ini.ReadString("Database", "pwd", ""), "segreta");
    EXPECT_EQ(ini.ReadString("Cloud", "user", ""), "abc");

    ini.WriteString("Cloud", "Setup", "xyz");
    const QByteArray raw = readRaw();
    EXPECT_EQ(raw.count("\n"), raw.count("\r\n")) << raw.constData();
    EXPECT_TRUE(raw.startsWith("\xEF\xBB\xBF[Database]\r\n")) << raw.constData();
    EXPECT_TRUE(raw.contains("Setup=xyz\r\n")) << raw.constData();
    EXPECT_EQ(ini.ReadString("Database", "User", ""), "MARIO");
    EXPECT_EQ(ini.ReadString("Cloud", "user", ""), "abc");
}

TEST_F(ConfigFileTest, CutsValuesAt2047Characters) {
    const QString exact(2047, QLatin1Char('a'));
    const QString longer = QString(2047, QLatin1Char('b')) + QStringLiteral("cdef");
    ConfigFile ini(path());
    ini.WriteString("Cloud", "exact", exact);
    ini.WriteString("Cloud", "longer", longer);
    EXPECT_EQ(ini.ReadString("Cloud", "exact", ""), exact);
    EXPECT_EQ(ini.ReadString("Cloud", "longer", ""), longer.left(2047));
    // The file itself keeps the whole value.
    EXPECT_TRUE(readRaw().contains(longer.toUtf8()));
}

TEST_F(ConfigFileTest, ReadsDecimalAndHexIntegersElseTheDefault) {
    const struct {
        const char* text;
        int expected;
    } cases[] = {
        {"42", 42},
        {"-17", -17},
        {"+8", 8},
        {"0x1F", 31},
        {"0XfF", 255},
        {"0xFFFFFFFF", -1},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", -99},
        {"0x123456789", -99},
        {"abc", -99},
        {"$1F", -99},
        {"12abc", -99},
        {"0x", -99},
        {"", -99},
        {"1.5", -99},
        {"--1", -99},
    };
    ConfigFile ini(path());
    for (const auto& c : cases) {
        writeRaw(QByteArray("[Cloud]\r\ntipo=") + c.text + "\r\n");
        EXPECT_EQ(ini.ReadInteger("Cloud", "tipo", -99), c.expected) << c.text;
    }
    ini.WriteInteger("Cloud", "tipo", -5);
    EXPECT_EQ(ini.ReadInteger("Cloud", "tipo", 0), -5);
}

TEST_F(ConfigFileTest, DeletesOneKey) {
    ConfigFile ini(path());
    ini.WriteString("Cloud", "Setup", "s");
    ini.WriteString("Cloud", "user", "u");
    ini.DeleteKey("cloud", "SETUP");
    EXPECT_EQ(ini.ReadString("Cloud", "Setup", "gone"), "gone");
    EXPECT_EQ(ini.ReadString("Cloud", "user", ""), "u");
}

TEST_F(ConfigFileTest, MissingFileGivesDefaultsAndFirstWriteCreatesIt) {
    ConfigFile ini(path());
    EXPECT_EQ(ini.ReadString("Database", "User", "SYSDBA"), "SYSDBA");
    EXPECT_EQ(ini.ReadInteger("Cloud", "tipo", -1), -1);
    ini.DeleteKey("Cloud", "Setup");
    EXPECT_FALSE(QFile::exists(path()));

    ini.WriteString("Database", "User", QStringLiteral("Müller €"));
    EXPECT_TRUE(QFile::exists(path()));
    EXPECT_EQ(ini.ReadString("Database", "User", ""), QStringLiteral("Müller €"));
}

TEST_F(ConfigFileTest, EveryReadSeesTheFileAsItIsNow) {
    ConfigFile first(path());
    ConfigFile second(path());
    first.WriteString("Cloud", "user", "one");
    EXPECT_EQ(second.ReadString("Cloud", "user", ""), "one");
    second.WriteString("Cloud", "pwd", "two");
    EXPECT_EQ(first.ReadString("Cloud", "pwd", ""), "two");
    EXPECT_EQ(first.ReadString("Cloud", "user", ""), "one");

    writeRaw("[Cloud]\nuser=three\n");
    EXPECT_EQ(first.ReadString("Cloud", "user", ""), "three");
    EXPECT_EQ(first.ReadString("Cloud", "pwd", "none"), "none");
}

TEST_F(ConfigFileTest, ReportsAWriteThatCannotReachTheFile) {
    ConfigFile ini(dir_.filePath(QStringLiteral("no/such/folder/config.ini")));
    EXPECT_THROW(ini.WriteString("Cloud", "user", "u"), ConfigFileError);
}

// What another program keeps in the file stays byte for byte: a write changes
// the value on its key's line, or adds one line at the end of the section's
// last occurrence, or adds the section at the end.
TEST_F(ConfigFileTest, AWriteChangesOnlyTheLineOfItsKey) {
    const struct {
        const char* before;
        const char* section;
        const char* key;
        const char* value;
        const char* after;
    } cases[] = {
        {"; tool settings\r\n[Cloud]\r\n; why\r\nTipo = 3\r\nA=  x  \r\nfree text\r\n", "CLOUD",
         "tipo", "5",
         "; tool settings\r\n[Cloud]\r\n; why\r\nTipo = 5\r\nA=  x  \r\nfree text\r\n"},
        // The first of two equal keys, and the same key in another section, stay.
        {"[Database]\npwd=a\npwd=b\n[Cloud]\npwd=c\n", "Database", "pwd", "z",
         "[Database]\npwd=a\npwd=z\n[Cloud]\npwd=c\n"},
        {"[Database]\npwd=a\npwd=b\n[Cloud]\npwd=c\n", "Cloud", "pwd", "z",
         "[Database]\npwd=a\npwd=b\n[Cloud]\npwd=z\n"},
        // A new key goes after the section's last key, before the blank line
        // and the comment that belong to the next section.
        {"[Cloud]\nuser=u\n\n; login\n[Database]\nUser=X\n", "Cloud", "Setup", "s",
         "[Cloud]\nuser=u\nSetup=s\n\n; login\n[Database]\nUser=X\n"},
        // Repeated sections stay apart: a known key is changed where it is, a
        // new one joins the last occurrence.
        {"[Cloud]\nuser=u\n[Database]\nUser=X\n[Cloud]\npwd=p\n", "Cloud", "user", "v",
         "[Cloud]\nuser=v\n[Database]\nUser=X\n[Cloud]\npwd=p\n"},
        {"[Cloud]\nuser=u\n[Database]\nUser=X\n[Cloud]\npwd=p\n", "Cloud", "Setup", "s",
         "[Cloud]\nuser=u\n[Database]\nUser=X\n[Cloud]\npwd=p\nSetup=s\n"},
        {"[Cloud]\n[Database]\nUser=X", "Cloud", "user", "u",
         "[Cloud]\nuser=u\n[Database]\nUser=X"},
        {"[Database]\nUser=X\n; the end", "Cloud", "tipo", "1",
         "[Database]\nUser=X\n; the end\n[Cloud]\ntipo=1\n"},
        {"\xEF\xBB\xBF[Database]\r\nUser=X", "Cloud", "user", "\xC3\xA8",
         "\xEF\xBB\xBF[Database]\r\nUser=X\r\n[Cloud]\r\nuser=\xC3\xA8\r\n"},
        // Commented out, or a key that only begins the same way: not the key.
        {"[Cloud]\n;user=old\nusername=n\n", "Cloud", "user", "u",
         "[Cloud]\n;user=old\nusername=n\nuser=u\n"},
        {"", "Cloud", "user", "u", "[Cloud]\nuser=u\n"},
        // A Windows-1252 file stays one: the value goes in its code page.
        {"; Propriet\xE0 \x93studio\x94\r\n[Cloud]\r\nuser=a\r\n", "Cloud", "user",
         "\xC3\xA8\xE2\x82\xAC", "; Propriet\xE0 \x93studio\x94\r\n[Cloud]\r\nuser=\xE8\x80\r\n"},
        {"[Database]\r\nUser=M\xFCller\r\n", "Cloud", "Setup", "caff\xC3\xA8",
         "[Database]\r\nUser=M\xFCller\r\n[Cloud]\r\nSetup=caff\xE8\r\n"},
    };
    ConfigFile ini(path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        writeRaw(c.before);
        ini.WriteString(c.section, c.key, QString::fromUtf8(c.value));
        EXPECT_EQ(readRaw(), QByteArray(c.after));
        EXPECT_EQ(ini.ReadString(c.section, c.key, "none"), QString::fromUtf8(c.value));
    }
}

TEST_F(ConfigFileTest, ADeleteRemovesOnlyTheLinesOfItsKey) {
    writeRaw("[Cloud]\r\nSetup=s\r\n; keep\r\nsetup = t\r\nuser=u\r\n[Database]\r\nSetup=d");
    ConfigFile ini(path());
    ini.DeleteKey("cloud", "SETUP");
    EXPECT_EQ(readRaw(), "[Cloud]\r\n; keep\r\nuser=u\r\n[Database]\r\nSetup=d");
    EXPECT_EQ(ini.ReadString("Cloud", "Setup", "gone"), "gone");
}

// UTF-8, the last of two equal keys wins, blanks around a value and one pair
// of double quotes around it are not part of it, comments are not keys.
TEST_F(ConfigFileTest, ReadsAsDecided) {
    writeRaw("[Cloud]\nuser=first\nUSER=last\npwd=\"a b\"\nSetup =  x y  \n;tipo=4\n"
             "[Database]\nUser=M\xC3\xBCller\npwd= \" x \" \nhalf=\"a\n");
    ConfigFile ini(path());
    const struct {
        const char* section;
        const char* key;
        QString expected;
    } cases[] = {
        {"Cloud", "user", "last"},
        {"Cloud", "pwd", "a b"},
        {"Database", "pwd", " x "},
        {"Database", "half", "\"a"},
        {"Cloud", "Setup", "x y"},
        {"Cloud", "tipo", "none"},
        {"Database", "User", QStringLiteral("Müller")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ini.ReadString(c.section, c.key, "none"), c.expected) << c.key;
}

// Whatever a value holds at its ends, it reads back as written, and writing
// it again changes nothing: a key's line never grows by a blank per write.
TEST_F(ConfigFileTest, EveryValueReadsBackAsWrittenWriteAfterWrite) {
    const QString values[] = {" x",   "x ", "  a b  ", "\tx\t",   " ",     "\"a b\"",    "\"",
                              "\"\"", "",   "a\"b",    "\" q \"", "plain", "\"\" x \"\""};
    for (const QString& value : values) {
        SCOPED_TRACE(value.toStdString());
        for (const QByteArray& before : {QByteArray(), QByteArray("[Cloud]\r\nuser=  old  \r\n")}) {
            writeRaw(before);
            ConfigFile ini(path());
            QByteArray previous;
            for (int write = 1; write <= 3; ++write) {
                ini.WriteString("Cloud", "user", value);
                EXPECT_EQ(ini.ReadString("Cloud", "user", "none"), value) << write;
                if (write > 1)
                    EXPECT_EQ(readRaw(), previous) << write;
                previous = readRaw();
            }
        }
    }
}

// A line break in a section, key or value would make the rest of it a line,
// a key, of its own; a NUL would make the whole file read as no text. The
// write is refused and the file stays as it was.
TEST_F(ConfigFileTest, ALineBreakOrNulIsRefusedAndTheFileStays) {
    const QByteArray before = "[Database]\r\nUser=MARIO\r\n";
    const struct {
        QString section, key, value;
    } cases[] = {
        {"Cloud", "user", "abc\r\nUser=intruso"},
        {"Cloud", "user", "abc\nUser=intruso"},
        {"Cloud", "user", "abc\r"},
        {"Cloud", "user", QString("abc") + QChar(0) + "def"},
        {"Cloud", "user\nUser", "x"},
        {"Cloud]\n[Database", "user", "x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.section + "/" + c.key + "=" + c.value).toStdString());
        writeRaw(before);
        ConfigFile ini(path());
        try {
            ini.WriteString(c.section, c.key, c.value);
            ADD_FAILURE() << "written";
        } catch (const ConfigFileError& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains("line break")) << e.what();
        }
        EXPECT_EQ(readRaw(), before);
        EXPECT_EQ(ini.ReadString("Database", "User", "none"), "MARIO");
    }
}

// As a Windows editor leaves it: not valid UTF-8, so every line is read in
// Windows-1252, whatever line holds the byte that is not UTF-8.
TEST_F(ConfigFileTest, ReadsAFileThatIsNotUtf8AsWindows1252) {
    writeRaw("; Gestionale \x93Studio\x94 \x96 impostazioni\r\n"
             "[Database]\r\nUser=SYSDBA\r\npwd=Pa\xDFwort\x80\r\n"
             "[Stampa]\r\nIntestazione=Dott. Nicol\xF2 D'Al\xF2\r\n");
    ConfigFile ini(path());
    const struct {
        const char* section;
        const char* key;
        QString expected;
    } cases[] = {
        {"Database", "User", "SYSDBA"},
        {"database", "PWD", QStringLiteral("Paßwort€")},
        {"Stampa", "Intestazione", QStringLiteral("Dott. Nicolò D'Alò")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ini.ReadString(c.section, c.key, "none"), c.expected) << c.key;
}

// Written in UTF-8, the value would read back as other characters; the
// character that has no byte is named and the file stays as it was.
TEST_F(ConfigFileTest, AWriteOfACharacterAWindows1252FileLacksIsRefused) {
    const QByteArray before = "[Database]\r\nUser=M\xFCller\r\n";
    writeRaw(before);
    ConfigFile ini(path());
    const struct {
        QString value;
        QString named;
    } cases[] = {
        {QStringLiteral("Łukasz"), QStringLiteral("\"Ł\"")},
        {QStringLiteral("dente 🦷"), QStringLiteral("\"🦷\"")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        try {
            ini.WriteString("Database", "User", c.value);
            ADD_FAILURE() << "written";
        } catch (const ConfigFileError& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(c.named)) << e.what();
        }
        EXPECT_EQ(readRaw(), before);
        EXPECT_EQ(ini.ReadString("Database", "User", ""), QStringLiteral("Müller"));
    }
}

// A FIFO would block the reader for ever and a device would never end: only
// a regular file is read; what is wrong is told once per file.
TEST_F(ConfigFileTest, ReadsOnlyARegularTextFileAndWarnsOnce) {
    struct Warning {
        QString file;
        ConfigFileProblem problem;
    };
    QList<Warning> warnings;
    ConfigFile::SetWarningHandler(
        [&](const QString& file, ConfigFileProblem problem, const QString&) {
            warnings.append({file, problem});
        });
    const QString fifo = dir_.filePath(QStringLiteral("fifo.ini"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString folder = dir_.filePath(QStringLiteral("folder.ini"));
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString binary = dir_.filePath(QStringLiteral("binary.ini"));
    {
        QFile file(binary);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("[Database]\nUser=X\n\0\xFF\xFE", 21));
    }
    const QString large = dir_.filePath(QStringLiteral("large.ini"));
    {
        QFile file(large);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Database]\nUser=X\n");
        while (file.size() <= ConfigFile::kMaxFileSize)
            file.write(QByteArray(1023, ';') + '\n');
    }
    const struct {
        QString file;
        ConfigFileProblem problem;
    } cases[] = {
        {fifo, ConfigFileProblem::NotRegular},
        {large, ConfigFileProblem::TooLarge},
        {folder, ConfigFileProblem::NotRegular},
        {QStringLiteral("/dev/zero"), ConfigFileProblem::NotRegular},
        {binary, ConfigFileProblem::NotText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        warnings.clear();
        ConfigFile ini(c.file);
        auto read = std::async(std::launch::async, [&] {
            return ini.ReadString("Database", "User", "SYSDBA") +
                   ini.ReadString("Database", "pwd", "-");
        });
        if (read.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
            // Let the blocked reader go before failing.
            ::close(::open(QFile::encodeName(c.file).constData(), O_WRONLY | O_NONBLOCK));
            FAIL() << "the read did not return";
        }
        EXPECT_EQ(read.get(), "SYSDBA-");
        ASSERT_EQ(warnings.size(), 1);
        EXPECT_EQ(warnings[0].file, c.file);
        EXPECT_EQ(warnings[0].problem, c.problem);
    }
    ConfigFile::SetWarningHandler({});
    EXPECT_THROW(ConfigFile(fifo).WriteString("Cloud", "user", "u"), ConfigFileError);
    EXPECT_THROW(ConfigFile(folder).WriteString("Cloud", "user", "u"), ConfigFileError);
    // Not replaced by a regular file either.
    EXPECT_FALSE(QFileInfo(fifo).isFile());
}

TEST(GetConfigIni, IsTheProgramsConfigIni) {
    const std::unique_ptr<ConfigFile> ini = GetConfigIni();
    ASSERT_NE(ini, nullptr);
    EXPECT_EQ(ini->FileName(), AppLocations::Current().ConfigIni());
}

// Defaults stand behind the file key by key, the first file of defaults
// before the others; a key the file holds, even empty, wins.
TEST_F(ConfigFileTest, DefaultsFillTheKeysTheFileLacks) {
    const QString first = dir_.filePath(QStringLiteral("first.ini"));
    const QString second = dir_.filePath(QStringLiteral("second.ini"));
    const auto write = [](const QString& file, const QByteArray& text) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    writeRaw("[Database]\nUser=MARIO\nvuoto=\n");
    write(first, "[database]\nuser=PRIMO\npwd=dal-primo\n[Cloud]\nhost=nuvola.example\n");
    write(second, "[Database]\npwd=dal-secondo\nvuoto=pieno\nPorta=3051\n[Cloud]\nhost=altra\n");
    const ConfigFile ini(path(), {first, dir_.filePath(QStringLiteral("assente.ini")), second});
    const struct {
        const char *section, *key;
        QString value, from; // from: the file holding it, empty for none
    } cases[] = {
        {"Database", "User", "MARIO", path()},   {"Database", "vuoto", "", path()},
        {"Database", "pwd", "dal-primo", first}, {"CLOUD", "Host", "nuvola.example", first},
        {"Database", "porta", "3051", second},   {"Database", "nessuna", "predefinito", QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(ini.ReadString(c.section, c.key, "predefinito"), c.value);
        EXPECT_EQ(ini.FileHolding(c.section, c.key), c.from);
    }
    EXPECT_EQ(ini.ReadInteger("Database", "Porta", -1), 3051);
}

// Writes and deletes reach the file alone; a deleted key shows its default
// again, and the files of defaults keep every byte.
TEST_F(ConfigFileTest, WritesNeverTouchTheDefaults) {
    const QString defaults = dir_.filePath(QStringLiteral("defaults.ini"));
    const QByteArray text = "[Database]\npwd=comune\nUser=ADMIN\n";
    {
        QFile f(defaults);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    ConfigFile ini(path(), {defaults});
    ini.WriteString("Database", "pwd", "mia");
    ini.WriteString("Cloud", "user", "u");
    EXPECT_EQ(ini.ReadString("Database", "pwd", ""), "mia");
    EXPECT_EQ(ini.ReadString("Database", "User", ""), "ADMIN");
    ini.DeleteKey("Database", "pwd");
    ini.DeleteKey("Database", "User");
    EXPECT_EQ(ini.ReadString("Database", "pwd", ""), "comune");
    EXPECT_EQ(ini.ReadString("Database", "User", ""), "ADMIN");
    EXPECT_EQ(readRaw(), "[Database]\n[Cloud]\nuser=u\n");
    QFile f(defaults);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), text);
}

// An installed copy reads the system's defaults behind the user's own file;
// a portable one its own file only.
TEST(OpenConfigIni, TheSystemsDefaultsStandBehindAnInstalledCopysFile) {
    QTemporaryDir dir;
    const auto at = [&](const QString& name) { return QDir(dir.path()).filePath(name); };
    qvtest::ScopedEnvironment env;
    env.set("HOME", QFile::encodeName(at("home")));
    env.unset("XDG_CONFIG_HOME");
    env.set("XDG_CONFIG_DIRS", QFile::encodeName(at("etc/xdg") + ":" + at("opt/xdg")));
    const QString system = at("etc/xdg/QVImpKardelo/config.ini");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(system).absolutePath()));
    {
        QFile f(system);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Cloud]\nhost=nuvola.example\n");
    }
    ASSERT_TRUE(QDir().mkpath(at("installed")));
    ASSERT_TRUE(QDir().mkpath(at("portable")));
    {
        QFile f(at("portable/config.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }

    const std::unique_ptr<ConfigFile> installed =
        OpenConfigIni(AppLocations::ForExecutableFolder(at("installed")));
    EXPECT_EQ(installed->FileName(), at("home/.config/QVImpKardelo/config.ini"));
    EXPECT_EQ(installed->ReadString("Cloud", "host", ""), "nuvola.example");
    installed->WriteString("Cloud", "host", "mia.example");
    EXPECT_EQ(installed->ReadString("Cloud", "host", ""), "mia.example");
    EXPECT_EQ(installed->FileHolding("Cloud", "host"), installed->FileName());

    const std::unique_ptr<ConfigFile> portable =
        OpenConfigIni(AppLocations::ForExecutableFolder(at("portable")));
    EXPECT_TRUE(portable->DefaultFiles().isEmpty());
    EXPECT_EQ(portable->ReadString("Cloud", "host", "nessuno"), "nessuno");
}
