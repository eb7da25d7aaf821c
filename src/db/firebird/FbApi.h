// SPDX-License-Identifier: Apache-2.0

#pragma once

// Small helpers over fbclient's object interface. Not part of the public API.

#include "db/ColumnType.h"
#include "db/DbError.h"

#include <firebird/Interface.h>
#include <ibase.h>

#include <QString>
#include <memory>

namespace db::fb {

Firebird::IMaster* master();
Firebird::IUtil* util();

// A status vector that raises DbError when a call failed.
class Status {
public:
    Status();
    ~Status();
    Status(const Status&) = delete;
    Status& operator=(const Status&) = delete;

    Firebird::CheckStatusWrapper* get() { return &wrapper_; }
    Firebird::CheckStatusWrapper* operator->() { return &wrapper_; }
    bool failed() const;
    // The error of the last call, its text prefixed with what we were doing.
    DbError error(const QString& context) const;
    void check(const QString& context) const {
        if (failed())
            throw error(context);
    }

private:
    Firebird::IStatus* status_; // borrowed from this thread's spare ones
    Firebird::CheckStatusWrapper wrapper_;
};

// The engine's SQL_* number of a described column, nullable bit cleared.
ColumnType columnType(unsigned engineType);

template <class T> struct Releaser {
    void operator()(T* p) const {
        if (!p)
            return;
        if constexpr (requires { p->release(); })
            p->release();
        else
            p->dispose();
    }
};
template <class T> using Ref = std::unique_ptr<T, Releaser<T>>;

} // namespace db::fb
