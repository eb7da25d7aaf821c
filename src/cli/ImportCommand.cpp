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
#include "diagnosis/DiagnosisText.h"
#include "migration/certificate/Certificate.h"
#include "migration/guards/GuardError.h"
#include "migration/report/CommitUncertain.h"
#include "migration/report/ImportReport.h"
#include "migration/report/ImportStopped.h"
#include "migration/report/ReportFile.h"
#include "migration/run/ImportModule.h"
#include "migration/run/TrialCopyFailed.h"

#include <QCoreApplication>
#include <memory>
#include <unistd.h>

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(ImportCommand)
};

QString description(bool patientFile) {
    if (patientFile)
        return Text::tr(
            "Copies the patient file (patients, charts, treatments, accounting entries, "
            "images), turns the source's notes into the diary of each patient's latest chart "
            "and realigns the target's generators. All of it is written in one transaction: an "
            "error, Ctrl-C or a crash before the commit leaves the target as it was (or the "
            "message names the generators that could not be set back); a run ended while its "
            "commit was under way says that its outcome is unknown. A target that already holds "
            "rows is refused unless --allow-nonempty-target is given. After a completed import "
            "the target is compared with the source as \"qvimp verifica\" does.");
    return Text::tr("Replaces the price lists CODICI, CODICI2 and CODICI_ORTO of the target "
                    "configuration database with those of the source: each table is dropped "
                    "and created in one transaction and filled in a second one.");
}

QString exitStatuses(bool patientFile) {
    if (patientFile)
        return Text::tr("Exit status: 0 every row stored, 3 rows refused, notes left "
                        "unconverted or the target found different, 1 stopped (an error, "
                        "Ctrl-C, a refused source or target) or ended with the commit's outcome "
                        "unknown, 2 wrong usage or the source and the target are the same "
                        "database.");
    return Text::tr("Exit status: 0 every row stored, 3 rows refused, 1 stopped (an error, "
                    "Ctrl-C, a source that is no Kardelo configuration database, a source price "
                    "list whose rows the new table would all refuse), 2 wrong usage or the "
                    "source and the target are the same database.");
}

// The database names an operator reads in messages; connectDatabase()
// takes them untranslated.
struct Roles {
    const char* source;
    const char* target;
};

Roles rolesOf(ImportOptions::Kind kind) {
    if (kind == ImportOptions::Kind::PatientFile)
        return {QT_TRANSLATE_NOOP("DatabaseRole", "source patient file"),
                QT_TRANSLATE_NOOP("DatabaseRole", "target patient file")};
    return {QT_TRANSLATE_NOOP("DatabaseRole", "source configuration database"),
            QT_TRANSLATE_NOOP("DatabaseRole", "target configuration database")};
}

QString role(const char* name) {
    return QCoreApplication::translate("DatabaseRole", name);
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
    const QString what = diagnosis.isEmpty() ? Text::tr("importing from the %1 into the %2")
                                                   .arg(source.description, target.description)
                                             : diagnosis;
    const QString server = oneLine(serverText);
    const QString copied = done.join(QStringLiteral(", "));
    if (!done.isEmpty() && !cut.isEmpty())
        return Text::tr("%1: stopped after copying %2, while copying %3: %4")
            .arg(what, copied, cut, server);
    if (!done.isEmpty())
        return Text::tr("%1: stopped after copying %2: %3").arg(what, copied, server);
    if (!cut.isEmpty())
        return Text::tr("%1: stopped while copying %2: %3").arg(what, cut, server);
    return Text::tr("%1: stopped before any table was copied: %2").arg(what, server);
}

