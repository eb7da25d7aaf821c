// SPDX-License-Identifier: Apache-2.0

#include "CliTestSupport.h"
#include "migration/report/ComparisonReport.h"
#include "support/PdfText.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QLocale>
#include <QRegularExpression>
#include <gtest/gtest.h>

using qvtest::CliRun;
using qvtest::pdfInfo;
using qvtest::pdfLayoutText;
using qvtest::pdfText;
using qvtest::Practice;
using qvtest::readJson;
using qvtest::runChild;
using qvtest::sha256Of;

namespace {

// One language the child process is run in: the environment passed to it, the locale used to
// format the numbers the certificate is expected to show, and the sentences that must appear in
// the PDF text.
struct Language {
    const char* name;
    QStringList environment;
    QLocale locale; // how the certificate writes its numbers
    QString title, outcome, rowsRefused, exitStatus, comparisonFound;
};

// Built once on the first call and shared by the tests, each of which repeats its checks for every
// language.
const QList<Language>& languages() {
    static const QList<Language> all = {
        {"Italian",
         {"LANG=it_IT.UTF-8", "LC_ALL=it_IT.UTF-8"},
         QLocale(QLocale::Italian, QLocale::Italy),
         "Verbale di migrazione",
         "Conversione File Pazienti terminata, ma non tutto è stato importato: ",
         "righe rifiutate",
         "Stato di uscita: 3",
         "La verifica ha trovato 1 differenza"},
        {"English",
         {"LANG=C.UTF-8", "LC_ALL=C.UTF-8"},
         QLocale::c(),
         "Migration certificate",
         "Patient file conversion finished, but not everything was imported: ",
         "rows refused",
         "Exit status: 3",
         "The comparison found 1 difference"},
    };
    return all;
}

// The line of the certificate's table of counts for one table of the report.
bool hasCountsLine(const QString& layout, const QJsonObject& table, const QLocale& locale) {
    // n formats one count of the report's table with the language's locale and escapes it, so a
    // group separator or other punctuation is matched literally.
    const auto n = [&](const char* key) {
        return QRegularExpression::escape(locale.toString(qint64(table[key].toInteger())));
    };
    // Matches one whole line of the layout text: the table name, then the read, stored and refused
    // counts separated by whitespace. MultilineOption makes ^ and $ match at each line, so the
    // counts must sit on the table's own line and in that order.
    const QRegularExpression line(
        QStringLiteral("^\\s*%1\\s+%2\\s+%3\\s+%4\\s*$")
            .arg(table["table"].toString(), n("read"), n("stored"), n("refused")),
        QRegularExpression::MultilineOption);
    return line.match(layout).hasMatch();
}

} // namespace

// The sample practice's import leaves its certificate beside the report, in
// the language of qvimp's locale: A4, the counts of every table, the key of
// every refused row, both files' hashes and the outcome in proportion.
TEST(Certificate, TheSampleImportLeavesItsCertificateInTheLocalesLanguage) {
    for (const Language& l : languages()) {
        SCOPED_TRACE(l.name);
        // A fresh practice for each language, so one run's files never meet the next.
        Practice p;
        // As the run reads it: the engine writes into a file at every opening.
        const QString sourceHash = sha256Of(p.sourcePatients());
        const QString report = p.path("rapporto.json");
        // Exit status 3 is expected here, and it is also the status the certificate must state.
        const CliRun run = runChild({"pazienti", "--source", p.sourcePatients(), "--target",
                                     p.targetPatients(), "--report", report},
                                    l.environment);
        ASSERT_EQ(run.status, 3) << run.err.toStdString();
        // The certificate takes the report's name with .pdf in place of .json.
        const QString pdf = p.path("rapporto.pdf");
        ASSERT_TRUE(QFileInfo::exists(pdf));

        EXPECT_TRUE(pdfInfo(pdf).contains(QRegularExpression("Page size:.*\\(A4\\)")))
            << pdfInfo(pdf).toStdString();
        const QString text = pdfText(pdf);
        const QString layout = pdfLayoutText(pdf);
        EXPECT_TRUE(text.startsWith(l.title)) << text.left(200).toStdString();
        const QJsonObject json = readJson(report);
        for (const QJsonValue& t : json["tables"].toArray())
            EXPECT_TRUE(hasCountsLine(layout, t.toObject(), l.locale))
                << t.toObject()["table"].toString().toStdString() << "\n"
                << layout.toStdString();
        QString error;
        const auto refused = migration::readRefusedRows(report, &error);
        ASSERT_TRUE(refused) << error.toStdString();
        // At least one refused row is required, so the key check below cannot pass on an empty
        // list.
        ASSERT_FALSE(refused->isEmpty());
        for (const migration::RefusedRow& r : *refused)
            EXPECT_TRUE(text.contains(r.keyText())) << r.keyText().toStdString();
        EXPECT_TRUE(text.contains(sourceHash)) << sourceHash.toStdString();
        // The target is hashed only after the run, and the two hashes must differ, so finding both
        // shows that the certificate names each file.
        const QString targetHash = sha256Of(p.targetPatients());
        EXPECT_TRUE(text.contains(targetHash)) << targetHash.toStdString();
        EXPECT_NE(sourceHash, targetHash);
        // The outcome sentence ends with the refused count in the locale's format, a space and the
        // words for refused rows.
        EXPECT_TRUE(text.contains(l.outcome + l.locale.toString(qint64(refused->size())) + " " +
                                  l.rowsRefused))
            << text.toStdString();
        EXPECT_TRUE(text.contains(l.exitStatus)) << text.toStdString();
    }
}

