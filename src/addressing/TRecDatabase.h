// SPDX-License-Identifier: Apache-2.0

#pragma once

#include <QString>

#include <cstdint>

// Where one database lives and how to log in to it. Its text form is one
// entry name="value"; per field, in the order the fields are declared here.
struct TRecDatabase {
    QString fgdb;
    QString host;
    QString user;
    QString pwd;
    QString role; // for MySQL, the port as decimal text
    QString pwdfile;
    QString vista;
    QString schema;
    bool local = false;
    std::int16_t protoc = 0;
    bool login = false;
    bool loginfile = false;
    bool inactive = false;

    QString ToString() const;
    // Sets the fields that FromValue names; every other field keeps its value.
    // A value that does not convert leaves its field unchanged.
    void FromString(const QString& FromValue);

    friend bool operator==(const TRecDatabase&, const TRecDatabase&) = default;
};
