// SPDX-License-Identifier: Apache-2.0

#include "db/FileNameEncoding.h"

#include <QByteArray>

#include <clocale>
#include <langinfo.h>
#include <strings.h>

namespace db {

namespace {

// Compares the current LC_CTYPE codeset to "UTF-8" or "UTF8", ignoring case.
bool utf8CharacterType() {
    const char* codeset = nl_langinfo(CODESET);
    return codeset != nullptr &&
           (strcasecmp(codeset, "UTF-8") == 0 || strcasecmp(codeset, "UTF8") == 0);
}

} // namespace

// Other than the first check, success comes only by switching the process's LC_CTYPE, a change
// every later locale-dependent call sees.
bool UseUtf8FileNames() {
    if (utf8CharacterType())
        return true;
    // "it_IT.ISO-8859-1@euro" gives "it_IT.UTF-8"; "C" gives "C.UTF-8".
    QByteArray language = setlocale(LC_CTYPE, nullptr);
    // indexOf gives -1 when the character is absent, and left(-1) keeps everything. So
    // "it_IT.ISO-8859-1@euro" becomes "it_IT.ISO-8859-1", then "it_IT".
    language = language.left(language.indexOf('@')).left(language.indexOf('.'));
    for (const QByteArray& name :
         {language + ".UTF-8", QByteArray("C.UTF-8"), QByteArray("C.utf8")})
        if (setlocale(LC_CTYPE, name.constData()) != nullptr && utf8CharacterType())
            return true;
    return false;
}

} // namespace db
