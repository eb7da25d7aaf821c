// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "db/Connection.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace qvtest {

// A new embedded Firebird database in a folder of its own that goes away
// with the object.
class TempFirebird {
public:
    // charSet: the database's default character set (empty: NONE).
    explicit TempFirebird(const QString& charSet = {}, const QString& fileName = "test.fdb");
    ~TempFirebird();

    QString path() const { return path_; }
    QString dir() const { return dir_.path(); }
    // Parameter text that opens this database on the embedded engine.
    QString params() const;
    db::Connection& connection() { return *connection_; }

private:
    QTemporaryDir dir_;
    QString path_;
    std::unique_ptr<db::Connection> connection_;
};

// Value of an environment variable that names a test server; empty when it is
// absent. Tests then skip, unless CI is set, when they must fail.
QString serverSetting(const char* name);
bool mustHaveServers();

} // namespace qvtest

// Skips (or fails, under CI) the current test when a server setting is absent.
#define QV_REQUIRE_SERVER(var)                                                                     \
    do {                                                                                           \
        if (qvtest::serverSetting(var).isEmpty()) {                                                \
            if (qvtest::mustHaveServers())                                                         \
                FAIL() << var << " is not set, but CI requires the test servers";                  \
            GTEST_SKIP() << var << " is not set: no test server";                                  \
        }                                                                                          \
    } while (0)