// The target's columns that nothing fills, and what to do about them.
QString unfilledMessage(const migration::GuardError& e, bool patientFile, const QString& target,
                        const QString& source) {
    QStringList named;
    for (const migration::UnfilledColumn& c : e.unfilled())
        named << QStringLiteral("%1.%2").arg(c.table, c.column);
    const bool one = named.size() == 1;
    const QString columns = named.join(QStringLiteral(", "));
    // The price lists are created anew by the import: a default added to
    // the old table would not last.
    if (!patientFile)
        return (one ? Text::tr("the price list the import creates in the %1 has %2 NOT NULL "
                               "without a default, and the %3 has no column of that name: every "
                               "row would be refused. Nothing was written. Add the column to the "
                               "source's price list")
                    : Text::tr("the price lists the import creates in the %1 have %2 NOT NULL "
                               "without a default, and the %3 has no columns of those names: "
                               "every row of those tables would be refused. Nothing was written. "
                               "Add the columns to the source's price lists"))
            .arg(target, columns, source);
    return (one ? Text::tr("the %1 has %2 NOT NULL without a default, and the %3 has no column of "
                           "that name: every row of that table would be refused. Nothing was "
                           "written. Add a default to that column in the target, or the column "
                           "to the source")
                : Text::tr("the %1 has %2 NOT NULL without a default, and the %3 has no columns "
                           "of those names: every row of those tables would be refused. Nothing "
                           "was written. Add a default to each of those columns in the target, "
                           "or the columns to the source"))
        .arg(target, columns, source);
}

// A source that is the target product's file, or neither product's.
QString sourceMessage(const migration::GuardError& e, bool patientFile, const QString& source) {
    const QString missing = e.missing().join(QStringLiteral(", "));
    if (!e.targetMarks().isEmpty()) {
        const QString marks = e.targetMarks().join(QStringLiteral(", "));
        return (patientFile ? Text::tr("the %1 is a Quelvar patient file, not a Kardelo one: it "
                                       "holds %2, which only Quelvar makes. Nothing was written. "
                                       "Give the Kardelo patient file as --source")
                            : Text::tr("the %1 is a Quelvar configuration database, not a "
                                       "Kardelo one: it defines %2, which only Quelvar does. "
                                       "Nothing was written. Give the Kardelo configuration "
                                       "database as --source"))
            .arg(source, marks);
    }
    return (patientFile ? Text::tr("the %1 is not a Kardelo patient file, it has no %2. Nothing "
                                   "was written")
                        : Text::tr("the %1 is not a Kardelo configuration database, it has no "
                                   "%2. Nothing was written"))
        .arg(source, missing);
}

// A refusal before any write, with what the operator can do about it.
QString guardMessage(const migration::GuardError& e, bool patientFile, const QString& target,
                     const QString& source) {
    using Kind = migration::GuardError::Kind;
    switch (e.kind()) {
    case Kind::TargetNotEmpty: {
        QStringList tables;
        for (const migration::TargetTableRows& t : e.counts())
            tables << QStringLiteral("%1 %2").arg(t.table, groupedNumber(t.rows));
        return Text::tr("the %1 already holds rows (%2); a run would refuse the rows with the "
                        "same keys and add the images and the notes again. Nothing was written. "
                        "Give --allow-nonempty-target to import into it all the same")
            .arg(target, tables.join(QStringLiteral(", ")));
    }
    case Kind::WrongTarget:
        return Text::tr("the %1 is not a target patient file, it has no %2. Nothing was written")
            .arg(target, e.missing().join(QStringLiteral(", ")));
    case Kind::WrongSource:
        return sourceMessage(e, patientFile, source);
    case Kind::TargetBusy:
        return QStringLiteral("%1 (%2)").arg(
            diagnosis::DiagnosisText::busyTarget(e.holders(), target),
            oneLine(e.engineText().isEmpty() ? e.message() : e.engineText()));
    case Kind::TargetReadOnly:
        return readOnlyTargetText(e.file());
    case Kind::TargetInBackupMode:
        return Text::tr("the %1 \"%2\" is in the engine's backup mode: a backup is under way, "
                        "or one was cut short, and what a run writes would go to the file beside "
                        "it (its .delta) instead of the target. Nothing was written. Wait for the "
                        "backup to end, or end it with \"ALTER DATABASE END BACKUP\" (isql), "
                        "then run again")
            .arg(target, e.file());
    case Kind::UnreadableText:
        return Text::tr("no table of this system reads the character set of %1, so their texts "
                        "cannot arrive as the same characters. Nothing was written. Have the "
                        "column converted to another character set (for example WIN1252 or "
                        "UTF8) in its database, then run again")
            .arg(e.missing().join(QStringLiteral(", ")));
    case Kind::UnfilledColumns:
        return unfilledMessage(e, patientFile, target, source);
    case Kind::SameDatabase:
        break;
    }
    return oneLine(e.message());
}

