// SPDX-License-Identifier: Apache-2.0

#include "db/CharacterSet.h"

#include <QCoreApplication>
#include <QStringDecoder>
#include <QStringEncoder>
#include <array>
#include <memory>

namespace db {

namespace {

// Every character set of the engine: its number and name are the
// catalogue's (RDB$CHARACTER_SETS), the converter's name is ICU's. No
// converter: the system has no table for it.
struct SetFacts {
    int id;
    const char* name;
    // ICU name handed to QStringDecoder and QStringEncoder; null where no table exists, which
    // leaves the set without conversion.
    const char* converter;
    // Most bytes one character takes; 1 together with a converter marks a single-byte set for the
    // fast paths below.
    int bytesPerCharacter;
};

// Ids are unique but not contiguous (7 and 8 are absent, for one); every lookup scans the whole
// table linearly.
constexpr SetFacts sets[] = {
    {0, "NONE", "windows-1252", 1},
    {1, "OCTETS", nullptr, 1},
    {2, "ASCII", "US-ASCII", 1},
    {3, "UNICODE_FSS", "UTF-8", 3},
    {4, "UTF8", "UTF-8", 4},
    {5, "SJIS_0208", "Shift_JIS", 2},
    {6, "EUCJ_0208", "EUC-JP", 2},
    {9, "DOS737", "ibm-737", 1},
    {10, "DOS437", "ibm-437", 1},
    {11, "DOS850", "ibm-850", 1},
    {12, "DOS865", "ibm-865", 1},
    {13, "DOS860", "ibm-860", 1},
    {14, "DOS863", "ibm-863", 1},
    {15, "DOS775", "ibm-775", 1},
    {16, "DOS858", "ibm-858", 1},
    {17, "DOS862", "ibm-862", 1},
    {18, "DOS864", "ibm-864", 1},
    {19, "NEXT", nullptr, 1},
    {21, "ISO8859_1", "ISO-8859-1", 1},
    {22, "ISO8859_2", "ISO-8859-2", 1},
    {23, "ISO8859_3", "ISO-8859-3", 1},
    {34, "ISO8859_4", "ISO-8859-4", 1},
    {35, "ISO8859_5", "ISO-8859-5", 1},
    {36, "ISO8859_6", "ISO-8859-6", 1},
    {37, "ISO8859_7", "ISO-8859-7", 1},
    {38, "ISO8859_8", "ISO-8859-8", 1},
    {39, "ISO8859_9", "ISO-8859-9", 1},
    {40, "ISO8859_13", "ISO-8859-13", 1},
    {44, "KSC_5601", "EUC-KR", 2},
    {45, "DOS852", "ibm-852", 1},
    {46, "DOS857", "ibm-857", 1},
    {47, "DOS861", "ibm-861", 1},
    {48, "DOS866", "ibm-866", 1},
    {49, "DOS869", "ibm-869", 1},
    // The engine's CYRL is Windows-1251, byte for byte.
    {50, "CYRL", "windows-1251", 1},
    {51, "WIN1250", "windows-1250", 1},
    {52, "WIN1251", "windows-1251", 1},
    {53, "WIN1252", "windows-1252", 1},
    {54, "WIN1253", "windows-1253", 1},
    {55, "WIN1254", "windows-1254", 1},
    {56, "BIG_5", "Big5", 2},
    {57, "GB_2312", "GB2312", 2},
    {58, "WIN1255", "windows-1255", 1},
    {59, "WIN1256", "windows-1256", 1},
    {60, "WIN1257", "windows-1257", 1},
    {63, "KOI8R", "KOI8-R", 1},
    {64, "KOI8U", "KOI8-U", 1},
    {65, "WIN1258", "windows-1258", 1},
    {66, "TIS620", "TIS-620", 1},
    {67, "GBK", "GBK", 2},
    {68, "CP943C", "ibm-943_P15A-2003", 2},
    {69, "GB18030", "GB18030", 4},
};

// Linear scan by id; null for an id not in the table, which callers treat as an unknown set.
const SetFacts* factsOf(int charSet) {
    for (const SetFacts& s : sets)
        if (s.id == charSet)
            return &s;
    return nullptr;
}

bool isUtf8(int charSet) {
    return charSet == CharSetId::Utf8 || charSet == CharSetId::UnicodeFss;
}

// One byte per character and a known table: the sets where byte i decodes to character i, which
// decodeExactly relies on.
bool isSingleByte(const SetFacts& s) {
    return s.bytesPerCharacter == 1 && s.converter;
}

// One converter of each kind per set and thread: opening an ICU converter
// costs more than most texts take to convert.
constexpr int setSlots = 70;

// Converter is QStringDecoder or QStringEncoder.
template <typename Converter> Converter* converterOf(int charSet) {
    // One table per kind and thread, indexed by set id, so no locking is needed; ids run from 0 to
    // 69, hence 70 slots.
    thread_local std::array<std::unique_ptr<Converter>, setSlots> converters;
    if (charSet < 0 || charSet >= setSlots)
        return nullptr;
    // The returned pointer belongs to this table; a later call for the same set and kind on this
    // thread may replace it.
    std::unique_ptr<Converter>& c = converters[static_cast<std::size_t>(charSet)];
    // resetState() leaves an earlier error standing: such a converter is
    // made anew.
    if (c && c->hasError())
        c.reset();
    if (!c) {
        const SetFacts* s = factsOf(charSet);
        // Nothing is stored for a set without a table, so it is looked up again on each call.
        if (!s || !s->converter)
            return nullptr;
        // Stateless: no state is kept from one decode or encode call to the next.
        c = std::make_unique<Converter>(s->converter, QStringConverter::Flag::Stateless);
    }
    if (!c->isValid())
        return nullptr;
    // Cleared before each use so nothing from the previous text on this thread carries over.
    c->resetState();
    return c.get();
}

QStringDecoder* decoderOf(int charSet) {
    return converterOf<QStringDecoder>(charSet);
}

QStringEncoder* encoderOf(int charSet) {
    return converterOf<QStringEncoder>(charSet);
}

bool allAscii(const QByteArray& bytes) {
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// The whole text is decoded once; the failing offset is only worked out when that fails.
std::optional<QString> decodeUtf8(const QByteArray& bytes, int charSet, qsizetype* undefinedAt) {
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(bytes);
    bool wrong = decoder.hasError();
    // UNICODE_FSS holds no character beyond three bytes.
    if (!wrong && charSet == CharSetId::UnicodeFss)
        for (const QChar c : text)
            wrong = wrong || c.isSurrogate();
    if (!wrong)
        return text;
    // Decodes prefixes of growing length, keeping the longest that decodes cleanly and does not
    // end in U+FFFD, and stops at the first prefix the decoder flags.
    if (undefinedAt) {
        // The first byte from which the text no longer decodes.
        qsizetype good = 0;
        for (qsizetype n = 1; n <= bytes.size(); ++n) {
            QStringDecoder prefix(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
            const QString part = prefix.decode(bytes.first(n));
            if (prefix.hasError())
                break;
            if (!part.endsWith(QChar::ReplacementCharacter))
                good = n;
        }
        *undefinedAt = good;
    }
    return std::nullopt;
}

} // namespace

// The Unicode sets need no ICU table; any other set needs both a decoder and an encoder, so one
// ICU reads but cannot write is unknown.
bool knowsCharSet(int charSet) {
    if (charSet == CharSetId::Octets)
        return false;
    if (isUtf8(charSet))
        return true;
    return decoderOf(charSet) && encoderOf(charSet);
}

// Only identical ids, or NONE with WIN1252 in either order, match: sameEncoding(0, 53) holds,
// sameEncoding(21, 53) does not.
bool sameEncoding(int from, int to) {
    if (from == to)
        return true;
    const auto windows = [](int c) { return c == CharSetId::None || c == CharSetId::Win1252; };
    return windows(from) && windows(to);
}

std::optional<QString> decodeExactly(const QByteArray& bytes, int charSet, qsizetype* undefinedAt) {
    if (isUtf8(charSet))
        return decodeUtf8(bytes, charSet, undefinedAt);
    const SetFacts* facts = factsOf(charSet);
    const bool singleByte = facts && isSingleByte(*facts);
    // The loop runs backwards, so the offset left is the lowest byte from 0x80: for "a", 0x80,
    // "b", 0x90 it is 1.
    if (charSet == CharSetId::Ascii && !allAscii(bytes)) {
        if (undefinedAt)
            for (qsizetype i = bytes.size() - 1; i >= 0; --i)
                if (static_cast<unsigned char>(bytes[i]) >= 0x80)
                    *undefinedAt = i;
        return std::nullopt;
    }
    // The engine's single-byte sets all agree with ASCII below 0x80 (ICU's
    // IBM tables move three control characters).
    if (singleByte && allAscii(bytes))
        return QString::fromLatin1(bytes);
    // Sets without a converter, OCTETS and unknown ids among them, fail at offset 0.
    QStringDecoder* decoder = decoderOf(charSet);
    if (!decoder) {
        if (undefinedAt)
            *undefinedAt = 0;
        return std::nullopt;
    }
    QString text = decoder->decode(bytes);
    // Character i came from byte i: bytes below 0x80 are put back as themselves, undoing the IBM
    // tables' moves, and a high byte read as U+FFFD is reported by its index.
    if (singleByte && text.size() == bytes.size()) {
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            const auto byte = static_cast<unsigned char>(bytes[i]);
            if (byte < 0x80)
                text[i] = QChar(byte);
            else if (text[i] == QChar::ReplacementCharacter) {
                if (undefinedAt)
                    *undefinedAt = i;
                return std::nullopt;
            }
        }
        return text;
    }
    // Multi-byte sets report offset 0 on any error; no finer position is worked out.
    if (decoder->hasError()) {
        if (undefinedAt)
            *undefinedAt = 0;
        return std::nullopt;
    }
    return text;
}

// Falls back step by step: exact decoding, Qt's lenient UTF-8, the set's converter, and for a set
// without one Latin-1, one character per byte.
QString decodeText(const QByteArray& bytes, int charSet) {
    if (std::optional<QString> exact = decodeExactly(bytes, charSet))
        return *exact;
    if (isUtf8(charSet))
        return QString::fromUtf8(bytes);
    if (QStringDecoder* decoder = decoderOf(charSet))
        return decoder->decode(bytes);
    return QString::fromLatin1(bytes);
}

std::optional<QByteArray> encodeExactly(const QString& text, int charSet, QString* missing) {
    // Records the failing character, taking both halves of a surrogate pair so a character beyond
    // U+FFFF is reported whole.
    const auto fail = [&](qsizetype at) -> std::optional<QByteArray> {
        if (missing) {
            const bool pair =
                at + 1 < text.size() && text[at].isHighSurrogate() && text[at + 1].isLowSurrogate();
            *missing = text.mid(at, pair ? 2 : 1);
        }
        return std::nullopt;
    };
    // A valid surrogate pair passes for UTF8 and is skipped as one character but fails for
    // UNICODE_FSS; a lone surrogate fails for both.
    if (isUtf8(charSet)) {
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
                if (charSet == CharSetId::UnicodeFss)
                    return fail(i);
                ++i;
            } else if (c.isSurrogate()) {
                return fail(i);
            }
        }
        return text.toUtf8();
    }
    const SetFacts* facts = factsOf(charSet);
    if (!facts || !facts->converter)
        return fail(0);
    bool ascii = true;
    for (qsizetype i = 0; i < text.size() && ascii; ++i)
        ascii = text[i].unicode() < 0x80;
    if (ascii && isSingleByte(*facts))
        return text.toLatin1();
    // The first character from U+0080 is reported before ICU is asked, so the position is exact.
    if (charSet == CharSetId::Ascii) {
        for (qsizetype i = 0; i < text.size(); ++i)
            if (text[i].unicode() >= 0x80)
                return fail(i);
    }
    // Exactly: the bytes must read back as the same characters, so that a
    // converter's near match (a "?" or a look-alike) is a missing character.
    const auto encodeOne = [&](const QString& part) -> std::optional<QByteArray> {
        QStringEncoder* encoder = encoderOf(charSet);
        if (!encoder)
            return std::nullopt;
        QByteArray bytes = encoder->encode(part);
        if (encoder->hasError())
            return std::nullopt;
        if (decodeExactly(bytes, charSet) != part)
            return std::nullopt;
        return bytes;
    };
    // The whole text is tried first; the per-character search below runs only when the caller
    // wants the missing character.
    if (std::optional<QByteArray> whole = encodeOne(text))
        return whole;
    if (!missing)
        return std::nullopt;
    // Each character, a surrogate pair counted as one, is encoded alone and the first that fails
    // is reported.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool pair =
            i + 1 < text.size() && text[i].isHighSurrogate() && text[i + 1].isLowSurrogate();
        if (!encodeOne(text.mid(i, pair ? 2 : 1)))
            return fail(i);
        if (pair)
            ++i;
    }
    // Every character passed alone yet the whole did not, so the first character is named.
    return fail(0);
}

