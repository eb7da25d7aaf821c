// SPDX-License-Identifier: Apache-2.0

#include "gui/PathLabel.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>

TPathLabel::TPathLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    // Plain text, so a path is never read as markup.
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    // The label may be narrower than its text; the text gives way instead.
    setMinimumWidth(1);
    // An Ignored horizontal policy lets a layout give the label less than the text's width.
    setSizePolicy(QSizePolicy::Ignored, sizePolicy().verticalPolicy());
}

void TPathLabel::setFullText(const QString& text) {
    setText(text);
    UpdateToolTip();
}

QString TPathLabel::shownText() const {
    // The room is the content width less margin and indent on both sides, never below 0. The
    // middle of the text is replaced by an ellipsis to fit.
    const int room = contentsRect().width() - 2 * margin() - 2 * indent();
    return fontMetrics().elidedText(text(), Qt::ElideMiddle, qMax(0, room));
}

void TPathLabel::paintEvent(QPaintEvent*) {
    // Paints the elided text itself instead of QLabel's own painting, so text() keeps the whole
    // path.
    QPainter painter(this);
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    style()->drawItemText(&painter, area, int(alignment()), palette(), isEnabled(), shownText(),
                          foregroundRole());
}

void TPathLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    // Width and font decide whether the text fits, so the tooltip is recomputed whenever either
    // changes.
    UpdateToolTip();
}

void TPathLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        UpdateToolTip();
}

void TPathLabel::UpdateToolTip() {
    // There is no tooltip while the whole text is shown.
    setToolTip(shownText() == text() ? QString() : text());
}
