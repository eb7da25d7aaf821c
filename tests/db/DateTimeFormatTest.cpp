#include "db/DateTimeFormat.h"
#include "db/Value.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {
struct RestoreFormat {
    ~RestoreFormat() { db::DateTimeFormat::reset(); }
};
} // namespace

TEST(DateTimeFormat, TextOfDatesTimesAndTimestamps) {
    RestoreFormat restore;
    db::DateTimeFormat::setDateFormat("dd/MM/yyyy");
    db::DateTimeFormat::setTimeFormat("HH:mm:ss");
    db::DateTimeFormat::setTimeSeparator('.');
    struct Row {
        db::Value value;
        const char* text;
    };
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
    EXPECT_EQ(db::Value::fromBytes("2023-03-07").asDate(), QDate(2023, 3, 7));
}

TEST(DateTimeFormat, LocaleFormatsWithoutTimeZoneAndTheCFallback) {
    RestoreFormat restore;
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
        if (db::DateTimeFormat::timeSeparator() == QLatin1Char(':'))
            db::DateTimeFormat::setTimeSeparator('.');
        EXPECT_EQ(db::DateTimeFormat::timeFormat(), r.afterWindowStart);
    }
}
