// SPDX-License-Identifier: Apache-2.0

#include "db/DateTimeFormat.h"
#include "db/DbError.h"
#include "db/Value.h"

#include <QLocale>
#include <gtest/gtest.h>
#include <optional>

namespace {
// Formats are process-wide settings, so this guard resets them when the test ends, even after a
// failed assertion, and no test hands its format on to the next.
struct RestoreFormat {
    ~RestoreFormat() { db::DateTimeFormat::reset(); }
};
} // namespace

TEST(DateTimeFormat, TextOfDatesTimesAndTimestamps) {
    RestoreFormat restore;
    db::DateTimeFormat::setDateFormat("dd/MM/yyyy");
    db::DateTimeFormat::setTimeFormat("HH:mm:ss");
    // The separator replaces each ':' of the time format, so HH:mm:ss prints 9:05:01 as 09.05.01,
    // and the text with '.' must read back as well.
    db::DateTimeFormat::setTimeSeparator('.');
    struct Row {
        db::Value value;
        const char* text;
    };
    // A timestamp at exactly midnight prints its date alone, while one second past midnight
    // already brings the time in.
    const Row rows[] = {
        {db::Value::fromDate(QDate(2023, 3, 7)), "07/03/2023"},
        {db::Value::fromTime(QTime(9, 5, 1)), "09.05.01"},
        {db::Value::fromDateTime(QDateTime(QDate(2023, 3, 7), QTime(0, 0))), "07/03/2023"},
        {db::Value::fromDateTime(QDateTime(QDate(2023, 3, 7), QTime(0, 0, 1))),
         "07/03/2023 00.00.01"},
        {db::Value::fromDateTime(QDateTime(QDate(2023, 3, 7), QTime(14, 30))),
         "07/03/2023 14.30.00"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(r.value.asText(), QString::fromLatin1(r.text));
    // The same text reads back.
    EXPECT_EQ(db::Value::fromBytes("07/03/2023 14.30.00").asDateTime().time(), QTime(14, 30));
    // Reading accepts ISO text as well as the user's own format.
    EXPECT_EQ(db::Value::fromBytes("2023-03-07").asDate(), QDate(2023, 3, 7));
}

// Formats of numbers and separators are written without Qt's formatter;
// every format, those and the others, must read as Qt writes it.
TEST(DateTimeFormat, EveryFormatWritesAsQtWould) {
    RestoreFormat restore;
    // The formats take in a two-digit year, month and weekday names, quoted literal text, a run of
    // five y's, doubled separators and time fields inside a date format, so both the hand-written
    // paths and the others are compared with QDate::toString.
    const char* const dateFormats[] = {"dd/MM/yyyy",      "d.M.yyyy",        "M/d/yyyy",
                                       "yyyy-MM-dd",      "dd/MM/yy",        "d MMM yyyy",
                                       "dddd dd/MM/yyyy", "dd 'de' MM yyyy", "yyyyy",
                                       "dd//MM  yyyy",    "dd/MM/yyyy HH:mm"};
    // The dates take in years below 1000, a negative year, year 10000 and an invalid date, each of
    // which must come out as Qt writes it.
    const QDate dates[] = {QDate(2023, 3, 7),
                           QDate(1999, 12, 31),
                           QDate(2024, 2, 29),
                           QDate(987, 1, 2),
                           QDate(-44, 3, 15),
                           QDate(10000, 1, 1),
                           QDate()};
    for (const char* f : dateFormats) {
        db::DateTimeFormat::setDateFormat(QString::fromLatin1(f));
        for (const QDate& d : dates) {
            SCOPED_TRACE(std::string(f) + " " + d.toString(Qt::ISODate).toStdString());
            EXPECT_EQ(db::DateTimeFormat::formatDate(d), d.toString(QString::fromLatin1(f)));
        }
    }
    const char* const timeFormats[] = {"HH:mm:ss",  "H:mm:ss",      "h:mm:ss AP",
                                       "HH:mm",     "HH:mm:ss.zzz", "HH 'h' mm",
                                       "HHH:mm:ss", "m:s",          "dd HH:mm"};
    const QTime times[] = {QTime(0, 0, 0), QTime(9, 5, 1), QTime(13, 59, 59), QTime(23, 0, 7)};
    for (const char* f : timeFormats) {
        db::DateTimeFormat::setTimeFormat(QString::fromLatin1(f));
        // Each time format is tried with both separators; timeFormat() returns the format after
        // the separator has been applied, and that text is what Qt formats with.
        for (const QChar sep : {QLatin1Char(':'), QLatin1Char('.')}) {
            db::DateTimeFormat::setTimeSeparator(sep);
            const QString qtFormat = db::DateTimeFormat::timeFormat();
            // Ticks are ten thousandths of a second, so the added 4321 ticks are 0.4321 s, less
            // than a whole second.
            for (const QTime& t : times) {
                SCOPED_TRACE(qtFormat.toStdString() + " " + t.toString().toStdString());
                // A fraction of a second is not shown.
                EXPECT_EQ(db::DateTimeFormat::formatTime(db::ticksOf(t) + 4321),
                          t.toString(qtFormat));
            }
        }
    }
}

TEST(DateTimeFormat, LocaleFormatsWithoutTimeZoneAndTheCFallback) {
    RestoreFormat restore;
    // A time-zone pattern, t or tttt, is dropped together with the space before it; letters inside
    // quotes are literal text and stay.
    EXPECT_EQ(db::DateTimeFormat::withoutTimeZone("HH:mm:ss t"), "HH:mm:ss");
    EXPECT_EQ(db::DateTimeFormat::withoutTimeZone("h:mm:ss AP tttt"), "h:mm:ss AP");
    EXPECT_EQ(db::DateTimeFormat::withoutTimeZone("HH 'ti' mm"), "HH 'ti' mm");

    struct Row {
        QLocale locale;
        const char* date;
        const char* time;
        char separator;
        const char* afterWindowStart; // time format once ':' became '.'
    };
    // Each locale gives its own date and time format and separator; the C locale gets dd/MM/yyyy
    // and HH:mm:ss.
    const Row rows[] = {
        {QLocale(QLocale::Italian, QLocale::Italy), "dd/MM/yyyy", "HH:mm:ss", ':', "HH.mm.ss"},
        {QLocale(QLocale::English, QLocale::UnitedStates), "M/d/yyyy", "h:mm:ss AP", ':',
         "h.mm.ss AP"},
        {QLocale(QLocale::Finnish, QLocale::Finland), "d.M.yyyy", "H.mm.ss", '.', "H.mm.ss"},
        {QLocale::c(), "dd/MM/yyyy", "HH:mm:ss", ':', "HH.mm.ss"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.locale.name().toStdString());
        db::DateTimeFormat::useLocale(r.locale);
        EXPECT_EQ(db::DateTimeFormat::dateFormat(), r.date);
        EXPECT_EQ(db::DateTimeFormat::timeFormat(), r.time);
        EXPECT_EQ(db::DateTimeFormat::timeSeparator(), QLatin1Char(r.separator));
        // Finnish already uses '.', so the separator is only switched where it is ':', and every
        // row must end up with '.' in its format.
        if (db::DateTimeFormat::timeSeparator() == QLatin1Char(':'))
            db::DateTimeFormat::setTimeSeparator('.');
        EXPECT_EQ(db::DateTimeFormat::timeFormat(), r.afterWindowStart);
    }
}

TEST(DateTimeFormat, FractionsOfASecondReadAsTheEngineReadsThem) {
    RestoreFormat restore;
    db::DateTimeFormat::setDateFormat("dd/MM/yyyy");
    db::DateTimeFormat::setTimeFormat("HH:mm:ss");
    db::DateTimeFormat::setTimeSeparator('.');
    struct Row {
        const char* text;
        std::optional<db::TimeTicks> ticks;
    };
    // 10:00:00 is 36000 seconds, 360000000 ticks, and .0005 adds 5; a comma also starts a
    // fraction, and a time without seconds is taken, but a fifth digit, an empty fraction, a
    // fraction after the minutes or trailing letters give no value.
    const Row rows[] = {
        {"23:59:59.9999", 863999999u},    {"10:00:00.0005", 360000005u},
        {"10:00:00,5", 360005000u},       {"10.00.00.0001", 360000001u}, // the window's separator
        {"10.00.00", 360000000u},         {"10:00", 360000000u},
        {"10:00:00.12345", std::nullopt}, // the engine refuses a fifth digit too
        {"10:00:00.", std::nullopt},      {"10:00.5", std::nullopt},
        {"10:00:00.5x", std::nullopt},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(db::DateTimeFormat::parseTime(QString::fromLatin1(r.text)), r.ticks);
    }
    // The same rules hold inside a timestamp, with a space or a 'T' before the time; there a fifth
    // fractional digit throws DbError instead of giving no value.
    EXPECT_EQ(db::Value::fromBytes("2024-02-29 23:59:59.9999").asTimestamp(),
              (db::Timestamp{QDate(2024, 2, 29), 863999999u}));
    EXPECT_EQ(db::Value::fromBytes("2024-02-29T10:00:00.0005").asTimestamp(),
              (db::Timestamp{QDate(2024, 2, 29), 360000005u}));
    EXPECT_THROW(db::Value::fromBytes("2024-02-29 10:00:00.00051").asTimestamp(), db::DbError);

    // The engine's form shows every digit; the user's format, as a diary
    // line has it, whole seconds.
    const db::Value late = db::Value::fromTimestamp({QDate(1858, 11, 16), 863999999u});
    // exactText keeps all four fractional digits, while asText follows the user's format and drops
    // them: 863999999 ticks shows as 23.59.59 and a single tick as 00.00.00.
    EXPECT_EQ(db::DateTimeFormat::exactText(late.asTimestamp()), "1858-11-16 23:59:59.9999");
    EXPECT_EQ(db::DateTimeFormat::exactTimeText(5), "00:00:00.0005");
    EXPECT_EQ(late.asText(), "16/11/1858 23.59.59");
    EXPECT_EQ(db::Value::fromTimestamp({QDate(2024, 1, 2), 1}).asText(), "02/01/2024 00.00.00");
}
