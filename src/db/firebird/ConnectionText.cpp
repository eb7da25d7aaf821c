// SPDX-License-Identifier: Apache-2.0

#include "db/firebird/ConnectionText.h"

#include "common/Windows1252.h"
#include "db/CharacterSet.h"
#include "db/DbError.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringDecoder>
#include <optional>

namespace db {

namespace {

// Looks at UTF-16 code units, so any surrogate counts as beyond ASCII; empty text is ASCII.
bool isAscii(const QString& text) {
    for (const QChar c : text)
        if (c.unicode() > 0x7f)
            return false;
    return true;
}

// The first character of text that is not ASCII, a surrogate pair whole.
QString firstBeyondAscii(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].unicode() <= 0x7f)
            continue;
        // A lone surrogate is returned by itself, since it has no partner to join.
        const bool pair =
            i + 1 < text.size() && text[i].isHighSurrogate() && text[i + 1].isLowSurrogate();
        return text.mid(i, pair ? 2 : 1);
    }
    return {};
}

// The code point is shown in hexadecimal, padded to four digits: "€" gives U+20AC.
DbError cannotCarry(const QString& character, const QString& charSet) {
    return DbError(QCoreApplication::translate("ConnectionText",
                                               "The character \"%1\" (U+%2) of a statement has no "
                                               "place in the character set %3 it is sent in")
                       .arg(character)
                       .arg(character.toUcs4().value(0), 4, 16, QLatin1Char('0'))
                       .arg(charSet));
}

// The set an introducer right before position end of text names, upper-cased.
QString introducerBefore(const QString& text) {
    // The underscore must follow the start of the text or a character that can't be part of a
    // name, so "my_set " does not match. \w also takes digits and underscores: "_ISO8859_1 " gives
    // ISO8859_1.
    static const QRegularExpression introducer(QStringLiteral(R"((?:^|[^\w$])_(\w+)\s*$)"));
    const QRegularExpressionMatch m = introducer.match(text);
    return m.hasMatch() ? m.captured(1).toUpper() : QString();
}

// Where the quoted text that opens at i ends (one past its closing quote),
// and its characters. A doubled quote inside stands for one; q'{...}' holds
// its text between the two brackets.
qsizetype literalEnd(const QString& sql, qsizetype i, bool alternative, QString* text) {
    // A quote with nothing after it, or a literal that never closes, runs to the end of sql.
    const qsizetype n = sql.size();
    if (alternative) {
        if (i + 1 >= n)
            return n;
        const QChar open = sql[i + 1];
        const QChar close = open == QLatin1Char('(')   ? QLatin1Char(')')
                            : open == QLatin1Char('[') ? QLatin1Char(']')
                            : open == QLatin1Char('{') ? QLatin1Char('}')
                            : open == QLatin1Char('<') ? QLatin1Char('>')
                                                       : open;
        for (qsizetype j = i + 2; j + 1 < n; ++j) {
            if (sql[j] == close && sql[j + 1] == QLatin1Char('\'')) {
                *text = sql.mid(i + 2, j - i - 2);
                return j + 2;
            }
        }
        return n;
    }
    // 'it''s' gives the text it's, and its end is one past the last quote.
    text->clear();
    qsizetype j = i + 1;
    while (j < n) {
        if (sql[j] == QLatin1Char('\'')) {
            if (j + 1 < n && sql[j + 1] == QLatin1Char('\'')) {
                *text += QLatin1Char('\'');
                j += 2;
                continue;
            }
            return j + 1;
        }
        *text += sql[j];
        ++j;
    }
    return n;
}

// The bytes {0xE9} give x'E9'.
QString hexLiteral(const QByteArray& bytes) {
    return QStringLiteral("x'") + QString::fromLatin1(bytes.toHex().toUpper()) + QLatin1Char('\'');
}

} // namespace

// " utf8 " becomes UTF8, which is read as Kind::Utf8.
ConnectionText::ConnectionText(const QString& charSet) : charSet_(charSet.trimmed().toUpper()) {
    if (charSet_.isEmpty())
        charSet_ = QStringLiteral("NONE");
    if (charSet_ == QLatin1String("NONE"))
        kind_ = Kind::None;
    else if (charSet_ == QLatin1String("UTF8") || charSet_ == QLatin1String("UNICODE_FSS"))
        kind_ = Kind::Utf8;
    else if (charSet_ == QLatin1String("WIN1252"))
        kind_ = Kind::Windows1252;
    else if (charSet_ == QLatin1String("ISO8859_1"))
        kind_ = Kind::Latin1;
    else
        kind_ = Kind::Other;
}

QByteArray ConnectionText::encoded(const QString& text) const {
    // Pure ASCII goes as its own bytes, and the set is not consulted.
    if (isAscii(text))
        return text.toLatin1();
    switch (kind_) {
    case Kind::None:
    // Under NONE the engine takes the bytes as they come, and names must reach it as UTF-8.
    case Kind::Utf8:
        return text.toUtf8();
    case Kind::Windows1252:
    case Kind::Latin1:
    case Kind::Other:
        break;
    }
    QString missing;
    // The error names the character that was reported missing, else the text's first character
    // beyond ASCII.
    if (std::optional<QByteArray> bytes = encodeExactly(text, charSetNamed(charSet_), &missing))
        return *bytes;
    throw cannotCarry(missing.isEmpty() ? firstBeyondAscii(text) : missing, charSet_);
}

