// SPDX-License-Identifier: Apache-2.0

#include "db/firebird/SqlParameters.h"

namespace db {

namespace {
// A name after ":" must begin with a letter or underscore, so text such as ":1" or "::" is copied
// as it is and never becomes a marker.
bool isNameStart(QChar c) {
    return c.isLetter() || c == QLatin1Char('_');
}
// Later characters may also be digits or "$"; the first character that fails this test ends the
// name.
bool isNamePart(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}
} // namespace

// Walks the text once, copying it to sql; each branch copies or replaces one whole token and moves
// i past it. Example: "a = :id and b = ':x'" gives "a = ? and b = ':x'" with markers ["id"].
SqlParameters SqlParameters::parse(const QString& text) {
    SqlParameters out;
    out.sql.reserve(text.size());
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            // A doubled quote inside stays inside; both halves are copied.
            qsizetype j = i + 1;
            while (j < n) {
                if (text[j] == c) {
                    if (j + 1 < n && text[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // An unclosed quote leaves j at n, so the rest of the text is copied as quoted.
            const qsizetype end = qMin(j + 1, n);
            out.sql += text.mid(i, end - i);
            i = end;
        } else if (c == QLatin1Char('-') && i + 1 < n && text[i + 1] == QLatin1Char('-')) {
            // The newline is not part of the copied comment; the next pass copies it as an
            // ordinary character.
            qsizetype j = text.indexOf(QLatin1Char('\n'), i);
            if (j < 0)
                j = n;
            out.sql += text.mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char('/') && i + 1 < n && text[i + 1] == QLatin1Char('*')) {
            qsizetype j = text.indexOf(QStringLiteral("*/"), i + 2);
            // An unclosed block comment runs to the end of the text.
            j = j < 0 ? n : j + 2;
            out.sql += text.mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char(':') && i + 1 < n && isNameStart(text[i + 1])) {
            qsizetype j = i + 1;
            while (j < n && isNamePart(text[j]))
                ++j;
            out.markers << text.mid(i + 1, j - i - 1);
            out.sql += QLatin1Char('?');
            i = j;
        } else {
            out.sql += c;
            ++i;
        }
    }
    return out;
}

// Checks each marker against the names already kept, so markers ["Id", "x", "ID"] give ["Id",
// "x"]: the first spelling wins.
QStringList SqlParameters::names() const {
    QStringList distinct;
    for (const QString& m : markers)
        if (!distinct.contains(m, Qt::CaseInsensitive))
            distinct << m;
    return distinct;
}

} // namespace db
