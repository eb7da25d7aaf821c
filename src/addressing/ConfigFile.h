#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <stdexcept>

// Raised when a write cannot reach the file; the message names the file.
class ConfigFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A Windows-style profile (ini) file. Section and key names match without
// regard to case. Nothing is cached: every read loads the file and every
// write rewrites it, so two objects on one path see each other's writes.
// A missing file reads as empty; the first write creates it.
class ConfigFile {
public:
    // Longest value a read returns; longer values are cut.
    static constexpr int kMaxValueLength = 2047;

    explicit ConfigFile(QString fileName);

    const QString& FileName() const { return fileName_; }

    QString ReadString(const QString& section, const QString& key,
                       const QString& defaultValue) const;
    // Decimal, or hexadecimal after "0x"; anything else gives defaultValue.
    std::int32_t ReadInteger(const QString& section, const QString& key,
                             std::int32_t defaultValue) const;

    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteInteger(const QString& section, const QString& key, std::int32_t value);
    void DeleteKey(const QString& section, const QString& key);

private:
    QString fileName_;
};

// The configuration file beside the executable: ExecutableFolder() + "config.ini".
// Nothing is read until the first call on the object.
std::unique_ptr<ConfigFile> GetConfigIni();
