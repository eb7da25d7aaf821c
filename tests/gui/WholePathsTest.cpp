// SPDX-License-Identifier: Apache-2.0

#include "gui/WholePaths.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <gtest/gtest.h>

namespace {

const QString Text = QStringLiteral(
    "5) Se sono state introdotti delle immagini copiare ed incollare la cartella immagini da "
    "c:\\Kardelo\\Database a c:\\Brenmar\\Quelvar\\Database e poi D:\\Archivio\\Studio "
    "Dentistico\\Immagini\\2024 resta dove si trova.");

// The lines of the box's text that cut a path: a line ending inside one
// that does not start with it.
QStringList cutPaths(QTextDocument* document) {
    static const QRegularExpression path(QStringLiteral("\\S*\\\\\\S*"));
    QStringList cuts;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        for (int i = 0; i + 1 < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const int end = line.textStart() + line.textLength();
            // A line ended by hand parts words as a space does.
            const QString text = block.text().replace(QChar::LineSeparator, ' ');
            for (auto it = path.globalMatch(text); it.hasNext();) {
                const QRegularExpressionMatch m = it.next();
                if (m.capturedStart() < end && end < m.capturedEnd() &&
                    m.capturedStart() > line.textStart())
                    cuts << block.text().mid(line.textStart(), line.textLength());
            }
        }
    }
    return cuts;
}

template <typename Box> void checkAtWidths() {
    Box box;
    box.setPlainText(Text);
    new WholePaths(&box, box.document());
    box.show();
    int moved = 0;
    for (int width = 120; width <= 700; width += 7) {
        SCOPED_TRACE(width);
        box.resize(width, 300);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(cutPaths(box.document()), QStringList());
        // The text is the one given, its paths whole; only a space may have
        // become the end of a line.
        const QString shown = box.document()->toPlainText();
        EXPECT_EQ(QString(shown).replace('\n', ' '), Text);
        for (const char* path :
             {"c:\\Kardelo\\Database", "c:\\Brenmar\\Quelvar\\Database", "D:\\Archivio\\Studio"})
            EXPECT_TRUE(shown.contains(QLatin1String(path))) << path;
        EXPECT_FALSE(shown.contains(QChar(0x2060)));
        // A line ended by hand only where a path follows.
        for (const QString& line : shown.split('\n').mid(1))
            EXPECT_TRUE(line.section(' ', 0, 0).contains('\\')) << line.toStdString();
        moved += shown.contains('\n') ? 1 : 0;
    }
    // Some widths did cut a path without the help.
    EXPECT_GT(moved, 0);
    // Wide enough for one line, no line is ended by hand.
    box.resize(4000, 300);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(box.document()->toPlainText(), Text);
}

} // namespace

TEST(WholePaths, APathMovesWholeToTheNextLineAtEveryWidth) {
    checkAtWidths<QTextEdit>();
    checkAtWidths<QPlainTextEdit>();
}
