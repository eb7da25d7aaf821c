#pragma once

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace db {

// The connection-parameter text: lines "key=value" separated by CR LF or LF.
// Keys are matched without regard to letter case; the last one wins.
class ConnectionParams {
public:
    ConnectionParams() = default;
    static ConnectionParams parse(const QString& text);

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
