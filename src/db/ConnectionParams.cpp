// SPDX-License-Identifier: Apache-2.0

#include "db/ConnectionParams.h"

#include "common/ControlCharacters.h"
#include "db/DbError.h"

#include <QCoreApplication>

namespace db {

namespace {

// Shared by set and line; the message names the key with its whitespace collapsed and never shows
// the value.
void refuseLineEnd(const QString& key, const QString& value) {
    if (holdsLineEnd(key) || holdsLineEnd(value))
        throw DbError(QCoreApplication::translate(
                          "ConnectionParams",
                          "the connection parameter %1 holds a line break or a NUL character: "
                          "it cannot be part of a connection")
                          .arg(key.simplified()));
}

} // namespace

// One key=value line as parse reads it; refusing breaks keeps the pair from turning into more than
// one line.
QString ConnectionParams::line(const QString& key, const QString& value) {
    refuseLineEnd(key, value);
    return key + QLatin1Char('=') + value;
}

// CRLF and lone CR become LF first; blank lines are skipped, a line without '=' is a key with an
// empty value, and only the key is trimmed: "Role= a=b" gives Role and " a=b".
ConnectionParams ConnectionParams::parse(const QString& text) {
    ConnectionParams params;
    QString normalised = text;
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normalised.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList lines = normalised.split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        if (line.trimmed().isEmpty())
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            params.set(line.trimmed(), QString());
        else
            params.set(line.left(eq).trimmed(), line.mid(eq + 1));
    }
    return params;
}

QString ConnectionParams::value(const QString& key) const {
    for (const auto& [k, v] : entries_)
        if (k.compare(key, Qt::CaseInsensitive) == 0)
            return v;
    return {};
}

bool ConnectionParams::contains(const QString& key) const {
    for (const auto& entry : entries_)
        if (entry.first.compare(key, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// A key already present in any letter case keeps its place and first spelling; only the value
// changes, so a key repeated in parsed text ends with its last value.
void ConnectionParams::set(const QString& key, const QString& value) {
    refuseLineEnd(key, value);
    for (auto& entry : entries_) {
        if (entry.first.compare(key, Qt::CaseInsensitive) == 0) {
            entry.second = value;
            return;
        }
    }
    entries_.emplace_back(key, value);
}

// Joined with CRLF, without a trailing line break.
QString ConnectionParams::toText() const {
    QStringList lines;
    for (const auto& [k, v] : entries_)
        lines << k + QLatin1Char('=') + v;
    return lines.join(QStringLiteral("\r\n"));
}

// The part of Server before the first slash: "srv/3051" gives "srv".
QString ConnectionParams::host() const {
    const QString server = value(QStringLiteral("Server")).trimmed();
    const qsizetype slash = server.indexOf(QLatin1Char('/'));
    return slash < 0 ? server : server.left(slash);
}

// An explicit Port wins over the number after Server's slash; no port, or text that is no number,
// gives 0.
int ConnectionParams::port() const {
    const QString explicitPort = value(QStringLiteral("Port")).trimmed();
    if (!explicitPort.isEmpty())
        return explicitPort.toInt();
    const QString server = value(QStringLiteral("Server")).trimmed();
    const qsizetype slash = server.indexOf(QLatin1Char('/'));
    return slash < 0 ? 0 : server.mid(slash + 1).toInt();
}

} // namespace db
