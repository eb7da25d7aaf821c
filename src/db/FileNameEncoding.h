// SPDX-License-Identifier: Apache-2.0

#pragma once

namespace db {

// Makes the process's character type (LC_CTYPE) UTF-8 when the environment's
// is not, keeping the environment's language where it has a UTF-8 form; the
// other categories stay as they are. The embedded engine turns a file name
// into the bytes the system calls get through the character type in force
// at its first attachment, and keeps that choice: under a C or ASCII locale
// an accented folder could never be opened. File names on disk are UTF-8, as
// Qt takes them to be. Returns whether the character type is UTF-8 now.
// Programs call it at start, before any thread; the first attachment calls
// it again, which is then a no-op.
bool UseUtf8FileNames();

} // namespace db