// Each generator with the value it had before the run.
QString generatorList(const QList<migration::GeneratorValue>& generators) {
    QStringList each;
    for (const migration::GeneratorValue& g : generators)
        each << Text::tr("%1 (before the run %2)").arg(g.generator).arg(g.value);
    return each.join(QStringLiteral(", "));
}

// What a generator left ahead means, and how to check and mend it.
QString generatorsAheadAdvice() {
    return Text::tr("One left ahead only makes the next records skip numbers; read each with "
                    "\"select gen_id(NAME, 0) from rdb$database\" and set it back with \"set "
                    "generator NAME to VALUE\"");
}

// Generators a run undone could not set back, what that means and how to
// check them.
QString generatorsLeftMoved(const QString& target,
                            const QList<migration::GeneratorValue>& generators) {
    return Text::tr("no row was written to the %1, but these generators could not be set back "
                    "and may stand further on than before the run: %2. %3")
        .arg(target, generatorList(generators), generatorsAheadAdvice());
}

// The trial's own fault: its copy, not the target, is where it failed.
QString trialCopyMessage(const migration::TrialCopyFailed& e, const QString& target) {
    if (e.noRoom())
        return Text::tr("no room for a rehearsal copy of the %1 in %2: the trial runs on a copy "
                        "of the target there, and the copy, or the rows the trial writes into it, "
                        "did not fit. The target was not touched. Free space there or point "
                        "TMPDIR elsewhere, then run the trial again (%3)")
            .arg(target, e.folder(), oneLine(e.message()));
    return Text::tr("the trial could not make or write its rehearsal copy of the %1 in %2. The "
                    "target was not touched. Check that folder or point TMPDIR elsewhere, then "
                    "run the trial again (%3)")
        .arg(target, e.folder(), oneLine(e.message()));
}

// What the target holds after a run that did not finish.
QString whatIsLeft(bool patientFile, const migration::ImportSummary& summary,
                   const QString& target) {
    if (patientFile && !summary.generatorsNotRestored.isEmpty()) {
        QString text = generatorsLeftMoved(target, summary.generatorsNotRestored);
        if (!summary.generatorsRestoreError.isEmpty())
            text += QStringLiteral(" (%1)").arg(oneLine(summary.generatorsRestoreError));
        return text;
    }
    if (patientFile)
        return Text::tr("nothing was written: the %1 is as it was before the run").arg(target);
    if (summary.priceListsLeftEmpty.isEmpty())
        return Text::tr("the price lists listed as copied were replaced and filled, the others "
                        "are as they were in the %1")
            .arg(target);
    return Text::tr("the price lists listed as copied were replaced and filled, the others are "
                    "as they were in the %1; %2 created anew and left empty")
        .arg(target, summary.priceListsLeftEmpty.join(QStringLiteral(", ")));
}

// Words for a run ended at once by a second Ctrl-C while the main thread
// waits on the server, or on the engine inside this program, by where the
// import stood. Worded before the run, in the operator's language; the
// generators are filled in at the end.
struct EndedAtOnce {
    QString error;      // what ended the run
    QString undone;     // nothing committed: the rows are undone
    QString generators; // ... but not the generators: %1 is their list
    QString unknown;    // the commit was sent: its outcome unknown
    QString committed;  // committed: only the comparison did not end

