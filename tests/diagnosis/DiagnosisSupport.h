// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "db/Connection.h"
#include "db/DbError.h"

#include <QFile>
#include <QString>
#include <gtest/gtest.h>

namespace qvtest {

// The error a connection gives when it cannot open, with the facts the
// front doors attach.
inline db::DbError openingError(const QString& params, db::DatabaseRole role = {},
                                db::LoginOrigin login = {}) {
    db::Connection c(params);
    c.setOrigin(role, std::move(login));
    try {
        c.connect();
    } catch (const db::DbError& e) {
        return e;
    }
    ADD_FAILURE() << "the database opened";
    return db::DbError(QStringLiteral("opened"));
}

inline QString embeddedParams(const QString& file) {
    return QStringLiteral("DriverID=FB\r\nDatabase=%1\r\nuser_name=SYSDBA").arg(file);
}

// Writes the on-disk structure version a file's header claims (the header
// page holds the major version, flagged, at byte 18 and the minor at 64).
inline bool claimStructure(const QString& file, int major, int minor) {
    QFile f(file);
    if (!f.open(QIODevice::ReadWrite))
        return false;
    const auto put = [&](qint64 at, quint16 value) {
        const char bytes[2] = {char(value & 0xFF), char(value >> 8)};
        return f.seek(at) && f.write(bytes, 2) == 2;
    };
    return put(18, quint16(0x8000 | major)) && put(64, quint16(minor));
}

} // namespace qvtest
