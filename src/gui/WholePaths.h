// SPDX-License-Identifier: Apache-2.0

#pragma once

#include <QObject>

class QAbstractScrollArea;
class QTextDocument;

// Keeps each Windows path of a read-only text on one line, its characters
// untouched so that a copied path is found: where the box would wrap inside
// a path, the space before the path ends the line instead. Laid out again
// whenever the box changes size; the text must hold no line separators of
// its own.
class WholePaths : public QObject {
public:
    // Watches the box; the document is the one it shows.
    WholePaths(QAbstractScrollArea* box, QTextDocument* document);

    // Moves to the next line each path the layout cuts, as far as one line
    // can hold it.
    static void apply(QTextDocument* document);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTextDocument* document_;
    bool pending_ = false;
    int laidOutWidth_ = -1;
};
