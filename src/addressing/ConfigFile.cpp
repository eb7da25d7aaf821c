#include "addressing/ConfigFile.h"

#include "addressing/IntegerText.h"
#include "common/ExecutableFolder.h"

#include <QFile>
#include <QSaveFile>

// Text is kept as UTF-8 bytes and turned into QString here, so no converter is needed.
#define SI_NO_CONVERSION
#include <SimpleIni.h>

#include <optional>
#include <string>

namespace {

struct LoadedIni {
    LoadedIni() { ini.SetSpaces(false); } // "key=value", as profile writers do
    CSimpleIniA ini{true, false, false};  // the "A" flavour folds case; "CaseA" does not
    bool crLf = false;
    bool byteOrderMark = false;
};

// A file that is missing or unreadable reads as empty, as a profile does.
void Load(const QString& fileName, LoadedIni& loaded) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray data = file.readAll();
    loaded.crLf = data.contains("\r\n");
    loaded.byteOrderMark = data.startsWith("\xEF\xBB\xBF");
    loaded.ini.LoadData(data.constData(), static_cast<size_t>(data.size()));
}

void Save(const QString& fileName, const LoadedIni& loaded) {
    std::string text;
    if (loaded.ini.Save(text, loaded.byteOrderMark) < 0)
        throw ConfigFileError("Impossibile scrivere il file " + fileName.toStdString());
    QByteArray data = QByteArray::fromStdString(text);
    // Keep the line ends (and mark) the file already had, so another program's file stays its own.
    if (loaded.crLf)
        data.replace("\n", "\r\n");

    // Written aside and renamed, so a failed write never leaves half a file.
    QSaveFile file(fileName);
    file.setDirectWriteFallback(true); // a writable file in a read-only folder
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
        throw ConfigFileError("Impossibile scrivere il file " + fileName.toStdString() + ": " +
                              file.errorString().toStdString());
}

std::optional<QString> Find(const QString& fileName, const QString& section, const QString& key) {
    LoadedIni loaded;
    Load(fileName, loaded);
    const char* value =
        loaded.ini.GetValue(section.toUtf8().constData(), key.toUtf8().constData(), nullptr);
    if (value == nullptr)
        return std::nullopt;
    return QString::fromUtf8(value);
}

} // namespace

ConfigFile::ConfigFile(QString fileName) : fileName_(std::move(fileName)) {}

QString ConfigFile::ReadString(const QString& section, const QString& key,
                               const QString& defaultValue) const {
    const std::optional<QString> value = Find(fileName_, section, key);
    if (!value)
        return defaultValue;
    return value->left(kMaxValueLength);
}

std::int32_t ConfigFile::ReadInteger(const QString& section, const QString& key,
                                     std::int32_t defaultValue) const {
    return ParseInt32(ReadString(section, key, QString()), false).value_or(defaultValue);
}

void ConfigFile::WriteString(const QString& section, const QString& key, const QString& value) {
    LoadedIni loaded;
    Load(fileName_, loaded);
    if (loaded.ini.SetValue(section.toUtf8().constData(), key.toUtf8().constData(),
                            value.toUtf8().constData()) < 0)
        throw ConfigFileError("Impossibile scrivere il file " + fileName_.toStdString());
    Save(fileName_, loaded);
}

void ConfigFile::WriteInteger(const QString& section, const QString& key, std::int32_t value) {
    WriteString(section, key, QString::number(value));
}

void ConfigFile::DeleteKey(const QString& section, const QString& key) {
    LoadedIni loaded;
    Load(fileName_, loaded);
    if (loaded.ini.Delete(section.toUtf8().constData(), key.toUtf8().constData()))
        Save(fileName_, loaded);
}

std::unique_ptr<ConfigFile> GetConfigIni() {
    return std::make_unique<ConfigFile>(ExecutableFolder() + QStringLiteral("config.ini"));
}
