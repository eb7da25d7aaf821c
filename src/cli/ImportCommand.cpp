#include "cli/ImportCommand.h"

#include "addressing/DbParams.h"
#include "cli/ComparisonPrinter.h"
#include "cli/DatabaseOpening.h"
#include "cli/FailureDiagnosis.h"
#include "cli/LoginSettings.h"
#include "cli/NumberText.h"
#include "cli/ProgressPrinter.h"
#include "cli/StopOnInterrupt.h"
#include "cli/SummaryPrinter.h"
#include "db/DateTimeFormat.h"
#include "db/DbError.h"
#include "migration/guards/GuardError.h"
#include "migration/report/CommitUncertain.h"
#include "migration/report/ImportReport.h"
#include "migration/report/ImportStopped.h"
#include "migration/report/ReportFile.h"
#include "migration/run/ImportModule.h"

#include <memory>
#include <unistd.h>

namespace {

const char* const PatientUsage =
    "Usage: qvimp pazienti --source FILE [--source-host HOST] --target FILE\n"
    "                      [--target-host HOST] [--user USER] [--password-file FILE]\n"
    "                      [--no-note] [--no-verify] [--report FILE]\n"
    "                      [--allow-nonempty-target] [--dry-run]\n"
    "\n"
    "Copies the patient file (patients, charts, treatments, accounting entries,\n"
    "images), turns the source's notes into the diary of each patient's latest\n"
    "chart and realigns the target's generators. All of it is written in one\n"
    "transaction: an error, Ctrl-C or a crash leaves the target as it was.\n"
    "A FILE without a folder is looked for in the folder \"database\" beside\n"
    "qvimp, or in the user's data folder when installed (qvimp --version says\n"
    "which); with a HOST it names the file on that Firebird server. USER and the\n"
    "password (first line of the password file) default to config.ini, section\n"
    "Database. --no-note leaves the diaries alone; --report writes a JSON report\n"
    "with every refused row. A target that already holds rows is refused unless\n"
    "--allow-nonempty-target is given. --dry-run runs the whole import and then\n"
    "undoes it: the summary is the real run's, nothing is written. After a\n"
    "completed import the target is compared with the source as \"qvimp\n"
    "verifica\" does; --no-verify skips that.\n"
    "\n"
    "Exit status: 0 every row stored, 3 rows refused, notes left unconverted or\n"
    "the target found different, 1 stopped (an error, Ctrl-C, a refused target),\n"
    "2 wrong usage or the source and the target are the same database.\n";

const char* const PriceListUsage =
    "Usage: qvimp prezzi --source FILE [--source-host HOST] --target FILE\n"
    "                    [--target-host HOST] [--user USER] [--password-file FILE]\n"
    "                    [--report FILE]\n"
    "\n"
    "Replaces the price lists CODICI, CODICI2 and CODICI_ORTO of the target\n"
    "configuration database with those of the source, each table filled in one\n"
    "transaction. Names, login, report and exit status as for \"qvimp pazienti\".\n";

// The database names an operator reads in messages.
struct Roles {
    const char* source;
    const char* target;
};

Roles rolesOf(ImportOptions::Kind kind) {
    if (kind == ImportOptions::Kind::PatientFile)
        return {"source patient file", "target patient file"};
    return {"source configuration database", "target configuration database"};
}

// Which database lacks what, when the error tells.
QString describeFailure(const db::DbError& e, const NamedDatabase& target,
                        const NamedDatabase& source, bool priceLists) {
    QString diagnosis = diagnoseMissingObject(e, {target, source});
    if (diagnosis.isEmpty() && priceLists)
        diagnosis = diagnoseUndroppedTable(e, target.description);
    return diagnosis;
}

// The databases (or the one at fault), how far the run got, the server's text.
QString failureMessage(const QString& serverText, const migration::ImportSummary& summary,
                       const QString& diagnosis, const NamedDatabase& source,
                       const NamedDatabase& target) {
    QStringList done;
    QString cut;
    for (const migration::TableCount& t : summary.tables) {
        if (t.complete)
            done << t.table;
        else
            cut = t.table;
    }
    QString text = diagnosis.isEmpty() ? QStringLiteral("importing from the %1 into the %2: ")
                                             .arg(source.description, target.description)
                                       : diagnosis + QStringLiteral(": ");
    QStringList where;
    if (!done.isEmpty())
        where << QStringLiteral("after copying %1").arg(done.join(QStringLiteral(", ")));
    if (!cut.isEmpty())
        where << QStringLiteral("while copying %1").arg(cut);
    text += where.isEmpty() ? QStringLiteral("stopped before any table was copied: ")
                            : QStringLiteral("stopped %1: ").arg(where.join(QStringLiteral(", ")));
    return text + oneLine(serverText);
}

// A refusal before any write, with what the operator can do about it.
QString guardMessage(const migration::GuardError& e, const char* target) {
    using Kind = migration::GuardError::Kind;
    switch (e.kind()) {
    case Kind::TargetNotEmpty: {
        QStringList tables;
        for (const migration::TargetTableRows& t : e.counts())
            tables << QStringLiteral("%1 %2").arg(t.table, groupedNumber(t.rows));
        return QStringLiteral("the %1 already holds rows (%2); a run would refuse the rows "
                              "with the same keys and add the images and the notes again. "
                              "Nothing was written. Give --allow-nonempty-target to import "
                              "into it all the same")
            .arg(QLatin1String(target), tables.join(QStringLiteral(", ")));
    }
    case Kind::WrongTarget:
        return QStringLiteral("the %1 is not a target patient file, it has no %2. Nothing was "
                              "written")
            .arg(QLatin1String(target), e.missing().join(QStringLiteral(", ")));
    case Kind::TargetBusy:
        return QStringLiteral("another program is writing into the %1 (another import, or the "
                              "target product with a patient open): its changes are not "
                              "committed yet, and nothing was written. Try again when it has "
                              "ended or closed (%2)")
            .arg(QLatin1String(target), oneLine(e.message()));
    case Kind::SameDatabase:
        break;
    }
    return oneLine(e.message());
}

// What the target holds after a run that did not finish.
QString whatIsLeft(bool patientFile, const migration::ImportSummary& summary, const char* target) {
    if (patientFile)
        return QStringLiteral("nothing was written: the %1 is as it was before the run")
            .arg(QLatin1String(target));
    QString left = QStringLiteral("the price lists listed as copied were replaced and filled, "
                                  "the others are as they were in the %1")
                       .arg(QLatin1String(target));
    if (!summary.priceListsLeftEmpty.isEmpty())
        left += QStringLiteral("; %1 created anew and left empty")
                    .arg(summary.priceListsLeftEmpty.join(QStringLiteral(", ")));
    return left;
}

} // namespace

