// SPDX-License-Identifier: Apache-2.0

#pragma once

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace db {

// The connection-parameter text: lines "key=value" separated by CR LF or LF.
// Keys are matched without regard to letter case; the last one wins. No
// value ever makes a line of its own: one holding a line break (or a NUL,
// which would cut it short on its way to the engine) is refused with a
// DbError naming its key, never its value, which may be a password.
class ConnectionParams {
public:
    ConnectionParams() = default;
    static ConnectionParams parse(const QString& text);
    // "key=value", for a builder of the text; refuses a value as set() does.
    static QString line(const QString& key, const QString& value);

    QString value(const QString& key) const;
    bool contains(const QString& key) const;
    void set(const QString& key, const QString& value);
    // The text again, lines joined with CR LF, keys as first written.
    QString toText() const;

    // Server "host" or "host/port"; Port overrides the port in Server.
    QString host() const;
    int port() const; // 0 when none is given

private:
    std::vector<std::pair<QString, QString>> entries_;
};

} // namespace db
