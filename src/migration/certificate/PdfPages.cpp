// SPDX-License-Identifier: Apache-2.0

#include "migration/certificate/PdfPages.h"

#include "common/ProgramVersion.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>

namespace migration {

// Steps in order: check fonts, open the save file, lay out the body, draw each page with heading
// and footing, then commit. On any false return nothing replaces the file at path.
bool PdfPages::write(const QString& path, const QString& title,
                     const std::function<void(QTextDocument&, qreal)>& fill, QString* error) const {
    // Fonts come from the platform's font database, which only a GUI
    // application object has.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        *error =
            QCoreApplication::translate(
                "Certificate", "cannot write the certificate \"%1\": no fonts without a graphical "
                               "application object")
                .arg(path);
        return false;
    }
    // Written whole or not at all, as the JSON report is.
    QSaveFile file(path);
    // Nothing is written to path yet: the save file writes beside it until commit.
    if (!file.open(QIODevice::WriteOnly)) {
        *error =
            QCoreApplication::translate("Certificate", "cannot write the certificate \"%1\": %2")
                .arg(path, file.errorString());
        return false;
    }
    {
        // The block ends painter and writer before commit, so the PDF is finished when the file is
        // committed.
        QPdfWriter writer(&file);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(18, 22, 18, 20), QPageLayout::Millimeter);
        writer.setResolution(300);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("QVImpKardelo %1").arg(programVersion()));
        const QRectF page = writer.pageLayout().paintRectPixels(writer.resolution());
        const qreal mm = writer.resolution() / 25.4;

        QTextDocument document;
        // Text is measured at the writer's 300 dpi, so the layout matches the printed page.
        document.documentLayout()->setPaintDevice(&writer);
        document.setDocumentMargin(0);
        // For A4 less 18 mm margins each side, 174 mm is about 2055 pixels at 300 dpi, passed as
        // about 658.
        fill(document, page.width() * 96.0 / writer.resolution());
        // Set after fill so pageCount cuts the finished layout into slices one paint rect high.
        document.setPageSize(QSizeF(page.width(), page.height()));
        const int pages = document.pageCount();

        QPainter painter(&writer);
        QFont small(QStringLiteral("DejaVu Sans"));
        small.setPointSizeF(7.5);
        for (int n = 0; n < pages; ++n) {
            if (n > 0)
                writer.newPage();
            painter.save();
            // Shifts slice n to the top of the page; the clip rectangle keeps the next slice off
            // it.
            painter.translate(0, -n * page.height());
            document.drawContents(&painter,
                                  QRectF(0, n * page.height(), page.width(), page.height()));
            // Restored first, so heading and footing are drawn in the page's own coordinates.
            painter.restore();
            painter.setFont(small);
            painter.setPen(QColor(0x55, 0x55, 0x55));
            // The heading ends 4 mm above the paint rect with its rule at 3 mm, inside the 22 mm
            // top margin; the footing starts 4 mm below it, inside the 20 mm bottom margin.
            const QRectF top(0, -12 * mm, page.width(), 8 * mm);
            painter.drawText(top, Qt::AlignLeft | Qt::AlignBottom, heading_);
            painter.drawLine(QPointF(0, -3 * mm), QPointF(page.width(), -3 * mm));
            const QRectF bottom(0, page.height() + 4 * mm, page.width(), 8 * mm);
            painter.drawText(bottom, Qt::AlignLeft | Qt::AlignTop, footing_);
            painter.drawText(
                bottom, Qt::AlignRight | Qt::AlignTop,
                QCoreApplication::translate("Certificate", "Page %1 of %2").arg(n + 1).arg(pages));
        }
    }
    // Only here does the new file replace path; a failed commit leaves any earlier file as it was.
    if (!file.commit()) {
        *error =
            QCoreApplication::translate("Certificate", "cannot write the certificate \"%1\": %2")
                .arg(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace migration
