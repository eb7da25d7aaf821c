// SPDX-License-Identifier: Apache-2.0

#include "cli/VerifyCommand.h"

#include "cli/ComparisonPrinter.h"
#include "cli/DatabaseOpening.h"
#include "cli/NumberText.h"
#include "cli/ProgressPrinter.h"
#include "cli/SourceRefusal.h"
#include "cli/SummaryPrinter.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "migration/certificate/Certificate.h"
#include "migration/guards/ColumnsNotCarried.h"
#include "migration/guards/GuardError.h"
#include "migration/guards/PatientTargetChecks.h"
#include "migration/report/ComparisonReport.h"
#include "migration/report/ImportReport.h"
#include "migration/report/ReportFile.h"
#include "migration/run/RunOptions.h"
#include "migration/verify/PatientFileComparison.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <memory>

namespace {

// Exists only to give this file's tr() calls the VerifyCommand translation context.
struct Text {
    Q_DECLARE_TR_FUNCTIONS(VerifyCommand)
};

// Built from the same import kind and flag that run passes to ParseImportOptions. It is printed to
// out for --help and after the error for any parse failure.
QString usage() {
    return ImportCommandLine(migration::ImportKind::PatientFile, true)
        .helpText(Text::tr("Reads a Kardelo patient file and the Quelvar patient file it was "
                           "imported into, and tells per table how many rows the import carries, "
                           "how many the target holds identical, different, missing, and extra; "
                           "and whether each patient's notes close the diary of the latest chart "
                           "once. Neither file is written."),
                  Text::tr("Exit status: 0 the target holds what the import carries (rows it "
                           "reported refused aside), 3 differences, 1 an error, 2 wrong usage."));
}

// Flattens the per-table lists into "TABLE.COLUMN" names before printing. For example, table T
// with source-only column C in 4 rows gives ("T.C", 4). The :: is needed because this overload in
// the anonymous namespace hides the global one by name.
void PrintColumnsNotCarried(const QList<migration::TableColumnsNotCarried>& tables,
                            QTextStream& out) {
    QList<QPair<QString, std::int64_t>> sourceOnly;
    QStringList targetOnly;
    for (const migration::TableColumnsNotCarried& t : tables) {
        for (const auto& [column, rows] : t.sourceOnly)
            sourceOnly.append({t.table + QLatin1Char('.') + column, rows});
        for (const QString& c : t.targetOnly)
            targetOnly << t.table + QLatin1Char('.') + c;
    }
    ::PrintColumnsNotCarried(sourceOnly, targetOnly, out);
}

// The report file's form of the same lists: one object per table holding its name, a sourceOnly
// array of {column, rowsWithValue} objects, and a targetOnly array of names. Tables keep their
// order in the input list.
QJsonArray ColumnsNotCarriedJson(const QList<migration::TableColumnsNotCarried>& tables) {
    QJsonArray out;
    for (const migration::TableColumnsNotCarried& t : tables) {
        QJsonArray sourceOnly;
        for (const auto& [column, rows] : t.sourceOnly)
            sourceOnly.append(
                QJsonObject{{QStringLiteral("column"), column},
                            {QStringLiteral("rowsWithValue"), static_cast<qint64>(rows)}});
        out.append(
            QJsonObject{{QStringLiteral("table"), t.table},
                        {QStringLiteral("sourceOnly"), sourceOnly},
                        {QStringLiteral("targetOnly"), QJsonArray::fromStringList(t.targetOnly)}});
    }
    return out;
}

// Paths cannot tell one database given twice (a hard link, two names of one
// server, ".." in a server's path): the engine's word can. A file compared
// with itself would pass whatever it holds.
bool notOneDatabase(db::Connection& source, db::Connection& target, int* status, QString* error) {
    // A GuardError means both connections reach one database, which makes this wrong usage. A
    // DbError keeps the status the caller set (Stopped in run) and carries only the message,
    // flattened to one line.
    try {
        migration::checkNotSameDatabase(source, target);
        return true;
    } catch (const migration::GuardError&) {
        *status = WrongUsage;
        *error = Text::tr("the source and the target are the same database");
    } catch (const db::DbError& e) {
        *error = oneLine(e.message());
    }
    return false;
}

// A target-kind file, or a file of neither kind, given as the source is
// refused as "qvimp pazienti" refuses it: compared, it would only show
// differences that mean nothing.
bool aPatientSource(db::Connection& source, bool notes, QString* error) {
    // notes is passed through so the source check matches the run's --notes choice. On a refusal
    // the status is left as the caller set it, so run reports it as Stopped.
    try {
        migration::checkPatientSource(source, notes);
        return true;
    } catch (const migration::GuardError& e) {
        *error = sourceRefusalText(
            e, true, QCoreApplication::translate("DatabaseRole", "source patient file"));
    } catch (const db::DbError& e) {
        *error = oneLine(e.message());
    }
    return false;
}

} // namespace

