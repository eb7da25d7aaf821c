// SPDX-License-Identifier: Apache-2.0

#pragma once

#include <QString>
#include <functional>

class QTextDocument;
class QPdfWriter;

namespace migration {

// A4 pages with a heading and "page N of M" on each; the body comes from
// fill, called with the text's width in the units of the document's HTML
// (pixels at 96 per inch, as Qt scales images).
class PdfPages {
public:
    PdfPages(QString heading, QString footing) : heading_(heading), footing_(footing) {}
    // False with *error set when the file cannot be made or written.
    bool write(const QString& path, const QString& title,
               const std::function<void(QTextDocument&, qreal)>& fill, QString* error) const;

private:
    QString heading_;
    QString footing_;
};

} // namespace migration
