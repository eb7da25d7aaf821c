// SPDX-License-Identifier: Apache-2.0

#pragma once

#include <QString>

// Whether two paths name one existing file: the same device and inode, so a
// symbolic link, a hard link or another spelling of the path is caught. A
// path that does not exist names no file.
bool IsSameFile(const QString& a, const QString& b);
