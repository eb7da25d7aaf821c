#include "addressing/ConfigFile.h"
#include "common/ExecutableFolder.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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

TEST(GetConfigIni, IsConfigIniBesideTheExecutable) {
    const std::unique_ptr<ConfigFile> ini = GetConfigIni();
    ASSERT_NE(ini, nullptr);
    EXPECT_EQ(ini->FileName(), ExecutableFolder() + QStringLiteral("config.ini"));
}