QString VerifyCommand::summary() const {
    return QCoreApplication::translate(
        "Cli", "compare an imported patient file with its source (qvimp verifica --help)");
}

// Checks that need no connection come first: parsing, --help, the same database named twice, a
// report file that is a run database, and the login. Each of these returns before anything is
// opened or written. After them, connections, the comparison and the outputs follow. From that
// point the report and the certificate are written whatever the outcome.
int VerifyCommand::run(const QStringList& args, QTextStream& out, QTextStream& err) const {
    const QString Prefix = prefix();
    QString error;
    const std::optional<ImportOptions> options =
        ParseImportOptions(migration::ImportKind::PatientFile, true, args, &error);
    // The parse error is followed by the full usage text on err.
    if (!options) {
        err << Prefix << error << "\n\n" << usage();
        return WrongUsage;
    }
    if (options->help) {
        out << usage();
        // --help ends here with exit status 0, without touching any database.
        return AllStored;
    }
    // Compares the options as given. notOneDatabase later asks the engine, which catches aliases
    // that the options cannot show.
    if (sameDatabase(*options)) {
        err << Prefix << Text::tr("the source and the target are the same database") << '\n';
        return WrongUsage;
    }
    // Checked only when a report file is asked for.
    if (!options->reportFile.isEmpty() && reportIsADatabase(*options)) {
        err << Prefix
            << Text::tr("the report file \"%1\" is one of the databases of the run")
                   .arg(options->reportFile)
            << '\n';
        return WrongUsage;
    }
    const std::optional<LoginSettings> login = this->login(*options, err);
    if (!login)
        return WrongUsage;
    migration::ComparisonOptions comparison;
    comparison.notes = options->convertNotes;
    // Rows that an earlier import reported refused are handed to the comparison so they are set
    // aside. An import report that cannot be read counts as wrong usage, before any connection.
    if (!options->importReportFile.isEmpty()) {
        const auto refused = migration::readRefusedRows(options->importReportFile, &error);
        if (!refused) {
            err << Prefix << error << '\n';
            return WrongUsage;
        }
        comparison.refused = *refused;
    }
    std::unique_ptr<migration::ReportFile> report;
    // Created before connecting, so a report path that cannot be used stops the run while nothing
    // is open.
    if (!makeReport(options->reportFile, std::nullopt, report, err))
        return WrongUsage;

    // The notes' dates as the import wrote them.
    migration::useNotesTimeSeparator();

    db::Connection source;
    db::Connection target;
    address(source, db::DatabaseRole::Source, options->sourceHost, options->sourceFile, *login);
    address(target, db::DatabaseRole::Target, options->targetHost, options->targetFile, *login);
    // Made before connecting because it is written at the end on every path, failures included.
    // The last argument tells it whether a certificate file was asked for.
    migration::MigrationCertificate certificate(migration::CertificateKind::Comparison,
                                                QStringLiteral("qvimp verifica"), source, target,
                                                !options->certificateFile.isEmpty());
    // Stays empty unless comparePatientFiles returned. The certificate then gets nullptr.
    std::optional<migration::ComparisonResult> resultFound;
    QList<migration::TableColumnsNotCarried> notCarried;
    QJsonObject json{
        {QStringLiteral("program"), migration::programJson()},
        {QStringLiteral("command"), QStringLiteral("verifica")},
        {QStringLiteral("source"), QJsonObject{{QStringLiteral("host"), options->sourceHost},
                                               {QStringLiteral("file"), options->sourceFile}}},
        {QStringLiteral("target"), QJsonObject{{QStringLiteral("host"), options->targetHost},
                                               {QStringLiteral("file"), options->targetFile}}},
    };
    // Only a finished comparison moves status to AllStored or SomeRefused, and notOneDatabase can
    // move it to WrongUsage. Every other failure below leaves Stopped, with its text in error.
    int status = Stopped;
    // The && chain runs each step only after the previous one succeeded, so error holds the
    // message of the first failure.
    if (connectDatabase(source, QT_TRANSLATE_NOOP("DatabaseRole", "source patient file"),
                        options->sourceHost, options->sourceFile, &error) &&
        connectDatabase(target, QT_TRANSLATE_NOOP("DatabaseRole", "target patient file"),
                        options->targetHost, options->targetFile, &error) &&
        notOneDatabase(source, target, &status, &error) &&
        aPatientSource(source, options->convertNotes, &error)) {
        ProgressPrinter printer(err, ProgressPrinter::styleFor(err));
        // The callback captures printer by reference. It is used only inside this block, while
        // printer exists.
        comparison.progress = [&](const migration::ImportProgress& p) { printer.update(p); };
        try {
            const migration::ComparisonResult result =
                migration::comparePatientFiles(source, target, comparison);
            // Kept before the later steps. If patientColumnsNotCarried throws, the certificate
            // still receives the result, together with status Stopped and the error text.
            resultFound = result;
            printer.finish();
            PrintComparison(result, out);
            // The comparison has read every row these counts need.
            migration::CountedValues counted;
            // Keyed by table name, from the source-only values the comparison collected.
            for (const migration::TableComparison& t : result.tables)
                counted.insert(t.table, t.sourceOnlyValues);
            notCarried = migration::patientColumnsNotCarried(source, target, counted);
            PrintColumnsNotCarried(notCarried, out);
            // A clean result gives exit 0. Any difference gives SomeRefused, which the usage text
            // reports as status 3.
            status = result.clean() ? AllStored : SomeRefused;
            QJsonObject compared = migration::comparisonJson(result);
            compared.insert(QStringLiteral("columnsNotCarried"), ColumnsNotCarriedJson(notCarried));
            // The comparison's members are merged into the top level of the report object. A key
            // that matches one set above replaces it.
            for (auto it = compared.constBegin(); it != compared.constEnd(); ++it)
                json.insert(it.key(), it.value());
        } catch (const db::DbError& e) {
            // Ends the progress line before the error is printed.
            printer.finish();
            error = Text::tr("comparing the patient files stopped: %1").arg(oneLine(e.message()));
        }
    }
    json.insert(QStringLiteral("status"), status);
    // The report's error is null unless the run stopped or was wrong usage.
    json.insert(QStringLiteral("error"),
                status == Stopped || status == WrongUsage ? QJsonValue(error) : QJsonValue());
    if (status == Stopped || status == WrongUsage) {
        // Flushing out first makes whatever table was already printed appear before the error on
        // err.
        out.flush();
        err << Prefix << error << '\n';
    }
    // The report is written even after a failure. A write error turns the outcome into Stopped and
    // skips the certificate.
    if (report && !report->write(json, &error)) {
        err << Prefix << error << '\n';
        return Stopped;
    }
    // Successful outcomes pass an empty error text to the certificate.
    if (!certificate.writeComparison(
            options->certificateFile, resultFound ? &*resultFound : nullptr, notCarried, status,
            status == AllStored || status == SomeRefused ? QString() : error, source, target,
            options->reportFile, &error)) {
        err << Prefix << error << '\n';
        return Stopped;
    }
    return status;
}
