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

    const QLocale saved;
    QLocale::setDefault(QLocale::c());
    // QLocale::system() ignores setDefault; a C system locale is what the test
    // machine has when LANG is unset.
    if (QLocale::system().language() == QLocale::C) {
        db::DateTimeFormat::reset();
        EXPECT_EQ(db::DateTimeFormat::dateFormat(), "dd/MM/yyyy");
        EXPECT_EQ(db::DateTimeFormat::timeFormat(), "HH:mm:ss");
    }
    QLocale::setDefault(saved);
    db::DateTimeFormat::reset();
    EXPECT_FALSE(db::DateTimeFormat::timeFormat().contains('t'));
}
