// SPDX-License-Identifier: Apache-2.0

#include "addressing/TRecDatabase.h"
#include "addressing/TRecCloud.h"

#include <gtest/gtest.h>

// Every field, for failure messages.
static void PrintTo(const TRecDatabase& r, std::ostream* out) {
    *out << r.ToString().toStdString();
}

namespace {

// Every field is set away from its default, so a test can tell a field the parser kept from one it
// reset or replaced.
TRecDatabase Filled() {
    TRecDatabase r;
    r.fgdb = QStringLiteral("C:\\Dati\\ARCHIVIO.FDB");
    r.host = QStringLiteral("srv");
    r.user = QStringLiteral("SYSDBA");
    r.pwd = QStringLiteral("secret");
    r.role = QStringLiteral("3306");
    r.pwdfile = QStringLiteral("pf");
    r.vista = QStringLiteral("v");
    r.schema = QStringLiteral("sch");
    r.local = true;
    r.protoc = 3;
    r.login = true;
    r.loginfile = true;
    r.inactive = true;
    return r;
}

} // namespace

// Each field is written as name, equals, quoted value and semicolon, in a fixed order. Booleans
// are written as True or False and protoc as a decimal number.
TEST(TRecDatabase, NewRecordText) {
    EXPECT_EQ(TRecDatabase().ToString(),
              QStringLiteral("fgdb=\"\";host=\"\";user=\"\";pwd=\"\";role=\"\";pwdfile=\"\";"
                             "vista=\"\";schema=\"\";local=\"False\";protoc=\"0\";"
                             "login=\"False\";loginfile=\"False\";inactive=\"False\";"));
}

// Backslashes are doubled before quotes are escaped, so each quote gets exactly one backslash in
// front of it. Escaping quotes first would have that added backslash doubled too. Semicolons,
// equals signs and line breaks are written as they are.
TEST(TRecDatabase, ToStringEscapesBackslashesThenQuotes) {
    TRecDatabase r;
    r.pwd = QStringLiteral("a\\b\"c\\");
    r.host = QStringLiteral("x;y=z\r\n");
    r.protoc = -5;
    r.login = true;
    EXPECT_EQ(
        r.ToString(),
        QStringLiteral("fgdb=\"\";host=\"x;y=z\r\n\";user=\"\";pwd=\"a\\\\b\\\"c\\\\\";"
                       "role=\"\";pwdfile=\"\";vista=\"\";schema=\"\";local=\"False\";"
                       "protoc=\"-5\";login=\"True\";loginfile=\"False\";inactive=\"False\";"));
}

TEST(TRecDatabase, FromStringReadsEachSampleIntoANewRecord) {
    // with builds a fresh record changed only by the given lambda, so each expected record differs
    // from a new one in just the fields named.
    auto with = [](auto change) {
        TRecDatabase r;
        change(r);
        return r;
    };
    const TRecDatabase none;
    // Names match ignoring case in A to Z only, with surrounding whitespace trimmed. Pieces
    // without an equals sign and unknown names are skipped, and the first occurrence of a name
    // wins. A quote right after the equals sign starts a quoted value that runs to the next
    // unescaped quote or to the end. Inside it a backslash takes the next character as it is, a
    // lone trailing backslash is dropped, and anything after the closing quote up to the semicolon
    // is ignored. Any other value runs to the next semicolon, so a space before the quote keeps
    // the quotes in it.
    const struct {
        QString text;
        TRecDatabase expected;
    } cases[] = {
        {"FGDB=\"a.fdb\";", with([](auto& r) { r.fgdb = "a.fdb"; })},
        {"x=\"1\";  host=\"srv\";", with([](auto& r) { r.host = "srv"; })},
        {"host= \"a\";", with([](auto& r) { r.host = " \"a\""; })},
        {"host=srv;user=x;", with([](auto& r) { r.host = "srv", r.user = "x"; })},
        {"host=\"a;b\";", with([](auto& r) { r.host = "a;b"; })},
        {"pwd=\"a\\\\b\\\"c\";", with([](auto& r) { r.pwd = "a\\b\"c"; })},
        {"pwd=\"abc", with([](auto& r) { r.pwd = "abc"; })},
        {"junk;host=\"a\";", none},
        {"local=\"false\";", with([](auto& r) { r.local = true; })},
        {"local=\"False\";", none},
        {"local=\"\";", with([](auto& r) { r.local = true; })},
        {"protoc=\"7\";", with([](auto& r) { r.protoc = 7; })},
        {"protoc=\"abc\";", none},
        {"protoc=\"40000\";", with([](auto& r) { r.protoc = -25536; })},
        // Further edges of the same rules.
        {"", none},
        {"no equals sign; at all", none},
        {"host=\"a\";HOST=\"b\";", with([](auto& r) { r.host = "a"; })},
        {"\t HoSt \r\n=\"a\";", with([](auto& r) { r.host = "a"; })},
        {"\u017Fchema=\"x\";", none}, // only A-Z fold, not look-alike letters
        {"fgdb=\"x\\\";host=\\\"no\";host=\"yes\";",
         with([](auto& r) { r.fgdb = "x\";host=\"no", r.host = "yes"; })},
        {"host=\"a\"junk;user=\"b\";", with([](auto& r) { r.host = "a", r.user = "b"; })},
        {"pwd=\"a\\xb\";", with([](auto& r) { r.pwd = "axb"; })},
        {"pwd=\"ab\\", with([](auto& r) { r.pwd = "ab"; })},
        {"login=False;inactive=True;", with([](auto& r) { r.inactive = true; })},
        {"protoc=\"65538\";", with([](auto& r) { r.protoc = 2; })},
        {"protoc=\"-32769\";", with([](auto& r) { r.protoc = 32767; })},
        {"protoc=\"$FF\";", with([](auto& r) { r.protoc = 255; })},
        {"protoc=\"0x10\";", with([](auto& r) { r.protoc = 16; })},
        {"protoc=\"-$10\";", with([](auto& r) { r.protoc = -16; })},
        {"protoc=\"  +12\";", with([](auto& r) { r.protoc = 12; })},
        {"protoc=12;", with([](auto& r) { r.protoc = 12; })},
        {"protoc=\"0xFFFFFFFF\";", with([](auto& r) { r.protoc = -1; })},
        {"protoc=\"2147483648\";", none},
        {"protoc=\"7 \";", none},
        {"protoc=\"--7\";", none},
        {"protoc=\"$\";", none},
        {"protoc=\"\";", none},
    };
    // A boolean is false only for exactly False. protoc accepts leading spaces, a sign, and $ or
    // 0x hex, and keeps the low 16 bits: 40000 - 65536 gives -25536, 65538 gives 2, and -32769 +
    // 65536 gives 32767. A decimal past the signed 32-bit range, a trailing space, a doubled sign,
    // a lone $ or an empty value leave protoc at its default.
    for (const auto& c : cases) {
        TRecDatabase r;
        r.FromString(c.text);
        EXPECT_EQ(r, c.expected) << c.text.toStdString();
    }
}

