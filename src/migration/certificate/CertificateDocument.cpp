// SPDX-License-Identifier: Apache-2.0

#include "migration/certificate/CertificateDocument.h"

#include "common/ProgramVersion.h"
#include "migration/certificate/BarChart.h"
#include "migration/certificate/CertificateOutcome.h"
#include "migration/certificate/DifferenceWording.h"
#include "migration/report/RefusalWording.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTextDocument>
#include <QUrl>
#include <map>

namespace migration {

namespace {

// This gives tr() the "Certificate" context, the same one CertificateOutcome uses, so both files
// translate from one context.
struct Text {
    Q_DECLARE_TR_FUNCTIONS(Certificate)
};

// Every plain text passes through this before it enters the HTML. The table cells handed to
// table() must already be escaped.
QString h(const QString& text) {
    return text.toHtmlEscaped();
}

QString count(qint64 n) {
    return QLocale().toString(n);
}

QString when(const QDateTime& t) {
    // The pattern spells out the weekday and the month and ends with the time zone's abbreviation,
    // so times from different machines can be read apart.
    return QLocale().toString(t, QStringLiteral("dddd d MMMM yyyy, HH:mm:ss t"));
}

QString section(const QString& title) {
    return QStringLiteral("<h2 style=\"font-size: 12pt; margin-top: 14px; margin-bottom: "
                          "4px;\">%1</h2>")
        .arg(h(title));
}

QString paragraph(const QString& text) {
    return QStringLiteral("<p style=\"margin-top: 2px; margin-bottom: 2px;\">%1</p>").arg(text);
}

// A table with a heading row; cells are HTML already.
// widths: the columns' shares of the page, in percent; none lets Qt choose.
QString table(const QStringList& headings, const QList<QStringList>& rows,
              const QList<int>& rightAligned = {}, const QList<int>& widths = {}) {
    // Headings are escaped here and row cells are not. rightAligned holds column indexes and
    // applies to both headings and cells. Widths go on the heading cells only.
    QString html = QStringLiteral(
        "<table width=\"100%\" cellspacing=\"0\" cellpadding=\"3\" border=\"0.5\" "
        "style=\"border-collapse: collapse; border-color: #999999; font-size: 9pt;\"><tr>");
    // A heading with an index past the end of widths gets no width attribute.
    for (int c = 0; c < headings.size(); ++c)
        html +=
            QStringLiteral("<th bgcolor=\"#eeeeee\" align=\"%1\"%2>%3</th>")
                .arg(rightAligned.contains(c) ? QStringLiteral("right") : QStringLiteral("left"),
                     c < widths.size() ? QStringLiteral(" width=\"%1%\"").arg(widths[c])
                                       : QString(),
                     h(headings[c]));
    html += QStringLiteral("</tr>");
    for (const QStringList& row : rows) {
        html += QStringLiteral("<tr>");
        for (int c = 0; c < row.size(); ++c)
            html += QStringLiteral("<td align=\"%1\">%2</td>")
                        .arg(rightAligned.contains(c) ? QStringLiteral("right")
                                                      : QStringLiteral("left"),
                             row[c]);
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table>");
}

QString mono(const QString& text) {
    return QStringLiteral("<span style=\"font-family: 'DejaVu Sans Mono', monospace; "
                          "font-size: 8pt;\">%1</span>")
        .arg(h(text));
}

QString subtitle(CertificateKind kind) {
    switch (kind) {
    case CertificateKind::PatientFile:
        return Text::tr("Import of the patient file from Kardelo into Quelvar");
    case CertificateKind::PriceLists:
        return Text::tr("Import of the price lists from Kardelo into Quelvar");
    case CertificateKind::Comparison:
        return Text::tr("Comparison of a Quelvar patient file with its Kardelo source");
    }
    return {};
}

// read: the file as the run read it (a source, or both files a comparison
// reads); else as the run left it.
QString fileCell(const DatabaseFileFacts& f, bool read, bool comparison) {
    QStringList lines;
    // A remote database shows as host:path; a local one shows by its path alone.
    const QString where = f.host.isEmpty() ? f.path : f.host + QLatin1Char(':') + f.path;
    lines << Text::tr("File: %1").arg(h(where));
    // An empty hash means the file was not read. notRead then holds the reason, shown in place of
    // the size and the hash.
    if (f.sha256.isEmpty()) {
        lines << Text::tr("SHA-256: %1").arg(h(f.notRead));
    } else {
        lines << Text::tr("Size: %1 bytes").arg(count(f.size));
        // In a comparison both files are described as the comparison read them. In an import the
        // source is as read and the target as left.
        lines << Text::tr("SHA-256 (%1): %2")
                     .arg(h((comparison ? Text::tr("as the comparison read it, %1")
                             : read     ? Text::tr("as the run read it, %1")
                                        : Text::tr("as the run left it, %1"))
                                .arg(when(f.hashed))),
                          QStringLiteral("<br>") + mono(f.sha256));
    }
    if (!f.identity.guid.isEmpty())
        lines << Text::tr("Database GUID: %1").arg(mono(f.identity.guid));
    if (f.identity.created.isValid())
        lines << Text::tr("Created (the engine's record): %1").arg(h(when(f.identity.created)));
    return lines.join(QStringLiteral("<br>"));
}

QString runSection(const CertificateFacts& f) {
    QList<QStringList> rows;
    rows << QStringList{h(Text::tr("Program")),
                        h(QStringLiteral("QVImpKardelo %1 (%2)").arg(programVersion(), f.program))};
    rows << QStringList{h(Text::tr("Started")), h(when(f.started))};
    rows << QStringList{h(Text::tr("Ended")), h(when(f.ended))};
    rows << QStringList{h(Text::tr("Account")), h(f.account)};
    // A comparison counts as a patient-file run here, so only price lists get the configuration
    // labels.
    const bool patients = f.kind != CertificateKind::PriceLists;
    rows << QStringList{h(patients ? Text::tr("Kardelo patient file (source, only read)")
                                   : Text::tr("Kardelo configuration (source, only read)")),
                        fileCell(f.source, true, f.kind == CertificateKind::Comparison)};
    rows << QStringList{h(patients ? Text::tr("Quelvar patient file (target)")
                                   : Text::tr("Quelvar configuration (target)")),
                        fileCell(f.target, false, f.kind == CertificateKind::Comparison)};
    // The run's facts are a borderless two-column list, label in bold at 28%, rather than a
    // table() grid with headings.
    QString html = QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"3\" "
                                  "style=\"font-size: 9pt;\">");
    for (const QStringList& r : rows)
        html +=
            QStringLiteral("<tr><td width=\"28%\"><b>%1</b></td><td>%2</td></tr>").arg(r[0], r[1]);
    return html + QStringLiteral("</table>");
}

QString outcomeSection(const CertificateFacts& f) {
    QString html = section(Text::tr("Outcome"));
    // Only status 0 gets the green box; any other status gets the amber one.
    const bool good = f.status == 0;
    html += QStringLiteral("<table width=\"100%\" cellpadding=\"6\" cellspacing=\"0\" "
                           "bgcolor=\"%1\"><tr><td><b>%2</b><br>%3</td></tr></table>")
                .arg(good ? QStringLiteral("#e6f2e8") : QStringLiteral("#fbeeda"),
                     h(certificateOutcome(f)),
                     h(Text::tr("Exit status: %1 (%2)")
                           .arg(f.status)
                           .arg(exitStatusMeaning(f.kind, f.status))));
    // The error is escaped first and then has its newlines turned into breaks, so the inserted
    // <br> tags are not escaped themselves.
    if (!f.error.isEmpty())
        html += paragraph(h(Text::tr("What ended the run: %1").arg(f.error))
                              .replace(QLatin1Char('\n'), QStringLiteral("<br>")));
    return html;
}

QString tablesSection(const CertificateFacts& f, const QImage& chart, qreal width) {
    const ImportSummary& s = f.summary;
    if (s.tables.isEmpty())
        return {};
    // A table whose copy stopped early gets an asterisk, and one footnote below explains it.
    QString html = section(Text::tr("Rows per table"));
    QList<QStringList> rows;
    for (const TableCount& t : s.tables)
        rows << QStringList{h(t.table) + (t.complete ? QString() : QStringLiteral(" *")),
                            count(t.read), count(t.stored), count(t.refused)};
    html += table({Text::tr("Table"), Text::tr("Read"), Text::tr("Stored"), Text::tr("Refused")},
                  rows, {1, 2, 3});
    bool cut = false;
    for (const TableCount& t : s.tables)
        cut = cut || !t.complete;
    if (cut)
        html += paragraph(h(Text::tr("* the copy of this table was cut short")));
    // The image is found through the chart:tables resource that fillCertificate adds. Its height
    // keeps the chart's proportions: a page width of 500 and a 1600 × 320 chart give 500 × 320 /
    // 1600 = 100.
    html += QStringLiteral("<p style=\"margin-top: 6px;\"><img src=\"chart:tables\" "
                           "width=\"%1\" height=\"%2\"></p>")
                .arg(int(width))
                .arg(int(width * chart.height() / chart.width()));
    html += paragraph(
        QStringLiteral("<span style=\"color: #3a8d4f;\">&#9632;</span> %1 &nbsp; "
                       "<span style=\"color: #c63b2f;\">&#9632;</span> %2 &nbsp; "
                       "<span style=\"color: #b0b0b0;\">&#9632;</span> %3")
            .arg(h(Text::tr("stored")), h(Text::tr("refused")), h(Text::tr("not copied"))));
    return html;
}

QString notesSection(const ImportSummary& s) {
    QString html = section(Text::tr("Notes"));
    QList<QStringList> rows;
    // Each row counts patients, from the size of that note list in the summary.
    rows << QStringList{h(Text::tr("converted into the diary of the patient's latest chart")),
                        count(s.notesConverted.size())};
    rows << QStringList{h(Text::tr("not converted: the patient has no chart to hold them")),
                        count(s.notesWithoutChart.size())};
    rows << QStringList{
        h(Text::tr("not converted: the patient's row is not in the Quelvar file (refused)")),
        count(s.notesPatientNotInTarget.size())};
    rows << QStringList{h(Text::tr("already at the end of the diary: nothing added")),
                        count(s.notesAlreadyInDiary.size())};
    html += table({Text::tr("Patients' notes"), Text::tr("Patients")}, rows, {1});
    return html;
}

QString generatorsSection(const ImportSummary& s) {
    QString html = section(Text::tr("Generators set"));
    if (s.generators.isEmpty())
        return html + paragraph(h(Text::tr("None.")));
    QList<QStringList> rows;
    for (const GeneratorValue& g : s.generators)
        rows << QStringList{h(g.generator), count(g.value)};
    html += table({Text::tr("Generator"), Text::tr("Value")}, rows, {1});
    // Generators that could not be set back are listed with the value each had before the run.
    if (!s.generatorsNotRestored.isEmpty()) {
        QStringList each;
        for (const GeneratorValue& g : s.generatorsNotRestored)
            each << Text::tr("%1 (before the run %2)").arg(g.generator).arg(g.value);
        html += paragraph(h(Text::tr("Not set back: %1").arg(each.join(QStringLiteral(", ")))));
    }
    return html;
}

QString columnsSection(const ImportSummary& s) {
    QList<QStringList> rows;
    for (const TableCount& t : s.tables) {
        // A Kardelo-only column shows how many rows had a value there, meaning how much data
        // stayed behind.
        for (const UncarriedColumn& c : t.sourceOnly)
            rows << QStringList{h(t.table), h(c.column),
                                h(Text::tr("only in Kardelo: not carried (%1 rows with a value)")
                                      .arg(count(c.rowsWithValue)))};
        for (const QString& c : t.targetOnly)
            rows << QStringList{h(t.table), h(c),
                                h(Text::tr("only in Quelvar: the default, or empty"))};
    }
    QString html = section(Text::tr("Columns not carried"));
    if (rows.isEmpty())
        return html + paragraph(h(Text::tr("None: every column has its counterpart.")));
    return html + table({Text::tr("Table"), Text::tr("Column"), Text::tr("What happens")}, rows);
}

QString proofSection(const CertificateFacts& f) {
    const ImportSummary& s = f.summary;
    QString html = section(Text::tr("The proof: the target compared with the source"));
    // Price-list runs get the section heading and a fixed sentence, with no comparison.
    if (f.kind == CertificateKind::PriceLists)
        return html + paragraph(h(Text::tr("Price lists are not compared.")));
    // Without a result, a recorded error is shown if there is one, else "Not made."
    if (!s.verification) {
        if (!s.verificationError.isEmpty())
            return html +
                   paragraph(h(Text::tr("The comparison failed: %1").arg(s.verificationError)));
        return html + paragraph(h(Text::tr("Not made.")));
    }
    const ComparisonResult& r = *s.verification;
    html += paragraph(QStringLiteral("<b>%1</b>")
                          .arg(h(Text::tr("%1 of %2 rows present and identical.")
                                     .arg(count(r.identical()), count(r.carried())))));
    QList<QStringList> rows;
    for (const TableComparison& t : r.tables)
        rows << QStringList{h(t.table),         count(t.carried), count(t.identical),
                            count(t.different), count(t.missing), count(t.refused),
                            count(t.extra)};
    html +=
        table({Text::tr("Table"), Text::tr("Carried"), Text::tr("Identical"), Text::tr("Different"),
               Text::tr("Missing"), Text::tr("of which refused"), Text::tr("Extra")},
              rows, {1, 2, 3, 4, 5, 6});
    // std::map keeps the kinds sorted by name, each with its count of differences.
    std::map<QString, qint64> kinds;
    for (const RowDifference& d : r.differences)
        ++kinds[differenceKindName(d)];
    if (!kinds.empty()) {
        QList<QStringList> byKind;
        for (const auto& [name, n] : kinds)
            byKind << QStringList{h(name), count(n)};
        html += paragraph(h(Text::tr("Differences by kind:")));
        html += table({Text::tr("Kind"), Text::tr("Rows")}, byKind, {1});
    }
    // The diaries line appears only in a comparison certificate whose result says notes were
    // compared.
    if (f.kind == CertificateKind::Comparison && r.notesCompared)
        html += paragraph(h(Text::tr("Diaries: %1 with the notes once, %2 without them, %3 with "
                                     "them twice, %4 patients with notes but no chart.")
                                .arg(count(r.diaries.converted), count(r.diaries.missing),
                                     count(r.diaries.doubled), count(r.diaries.withoutChart))));
    // The unexplained first: they are what the practice must look at.
    QList<QStringList> listed;
    qint64 total = 0;
    // There are two passes: unexplained differences in pass 0, explained ones in pass 1. The list
    // stops at CertificateListLimit, but total keeps counting. For example, 200 unexplained give
    // 150 rows and "50 more".
    for (int pass = 0; pass < 2; ++pass)
        for (const RowDifference& d : r.differences) {
            if (d.explained() != (pass == 1))
                continue;
            // In an import certificate the explained differences are skipped, neither listed nor
            // counted in total.
            if (f.kind != CertificateKind::Comparison && d.explained())
                continue; // the refused rows are listed below
            ++total;
            if (listed.size() < CertificateListLimit)
                listed << QStringList{h(d.table), h(differencePlace(d)), h(differenceWhat(d))};
        }
    if (!listed.isEmpty()) {
        html += paragraph(h(Text::tr("Differences:")));
        html +=
            table({Text::tr("Table"), Text::tr("Row"), Text::tr("What")}, listed, {}, {16, 34, 50});
        // The rest are counted and pointed to the full list file, or to --report when there is
        // none.
        if (total > listed.size())
            html += paragraph(
                h(Text::tr("%1 more differences are not listed here; %2")
                      .arg(count(total - listed.size()))
                      .arg(f.fullList.isEmpty()
                               ? Text::tr("the report with --report lists them all")
                               : Text::tr("the file %1 lists them all").arg(f.fullList))));
    }
    return html;
}

QString refusedSection(const CertificateFacts& f) {
    const ImportSummary& s = f.summary;
    QString html = section(Text::tr("Refused rows (%1)").arg(count(s.refused.size())));
    if (s.refused.isEmpty())
        return html + paragraph(h(Text::tr("None.")));
    QList<QStringList> rows;
    for (const RefusedRow& r : s.refused) {
        // At most CertificateListLimit refused rows go into the table, in the summary's order.
        if (rows.size() >= CertificateListLimit)
            break;
        rows << QStringList{h(r.table), h(r.keyText()), h(RefusalWording::reason(r))};
    }
    html += table({Text::tr("Table"), Text::tr("Key"), Text::tr("Why")}, rows, {}, {16, 30, 54});
    // When rows were cut, this says how many; when none were cut but a full list exists, it points
    // there for the database's messages.
    if (s.refused.size() > rows.size())
        html +=
            paragraph(h(Text::tr("%1 more refused rows are not listed here (%2 in all); %3")
                            .arg(count(s.refused.size() - rows.size()))
                            .arg(count(s.refused.size()))
                            .arg(f.fullList.isEmpty()
                                     ? Text::tr("a run with --report keeps them all")
                                     : Text::tr("the file %1 lists them all").arg(f.fullList))));
    else if (!f.fullList.isEmpty())
        html += paragraph(
            h(Text::tr("The same rows, with the database's messages: %1").arg(f.fullList)));
    return html;
}

QString signatures() {
    const QString line = QStringLiteral("<br><br><br>______________________________<br>");
    // Two equal columns give each party a blank line for name, signature and date.
    return section(Text::tr("Signatures")) +
           QStringLiteral("<table width=\"100%\" cellpadding=\"4\"><tr><td width=\"50%\">%1%2%3"
                          "</td><td width=\"50%\">%4%2%5</td></tr></table>")
               .arg(h(Text::tr("The technician who made the move")), line,
                    h(Text::tr("name, signature and date")), h(Text::tr("For the practice")),
                    h(Text::tr("name, signature and date")));
}

} // namespace

QString certificateTitle() {
    return Text::tr("Migration certificate");
}

// The sections follow a fixed order: title, run, outcome, tables, notes, generators, price lists,
// columns, proof, refused rows, signatures. Which appear depends on the kind and on what the run
// got to read.
void fillCertificate(QTextDocument& document, const CertificateFacts& f, qreal width) {
    QString html = QStringLiteral("<html><body style=\"font-family: 'DejaVu Sans'; "
                                  "font-size: 10pt;\">");
    html += QStringLiteral("<h1 style=\"font-size: 18pt; margin-bottom: 0px;\">%1</h1>")
                .arg(h(certificateTitle()));
    html += paragraph(h(subtitle(f.kind)));
    html += runSection(f);
    html += outcomeSection(f);
    // The chart is always drawn 1600 px wide and scaled on the page by the img width. It is made
    // even for a comparison, which does not show it.
    const QImage chart = barChart(f.summary.tables, 1600);
    if (f.kind != CertificateKind::Comparison)
        html += tablesSection(f, chart, width);
    // A run ended before its first table says nothing of notes, generators
    // or columns: none of them was looked at.
    const bool read = !f.summary.tables.isEmpty();
    // Notes and generators appear only for a patient-file import that reached its first table.
    if (f.kind == CertificateKind::PatientFile && read)
        html += notesSection(f.summary);
    if (f.kind == CertificateKind::PatientFile && read)
        html += generatorsSection(f.summary);
    // The price-list sentence appears only when some lists were created anew and left empty.
    if (f.kind == CertificateKind::PriceLists && !f.summary.priceListsLeftEmpty.isEmpty())
        html += paragraph(h(Text::tr("Price lists created anew and left empty: %1")
                                .arg(f.summary.priceListsLeftEmpty.join(QStringLiteral(", ")))));
    // A comparison with a result shows the columns section even with no table counts; a run that
    // read nothing and verified nothing skips it.
    if (read || f.summary.verification)
        html += columnsSection(f.summary);
    html += proofSection(f);
    if (f.kind != CertificateKind::Comparison)
        html += refusedSection(f);
    html += signatures();
    html += QStringLiteral("</body></html>");
    // setHtml must come first. Adding the chart before it would lose the resource when the text is
    // set.
    document.setHtml(html);
    // After the text: setting it drops the resources.
    document.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("chart:tables")), chart);
}

} // namespace migration
