// SPDX-License-Identifier: Apache-2.0

#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>

class AppLocations;

// Raised when a write cannot reach the file; the message names the file.
class ConfigFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Why a config file reads as empty although it is there.
enum class ConfigFileProblem {
    NotRegular, // a folder, a FIFO, a device: never opened for reading
    Unreadable, // detail: the system's words
    NotText,    // holds a NUL byte, which no text does
    TooLarge,   // over ConfigFile::kMaxFileSize: not a profile file
};

// A Windows-style profile (ini) file, UTF-8, or Windows-1252 when it is not
// valid UTF-8 (as a Windows editor leaves it). Section and key names match
// without regard to case; of two equal keys the last wins; blanks around a
// value and one pair of double quotes around it are not part of it.
// Nothing is cached: every read loads the file and every write goes to it,
// so two objects on one path see each other's writes. A write changes only
// the line of its key, or adds one. A missing file reads as empty; the first
// write creates it; only a regular file is read or written.
// Files of defaults, when given, are read after the file itself, key by key:
// a key the file lacks is taken from the first of them that holds it. They
// are never written; deleting a key from the file lets a default show again.
class ConfigFile {
public:
    // Told once per file and process when a file reads as empty although it
    // is there; by default nobody is told.
    using WarningHandler =
        std::function<void(const QString& fileName, ConfigFileProblem, const QString& detail)>;
    static void SetWarningHandler(WarningHandler handler);

    // Longest value a read returns; longer values are cut.
    static constexpr int kMaxValueLength = 2047;
    // Far above any profile file; a larger one is neither read nor edited.
    static constexpr qint64 kMaxFileSize = 16 * 1024 * 1024;

    explicit ConfigFile(QString fileName, QStringList defaultFiles = {});

    const QString& FileName() const { return fileName_; }
    const QStringList& DefaultFiles() const { return defaultFiles_; }
    // The file a read of the key takes its value from; empty when none
    // holds it.
    QString FileHolding(const QString& section, const QString& key) const;

    QString ReadString(const QString& section, const QString& key,
                       const QString& defaultValue) const;
    // Decimal, or hexadecimal after "0x"; anything else gives defaultValue.
    std::int32_t ReadInteger(const QString& section, const QString& key,
                             std::int32_t defaultValue) const;

    // In a Windows-1252 file the value is written in Windows-1252, so that the
    // file stays in one encoding; a character it lacks is a ConfigFileError.
    // A value with blanks at its ends, or in double quotes, is written in
    // double quotes, so that every value reads back as written; a section,
    // key or value holding a line break or a NUL is a ConfigFileError.
    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteInteger(const QString& section, const QString& key, std::int32_t value);
    void DeleteKey(const QString& section, const QString& key);

private:
    QString fileName_;
    QStringList defaultFiles_;
};

// The program's config.ini, beside the executable or in the user's
// configuration folder, with the system's defaults behind it for an
// installed copy (AppLocations). Nothing is read until the first call on the
// object.
std::unique_ptr<ConfigFile> GetConfigIni();
std::unique_ptr<ConfigFile> OpenConfigIni(const AppLocations& where);
