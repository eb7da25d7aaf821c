// SPDX-License-Identifier: Apache-2.0

#include "diagnosis/FileFacts.h"

#include <QFileInfo>
#include <QStorageInfo>

#ifdef Q_OS_UNIX
#include <pwd.h>
#include <unistd.h>
#endif

namespace diagnosis {

namespace {

// Maps Qt's owner, group and other permission flags to chmod's octal bits. For example, owner read
// and write, group read and other read give 0644.
unsigned modeOf(QFileDevice::Permissions p) {
    unsigned mode = 0;
    const std::pair<QFileDevice::Permission, unsigned> bits[] = {
        {QFileDevice::ReadOwner, 0400}, {QFileDevice::WriteOwner, 0200},
        {QFileDevice::ExeOwner, 0100},  {QFileDevice::ReadGroup, 040},
        {QFileDevice::WriteGroup, 020}, {QFileDevice::ExeGroup, 010},
        {QFileDevice::ReadOther, 04},   {QFileDevice::WriteOther, 02},
        {QFileDevice::ExeOther, 01}};
    for (const auto& [flag, bit] : bits)
        if (p.testFlag(flag))
            mode |= bit;
    return mode;
}

} // namespace

// Returns nullopt for an empty path, or when neither the file nor its folder exists. For a missing
// file, owner, group and mode stay empty and only the storage facts are filled in, taken from its
// folder.
std::optional<FileFacts> localFileFacts(const QString& path) {
    if (path.isEmpty())
        return std::nullopt;
    const QFileInfo file(path);
    const QFileInfo folder(file.absolutePath());
    if (!file.exists() && !folder.exists())
        return std::nullopt;
    FileFacts facts;
    facts.exists = file.exists();
    if (facts.exists) {
        facts.owner = file.owner();
        facts.group = file.group();
        facts.mode = modeOf(file.permissions());
    }
    // An invalid storage leaves readOnlyMedium false, the root empty and bytesAvailable at -1,
    // which means unknown.
    const QStorageInfo storage(facts.exists ? file.absoluteFilePath() : folder.absoluteFilePath());
    if (storage.isValid()) {
        facts.readOnlyMedium = storage.isReadOnly();
        facts.storageRoot = storage.rootPath();
        facts.bytesAvailable = storage.bytesAvailable();
    }
    return facts;
}

// On Unix, the name of the effective user, or the numeric uid when there is no passwd entry.
// Elsewhere, the USERNAME environment variable, which may be empty.
QString processAccount() {
#ifdef Q_OS_UNIX
    if (const passwd* pw = getpwuid(geteuid()))
        return QString::fromLocal8Bit(pw->pw_name);
    return QString::number(geteuid());
#else
    return qEnvironmentVariable("USERNAME");
#endif
}

// Four octal digits, zero-padded: 0644 gives "0644" and 0 gives "0000".
QString modeText(unsigned mode) {
    return QStringLiteral("%1").arg(mode, 4, 8, QLatin1Char('0'));
}

} // namespace diagnosis
