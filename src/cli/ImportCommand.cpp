// SPDX-License-Identifier: Apache-2.0

#include "cli/ImportCommand.h"

#include "cli/ComparisonPrinter.h"
#include "cli/CompletedWords.h"
#include "cli/DatabaseOpening.h"
#include "cli/FailureDiagnosis.h"
#include "cli/LoginSettings.h"
#include "cli/NumberText.h"
#include "cli/ProgressPrinter.h"
#include "cli/SourceRefusal.h"
#include "cli/StopOnInterrupt.h"
#include "cli/SummaryPrinter.h"
#include "db/DbError.h"
#include "diagnosis/DiagnosisText.h"
#include "migration/certificate/Certificate.h"
#include "migration/guards/GuardError.h"
#include "migration/report/ImportReport.h"
#include "migration/report/ReportFile.h"
#include "migration/run/ImportModule.h"
#include "migration/run/ImportOutcome.h"
#include "migration/run/RunOptions.h"
#include "migration/run/TrialCopyFailed.h"

#include <QCoreApplication>
#include <csignal>
#include <memory>
#include <unistd.h>

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(ImportCommand)
};

// Translates a role name in the DatabaseRole context, the same one connectDatabase uses, so every
// message spells a role the same way.
QString role(const char* name) {
    return QCoreApplication::translate("DatabaseRole", name);
}

// Which database lacks what, when the error tells.
QString describeFailure(const db::DbError& e, const NamedDatabase& target,
                        const NamedDatabase& source, bool priceLists) {
    // The missing object is looked for in the target first, then the source; only price-list runs
    // fall back to the undropped-table diagnosis.
    QString diagnosis = diagnoseMissingObject(e, {target, source});
    if (diagnosis.isEmpty() && priceLists)
        diagnosis = diagnoseUndroppedTable(e, target.description);
    return diagnosis;
}

