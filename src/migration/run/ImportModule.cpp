// SPDX-License-Identifier: Apache-2.0

#include "migration/run/ImportModule.h"

#include "db/DbError.h"
#include "db/catalogue/CatalogueNames.h"
#include "migration/copy/NotesConversion.h"
#include "migration/copy/TableCopier.h"
#include "migration/guards/Generators.h"
#include "migration/guards/GuardError.h"
#include "migration/guards/PatientTargetChecks.h"
#include "migration/guards/RunTransaction.h"
#include "migration/guards/TextCharacterSets.h"
#include "migration/report/CommitUncertain.h"
#include "migration/report/ImportStopped.h"
#include "migration/report/PhaseClock.h"
#include "migration/run/AdminLogin.h"
#include "migration/run/GeneratorSnapshot.h"
#include "migration/run/PriceListShape.h"
#include "migration/run/PriceListTable.h"
#include "migration/run/SourceRowCounts.h"
#include "migration/run/SourceSnapshot.h"
#include "migration/run/TrialTarget.h"
#include "migration/verify/PatientFileComparison.h"
#include <QCoreApplication>
#include <QDir>

namespace migration {

const QString ImportModule::PatientsDoneMessage = QCoreApplication::translate(
    "ImportModule", "Conversione File Pazienti terminata con successo.");
const QString ImportModule::PriceListDoneMessage =
    QCoreApplication::translate("ImportModule", "Importazione Prestazioni terminata con successo");

ImportModule::ImportModule()
    : IBDatabaseFile(designTimeParams()), IBDatabaseConfigQV(designTimeParams()),
      IBDatabaseKD(designTimeParams()), IBDatabaseCfgKD(designTimeParams()),
      IBAN(IBDatabaseFile, QStringLiteral("select * from anagrafica")),
      IBCart(IBDatabaseFile, QStringLiteral("select * from cartelle")),
      IBClin(IBDatabaseFile, QStringLiteral("select * from clinica")),
      IBCont(IBDatabaseFile, QStringLiteral("select * from contab")),
      IBImg(IBDatabaseFile, QStringLiteral("select * from immagini")),
      IBANKD(IBDatabaseKD, QStringLiteral("select * from anagrafica where codice_cliente > 0")),
      IBCartKD(IBDatabaseKD, QStringLiteral("select * from cartelle\n where codice_cliente > 0")),
      IBClinKD(IBDatabaseKD, QStringLiteral("select * from clinica")),
      IBContKD(IBDatabaseKD, QStringLiteral("select * from contab")),
      IBImgKD(IBDatabaseKD, QStringLiteral("select * from immagini")),
      IBImpConf(IBDatabaseConfigQV), IBImpConfKD(IBDatabaseCfgKD), IBSQL1(IBDatabaseFile),
      IBSQL2(IBDatabaseFile) {
    IBCart.onNewRecord = [this](db::Query& q) { IBCartNewRecord(q); };
    IBImpConf.onNewRecord = [this](db::Query& q) { IBImpConfNewRecord(q); };
}

ImportModule::~ImportModule() = default;

void ImportModule::startRun() {
    {
        const std::lock_guard lock(beforeMutex_);
        generatorsBefore_.clear();
        priceListCommitting_.clear();
    }
    summary_ = ImportSummary();
    patientsInTarget_.reset();
    charts_ = ChartNumbers();
    stop_.reset();
}

void ImportModule::requestStop() {
    // A commit under way is left to end: cut, its outcome would be unknown.
    // An undo under way too: cut, it would leave generators moved.
    if (!stop_.request())
        return;
    for (db::Connection* c :
         {&IBDatabaseFile, &IBDatabaseKD, &IBDatabaseConfigQV, &IBDatabaseCfgKD})
        c->cancelOperation();
    stop_.cancelsSent();
}

ImportSummary ImportModule::stoppable(const std::function<ImportSummary()>& run) {
    try {
        return run();
    } catch (const CommitUncertain&) {
        // Whatever the stop did, the target may hold the import.
        clearCancels();
        throw;
    } catch (const ImportStopped&) {
        clearCancels();
        throw;
    } catch (const db::DbError&) {
        if (!stop_.requested())
            throw;
        // Whatever the cancelled statement said, the operator stopped the run.
        clearCancels();
        throw ImportStopped();
    }
}

void ImportModule::clearCancels() noexcept {
    for (db::Connection* c :
         {&IBDatabaseFile, &IBDatabaseKD, &IBDatabaseConfigQV, &IBDatabaseCfgKD}) {
        try {
            c->clearCancel();
        } catch (...) {
        }
    }
}

QList<GeneratorValue> ImportModule::generatorsBefore() const {
    const std::lock_guard lock(beforeMutex_);
    return generatorsBefore_;
}

QString ImportModule::priceListCommitting() const {
    const std::lock_guard lock(beforeMutex_);
    return priceListCommitting_;
}

void ImportModule::reportProgress(const QString& table, std::int64_t done, std::int64_t total) {
    if (progress)
        progress(ImportProgress{table, done, total});
}

void ImportModule::IBCartNewRecord(db::Query& dataset) {
    dataset.fieldByName(QStringLiteral("MOD_SCONTO")).setText(QStringLiteral("0"));
}

void ImportModule::IBImpConfNewRecord(db::Query& dataset) {
    dataset.fieldByName(QStringLiteral("convenzione")).setText(QStringLiteral("0"));
}

void ImportModule::CopiaTabella(db::Query& target, db::Query& source, const QString& tag) {
    copyTable(target, source, tag, CopyOptions());
}

QList<CopyOptions> ImportModule::patientCopyOptions(const QList<db::Query*>& sources) {
    const QHash<QString, db::ColumnDefaults> defaults =
        db::columnDefaults(IBDatabaseFile, patientTables());
    const QHash<QString, QStringList> keys = db::primaryKeyColumns(IBDatabaseKD, patientTables());
    QList<CopyOptions> options(patientTables().size());
    for (int i = 0; i < options.size(); ++i) {
        const QString& table = patientTables()[i];
        options[i].defaults = defaults.value(table);
        options[i].sourceKey = keys.value(table);
    }
    if (progress) {
        QStringList each;
        for (const db::Query* source : sources)
            each << QStringLiteral("select count(*) from (%1)").arg(source->sql());
        const auto counts = std::make_shared<SourceRowCounts>(IBDatabaseKD.params(), each);
        for (int i = 0; i < options.size() && i < sources.size(); ++i)
            options[i].sourceRows = [counts, i] { return counts->count(i); };
    }
    return options;
}

void ImportModule::copyTable(db::Query& target, db::Query& source, const QString& tag,
                             CopyOptions options) {
    options.progress = progress;
    options.stop = &stop_;
    options.phases = &summary_.phases;
    options.chartNumber = [this](std::int64_t patient) {
        if (!charts_.loaded())
            charts_.load(IBDatabaseKD);
        return charts_.chartOf(patient);
    };
    TableCopier copier(target, source, tag, std::move(options));
    // The chart numbers are read afresh for each call, as the source may
    // have changed in between.
    charts_ = ChartNumbers();
    try {
        summary_.tables.append(copier.run(summary_.refused));
    } catch (const db::DbError&) {
        // The table cut short is listed with what it had done by then.
        if (!copier.counted().table.isEmpty())
            summary_.tables.append(copier.counted());
        throw;
    }
}

void ImportModule::spellPatientDatasets() {
    // The texts name the tables unquoted: a database that created them
    // quoted in lower or mixed case is read by its own spelling.
    const std::shared_ptr<const db::CatalogueNames> target = db::catalogueNames(IBDatabaseFile);
    const std::shared_ptr<const db::CatalogueNames> source = db::catalogueNames(IBDatabaseKD);
    const struct {
        db::Query& query;
        const db::CatalogueNames& names;
        const char* sql;
    } datasets[] = {
        {IBAN, *target, "select * from {ANAGRAFICA}"},
        {IBCart, *target, "select * from {CARTELLE}"},
        {IBClin, *target, "select * from {CLINICA}"},
        {IBCont, *target, "select * from {CONTAB}"},
        {IBImg, *target, "select * from {IMMAGINI}"},
        {IBANKD, *source, "select * from {ANAGRAFICA} where {ANAGRAFICA.CODICE_CLIENTE} > 0"},
        {IBCartKD, *source, "select * from {CARTELLE}\n where {CARTELLE.CODICE_CLIENTE} > 0"},
        {IBClinKD, *source, "select * from {CLINICA}"},
        {IBContKD, *source, "select * from {CONTAB}"},
        {IBImgKD, *source, "select * from {IMMAGINI}"},
    };
    for (const auto& d : datasets)
        d.query.setSql(d.names.sql(QString::fromLatin1(d.sql)));
}

std::unique_ptr<RunTransaction> ImportModule::reservePatientTarget() {
    QStringList stored;
    try {
        return std::make_unique<RunTransaction>(IBDatabaseFile, patientTables());
    } catch (const GuardError&) {
        // Busy: still, one database given twice is told as such.
        checkNotSameDatabase(IBDatabaseKD, IBDatabaseFile);
        throw;
    } catch (const db::DbError&) {
        // A file without the tables cannot reserve them: what it lacks is
        // the better answer.
        checkPatientTarget(IBDatabaseKD, IBDatabaseFile, options_.convertNotes);
        // The engine reserves a table by its name as stored, which is not
        // the upper-cased one when the file created it quoted. Read only
        // now: through a server the read is a round trip.
        const std::shared_ptr<const db::CatalogueNames> names = db::catalogueNames(IBDatabaseFile);
        for (const QString& table : patientTables())
            stored << names->tableName(table);
        if (stored == patientTables())
            throw;
    }
    return std::make_unique<RunTransaction>(IBDatabaseFile, stored);
}

void ImportModule::copyPatientFile() {
    // The images' keys come from img_id_gen through the target's trigger. A
    // run killed before this one left it advanced past keys it never kept;
    // brought back to the highest key, this run gives the keys an unbroken
    // run would. gen_id moves it inside the reservation, where no other
    // import draws from it.
    // The target's rows are counted in the same statement, inside the
    // reservation: no other import can fill it now.
    const std::shared_ptr<const db::CatalogueNames> names = db::catalogueNames(IBDatabaseFile);
    const QString images = storedGenerators(IBDatabaseFile)[imageGeneratorKind];
    QStringList columns{
        QStringLiteral("gen_id(") + images + QStringLiteral(", ") +
        names->sql(QStringLiteral("coalesce((select max({IMMAGINI.AUTOID}) from {IMMAGINI}), 0)")) +
        QStringLiteral(" - gen_id(") + images + QStringLiteral(", 0))")};
    if (!options_.allowNonEmptyTarget)
        columns << patientRowCountColumns(*names);
    db::Query start(IBDatabaseFile, QStringLiteral("select ") + columns.join(QStringLiteral(", ")) +
                                        QStringLiteral(" from rdb$database"));
    start.open();
    if (!options_.allowNonEmptyTarget)
        checkTargetEmpty(patientRowCounts(start, 1));
    start.close();
    spellPatientDatasets();
    const QList<CopyOptions> options =
        patientCopyOptions({&IBANKD, &IBCartKD, &IBClinKD, &IBContKD, &IBImgKD});
    copyTable(IBAN, IBANKD, QString(), options[0]);
    if (!options_.allowNonEmptyTarget && !summary_.tables.isEmpty())
        patientsInTarget_ = summary_.tables.back().stored;
    copyTable(IBCart, IBCartKD, QString(), options[1]);
    copyTable(IBClin, IBClinKD, QStringLiteral("clinica"), options[2]);
    copyTable(IBCont, IBContKD, QStringLiteral("contab"), options[3]);
    copyTable(IBImg, IBImgKD, QStringLiteral("immagini"), options[4]);
    ConvertiNote();
}

ImportSummary ImportModule::ImportaPazienti(const RunOptions& options) {
    startRun();
    options_ = options;
    return stoppable([this] {
        summary_.dryRun = options_.dryRun;
        // Copies a killed trial left behind; those of live runs stay.
        if (const QString tmp = QDir::tempPath(); !tmp.isEmpty())
            TrialTarget::removeLeftovers(tmp);
        if (!options_.dryRun || !TrialTarget::canCopy(IBDatabaseFile))
            return importPatients();
        // The copy would pass the same-database check against any source.
        checkPatientTarget(IBDatabaseKD, IBDatabaseFile, options_.convertNotes);
        // What the real run meets before writing is met on the target
        // itself: another program's uncommitted writes, a backup mode. The
        // copy holds neither. Released at once.
        reservePatientTarget();
        // A copy that cannot be made, or cannot take the trial's rows, ends
        // the trial as its own fault: the target itself is never written.
        const TrialTarget copy(IBDatabaseFile, [this] { return stop_.requested(); });
        try {
            return importPatients();
        } catch (const GuardError&) {
            throw;
        } catch (const db::DbError& e) {
            if (!copy.names(e))
                throw;
            copy.raiseAsOwn(e);
        }
    });
}

ImportSummary ImportModule::importPatients() {
    summary_.dryRun = options_.dryRun;
    const SourceSnapshot source(IBDatabaseKD);
    // Reserved first, so that the checks below run in the run's own
    // transaction: through a server each transaction costs a round trip.
    const std::unique_ptr<RunTransaction> reserved = reservePatientTarget();
    RunTransaction& run = *reserved;
    checkPatientTarget(IBDatabaseKD, IBDatabaseFile, options_.convertNotes);
    const GeneratorSnapshot before = GeneratorSnapshot::take(IBDatabaseFile);
    {
        const std::lock_guard lock(beforeMutex_);
        generatorsBefore_ = before.values();
    }
    try {
        copyPatientFile();
        if (options_.dryRun) {
            // Held here too while the operator is asked: a stop then ends
            // the trial as a stop, not as a trial come to its end.
            if (stop_.stopped())
                throw ImportStopped();
            // Read inside the transaction: the values the real run would set.
            summary_.generators = generatorValues();
        } else {
            // Before the commit: a commit that then fails only leaves keys
            // skipped, while a committed import behind its generators would
            // make the target's next inserts fail.
            if (beforeGenerators)
                beforeGenerators();
            {
                const PhaseSpan span(summary_.phases, Phase::Generators);
                AllineaGeneratori();
            }
            const PhaseSpan span(summary_.phases, Phase::Commit);
            commit(run);
        }
    } catch (const CommitUncertain&) {
        // Nothing to undo: the target may hold the whole run.
        throw;
    } catch (...) {
        undo(run, before);
        throw;
    }
    if (options_.dryRun) {
        undo(run, before);
        if (!summary_.generatorsNotRestored.isEmpty())
            throw db::DbError(
                summary_.generatorsRestoreError.isEmpty()
                    ? QCoreApplication::translate(
                          "ImportModule", "The trial could not set the target's generators back.")
                    : summary_.generatorsRestoreError);
    }
    summary_.finalMessage = PatientsDoneMessage;
    if (summary_.nothingRead())
        summary_.finalMessage = QCoreApplication::translate(
            "ImportModule", "no patients in the source: nothing to move");
    if (afterCommit)
        afterCommit();
    if (options_.verifyAfterImport && !options_.dryRun) {
        if (stopRequested()) {
            // Stopped once the import was in: the comparison it asked for is
            // said not to have run, never left out in silence.
            clearCancels();
            summary_.verificationError =
                QCoreApplication::translate("ImportModule", "Verification stopped.");
        } else {
            Verifica();
        }
    }
    return summary_;
}

void ImportModule::undo(RunTransaction& run, const GeneratorSnapshot& before) noexcept {
    // Once the stop's cancels are sent none may stay pending: it would cut
    // the rollback or the generators' restore short.
    stop_.beginUndo();
    clearCancels();
    if (undoing)
        undoing();
    if (run.active())
        run.rollback();
    // Generators live outside the transaction: a trigger, or this run, may
    // have moved them for rows that are now gone. A real run's values are
    // then no longer where they stand; a trial's tell what a run would set.
    if (!options_.dryRun)
        summary_.generators.clear();
    try {
        summary_.generatorsNotRestored = before.restore(IBDatabaseFile);
    } catch (const db::DbError& e) {
        summary_.generatorsNotRestored = before.values();
        summary_.generatorsRestoreError = e.message();
    } catch (...) {
        summary_.generatorsNotRestored = before.values();
    }
    stop_.endUndo();
}

void ImportModule::commit(RunTransaction& run) {
    // The last point at which a stop undoes the run; held while the
    // operator is asked.
    if (stop_.stoppedBeforeCommit())
        throw ImportStopped();
    struct Ended {
        StopSignal& stop;
        CommitState end = CommitState::Sent;
        ~Ended() { stop.commitEnded(end); }
    } ended{stop_};
    if (commitSending)
        commitSending();
    if (beforeCommit)
        beforeCommit();
    try {
        run.commit();
        ended.end = CommitState::Committed;
    } catch (const db::DbError& e) {
        // The engine's refusal undoes the run; a broken link leaves the
        // outcome unknown.
        if (e.isLostLink())
            throw CommitUncertain(e);
        ended.end = CommitState::Refused;
        throw;
    }
}

void ImportModule::Verifica() {
    const PhaseSpan span(summary_.phases, Phase::Proof);
    ComparisonOptions options;
    options.notes = options_.convertNotes;
    options.refused = summary_.refused;
    options.progress = progress;
    options.stop = &stop_;
    // The import is committed: a comparison that cannot run, or that the
    // operator stops, says so beside it and undoes nothing.
    try {
        summary_.verification = comparePatientFiles(IBDatabaseKD, IBDatabaseFile, options);
    } catch (const db::DbError& e) {
        if (stop_.requested()) {
            clearCancels();
            summary_.verificationError =
                QCoreApplication::translate("ImportModule", "Verification stopped.");
        } else {
            summary_.verificationError = e.message();
        }
    }
}

void ImportModule::ConvertiNote() {
    if (!options_.convertNotes)
        return;
    const PhaseSpan span(summary_.phases, Phase::Notes);
    // The walk reads the target's patients itself.
    IBAN.close();
    NotesOptions options;
    options.diaryMayHoldNotes = options_.allowNonEmptyTarget;
    options.patientsInTarget = patientsInTarget_;
    options.stop = &stop_;
    options.progress = [this](std::int64_t done, std::int64_t total) {
        reportProgress(QStringLiteral("note"), done, total);
    };
    appendNotesToDiaries(IBDatabaseKD, IBDatabaseFile, options, summary_);
}

QList<GeneratorValue> ImportModule::generatorValues() {
    // One statement for all seven: through a server each is a round trip.
    // Each where the run leaves it: at its table's highest key, or where it
    // stands when that is further.
    const std::shared_ptr<const db::CatalogueNames> names = db::catalogueNames(IBDatabaseFile);
    const QStringList generators = storedGenerators(IBDatabaseFile);
    QStringList highest;
    for (int kind = 0; kind < generatorKindCount; ++kind)
        highest << QStringLiteral("maxvalue(coalesce((%1), 0), gen_id(%2, 0))")
                       .arg(names->sql(
                                generatorKinds()[static_cast<std::size_t>(kind)].highestKeySql),
                            generators[kind]);
    IBSQL2.setSql(QStringLiteral("select ") + highest.join(QStringLiteral(", ")) +
                  QStringLiteral(" from rdb$database"));
    IBSQL2.open();
    QList<GeneratorValue> values;
    for (int kind = 0; kind < generatorKindCount; ++kind)
        values.append(GeneratorValue{generatorKinds()[static_cast<std::size_t>(kind)].generator,
                                     IBSQL2.eof() ? 0 : IBSQL2.field(kind).asInt()});
    IBSQL2.close();
    return values;
}

void ImportModule::setGenerators(const QList<GeneratorValue>& values) {
    // Forward only, all in one statement: a generator another program moved
    // past the table's highest key stays there, as one set back would hand
    // out keys that exist.
    const QStringList generators = storedGenerators(IBDatabaseFile);
    QStringList moves;
    for (int kind = 0; kind < values.size() && kind < generatorKindCount; ++kind)
        moves << QStringLiteral("gen_id(%1, maxvalue(%2 - gen_id(%1, 0), 0))")
                     .arg(generators[kind], QString::number(values[kind].value));
    if (moves.isEmpty())
        return;
    IBSQL1.setSql(QStringLiteral("select ") + moves.join(QStringLiteral(", ")) +
                  QStringLiteral(" from rdb$database"));
    IBSQL1.open();
    for (int kind = 0; kind < moves.size(); ++kind)
        summary_.generators.append(
            GeneratorValue{values[kind].generator,
                           IBSQL1.eof() ? values[kind].value : IBSQL1.field(kind).asInt()});
    IBSQL1.close();
}

void ImportModule::AllineaGeneratori() {
    setGenerators(generatorValues());
}

ImportSummary ImportModule::ImportaPrezziari() {
    startRun();
    options_ = RunOptions();
    return stoppable([this] { return importPriceLists(); });
}

ImportSummary ImportModule::importPriceLists() {
    IBDatabaseCfgKD.connect();
    IBDatabaseConfigQV.connect();
    checkNotSameDatabase(IBDatabaseCfgKD, IBDatabaseConfigQV);
    checkPriceListSource(IBDatabaseCfgKD);
    checkTextCharacterSets(IBDatabaseCfgKD, IBDatabaseConfigQV, priceListTables(), false);
    checkPriceListColumns(IBDatabaseCfgKD, IBDatabaseConfigQV);
    for (const QString& name : priceListTables())
        ImportaPrezziario(name);
    IBDatabaseCfgKD.disconnect();
    summary_.finalMessage = PriceListDoneMessage;
    return summary_;
}

void ImportModule::ImportaPrezziario(const QString& name) {
    // A stop asked while the list before committed stops here, before this
    // one is dropped.
    if (stop_.stopped())
        throw ImportStopped();
    // No statement of this link may still name the old table when it is
    // dropped.
    IBImpConf.close();
    IBDatabaseConfigQV.reconnect();
    {
        // Dropped and created in one transaction: a stop or a crash leaves
        // the table as it was or new and empty, never gone. A table that
        // cannot be dropped shows up in the create.
        RunTransaction ddl(IBDatabaseConfigQV, {});
        // The old table as the target spells it; the new one as we create it.
        IBDatabaseConfigQV.execute(QStringLiteral("drop table ") +
                                       db::catalogueNames(IBDatabaseConfigQV)->table(name),
                                   true);
        // A create that fails takes the drop back with it.
        IBDatabaseConfigQV.execute(priceListCreateSql(name));
        ddl.commit();
    }
    // The engine fills no table in the transaction that creates it: until
    // the fill commits, the table is empty.
    summary_.priceListsLeftEmpty.append(name);
    IBImpConf.setSql(QStringLiteral("select * from ") + name);
    IBImpConfKD.setSql(QStringLiteral("select * from ") +
                       db::catalogueNames(IBDatabaseCfgKD)->table(name));
    IBImpConf.close();
    IBImpConfKD.close();
    RunTransaction run(IBDatabaseConfigQV, {name.toUpper()});
    CopiaTabella(IBImpConf, IBImpConfKD, QStringLiteral("codici"));
    // Held while the operator is asked: a stop then leaves the table empty.
    if (stop_.stoppedBeforePartCommit())
        throw ImportStopped();
    struct Ended {
        StopSignal& stop;
        CommitState end = CommitState::Sent;
        bool told = false;
        void tell() {
            if (!told)
                stop.partCommitEnded(end);
            told = true;
        }
        ~Ended() { tell(); }
    } ended{stop_};
    {
        const std::lock_guard lock(beforeMutex_);
        priceListCommitting_ = name;
    }
    if (commitSending)
        commitSending();
    if (beforeCommit)
        beforeCommit();
    try {
        run.commit();
    } catch (const db::DbError& e) {
        if (!e.isLostLink()) {
            ended.end = CommitState::Refused;
            throw;
        }
        // Filled or still empty: only reading it again can tell.
        summary_.priceListsLeftEmpty.removeAll(name);
        throw CommitUncertain(e);
    }
    ended.end = CommitState::Committed;
    ended.tell();
    summary_.priceListsLeftEmpty.removeAll(name);
    if (commitAnswered)
        commitAnswered();
}

} // namespace migration
