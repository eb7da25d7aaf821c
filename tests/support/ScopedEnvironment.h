// SPDX-License-Identifier: Apache-2.0

#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>

namespace qvtest {

// Sets or clears environment variables for one scope and puts back what was
// there before, so that a test's HOME or XDG_* never leaks into the next.
class ScopedEnvironment {
public:
    ScopedEnvironment() = default;
    ~ScopedEnvironment() {
        for (auto it = saved_.crbegin(); it != saved_.crend(); ++it) {
            if (it->was)
                qputenv(it->name.constData(), it->value);
            else
                qunsetenv(it->name.constData());
        }
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

    void set(const char* name, const QByteArray& value) {
        remember(name);
        qputenv(name, value);
    }
    void unset(const char* name) {
        remember(name);
        qunsetenv(name);
    }

private:
    struct Saved {
        QByteArray name;
        bool was;
        QByteArray value;
    };
    void remember(const char* name) {
        saved_.append({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
    }
    QList<Saved> saved_;
};

} // namespace qvtest