// The price lists' certificate beside their report; a trial writes none and
// takes no --certificate, nor does a report's own name; one asked for by
// name goes where it is named.
TEST(Certificate, ThePriceListsHaveOneATrialNone) {
    Practice p;
    const QString report = p.path("prezzi.json");
    // Run with the default environment, so the counts are matched in the C locale and the text is
    // expected in English.
    const CliRun prices = runChild(
        {"prezzi", "--source", p.sourceConfig(), "--target", p.targetConfig(), "--report", report});
    ASSERT_EQ(prices.status, 3) << prices.err.toStdString();
    const QString text = pdfText(p.path("prezzi.pdf"));
    EXPECT_TRUE(text.contains("Import of the price lists from Kardelo into Quelvar"))
        << text.toStdString();
    const QString layout = pdfLayoutText(p.path("prezzi.pdf"));
    for (const QJsonValue& t : readJson(report)["tables"].toArray())
        EXPECT_TRUE(hasCountsLine(layout, t.toObject(), QLocale::c())) << layout.toStdString();
    EXPECT_TRUE(text.contains("Price lists are not compared.")) << text.toStdString();

    Practice trial;
    // A dry run still writes its JSON report but no certificate beside it.
    const CliRun dry =
        runChild({"pazienti", "--source", trial.sourcePatients(), "--target",
                  trial.targetPatients(), "--report", trial.path("prova.json"), "--dry-run"});
    EXPECT_EQ(dry.status, 3) << dry.err.toStdString();
    EXPECT_TRUE(QFileInfo::exists(trial.path("prova.json")));
    EXPECT_FALSE(QFileInfo::exists(trial.path("prova.pdf")));
    // Asking for a certificate on a dry run is a usage error: the run exits with status 2 and no
    // file is written.
    const CliRun refused =
        runChild({"pazienti", "--source", trial.sourcePatients(), "--target",
                  trial.targetPatients(), "--dry-run", "--certificate", trial.path("x.pdf")});
    EXPECT_EQ(refused.status, 2);
    EXPECT_TRUE(refused.err.contains("--certificate cannot go with --dry-run"))
        << refused.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(trial.path("x.pdf")));
    // Giving the same path for the report and the certificate is refused with status 2.
    const CliRun same = runChild({"pazienti", "--source", trial.sourcePatients(), "--target",
                                  trial.targetPatients(), "--report", trial.path("r.pdf"),
                                  "--certificate", trial.path("r.pdf")});
    EXPECT_EQ(same.status, 2);
    EXPECT_TRUE(same.err.contains("--certificate and --report name the same file"))
        << same.err.toStdString();

    const QString named = trial.path("verbale.pdf");
    // Without --report, --certificate alone still produces a certificate at the named path, in
    // English here.
    const CliRun real = runChild({"pazienti", "--source", trial.sourcePatients(), "--target",
                                  trial.targetPatients(), "--certificate", named});
    EXPECT_EQ(real.status, 3) << real.err.toStdString();
    EXPECT_TRUE(pdfText(named).startsWith("Migration certificate"));
}

// A target changed after the import: verifica's certificate, asked for,
// names the difference, its row and the file as compared.
TEST(Certificate, VerificaCertifiesATargetChangedAfterTheImport) {
    for (const Language& l : languages()) {
        SCOPED_TRACE(l.name);
        Practice p;
        const QString report = p.path("import.json");
        // The import must finish with its own status 3 before the target is changed.
        ASSERT_EQ(runChild({"pazienti", "--source", p.sourcePatients(), "--target",
                            p.targetPatients(), "--report", report, "--no-verify"})
                      .status,
                  3);
        // The smallest patient code picks one existing imported row to alter.
        const std::int64_t patient =
            p.count(p.targetPatients(), "select min(codice_cliente) from anagrafica");
        p.execute(p.targetPatients(),
                  {QString("update anagrafica set cognome = 'CAMBIATO' where codice_cliente = %1")
                       .arg(patient)});
        // Both files are hashed after the change, so the certificate must carry the target's hash
        // as it was compared, not as it was imported.
        const QString sourceHash = sha256Of(p.sourcePatients());
        const QString targetHash = sha256Of(p.targetPatients());
        const QString pdf = p.path("verifica.pdf");

        const CliRun verify =
            runChild({"verifica", "--source", p.sourcePatients(), "--target", p.targetPatients(),
                      "--import-report", report, "--certificate", pdf},
                     l.environment);

        // A single difference found also ends in status 3.
        EXPECT_EQ(verify.status, 3) << verify.err.toStdString();
        EXPECT_TRUE(pdfInfo(pdf).contains(QRegularExpression("Page size:.*\\(A4\\)")));
        const QString text = pdfText(pdf);
        EXPECT_TRUE(text.startsWith(l.title)) << text.left(200).toStdString();
        EXPECT_TRUE(text.contains(l.comparisonFound)) << text.toStdString();
        // The changed row is named by its key as CODICE_CLIENTE=code, along with the column and
        // the new value.
        EXPECT_TRUE(text.contains(QString("CODICE_CLIENTE=%1").arg(patient))) << text.toStdString();
        EXPECT_TRUE(text.contains("COGNOME")) << text.toStdString();
        EXPECT_TRUE(text.contains("CAMBIATO")) << text.toStdString();
        EXPECT_TRUE(text.contains(sourceHash));
        EXPECT_TRUE(text.contains(targetHash));
    }
}