QByteArray ConnectionText::statement(const QString& sql) const {
    // Only NONE with text beyond ASCII needs its literals rewritten; every other case is encoded
    // whole.
    if (kind_ != Kind::None || isAscii(sql))
        return encoded(sql);
    return withLiterals(sql);
}

QByteArray ConnectionText::withLiterals(const QString& sql) const {
    // Quoted names and comments are copied untouched, so a quote inside them never opens a
    // literal.
    QString out;
    out.reserve(sql.size() + 16);
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];
        if (c == QLatin1Char('"')) {
            // A doubled quote inside stays inside.
            qsizetype j = i + 1;
            // A doubled quote is stepped over in one move of two; the loop stops at a lone quote,
            // and end takes in that quote, or runs to n when the name never closes.
            while (j < n && (sql[j] != c || (j + 1 < n && sql[j + 1] == c)))
                j += sql[j] == c ? 2 : 1;
            const qsizetype end = qMin(j + 1, n);
            out += QStringView(sql).mid(i, end - i);
            i = end;
            continue;
        }
        if ((c == QLatin1Char('-') || c == QLatin1Char('/')) && i + 1 < n &&
            sql[i + 1] == (c == QLatin1Char('-') ? QLatin1Char('-') : QLatin1Char('*'))) {
            qsizetype j = c == QLatin1Char('-') ? sql.indexOf(QLatin1Char('\n'), i)
                                                : sql.indexOf(QStringLiteral("*/"), i + 2);
            j = j < 0 ? n : (c == QLatin1Char('-') ? j : j + 2);
            out += QStringView(sql).mid(i, j - i);
            i = j;
            continue;
        }
        if (c != QLatin1Char('\'')) {
            out += c;
            ++i;
            continue;
        }
        // A q or Q opens q'...' only when it does not end a longer name: "q'" and " q'" do, "seq'"
        // does not.
        const bool alternative =
            !out.isEmpty() && (out.back() == QLatin1Char('q') || out.back() == QLatin1Char('Q')) &&
            (out.size() == 1 ||
             !(out[out.size() - 2].isLetterOrNumber() || out[out.size() - 2] == QLatin1Char('_') ||
               out[out.size() - 2] == QLatin1Char('$')));
        QString text;
        const qsizetype end = literalEnd(sql, i, alternative, &text);
        // ASCII literals keep their quotes and their q form unchanged.
        if (isAscii(text)) {
            out += QStringView(sql).mid(i, end - i);
            i = end;
            continue;
        }
        // The hex literal replaces the whole q'...' form, so the q already copied is dropped.
        if (alternative)
            out.chop(1);
        const QString introduced = introducerBefore(out);
        QByteArray bytes;
        QString missing;
        // 'é' becomes _WIN1252 x'E9'; 'ж', which Windows-1252 can't hold, becomes _UTF8 x'D0B6'.
        if (introduced.isEmpty()) {
            // The practices' code page, which NONE is read as, when it holds
            // the text; otherwise the text's own characters.
            if (std::optional<QByteArray> single = encodeExactly(text, CharSetId::Win1252)) {
                bytes = *single;
                out += QStringLiteral("_WIN1252 ");
            } else {
                bytes = text.toUtf8();
                out += QStringLiteral("_UTF8 ");
            }
        } else if (introduced == QLatin1String("UTF8") ||
                   introduced == QLatin1String("UNICODE_FSS")) {
            bytes = text.toUtf8();
        } else {
            const std::optional<QByteArray> exact =
                encodeExactly(text, charSetNamed(introduced), &missing);
            // The named set can't hold a character of the text, so the statement is refused and
            // that character is named.
            if (!exact)
                throw cannotCarry(missing.isEmpty() ? firstBeyondAscii(text) : missing, introduced);
            bytes = *exact;
        }
        out += hexLiteral(bytes);
        i = end;
    }
    // With the literals beyond ASCII now in hex, what remains beyond ASCII sits in names and
    // comments, which go as UTF-8.
    return out.toUtf8();
}

QByteArray ConnectionText::name(const QString& name) const {
    // A name is not scanned for literals, so under NONE it goes as UTF-8.
    return encoded(name);
}

QString ConnectionText::decode(const QByteArray& bytes) const {
    // The names the catalogue keeps are UTF-8, and NONE hands them back as they are.
    switch (kind_) {
    case Kind::None:
    case Kind::Utf8:
        return QString::fromUtf8(bytes);
    case Kind::Windows1252:
        return Windows1252::Decode(bytes);
    case Kind::Latin1:
        return QString::fromLatin1(bytes);
    case Kind::Other:
        break;
    }
    const int set = charSetNamed(charSet_);
    // When the set is not one decodeText knows, the bytes are read as UTF-8, else as Windows-1252.
    return knowsCharSet(set) ? decodeText(bytes, set) : engineText(bytes);
}

QString engineText(const QByteArray& bytes) {
    // Bytes that are not valid UTF-8 set the error flag, and the same bytes are then read as
    // Windows-1252: the single byte 0xE9 gives "é".
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    return Windows1252::Decode(bytes);
}

} // namespace db
