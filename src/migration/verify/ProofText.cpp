// SPDX-License-Identifier: Apache-2.0

#include "migration/verify/ProofText.h"

#include "common/Windows1252.h"
#include "db/CharacterSet.h"
#include "db/ColumnType.h"

namespace migration {

namespace {

bool isUtf8(int charSet) {
    return charSet == db::CharSetId::Utf8 || charSet == db::CharSetId::UnicodeFss;
}

bool isWindows(int charSet) {
    return charSet == db::CharSetId::None || charSet == db::CharSetId::Win1252 ||
           charSet == db::CharSetId::Ascii;
}

bool isControl(char16_t c) {
    return c == 0 || (c >= 0x80 && c <= 0x9F);
}

} // namespace

// A negative set id is never routed through the engine. Neither is OCTETS, nor any set that
// proofCharacters decodes itself (UTF-8, UNICODE_FSS, NONE, WIN1252, ASCII).
bool readThroughEngine(int charSet) {
    return charSet >= 0 && charSet != db::CharSetId::Octets && !isUtf8(charSet) &&
           !isWindows(charSet);
}

// Only CHAR, VARCHAR and text blobs (sub type 1) of an engine-read set are cast to UTF-8 under the
// alias. Every other column comes back as the bare column expression.
QString proofColumn(const QString& column, const QString& alias, const db::ColumnInfo& info) {
    const bool text = info.type == db::ColumnType::Char || info.type == db::ColumnType::VarChar;
    const bool blob = info.type == db::ColumnType::Blob && info.subType == 1;
    if ((!text && !blob) || !readThroughEngine(static_cast<int>(info.charSet)))
        return column;
    if (blob)
        return QStringLiteral("cast(%1 as blob sub_type text character set utf8) as %2")
            .arg(column, alias);
    // As many characters as the column holds, up to what a UTF-8 text may.
    const unsigned characters = qBound(
        1u,
        info.length / static_cast<unsigned>(db::bytesPerCharacter(static_cast<int>(info.charSet))),
        8191u);
    // A CHAR stays a CHAR: its padding is then no data on either side.
    return QStringLiteral("cast(%1 as %2(%3) character set utf8) as %4")
        .arg(column,
             info.type == db::ColumnType::Char ? QLatin1String("char") : QLatin1String("varchar"))
        .arg(characters)
        .arg(alias);
}

// A non-text value gives nothing. UTF-8 sets are decoded as UTF-8, and NONE, WIN1252 and ASCII
// through the Windows-1252 table. Any other set also gives nothing.
std::optional<QString> proofCharacters(const db::Value& v) {
    if (v.kind() != db::Value::Kind::Text)
        return std::nullopt;
    if (isUtf8(v.charSet())) {
        // A sequence that is no UTF-8 reads as U+FFFD: a difference, unless
        // the other side holds that very character.
        return QString::fromUtf8(v.asBytes());
    }
    if (isWindows(v.charSet()))
        return Windows1252::Decode(v.asBytes());
    return std::nullopt;
}

bool comparedAsCharacters(const db::Value& a, const db::Value& b) {
    if (a.kind() != db::Value::Kind::Text || b.kind() != db::Value::Kind::Text)
        return false;
    // An unknown set (negative id) leaves the pair to the byte comparison.
    if (a.charSet() < 0 || b.charSet() < 0)
        return false;
    // Two sets that encode alike compare by bytes; only differing encodings go through characters.
    return !db::sameEncoding(a.charSet(), b.charSet());
}

bool sameCharacters(const QString& a, const QString& b) {
    // Positions are paired one by one, so the lengths must agree first.
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const char16_t x = a[i].unicode();
        const char16_t y = b[i].unicode();
        // U+0000 matches any control in 0x80–0x9F and itself. So U+0000 against U+0081 is equal,
        // while U+0081 against U+0082, or U+0041 against U+0000, differs.
        if (x != y && !((x == 0 && isControl(y)) || (y == 0 && isControl(x))))
            return false;
    }
    return true;
}

QString foldedCharacters(QString text) {
    for (QChar& c : text)
        if (isControl(c.unicode()))
            c = QChar(0);
    return text;
}

} // namespace migration
