#include "db/CharacterSet.h"

#include "common/Windows1252.h"
#include <QCoreApplication>

namespace db {

std::optional<TextEncoding> encodingOfCharSet(int charSet) {
    switch (charSet) {
    case CharSetId::None:
    case CharSetId::Ascii:
    case CharSetId::Win1252:
        return TextEncoding::Windows1252;
    case CharSetId::UnicodeFss:
    case CharSetId::Utf8:
        return TextEncoding::Utf8;
    case CharSetId::Iso8859_1:
        return TextEncoding::Latin1;
    default:
        return std::nullopt;
    }
}

bool needsReencoding(int from, int to) {
    const std::optional<TextEncoding> a = encodingOfCharSet(from);
    const std::optional<TextEncoding> b = encodingOfCharSet(to);
    if (!a || !b || *a == *b)
        return false;
    return *a == TextEncoding::Utf8 || *b == TextEncoding::Utf8;
}

std::optional<QByteArray> encodeExactly(const QString& text, TextEncoding enc, QString* missing) {
    const auto fail = [&](qsizetype at) -> std::optional<QByteArray> {
        if (missing) {
            const bool pair =
                at + 1 < text.size() && text[at].isHighSurrogate() && text[at + 1].isLowSurrogate();
            *missing = text.mid(at, pair ? 2 : 1);
        }
        return std::nullopt;
    };
    if (enc == TextEncoding::Utf8) {
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
                ++i;
            else if (c.isSurrogate())
                return fail(i);
        }
        return text.toUtf8();
    }
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        if (enc == TextEncoding::Latin1) {
            if (unit > 0xFF)
                return fail(i);
            out.append(static_cast<char>(unit));
            continue;
        }
        const std::optional<unsigned char> byte = Windows1252::ByteOf(unit);
        if (!byte)
            return fail(i);
        out.append(static_cast<char>(*byte));
    }
    return out;
}

QString missingCharacterText(const QString& missing, int charSet) {
    return QCoreApplication::translate(
               "CharacterSet", "the character \"%1\" (U+%2) has no place in the character set %3")
        .arg(missing)
        .arg(missing.toUcs4().value(0), 4, 16, QLatin1Char('0'))
        .arg(charSetName(charSet));
}

QString charSetName(int charSet) {
    switch (charSet) {
    case CharSetId::None:
        return QStringLiteral("NONE");
    case CharSetId::Octets:
        return QStringLiteral("OCTETS");
    case CharSetId::Ascii:
        return QStringLiteral("ASCII");
    case CharSetId::UnicodeFss:
        return QStringLiteral("UNICODE_FSS");
    case CharSetId::Utf8:
        return QStringLiteral("UTF8");
    case CharSetId::Iso8859_1:
        return QStringLiteral("ISO8859_1");
    case CharSetId::Win1252:
        return QStringLiteral("WIN1252");
    default:
        return QCoreApplication::translate("CharacterSet", "character set %1").arg(charSet);
    }
}

} // namespace db
