// SPDX-License-Identifier: Apache-2.0

#include "common/SameFile.h"

#include <QFile>

#include <sys/stat.h>

// Device and inode together name one file; an inode number alone can repeat on another file
// system.
bool IsSameFile(const QString& a, const QString& b) {
    struct stat first {};
    struct stat second {};
    if (::stat(QFile::encodeName(a).constData(), &first) != 0 ||
        ::stat(QFile::encodeName(b).constData(), &second) != 0)
        return false;
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}
