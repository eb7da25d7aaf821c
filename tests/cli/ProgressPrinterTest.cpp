// SPDX-License-Identifier: Apache-2.0

#include "cli/ProgressPrinter.h"

#include <QThread>
#include <gtest/gtest.h>

TEST(ProgressPrinter, BarRedrawsInPlaceWithRateAndTimeLeft) {
    QString text;
    QTextStream err(&text);
    // A stream writing into a QString gets Lines from styleFor. Bar is forced here so the bar
    // drawing can be tested.
    EXPECT_EQ(ProgressPrinter::styleFor(err), ProgressPrinter::Style::Lines);
    ProgressPrinter printer(err, ProgressPrinter::Style::Bar);
    printer.update({"CLINICA", 0, 1000});
    // The pause gives a nonzero elapsed time, so a rate and a time left can be computed.
    QThread::msleep(120);
    printer.update({"CLINICA", 500, 1000});
    err.flush();
    // Bar redraws by carriage return, so the text after the last '\r' is the bar as it now stands.
    const QString last = text.section('\r', -1);
    // 500 of 1000 fills half of the 24 cells: 12 '#' then 12 '.', and 50%. The name is padded to a
    // fixed width.
    EXPECT_TRUE(last.startsWith("CLINICA    [" + QString(12, '#') + QString(12, '.') + "]  50% "))
        << last.toStdString();
    EXPECT_TRUE(last.contains("500/1,000 rows, ")) << last.toStdString();
    EXPECT_TRUE(last.contains(" rows/s, 0:")) << last.toStdString();
    EXPECT_TRUE(last.contains(" left")) << last.toStdString();
    EXPECT_FALSE(text.contains('\n'));

    // The first newline ends the CLINICA bar before CONTAB is drawn.
    printer.update({"CONTAB", 0, 10}); // a new table starts a new line
    err.flush();
    EXPECT_EQ(text.count('\n'), 1);
    EXPECT_TRUE(text.section('\r', -1).startsWith("CONTAB"));
    printer.finish();
    err.flush();
    EXPECT_TRUE(text.endsWith('\n'));
}

TEST(ProgressPrinter, LinesAtEachTableStartEndAndEveryInterval) {
    QString text;
    QTextStream err(&text);
    // With an interval of 60000, only a table's first update and the one reaching the total print.
    // CONTAB at 0 of 0 prints once, though it is updated twice.
    ProgressPrinter printer(err, ProgressPrinter::Style::Lines, 60000);
    for (int done = 0; done <= 1000; done += 100)
        printer.update({"CLINICA", done, 1000});
    printer.update({"CONTAB", 0, 0});
    printer.update({"CONTAB", 0, 0});
    printer.finish();
    err.flush();
    const QStringList lines = text.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << text.toStdString();
    EXPECT_EQ(lines[0], "CLINICA: 0/1,000 rows");
    EXPECT_TRUE(lines[1].startsWith("CLINICA: 1,000/1,000 rows")) << lines[1].toStdString();
    // A zero total prints just the count, without "/total".
    EXPECT_EQ(lines[2], "CONTAB: 0 rows");

    QString often;
    QTextStream oftenErr(&often);
    // An interval of 0 prints every update: 0, 100, 200 and 300 give 4 lines.
    ProgressPrinter every(oftenErr, ProgressPrinter::Style::Lines, 0);
    for (int done = 0; done <= 300; done += 100)
        every.update({"CLINICA", done, 1000});
    oftenErr.flush();
    EXPECT_EQ(often.count('\n'), 4);
}

TEST(ProgressPrinter, DurationText) {
    const struct {
        qint64 seconds;
        const char* text;
    } cases[] = {{0, "0:00"},    {7, "0:07"},       {59, "0:59"}, {60, "1:00"},
                 {723, "12:03"}, {3723, "1:02:03"}, {-5, "0:00"}};
    for (const auto& c : cases)
        EXPECT_EQ(formatDuration(c.seconds), c.text) << c.seconds;
}