    EndedAtOnce(const QString& target, bool throughServer)
        : unknown(Text::tr("the commit had been sent: whether the %1 holds the import is "
                           "unknown (outcome unknown). Run \"qvimp verifica\" with the same "
                           "source and target to tell")
                      .arg(target)),
          committed(Text::tr("the import had been committed to the %1; the comparison did not "
                             "end. Run \"qvimp verifica\" with the same source and target to "
                             "compare them")
                        .arg(target)) {
        // %1 stays for the generators' list, filled in at the end.
        const QString ahead = Text::tr("the generators were not set back and may stand further "
                                       "on than before the run: %1. %2")
                                  .arg(QStringLiteral("%1"), generatorsAheadAdvice());
        if (throughServer) {
            error = Text::tr("stopped by the operator; ended at once while waiting for the "
                             "database server");
            undone = Text::tr("the server undoes what the run had not committed");
            generators =
                Text::tr("the server undoes the rows the run had not committed, but %1").arg(ahead);
        } else {
            // The engine ends with this process; the uncommitted rows stay
            // in the file as a dead transaction's, never read as data.
            error = Text::tr("stopped by the operator; ended at once while the database engine "
                             "in this program was still at work");
            undone = Text::tr("the rows the run had not committed are not in the %1: the engine "
                              "discards them when the file is next opened")
                         .arg(target);
            generators = Text::tr("the rows the run had not committed are not in the %1: the "
                                  "engine discards them when the file is next opened; but %2")
                             .arg(target, ahead);
        }
    }

    // What the target holds, by where the run stood.
    QString left(migration::CommitState state,
                 const QList<migration::GeneratorValue>& before) const {
        switch (state) {
        case migration::CommitState::Sent:
            return unknown;
        case migration::CommitState::Committed:
            return committed;
        case migration::CommitState::NotSent:
        case migration::CommitState::Refused:
            break;
        }
        return before.isEmpty() ? undone : generators.arg(generatorList(before));
    }
};

} // namespace