// The databases (or the one at fault), how far the run got, the server's text.
QString failureMessage(const QString& serverText, const migration::ImportSummary& summary,
                       const QString& diagnosis, const NamedDatabase& source,
                       const NamedDatabase& target) {
    // A complete table counts as copied; the last incomplete one met is taken as the table where
    // the run was cut.
    QStringList done;
    QString cut;
    for (const migration::TableCount& t : summary.tables) {
        if (t.complete)
            done << t.table;
        else
            cut = t.table;
    }
    // A diagnosis that names the database at fault replaces the general phrase that names both
    // databases.
    const QString what = diagnosis.isEmpty() ? Text::tr("importing from the %1 into the %2")
                                                   .arg(source.description, target.description)
                                             : diagnosis;
    const QString server = oneLine(serverText);
    const QString copied = done.join(QStringLiteral(", "));
    // Four shapes, by what was done: with A and B complete and C cut, it reads "...: stopped after
    // copying A, B, while copying C: text"; with neither, "stopped before any table was copied".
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
    // One column or several picks the singular or plural wording; columns are named table.column
    // and joined by commas.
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
    // For a patient file the remedy can come from either side: a default on the target's column,
    // or the column added to the source.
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

// A refusal before any write, with what the operator can do about it.
QString guardMessage(const migration::GuardError& e, bool patientFile, const QString& target,
                     const QString& source) {
    using Kind = migration::GuardError::Kind;
    switch (e.kind()) {
    // Names every table the guard counted, each with its grouped row count, joined by commas.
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
            .arg(target, migration::shapeFactsText(e.missing()));
    case Kind::WrongSource:
        return sourceRefusalText(e, patientFile, source);
    case Kind::TargetBusy:
        // The busy text names who holds the target; the engine's own text follows in parentheses,
        // or the guard's message when the engine gave none.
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
            .arg(e.unreadable().join(QStringLiteral(", ")));
    case Kind::UnfilledColumns:
        return unfilledMessage(e, patientFile, target, source);
    // SameDatabase, and any kind not worded above, ends with the guard's own message on one line.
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
    // Used when no row remains but the generators could not be restored; their values from before
    // the run let the operator set them back with the advice's statements.
    return Text::tr("no row was written to the %1, but these generators could not be set back "
                    "and may stand further on than before the run: %2. %3")
        .arg(target, generatorList(generators), generatorsAheadAdvice());
}

// The trial's own fault: its copy, not the target, is where it failed.
QString trialCopyMessage(const migration::TrialCopyFailed& e, const QString& target) {
    // A trial copy that ran out of space gets the remedy about space; any other copy failure gets
    // a general one, and both name the folder and the engine text.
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

// What the target holds after a run that did not finish; empty when a
// refusal or an unknown outcome has said it already.
QString whatIsLeft(const migration::ImportOutcome& outcome, const QString& target) {
    const migration::ImportSummary& summary = outcome.summary();
    using Target = migration::ImportOutcome::Target;
    // A refusal's own message already says that nothing was written, so nothing is added here.
    if (outcome.end() == migration::ImportOutcome::End::Refused)
        return {};
    switch (outcome.target()) {
    // The generators left moved, followed by the restore error on one line when there was one.
    case Target::GeneratorsMoved: {
        QString text = generatorsLeftMoved(target, summary.generatorsNotRestored);
        if (!summary.generatorsRestoreError.isEmpty())
            text += QStringLiteral(" (%1)").arg(oneLine(summary.generatorsRestoreError));
        return text;
    }
    case Target::AsItWas:
        return Text::tr("nothing was written: the %1 is as it was before the run").arg(target);
    case Target::ListsInPart:
        // Lists that were created anew and left empty are named only when there are any.
        if (summary.priceListsLeftEmpty.isEmpty())
            return Text::tr("the price lists listed as copied were replaced and filled, the "
                            "others are as they were in the %1")
                .arg(target);
        return Text::tr("the price lists listed as copied were replaced and filled, the others "
                        "are as they were in the %1; %2 created anew and left empty")
            .arg(target, summary.priceListsLeftEmpty.join(QStringLiteral(", ")));
    // Imported and Unknown add no line; the empty result tells run to skip the second error line.
    case Target::Imported:
    case Target::Unknown:
        break;
    }
    return {};
}

// A price list whose commit was sent and not answered: filled or still empty.
QString priceListUnknown(const QString& target, const QString& list) {
    // %2 appears twice, and arg fills both places with the list's name; %1 takes the target.
    return Text::tr("the commit of the price list %2 had been sent: whether %2 in the %1 was "
                    "filled or left empty is unknown (outcome unknown). The price lists before "
                    "it were replaced and filled, those after it are as they were. Run \"qvimp "
                    "prezzi\" again to replace them all")
        .arg(target, list);
}

// Who asked the run to stop, by the signal that came.
QString stoppedBy(int signal) {
    // SIGINT, and any signal not listed, falls to the operator's wording.
    switch (signal) {
    case SIGTERM:
        return Text::tr("stopped by SIGTERM (the system or another program asked qvimp to end)");
    case SIGHUP:
        return Text::tr("stopped by SIGHUP (the terminal of qvimp was closed)");
    default:
        break;
    }
    return Text::tr("stopped by the operator");
}

// Words for a run ended at once by a second Ctrl-C (or other stop signal)
// while the main thread waits on the server, or on the engine inside this
// program, by where the import stood. Worded before the run, in the operator's language; the
// generators are filled in at the end.
struct EndedAtOnce {
    QString error;      // how the run ended, after who stopped it: %1
    QString undone;     // nothing committed: the rows are undone
    QString generators; // ... but not the generators: %1 is their list
    QString unknown;    // the commit was sent: its outcome unknown
    QString committed;  // committed: only the comparison did not end
    QString target;
    bool priceLists;

    // Every text is made and translated here, before the run, so the stop handler only fills
    // placeholders and picks among finished strings.
    EndedAtOnce(const QString& target, bool throughServer, bool priceLists)
        : unknown(Text::tr("the commit had been sent: whether the %1 holds the import is "
                           "unknown (outcome unknown). Run \"qvimp verifica\" with the same "
                           "source and target to tell")
                      .arg(target)),
          committed(Text::tr("the import had been committed to the %1; the comparison did not "
                             "end. Run \"qvimp verifica\" with the same source and target to "
                             "compare them")
                        .arg(target)),
          target(target), priceLists(priceLists) {
        // %1 stays for the generators' list, filled in at the end.
        const QString ahead = Text::tr("the generators were not set back and may stand further "
                                       "on than before the run: %1. %2")
                                  .arg(QStringLiteral("%1"), generatorsAheadAdvice());
        // throughServer picks the wording: a server undoes uncommitted work itself, while the
        // embedded engine ends together with this process.
        if (throughServer) {
            error = Text::tr("%1; ended at once while waiting for the database server");
            undone = Text::tr("the server undoes what the run had not committed");
            generators =
                Text::tr("the server undoes the rows the run had not committed, but %1").arg(ahead);
        } else {
            // The engine ends with this process; the uncommitted rows stay
            // in the file as a dead transaction's, never read as data.
            error = Text::tr("%1; ended at once while the database engine in this program was "
                             "still at work");
            undone = Text::tr("the rows the run had not committed are not in the %1: the engine "
                              "discards them when the file is next opened")
                         .arg(target);
            generators = Text::tr("the rows the run had not committed are not in the %1: the "
                                  "engine discards them when the file is next opened; but %2")
                             .arg(target, ahead);
        }
    }

    // What the target holds, by where the run stood; priceList: the list
    // whose commit was sent last.
    QString left(migration::CommitState state, const QList<migration::GeneratorValue>& before,
                 const QString& priceList) const {
        // A commit that was sent has an unknown outcome, and for price lists it names the list
        // that was committing; a committed import only lacks its comparison.
        switch (state) {
        case migration::CommitState::Sent:
            return priceLists ? priceListUnknown(target, priceList) : unknown;
        case migration::CommitState::Committed:
            return committed;
        case migration::CommitState::NotSent:
        case migration::CommitState::Refused:
            break;
        }
        // If no commit was sent or it was refused, the rows are undone; when generators had values
        // recorded before the run, their list fills the %1 kept in generators.
        return before.isEmpty() ? undone : generators.arg(generatorList(before));
    }
};

} // namespace

ImportCommand::ImportCommand(migration::ImportKind kind) : kind_(kind) {}

// Parses the options, checks the report file, connects both databases, and runs the import with
// stop and commit hooks that keep the report current. It then prints the summary or the failure,
// writes the report and the certificate, and returns the run's status.
int ImportCommand::run(const QStringList& args, QTextStream& out, QTextStream& err) const {
    const migration::ImportKind kind = kind_;
    const bool patientFile = kind == migration::ImportKind::PatientFile;
    const QString prefix = this->prefix();
    // The help text is built first: a usage fault prints it after the error.
    const QString usage = ImportCommandLine(kind).helpText(description(), exitStatuses());
    QString error;
    const std::optional<ImportOptions> options = ParseImportOptions(kind, false, args, &error);
    // Wrong usage prints the fault and then the full help on err; --help alone prints to out and
    // returns AllStored.
    if (!options) {
        err << prefix << error << "\n\n" << usage;
        return WrongUsage;
    }
    if (options->help) {
        out << usage;
        return AllStored;
    }
    // A nullopt from login ends the run as wrong usage, with nothing more printed here.
    const std::optional<LoginSettings> login = this->login(*options, err);
    if (!login)
        return WrongUsage;
    // Refused before anything is opened, because writing the report would overwrite a database
    // file.
    if (!options->reportFile.isEmpty() && reportIsADatabase(*options)) {
        err << prefix
            << Text::tr("the report file \"%1\" is one of the databases of the run")
                   .arg(options->reportFile)
            << '\n';
        return WrongUsage;
    }

    // As the window does at start: note dates become text with this separator.
    migration::useNotesTimeSeparator();

    // roles gives this command's role names for the source and target; role translates them for
    // messages.
    const Roles roles = this->roles();
    const QString targetRole = role(roles.target);
    migration::ImportModule module;
    migration::RunOptions runOptions;
    runOptions.convertNotes = options->convertNotes;
    runOptions.allowNonEmptyTarget = options->allowNonEmptyTarget;
    runOptions.dryRun = options->dryRun;
    runOptions.verifyAfterImport = options->verifyAfterImport;
    db::Connection& source = sourceOf(module);
    db::Connection& target = targetOf(module);
    // Both connections are addressed with the same login settings, but they are connected only
    // after the report exists.
    address(source, db::DatabaseRole::Source, options->sourceHost, options->sourceFile, *login);
    address(target, db::DatabaseRole::Target, options->targetHost, options->targetFile, *login);

    // Before the run opens the source: its hash as the run reads it.
    migration::MigrationCertificate certificate(
        patientFile ? migration::CertificateKind::PatientFile
                    : migration::CertificateKind::PriceLists,
        prefix.chopped(2), source, target, !options->certificateFile.isEmpty());

    // The run record for the report; its status and error are set after the import, and copies of
    // it feed the started, pending and stopped reports.
    migration::ReportRun run;
    // Recorded under the command's own name, with the hosts and files as they were given.
    run.command = name();
    run.sourceHost = options->sourceHost;
    run.sourceFile = options->sourceFile;
    run.targetHost = options->targetHost;
    run.targetFile = options->targetFile;

    // Made before any row moves: a run killed on the way leaves a report
    // that says it did not finish.
    std::unique_ptr<migration::ReportFile> report;
    // If the report cannot be made, the run ends as wrong usage before any database is opened.
    if (!makeReport(options->reportFile, migration::startedReportJson(run), report, err))
        return WrongUsage;

    // Whether the two are one database the module checks before writing.
    const bool connected =
        connectDatabase(source, roles.source, options->sourceHost, options->sourceFile, &error) &&
        connectDatabase(target, roles.target, options->targetHost, options->targetFile, &error);
    // The && stops at the first failure, so error names only the database that could not be
    // opened; when either connection fails, notBegun carries that text as the outcome.
    migration::ImportOutcome outcome = migration::ImportOutcome::notBegun(kind, error);
    migration::ImportSummary summary;
    if (connected) {
        // The printer draws on err, which keeps progress apart from the summary and comparison
        // written to out.
        ProgressPrinter printer(err, ProgressPrinter::styleFor(err));
        module.progress = [&](const migration::ImportProgress& p) { printer.update(p); };
        // Worded before the run: the words are needed while the main thread waits.
        const EndedAtOnce ended(targetRole, StopOnInterrupt::throughServer(module), !patientFile);
        // The stop texts are worded now for the same reason; stoppedText picks among them, and any
        // signal other than SIGTERM or SIGHUP reads as the operator's.
        const QString stopWords[] = {stoppedBy(SIGINT), stoppedBy(SIGTERM), stoppedBy(SIGHUP)};
        const auto stoppedText = [&stopWords](int signal) {
            return signal == SIGTERM  ? stopWords[1]
                   : signal == SIGHUP ? stopWords[2]
                                      : stopWords[0];
        };
        // Runs when the run is ended at once: it writes a stopped report and the reason, taking
        // what the target holds from the module's commit state.
        StopOnInterrupt stopOnInterrupt(module, [&] {
            // The main thread waits on a server that does not answer: the
            // report is written from here, and the process ends.
            migration::ReportRun endedRun = run;
            endedRun.status = Stopped;
            const migration::CommitState state = module.commitState();
            // Only a commit that was sent and not answered leaves the outcome unknown.
            endedRun.outcomeUnknown = state == migration::CommitState::Sent;
            const QString left =
                ended.left(state, module.generatorsBefore(), module.priceListCommitting());
            // For example, a stop by Ctrl-C before any commit, through a server, reads "stopped by
            // the operator; ended at once while waiting for the database server; the server undoes
            // what the run had not committed".
            endedRun.error = ended.error.arg(stoppedText(stopOnInterrupt.signal())) +
                             QStringLiteral("; ") + left;
            QString ignored;
            // The stopped report carries an empty summary, and its write error is ignored because
            // the process is ending.
            if (report)
                report->write(migration::reportJson(endedRun, migration::ImportSummary()),
                              &ignored);
            // Encoded in the locale's 8-bit form and written straight to the descriptor with
            // ::write, bypassing the err stream; a short write is ignored.
            const QByteArray text =
                (QLatin1Char('\n') + prefix + endedRun.error + QLatin1Char('\n')).toLocal8Bit();
            [[maybe_unused]] const ssize_t n =
                ::write(STDERR_FILENO, text.constData(), text.size());
        });
        // A run killed while the server commits leaves a report that says
        // its outcome is unknown; once a price list's commit is answered,
        // the run is under way again.
        module.commitSending = [&] {
            // With no report file there is nothing to mark; otherwise the started report is
            // rewritten as pending, with the outcome unknown and what the target may hold.
            if (!report)
                return;
            migration::ReportRun pending = run;
            pending.outcomeUnknown = true;
            pending.error =
                ended.left(migration::CommitState::Sent, {}, module.priceListCommitting());
            QString ignored;
            report->write(migration::startedReportJson(pending), &ignored);
        };
        // Writes the plain started report again, clearing the pending mark once the commit has
        // been answered.
        module.commitAnswered = [&] {
            QString ignored;
            if (report)
                report->write(migration::startedReportJson(run), &ignored);
        };
        // ImportOutcome::of runs the import and classifies how it ended; the summary taken from it
        // feeds both the printout and the report.
        outcome =
            migration::ImportOutcome::of(kind, module, [&] { return import(module, runOptions); });
        summary = outcome.summary();
        using End = migration::ImportOutcome::End;
        switch (outcome.end()) {
        case End::Completed:
            break;
        case End::Refused:
            error = guardMessage(*outcome.refusal(), patientFile, targetRole, role(roles.source));
            // When source and target are one database, the run ends here: no summary, no report
            // and no certificate are written.
            if (outcome.sameDatabase()) {
                printer.finish();
                err << prefix << error << '\n';
                return outcome.status();
            }
            break;
        case End::CommitUnknown:
            // A patient file points to qvimp verifica; a price list names the list whose commit
            // went unanswered, with the engine text in parentheses.
            error = patientFile
                        ? Text::tr("%1 Run \"qvimp verifica\" with the same source and target "
                                   "to tell.")
                              .arg(oneLine(outcome.message()))
                        : QStringLiteral("%1 (%2)").arg(
                              priceListUnknown(targetRole, outcome.priceList()),
                              oneLine(outcome.message()));
            // Marks the final report so that its reader knows the commit's fate is still open.
            run.outcomeUnknown = true;
            break;
        case End::Stopped:
            // A stop that let the run unwind normally is worded by the signal that came.
            error = stoppedText(stopOnInterrupt.signal());
            break;
        case End::TrialCopyFailed:
            error = trialCopyMessage(*outcome.trialCopy(), targetRole);
            break;
        case End::Failed:
            // A database error gets which database lacks what, the tables copied and the engine
            // text, with its explanation on the next line; any other failure keeps its own
            // message.
            if (const db::DbError* e = outcome.error()) {
                // Each description is the translated role followed by databaseName's quoted file
                // and, when there is one, its host.
                const NamedDatabase targetDb{
                    QStringLiteral("%1 %2").arg(
                        targetRole, databaseName(options->targetHost, options->targetFile)),
                    &target};
                const NamedDatabase sourceDb{
                    QStringLiteral("%1 %2").arg(
                        role(roles.source), databaseName(options->sourceHost, options->sourceFile)),
                    &source};
                error = failureMessage(e->message(), summary,
                                       describeFailure(*e, targetDb, sourceDb, !patientFile),
                                       sourceDb, targetDb);
                if (const QString explained = explainFailure(*e); !explained.isEmpty())
                    error += QLatin1Char('\n') + explained;
            } else {
                error = outcome.message();
            }
            break;
        }
        printer.finish();
        // A refused run wrote nothing, so its summary is not printed.
        if (outcome.end() != migration::ImportOutcome::End::Refused)
            PrintSummary(summary, out);
        // Passing false lists only the differences that are not explained, since the refused rows
        // already appear in the summary above.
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

    // The status comes from the outcome in every case, including a failed connection.
    run.status = outcome.status();
    // A completed run prints its closing line to out; a trial adds that nothing was written to the
    // target.
    if (summary.completed()) {
        out << '\n' << completedLine(summary, patientFile) << '\n';
        if (summary.dryRun)
            out << Text::tr("Trial run (--dry-run): the import was undone, nothing was written "
                            "to the %1.")
                       .arg(targetRole)
                << '\n';
    } else {
        // out is flushed first, so the failure line comes after the summary when both streams
        // reach one terminal.
        run.error = error;
        out.flush();
        err << prefix << error << '\n';
        // What the target holds is told only when both databases were connected.
        if (const QString left = whatIsLeft(outcome, targetRole); connected && !left.isEmpty())
            err << prefix << left << '\n';
    }

    // The final report replaces the started one; if that write fails, the status returned is
    // Stopped instead of the run's.
    if (report && !report->write(migration::reportJson(run, summary), &error)) {
        err << prefix << error << '\n';
        return Stopped;
    }
    // The certificate is written last, after the report it names; if it fails, the status returned
    // is also Stopped.
    if (!certificate.writeImport(options->certificateFile, run, summary, source, target,
                                 options->reportFile,
                                 migration::MigrationCertificate::Files::Released, &error)) {
        err << prefix << error << '\n';
        return Stopped;
    }
    // Otherwise the exit status is the outcome's.
    return run.status;
}