int RunImportCommand(ImportOptions::Kind kind, const QStringList& args, QTextStream& out,
                     QTextStream& err) {
    const bool patientFile = kind == ImportOptions::Kind::PatientFile;
    const QString name = patientFile ? QStringLiteral("pazienti") : QStringLiteral("prezzi");
    const QString prefix = QStringLiteral("qvimp ") + name + QStringLiteral(": ");
    const char* usage = patientFile ? PatientUsage : PriceListUsage;
    if (args.contains(QLatin1String("--help")) || args.contains(QLatin1String("-h"))) {
        out << usage;
        return AllStored;
    }
    QString error;
    const std::optional<ImportOptions> options = ParseImportOptions(kind, args, &error);
    if (!options) {
        err << prefix << error << "\n\n" << usage;
        return WrongUsage;
    }
    const std::optional<LoginSettings> login =
        ResolveLogin(options->user, options->passwordFile, &error);
    if (!login) {
        err << prefix << error << '\n';
        return WrongUsage;
    }
    if (!options->reportFile.isEmpty() && reportIsADatabase(*options)) {
        err << prefix << "the report file \"" << options->reportFile
            << "\" is one of the databases of the run\n";
        return WrongUsage;
    }

    // As the window does at start: note dates become text with this separator.
    if (db::DateTimeFormat::timeSeparator() == QLatin1Char(':'))
        db::DateTimeFormat::setTimeSeparator(QLatin1Char('.'));

    const Roles roles = rolesOf(kind);
    migration::ImportModule module;
    module.convertNotes = options->convertNotes;
    module.allowNonEmptyTarget = options->allowNonEmptyTarget;
    module.dryRun = options->dryRun;
    module.verifyAfterImport = options->verifyAfterImport;
    db::Connection& source = patientFile ? module.IBDatabaseKD : module.IBDatabaseCfgKD;
    db::Connection& target = patientFile ? module.IBDatabaseFile : module.IBDatabaseConfigQV;
    source.setParams(BuildDbLoginParams(options->sourceHost, options->sourceFile, 0, login->user,
                                        login->password));
    target.setParams(BuildDbLoginParams(options->targetHost, options->targetFile, 0, login->user,
                                        login->password));

    migration::ReportRun run;
    run.command = name;
    run.sourceHost = options->sourceHost;
    run.sourceFile = options->sourceFile;
    run.targetHost = options->targetHost;
    run.targetFile = options->targetFile;

    // Made before any row moves: a path that cannot be written stops here, and
    // a run killed on the way leaves a report that says it did not finish.
    std::unique_ptr<migration::ReportFile> report;
    if (!options->reportFile.isEmpty()) {
        report = std::make_unique<migration::ReportFile>(options->reportFile);
        if (!report->write(migration::startedReportJson(run), &error)) {
            err << prefix << error << '\n';
            return WrongUsage;
        }
    }

    // Whether the two are one database the module checks before writing.
    const bool connected =
        connectDatabase(source, roles.source, options->sourceHost, options->sourceFile, &error) &&
        connectDatabase(target, roles.target, options->targetHost, options->targetFile, &error);
    migration::ImportSummary summary;
    bool stoppedBeforeWriting = false;
    bool outcomeUnknown = false; // the link broke during the commit
    if (connected) {
        ProgressPrinter printer(err, ProgressPrinter::styleFor(err));
        module.progress = [&](const migration::ImportProgress& p) { printer.update(p); };
        StopOnInterrupt stopOnInterrupt(module, [&] {
            // The main thread waits on a server that does not answer: the
            // report is written from here, and the process ends.
            migration::ReportRun ended = run;
            ended.status = Stopped;
            ended.error = QStringLiteral("stopped by the operator; ended at once while waiting "
                                         "for the database server");
            QString ignored;
            if (report)
                report->write(migration::reportJson(ended, migration::ImportSummary()), &ignored);
            const QByteArray text =
                (QStringLiteral("\n") + prefix + ended.error +
                 QStringLiteral("; the server undoes what the run had not committed\n"))
                    .toLocal8Bit();
            [[maybe_unused]] const ssize_t n =
                ::write(STDERR_FILENO, text.constData(), text.size());
        });
        try {
            summary = patientFile ? module.ImportaPazienti() : module.ImportaPrezziari();
        } catch (const migration::GuardError& e) {
            summary = module.lastSummary();
            error = guardMessage(e, roles.target);
            stoppedBeforeWriting = true;
            if (e.kind() == migration::GuardError::Kind::SameDatabase) {
                printer.finish();
                err << prefix << error << '\n';
                return WrongUsage;
            }
        } catch (const migration::CommitUncertain& e) {
            summary = module.lastSummary();
            error = oneLine(e.message()) +
                    QStringLiteral(" Run \"qvimp verifica\" with the same source and target "
                                   "to tell.");
            outcomeUnknown = true;
        } catch (const migration::ImportStopped&) {
            summary = module.lastSummary();
            error = QStringLiteral("stopped by the operator");
        } catch (const db::DbError& e) {
            summary = module.lastSummary();
            const NamedDatabase targetDb{
                QStringLiteral("%1 %2").arg(QLatin1String(roles.target),
                                            databaseName(options->targetHost, options->targetFile)),
                &target};
            const NamedDatabase sourceDb{
                QStringLiteral("%1 %2").arg(QLatin1String(roles.source),
                                            databaseName(options->sourceHost, options->sourceFile)),
                &source};
            error = failureMessage(e.message(), summary,
                                   describeFailure(e, targetDb, sourceDb, !patientFile), sourceDb,
                                   targetDb);
        } catch (const std::exception& e) {
            summary = module.lastSummary();
            error = QString::fromLocal8Bit(e.what());
        }
        printer.finish();
        if (!stoppedBeforeWriting)
            PrintSummary(summary, out);
        if (summary.verification) {
            out << "\nThe target against the source:\n";
            PrintComparison(*summary.verification, out, false);
        } else if (!summary.verificationError.isEmpty()) {
            out << "\nThe target could not be compared with the source: "
                << oneLine(summary.verificationError) << '\n';
        }
    }

    run.status = migration::exitStatus(summary);
    if (summary.completed()) {
        out << '\n' << summary.finalMessage << '\n';
        if (summary.dryRun)
            out << "Trial run (--dry-run): the import was undone, nothing was written to the "
                << roles.target << ".\n";
    } else {
        run.error = error;
        out.flush();
        err << prefix << error << '\n';
        if (connected && !stoppedBeforeWriting && !outcomeUnknown)
            err << prefix << whatIsLeft(patientFile, summary, roles.target) << '\n';
    }

    if (report && !report->write(migration::reportJson(run, summary), &error)) {
        err << prefix << error << '\n';
        return Stopped;
    }
    return run.status;
}