int RunImportCommand(ImportOptions::Kind kind, const QStringList& args, QTextStream& out,
                     QTextStream& err) {
    const bool patientFile = kind == ImportOptions::Kind::PatientFile;
    const QString name = patientFile ? QStringLiteral("pazienti") : QStringLiteral("prezzi");
    const QString prefix = QStringLiteral("qvimp ") + name + QStringLiteral(": ");
    const QString usage =
        ImportCommandLine(kind).helpText(description(patientFile), exitStatuses(patientFile));
    QString error;
    const std::optional<ImportOptions> options = ParseImportOptions(kind, args, &error);
    if (!options) {
        err << prefix << error << "\n\n" << usage;
        return WrongUsage;
    }
    if (options->help) {
        out << usage;
        return AllStored;
    }
    const std::optional<LoginSettings> login =
        ResolveLogin(options->user, options->passwordFile, &error);
    if (!login) {
        err << prefix << error << '\n';
        return WrongUsage;
    }
    if (!options->reportFile.isEmpty() && reportIsADatabase(*options)) {
        err << prefix
            << Text::tr("the report file \"%1\" is one of the databases of the run")
                   .arg(options->reportFile)
            << '\n';
        return WrongUsage;
    }

    // As the window does at start: note dates become text with this separator.
    if (db::DateTimeFormat::timeSeparator() == QLatin1Char(':'))
        db::DateTimeFormat::setTimeSeparator(QLatin1Char('.'));

    const Roles roles = rolesOf(kind);
    const QString targetRole = role(roles.target);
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
    source.setOrigin(db::DatabaseRole::Source, login->origin);
    target.setOrigin(db::DatabaseRole::Target, login->origin);

    // Before the run opens the source: its hash as the run reads it.
    migration::MigrationCertificate certificate(
        patientFile ? migration::CertificateKind::PatientFile
                    : migration::CertificateKind::PriceLists,
        prefix.chopped(2), source, target, !options->certificateFile.isEmpty());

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
        // Worded before the run: the words are needed while the main thread waits.
        const EndedAtOnce ended(targetRole, StopOnInterrupt::throughServer(module));
        StopOnInterrupt stopOnInterrupt(module, [&] {
            // The main thread waits on a server that does not answer: the
            // report is written from here, and the process ends.
            migration::ReportRun endedRun = run;
            endedRun.status = Stopped;
            const migration::CommitState state = module.commitState();
            endedRun.outcomeUnknown = state == migration::CommitState::Sent;
            const QString left = ended.left(state, module.generatorsBefore());
            endedRun.error = ended.error + QStringLiteral("; ") + left;
            QString ignored;
            if (report)
                report->write(migration::reportJson(endedRun, migration::ImportSummary()),
                              &ignored);
            const QByteArray text =
                (QLatin1Char('\n') + prefix + endedRun.error + QLatin1Char('\n')).toLocal8Bit();
            [[maybe_unused]] const ssize_t n =
                ::write(STDERR_FILENO, text.constData(), text.size());
        });
        // A run killed while the server commits leaves a report that says
        // its outcome is unknown.
        module.commitSending = [&] {
            if (!report)
                return;
            migration::ReportRun pending = run;
            pending.outcomeUnknown = true;
            pending.error = ended.unknown;
            QString ignored;
            report->write(migration::startedReportJson(pending), &ignored);
        };
        try {
            summary = patientFile ? module.ImportaPazienti() : module.ImportaPrezziari();
        } catch (const migration::GuardError& e) {
            summary = module.lastSummary();
            error = guardMessage(e, patientFile, targetRole, role(roles.source));
            stoppedBeforeWriting = true;
            if (e.kind() == migration::GuardError::Kind::SameDatabase) {
                printer.finish();
                err << prefix << error << '\n';
                return WrongUsage;
            }
        } catch (const migration::CommitUncertain& e) {
            summary = module.lastSummary();
            error = Text::tr("%1 Run \"qvimp verifica\" with the same source and target to "
                             "tell.")
                        .arg(oneLine(e.message()));
            outcomeUnknown = true;
            run.outcomeUnknown = true;
        } catch (const migration::ImportStopped&) {
            summary = module.lastSummary();
            error = Text::tr("stopped by the operator");
        } catch (const migration::TrialCopyFailed& e) {
            summary = module.lastSummary();
            error = trialCopyMessage(e, targetRole);
        } catch (const db::DbError& e) {
            summary = module.lastSummary();
            const NamedDatabase targetDb{
                QStringLiteral("%1 %2").arg(targetRole,
                                            databaseName(options->targetHost, options->targetFile)),
                &target};
            const NamedDatabase sourceDb{
                QStringLiteral("%1 %2").arg(role(roles.source),
                                            databaseName(options->sourceHost, options->sourceFile)),
                &source};
            error = failureMessage(e.message(), summary,
                                   describeFailure(e, targetDb, sourceDb, !patientFile), sourceDb,
                                   targetDb);
            if (const QString explained = explainFailure(e); !explained.isEmpty())
                error += QLatin1Char('\n') + explained;
        } catch (const std::exception& e) {
            summary = module.lastSummary();
            error = QString::fromLocal8Bit(e.what());
        }
        printer.finish();
        if (!stoppedBeforeWriting)
            PrintSummary(summary, out);
        if (summary.verification) {
            out << '\n' << Text::tr("The target against the source:") << '\n';
            PrintComparison(*summary.verification, out, false);
        } else if (!summary.verificationError.isEmpty()) {
            out << '\n'
                << Text::tr("The target could not be compared with the source: %1")
                       .arg(oneLine(summary.verificationError))
                << '\n';
        }
    }

    run.status = migration::exitStatus(summary);
    if (summary.completed()) {
        out << '\n' << summary.finalMessage << '\n';
        if (summary.dryRun)
            out << Text::tr("Trial run (--dry-run): the import was undone, nothing was written "
                            "to the %1.")
                       .arg(targetRole)
                << '\n';
    } else {
        run.error = error;
        out.flush();
        err << prefix << error << '\n';
        if (connected && !stoppedBeforeWriting && !outcomeUnknown)
            err << prefix << whatIsLeft(patientFile, summary, targetRole) << '\n';
    }

    if (report && !report->write(migration::reportJson(run, summary), &error)) {
        err << prefix << error << '\n';
        return Stopped;
    }
    if (!certificate.writeImport(options->certificateFile, run, summary, source, target,
                                 options->reportFile,
                                 migration::MigrationCertificate::Files::Released, &error)) {
        err << prefix << error << '\n';
        return Stopped;
    }
    return run.status;
}
