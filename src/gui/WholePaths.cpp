// SPDX-License-Identifier: Apache-2.0

#include "gui/WholePaths.h"

#include <QAbstractScrollArea>
#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QWidget>

namespace {

const QChar LineEnd = QChar::LineSeparator;

void replaceAt(QTextDocument* document, int position, QChar c) {
    QTextCursor cursor(document);
    cursor.setPosition(position);
    cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
    cursor.insertText(QString(c));
}

// The position in the document of the space to end a line at, so that no
// path of the block is cut; -1 when none is.
int cutPathSpace(QTextDocument* document, const QTextBlock& block) {
    static const QRegularExpression path(QStringLiteral("\\S*\\\\\\S*"));
    // Lays the block out now, at the box's width.
    document->documentLayout()->blockBoundingRect(block);
    const QTextLayout* layout = block.layout();
    // A line ended here before is a space to the paths.
    const QString text = block.text().replace(LineEnd, QLatin1Char(' '));
    for (int i = 0; i + 1 < layout->lineCount(); ++i) {
        const QTextLine line = layout->lineAt(i);
        const int end = line.textStart() + line.textLength();
        for (QRegularExpressionMatchIterator it = path.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const int start = static_cast<int>(m.capturedStart());
            if (start < end && end < m.capturedEnd() && start - 1 > line.textStart() &&
                block.text()[start - 1] == QLatin1Char(' '))
                return block.position() + start - 1;
        }
    }
    return -1;
}

} // namespace

WholePaths::WholePaths(QAbstractScrollArea* box, QTextDocument* document)
    : QObject(box), document_(document) {
    box->viewport()->installEventFilter(this);
}

void WholePaths::apply(QTextDocument* document) {
    // The lines ended before, at another width, are one again.
    for (QTextCursor c = document->find(QString(LineEnd)); !c.isNull();
         c = document->find(QString(LineEnd), c))
        c.insertText(QStringLiteral(" "));
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        for (int space = cutPathSpace(document, block); space >= 0;
             space = cutPathSpace(document, block))
            replaceAt(document, space, LineEnd);
}

bool WholePaths::eventFilter(QObject* watched, QEvent* event) {
    // After the box has laid the text out at its new width; once for a
    // burst of resizes, and not again for a height the lines changed.
    if (event->type() == QEvent::Resize && !pending_) {
        pending_ = true;
        QMetaObject::invokeMethod(
            this,
            [this, watched] {
                pending_ = false;
                const int width = static_cast<QWidget*>(watched)->width();
                if (width == laidOutWidth_)
                    return;
                laidOutWidth_ = width;
                apply(document_);
            },
            Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}
