// SPDX-License-Identifier: Apache-2.0

#include "addressing/ConfigFile.h"

#include "addressing/IntegerText.h"
#include "addressing/ProfileText.h"
#include "common/AppLocations.h"
#include "common/ControlCharacters.h"
#include "common/RegularFile.h"
#include "common/Windows1252.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QStringDecoder>

// Text is read as UTF-8 bytes and turned into QString here, so no converter is needed.
#define SI_NO_CONVERSION
#include <SimpleIni.h>

#include <mutex>
#include <optional>
#include <string>

namespace {

std::mutex warningMutex;
ConfigFile::WarningHandler warningHandler;
QSet<QString> warnedFiles;

void Warn(const QString& fileName, ConfigFileProblem problem, const QString& detail = {}) {
    ConfigFile::WarningHandler handler;
    {
        const std::lock_guard<std::mutex> lock(warningMutex);
        if (!warningHandler || warnedFiles.contains(fileName))
            return;
        warnedFiles.insert(fileName);
        handler = warningHandler;
    }
    handler(fileName, problem, detail);
}

QString WriteError(const QString& fileName, const QString& why = {}) {
    if (why.isEmpty())
        return QCoreApplication::translate("ConfigFile", "Cannot write the file %1").arg(fileName);
    return QCoreApplication::translate("ConfigFile", "Cannot write the file %1: %2")
        .arg(fileName, why);
}

bool IsUtf8(const QByteArray& data) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(data);
    return !decoder.hasError();
}

const QByteArray kUtf8Mark = QByteArrayLiteral("\xEF\xBB\xBF");

// The file's text as UTF-8 bytes for the reader. Not valid UTF-8: written
// in the code page of the practices' Windows machines.
QByteArray AsUtf8(const QByteArray& data) {
    if (IsUtf8(data))
        return data;
    const QByteArray text = data.startsWith(kUtf8Mark) ? data.mid(kUtf8Mark.size()) : data;
    return Windows1252::Decode(text).toUtf8();
}

// Text for a line of the file, in the file's encoding: a Windows-1252 file
// stays one, so that its other lines still read as they did.
QByteArray InFileEncoding(const QString& fileName, const QByteArray& file, const QString& text) {
    if (IsUtf8(file))
        return text.toUtf8();
    QByteArray bytes;
    for (const char32_t c : text.toUcs4()) {
        const std::optional<unsigned char> byte =
            c <= 0xFFFF ? Windows1252::ByteOf(static_cast<char16_t>(c)) : std::nullopt;
        if (!byte) {
            const QString why =
                QCoreApplication::translate(
                    "ConfigFile", "the character \"%1\" does not exist in the file's encoding "
                                  "(Windows-1252)")
                    .arg(QString::fromUcs4(&c, 1));
            throw ConfigFileError(WriteError(fileName, why).toStdString());
        }
        bytes.append(static_cast<char>(*byte));
    }
    return bytes;
}

// The file's bytes for an edit: empty when it is missing, an error when it
// is there but cannot be read whole, so that a write never drops its text.
QByteArray LoadForWrite(const QString& fileName) {
    const RegularFileRead read = readRegularFile(fileName, ConfigFile::kMaxFileSize);
    switch (read.status) {
    case RegularFileRead::Status::Read:
        if (read.cut)
            throw ConfigFileError(
                WriteError(fileName, QCoreApplication::translate("ConfigFile", "file too large"))
                    .toStdString());
        return read.bytes;
    case RegularFileRead::Status::Missing:
        return {};
    case RegularFileRead::Status::NotRegular:
        throw ConfigFileError(
            WriteError(fileName, QCoreApplication::translate("ConfigFile", "not a regular file"))
                .toStdString());
    case RegularFileRead::Status::Failed:
        break;
    }
    throw ConfigFileError(WriteError(fileName, read.reason).toStdString());
}

// A line break would make the rest of a value a line, a key, of its own; a
// NUL would make the whole file read as no text.
void RefuseLineEnds(const QString& fileName, const QString& section, const QString& key,
                    const QString& value) {
    if (!holdsLineEnd(section) && !holdsLineEnd(key) && !holdsLineEnd(value))
        return;
    const QString why = QCoreApplication::translate(
                            "ConfigFile", "the value of [%1] %2 holds a line break or a NUL "
                                          "character, which the file cannot keep in one line")
                            .arg(section.simplified(), key.simplified());
    throw ConfigFileError(WriteError(fileName, why).toStdString());
}

bool IsBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// The reader drops blanks around a value and one pair of double quotes
// around it: a value with blanks at its ends, or in quotes itself, goes in
// quotes, so that it reads back as written.
QString AsWritten(const QString& value) {
    const QChar quote = QLatin1Char('"');
    const bool blankEnds = !value.isEmpty() && (IsBlank(value.front()) || IsBlank(value.back()));
    const bool quoted = value.size() >= 2 && value.front() == quote && value.back() == quote;
    return blankEnds || quoted ? quote + value + quote : value;
}