// Parsing over a filled record must change only the fields the text names.
TEST(TRecDatabase, FromStringKeepsFieldsTheTextDoesNotName) {
    TRecDatabase r = Filled();
    r.FromString(QStringLiteral("user=\"u2\";local=\"False\";host="));
    TRecDatabase expected = Filled();
    expected.user = QStringLiteral("u2");
    expected.local = false;
    expected.host = QString(); // "=" at the very end is an empty value
    EXPECT_EQ(r, expected);

    // An empty text, a text with no equals sign and an unparsable protoc must all leave the record
    // exactly as it was.
    for (const QString& text : {QString(), QStringLiteral("abc"), QStringLiteral("protoc=x;")}) {
        TRecDatabase unchanged = Filled();
        unchanged.FromString(text);
        EXPECT_EQ(unchanged, Filled()) << text.toStdString();
    }
}

TEST(TRecDatabase, FromStringOfToStringGivesTheRecordBack) {
    // Values that could break the format: trailing backslashes, quotes, semicolons, equals signs,
    // line breaks, spaces at either end, non-ASCII text and an empty string.
    const QString awkward[] = {
        QStringLiteral("C:\\Dati\\"),
        QStringLiteral("\"quoted\""),
        QStringLiteral("a;b;c;"),
        QStringLiteral("k=v;x=\"y\";"),
        QStringLiteral("line\r\nbreak\n"),
        QStringLiteral("\\\""),
        QStringLiteral("\\"),
        QStringLiteral(" lead and trail "),
        QStringLiteral("àèìòù €"),
        QString(),
    };
    // The 16-bit extremes must come back without wrapping.
    const qint16 numbers[] = {0, 1, -1, 32767, -32768};
    const int n = std::size(awkward);
    // Each row rotates the values over the eight string fields, so every field carries every
    // awkward value in some row. The moduli 2 and 3 vary the booleans from row to row.
    for (int i = 0; i < n; ++i) {
        TRecDatabase r;
        r.fgdb = awkward[i];
        r.host = awkward[(i + 1) % n];
        r.user = awkward[(i + 2) % n];
        r.pwd = awkward[(i + 3) % n];
        r.role = awkward[(i + 4) % n];
        r.pwdfile = awkward[(i + 5) % n];
        r.vista = awkward[(i + 6) % n];
        r.schema = awkward[(i + 7) % n];
        r.local = i % 2 == 0;
        r.protoc = numbers[i % std::size(numbers)];
        r.login = i % 3 == 0;
        r.loginfile = i % 3 == 1;
        r.inactive = i % 2 == 1;

        TRecDatabase back; // from a new record: every field must come from the text
        back.FromString(r.ToString());
        EXPECT_EQ(back, r) << i;

        TRecDatabase over = Filled(); // and over a filled one, every field is replaced
        over.FromString(r.ToString());
        EXPECT_EQ(over, r) << i;
    }
}

// Changing a copy, by assignment or by parsing, must leave the original as Filled() made it.
TEST(TRecDatabase, CopiesAreIndependent) {
    TRecDatabase a = Filled();
    TRecDatabase b = a;
    b.host = QStringLiteral("other");
    b.FromString(QStringLiteral("user=\"u\";"));
    EXPECT_EQ(a, Filled());
}

// A new cloud record has tipo 0 and empty strings, and changing pwd_ftp alone makes a copy compare
// unequal.
TEST(TRecCloud, NewRecordIsEmptyAndCopiesCompareEqual) {
    TRecCloud c;
    EXPECT_EQ(c.tipo, 0);
    EXPECT_TRUE(c.usercloud.isEmpty() && c.port_ftp.isEmpty());
    c.tipo = -1;
    c.schema = QStringLiteral("sch");
    TRecCloud d = c;
    EXPECT_EQ(d, c);
    d.pwd_ftp = QStringLiteral("x");
    EXPECT_NE(d, c);
}
