// SPDX-License-Identifier: Apache-2.0

#include "addressing/DescriptorText.h"

namespace {

constexpr QChar kQuote = QLatin1Char('"');
constexpr QChar kBackslash = QLatin1Char('\\');
constexpr QChar kEquals = QLatin1Char('=');
constexpr QChar kSemicolon = QLatin1Char(';');

bool IsBlank(QChar c) {
    // Every code unit up to space counts as blank, control characters included.
    return c.unicode() <= u' ';
}

// Trims blanks from both ends; an all-blank view becomes empty.
QStringView TrimBlanks(QStringView s) {
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && IsBlank(s[begin]))
        ++begin;
    while (end > begin && IsBlank(s[end - 1]))
        --end;
    return s.sliced(begin, end - begin);
}

char16_t LowerAscii(QChar c) {
    const char16_t u = c.unicode();
    // Only A to Z are lowered, so 'Q' becomes 'q' while 'É' stays as it is.
    return (u >= u'A' && u <= u'Z') ? static_cast<char16_t>(u + (u'a' - u'A')) : u;
}

// Only A-Z fold: a Unicode-aware compare would let look-alike letters match.
bool SameName(QStringView a, QStringView b) {
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i]))
            return false;
    }
    return true;
}

// From just after an opening quote: the unescaped value and where it stopped
// (on the closing quote, or at the end of the text when there is none).
QString ReadQuoted(QStringView text, qsizetype& pos) {
    // A backslash makes the next character literal: a\"b" yields a"b, and pos stops on the final
    // quote. A lone trailing backslash ends the read.
    QString value;
    while (pos < text.size()) {
        const QChar c = text[pos];
        if (c == kQuote)
            break;
        if (c == kBackslash) {
            ++pos;
            if (pos >= text.size())
                break;
        }
        value += text[pos];
        ++pos;
    }
    return value;
}

} // namespace

QString EscapeDescriptorValue(const QString& value) {
    // This is the inverse of the quoted reading: a backslash and a quote each get a backslash
    // before them, so C:\x becomes C:\\x.
    QString escaped;
    escaped.reserve(value.size());
    for (const QChar c : value) {
        if (c == kBackslash || c == kQuote)
            escaped += kBackslash;
        escaped += c;
    }
    return escaped;
}

// Entries are scanned left to right as name=value separated by semicolons; the first name match
// wins.
std::optional<QString> FindDescriptorValue(QStringView text, QStringView name) {
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype equals = text.indexOf(kEquals, pos);
        if (equals < 0)
            return std::nullopt;
        // The name is trimmed, but an unquoted value keeps its blanks: in "Host = db ;Port=1", the
        // name "host" gives " db ".
        const QStringView entryName = TrimBlanks(text.sliced(pos, equals - pos));
        qsizetype valuePos = equals + 1;
        // A quoted value starts only with a quote right after '='; a blank before the quote makes
        // it unquoted.
        const bool quoted = valuePos < text.size() && text[valuePos] == kQuote;

        if (SameName(entryName, name)) {
            if (quoted) {
                ++valuePos;
                return ReadQuoted(text, valuePos);
            }
            qsizetype end = text.indexOf(kSemicolon, valuePos);
            if (end < 0)
                end = text.size();
            return text.sliced(valuePos, end - valuePos).toString();
        }

        // The quoted value of a non-matching entry is skipped whole, so a ';' or '=' inside the
        // quotes is not taken as a separator.
        if (quoted) {
            ++valuePos;
            ReadQuoted(text, valuePos);
            if (valuePos < text.size())
                ++valuePos; // the closing quote
        }
        // Anything after a closing quote, up to the next semicolon, is skipped; no further
        // semicolon means no later entry exists.
        const qsizetype semicolon = text.indexOf(kSemicolon, valuePos);
        if (semicolon < 0)
            return std::nullopt;
        pos = semicolon + 1;
    }
    return std::nullopt;
}
