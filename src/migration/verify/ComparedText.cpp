/*
 * Decides whether two Firebird text values are compared by their characters, and decodes one
 * value's bytes for that comparison. Qt's converters do the decoding, by a name picked from the
 * value's character set. Two texts are compared as characters only when exactly one side is UTF-8.
 * Decoding gives nullopt for an unknown set, a value that is not text, or bytes invalid in the
 * set.
 */
#include "migration/verify/ComparedText.h"

#include "db/CharacterSet.h"

#include <QStringDecoder>

namespace migration {

namespace {

// The converter's name for a Firebird character set; NONE is read as the
// practices' Windows code page.
const char* converterName(int charSet) {
    // Sets not named here, such as one holding raw bytes, get nullptr, which both public functions
    // read as not comparable by characters.
    switch (charSet) {
    case db::CharSetId::None:
    case db::CharSetId::Ascii:
    case db::CharSetId::Win1252:
        return "windows-1252";
    case db::CharSetId::Iso8859_1:
        return "ISO-8859-1";
    case db::CharSetId::UnicodeFss:
    case db::CharSetId::Utf8:
        return "UTF-8";
    default:
        return nullptr;
    }
}

bool isUtf8(int charSet) {
    return charSet == db::CharSetId::UnicodeFss || charSet == db::CharSetId::Utf8;
}

} // namespace

std::optional<QString> comparedCharacters(const db::Value& v) {
    const char* name = converterName(v.charSet());
    if (!name || v.kind() != db::Value::Kind::Text)
        return std::nullopt;
    // Stateless: each value is decoded alone, with no partial sequence carried over from an
    // earlier call.
    QStringDecoder decoder(name, QStringConverter::Flag::Stateless);
    if (!decoder.isValid())
        return std::nullopt;
    QString text = decoder.decode(v.asBytes());
    // A byte sequence invalid in the set gives nullopt rather than text holding replacement
    // characters.
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

bool comparedAsCharacters(const db::Value& a, const db::Value& b) {
    if (a.kind() != db::Value::Kind::Text || b.kind() != db::Value::Kind::Text)
        return false;
    if (!converterName(a.charSet()) || !converterName(b.charSet()))
        return false;
    // Example: WIN1252 against UTF8 is compared by characters, while ASCII against WIN1252 (both
    // non-UTF-8), or UNICODE_FSS against UTF8, goes byte for byte.
    return isUtf8(a.charSet()) != isUtf8(b.charSet());
}

} // namespace migration
