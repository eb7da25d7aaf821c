// SPDX-License-Identifier: Apache-2.0

#pragma once

#include <QLabel>

// A one-line label for a file path: when the path is wider than the label,
// its middle gives way, so that the file name stays in sight; the whole path
// is then in the tooltip. text() is always the whole text.
class TPathLabel : public QLabel {
    Q_OBJECT

public:
    explicit TPathLabel(const QString& text, QWidget* parent = nullptr);

    // Sets the text and the tooltip that goes with it.
    void setFullText(const QString& text);
    // What the label shows at its present width.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void UpdateToolTip();
};
