#include "migration/verify/ComparedText.h"

#include <QStringDecoder>

namespace migration {

namespace {

// The converter's name for a Firebird character set; NONE is read as the
// practices' Windows code page.
const char* converterName(int charSet) {
    switch (charSet) {
    case 0:  // NONE
    case 2:  // ASCII
    case 53: // WIN1252
        return "windows-1252";
    case 21: // ISO8859_1
        return "ISO-8859-1";
    case 3: // UNICODE_FSS
    case 4: // UTF8
        return "UTF-8";
    default:
        return nullptr;
    }
}

bool isUtf8(int charSet) {
    return charSet == 3 || charSet == 4;
}

} // namespace

std::optional<QString> comparedCharacters(const db::Value& v) {
    const char* name = converterName(v.charSet());
    if (!name || v.kind() != db::Value::Kind::Text)
        return std::nullopt;
    QStringDecoder decoder(name, QStringConverter::Flag::Stateless);
    if (!decoder.isValid())
        return std::nullopt;
    QString text = decoder.decode(v.asBytes());
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

bool comparedAsCharacters(const db::Value& a, const db::Value& b) {
    if (a.kind() != db::Value::Kind::Text || b.kind() != db::Value::Kind::Text)
        return false;
    if (!converterName(a.charSet()) || !converterName(b.charSet()))
        return false;
    return isUtf8(a.charSet()) != isUtf8(b.charSet());
}

} // namespace migration