void Save(const QString& fileName, const QByteArray& data) {
    // Written aside and renamed, so a failed write never leaves half a file.
    QSaveFile file(fileName);
    file.setDirectWriteFallback(true); // a writable file in a read-only folder
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
        throw ConfigFileError(WriteError(fileName, file.errorString()).toStdString());
}

// A file that is missing or cannot be read reads as empty, as a profile does.
std::optional<QString> Find(const QString& fileName, const QString& section, const QString& key) {
    const RegularFileRead read = readRegularFile(fileName, ConfigFile::kMaxFileSize);
    switch (read.status) {
    case RegularFileRead::Status::Read:
        break;
    case RegularFileRead::Status::Missing:
        return std::nullopt;
    case RegularFileRead::Status::NotRegular:
        Warn(fileName, ConfigFileProblem::NotRegular);
        return std::nullopt;
    case RegularFileRead::Status::Failed:
        Warn(fileName, ConfigFileProblem::Unreadable, read.reason);
        return std::nullopt;
    }
    if (read.cut) {
        Warn(fileName, ConfigFileProblem::TooLarge);
        return std::nullopt;
    }
    if (read.bytes.contains('\0')) {
        Warn(fileName, ConfigFileProblem::NotText);
        return std::nullopt;
    }
    const QByteArray text = AsUtf8(read.bytes);
    CSimpleIniA ini{true, false, false}; // the "A" flavour folds case; "CaseA" does not
    ini.SetQuotes(true);
    if (ini.LoadData(text.constData(), static_cast<size_t>(text.size())) < 0) {
        Warn(fileName, ConfigFileProblem::NotText);
        return std::nullopt;
    }
    const char* value =
        ini.GetValue(section.toUtf8().constData(), key.toUtf8().constData(), nullptr);
    if (value == nullptr)
        return std::nullopt;
    return QString::fromUtf8(value);
}

} // namespace

ConfigFile::ConfigFile(QString fileName, QStringList defaultFiles)
    : fileName_(std::move(fileName)), defaultFiles_(std::move(defaultFiles)) {}

QString ConfigFile::FileHolding(const QString& section, const QString& key) const {
    if (Find(fileName_, section, key))
        return fileName_;
    for (const QString& file : defaultFiles_)
        if (Find(file, section, key))
            return file;
    return QString();
}

QString ConfigFile::ReadString(const QString& section, const QString& key,
                               const QString& defaultValue) const {
    std::optional<QString> value = Find(fileName_, section, key);
    for (qsizetype i = 0; !value && i < defaultFiles_.size(); ++i)
        value = Find(defaultFiles_[i], section, key);
    if (!value)
        return defaultValue;
    return value->left(kMaxValueLength);
}

std::int32_t ConfigFile::ReadInteger(const QString& section, const QString& key,
                                     std::int32_t defaultValue) const {
    return ParseInt32(ReadString(section, key, QString()), false).value_or(defaultValue);
}

void ConfigFile::SetWarningHandler(WarningHandler handler) {
    const std::lock_guard<std::mutex> lock(warningMutex);
    warningHandler = std::move(handler);
    warnedFiles.clear();
}

void ConfigFile::WriteString(const QString& section, const QString& key, const QString& value) {
    RefuseLineEnds(fileName_, section, key, value);
    const QByteArray file = LoadForWrite(fileName_);
    const auto encode = [&](const QString& text) { return InFileEncoding(fileName_, file, text); };
    Save(fileName_, SetProfileValue(file, encode(section), encode(key), encode(AsWritten(value))));
}

void ConfigFile::WriteInteger(const QString& section, const QString& key, std::int32_t value) {
    WriteString(section, key, QString::number(value));
}

void ConfigFile::DeleteKey(const QString& section, const QString& key) {
    const QByteArray file = LoadForWrite(fileName_);
    const auto encode = [&](const QString& text) { return InFileEncoding(fileName_, file, text); };
    const std::optional<QByteArray> edited = DeleteProfileKey(file, encode(section), encode(key));
    if (edited)
        Save(fileName_, *edited);
}

std::unique_ptr<ConfigFile> GetConfigIni() {
    return OpenConfigIni(AppLocations::Current());
}

std::unique_ptr<ConfigFile> OpenConfigIni(const AppLocations& where) {
    // A write into the user's own folder, before anything was ever written
    // there, must find the folder.
    if (!where.IsPortable())
        QDir().mkpath(QFileInfo(where.ConfigIni()).absolutePath());
    return std::make_unique<ConfigFile>(where.ConfigIni(), where.SystemConfigInis());
}
