// SPDX-License-Identifier: Apache-2.0

#pragma once

#include <QByteArray>
#include <QString>

// What reading a file the operator named gave.
struct RegularFileRead {
    enum class Status {
        Read,       // bytes hold the file's start, up to the limit asked for
        Missing,    // no such file
        NotRegular, // a folder, a FIFO, a device, a socket: never read
        Failed,     // it could not be opened or read; reason says why
    };
    Status status = Status::Failed;
    QByteArray bytes;
    bool cut = false; // the file holds more than the limit
    QString reason;   // the system's words, for Failed
};

// Reads at most maxBytes of path, and only when it is a regular file: a FIFO
// would hang the reader and a device such as /dev/zero would never end. The
// check is made on the opened file, so a swap between check and read does not
// get past it.
RegularFileRead readRegularFile(const QString& path, qint64 maxBytes);