// Windows1252, and any value the switch does not list, gives WIN1252 (53).
int charSetOf(TextEncoding encoding) {
    switch (encoding) {
    case TextEncoding::Utf8:
        return CharSetId::Utf8;
    case TextEncoding::Latin1:
        return CharSetId::Iso8859_1;
    case TextEncoding::Windows1252:
        break;
    }
    return CharSetId::Win1252;
}

int bytesPerCharacter(int charSet) {
    const SetFacts* facts = factsOf(charSet);
    return facts ? facts->bytesPerCharacter : 1;
}

QString charSetName(int charSet) {
    if (const SetFacts* facts = factsOf(charSet))
        return QString::fromLatin1(facts->name);
    // An id not in the table, such as 7, reads as "character set 7" in the user's language.
    return QCoreApplication::translate("CharacterSet", "character set %1").arg(charSet);
}

int charSetNamed(const QString& name) {
    // Blanks are trimmed and the case folded, so " win1252 " gives 53; a set without a converter,
    // such as NEXT, is still found.
    const QString upper = name.trimmed().toUpper();
    for (const SetFacts& s : sets)
        if (upper == QLatin1String(s.name))
            return s.id;
    return -1;
}

QString missingCharacterText(const QString& missing, int charSet) {
    // The code point is the text's first UCS-4 value, in lowercase hex padded to four digits; an
    // empty text gives U+0000.
    return QCoreApplication::translate(
               "CharacterSet", "the character \"%1\" (U+%2) has no place in the character set %3")
        .arg(missing)
        .arg(missing.toUcs4().value(0), 4, 16, QLatin1Char('0'))
        .arg(charSetName(charSet));
}

QString undefinedByteText(unsigned char byte, int charSet) {
    return QCoreApplication::translate("CharacterSet",
                                       "the byte 0x%1 means no character in the character set %2")
        .arg(byte, 2, 16, QLatin1Char('0'))
        .arg(charSetName(charSet));
}

} // namespace db
