// SPDX-License-Identifier: Apache-2.0

#pragma once

#include <memory>
#include <optional>

#include "migration/copy/TableCopier.h"

#include "db/Connection.h"
#include "db/Query.h"
#include "migration/copy/ChartNumbers.h"
#include "migration/report/ImportProgress.h"
#include "migration/report/ImportSummary.h"
#include "migration/report/StopSignal.h"
#include "migration/run/RunOptions.h"

#include <QString>
#include <functional>
#include <mutex>

namespace migration {

class GeneratorSnapshot;
class RunTransaction;

// Both imports without a window: the four connections, their datasets and
// the operations that copy the patient file and the price lists. The window
// owns one and runs it on a worker thread: nothing here touches a widget,
// and the progress callback is called from the thread that runs the import.
// One run at a time; of its members only the stop's (requestStop() to
// runHeld()) may be called from another thread while a run is on.
class ImportModule {
public:
    ImportModule();
    ~ImportModule();
    ImportModule(const ImportModule&) = delete;
    ImportModule& operator=(const ImportModule&) = delete;

    static const QString PatientsDoneMessage; // "Conversione File Pazienti terminata con successo."
    static const QString PriceListDoneMessage; // "Importazione Prestazioni terminata con successo"

    // Target patient file, target configuration, source patient file, source
    // configuration.
    db::Connection IBDatabaseFile;
    db::Connection IBDatabaseConfigQV;
    db::Connection IBDatabaseKD;
    db::Connection IBDatabaseCfgKD;

    // The five tables of the target and of the source, and the price list
    // of each configuration that ImportaPrezziario points them at.
    db::Query IBAN;
    db::Query IBCart;
    db::Query IBClin;
    db::Query IBCont;
    db::Query IBImg;
    db::Query IBANKD;
    db::Query IBCartKD;
    db::Query IBClinKD;
    db::Query IBContKD;
    db::Query IBImgKD;
    db::Query IBImpConf;
    db::Query IBImpConfKD;

    ProgressCallback progress;
    // Called on the import's thread right before and right after the patient
    // import commits (beforeCommit also before each price list's commit):
    // seams for tests of what a run cut there leaves behind.
    std::function<void()> beforeCommit;
    std::function<void()> afterCommit;
    // Called on the import's thread as the commit (each price list's too)
    // is about to be sent: from then on only the server knows the outcome
    // until it answers. commitAnswered: a price list's commit has been
    // answered, committed, and the run goes on to the next list.
    std::function<void()> commitSending;
    std::function<void()> commitAnswered;
    // Called on the import's thread as the generator step begins, and as
    // the undo of a run begins (once a stop's cancels are cleared): seams
    // for tests of a stop that comes then.
    std::function<void()> beforeGenerators;
    std::function<void()> undoing;

    // Asks the running import to stop (any thread): before its next row, and
    // a statement the engine is running now is cancelled.
    void requestStop();
    bool stopRequested() const { return stop_.requested(); }
    // While the operator is asked whether to stop: holds the run before its
    // next row, and before its commit, until resumeRun() or requestStop().
    // True when the patient import has begun its commit: a stop then skips
    // only the comparison.
    bool holdRun() { return stop_.hold(); }
    void resumeRun() { stop_.resume(); }
    // Whether the run is waiting, held, now.
    bool runHeld() const { return stop_.waiting(); }
    // Any thread: where the patient import's commit stands, or the commit of
    // the price list being saved, for the words of a run ended at once.
    CommitState commitState() const { return stop_.commitState(); }
    // Any thread: the price list whose commit was sent last.
    QString priceListCommitting() const;
    // Any thread: the target's generators as the patient import found them,
    // once it has read them; for the words of a run ended at once.
    QList<GeneratorValue> generatorsBefore() const;

    // The patient-file import: the five tables, the notes and the generators
    // in one transaction committed at the end. Before writing
    // it refuses (GuardError) a source that is not a source patient file,
    // a target that is the source, is not a target
    // patient file, has a column that would refuse every row, is being
    // written by another program, or holds rows. An
    // error other than a refused row, or a stop (ImportStopped), leaves as
    // db::DbError with the target's rows as they were; lastSummary() then
    // tells how far the run had got and names the generators that could
    // not be set back (generatorsNotRestored). A link lost during the
    // commit leaves as CommitUncertain: the target may hold the whole import.
    ImportSummary ImportaPazienti(const RunOptions& options = {});
    // The price-list import: connects IBDatabaseCfgKD, refuses a target that
    // is the source, a source that is no source configuration, or one whose
    // rows the new tables would all refuse,
    // replaces the three tables in order (each filled in one transaction),
    // disconnects it. A link lost during a list's commit leaves as
    // CommitUncertain: priceListCommitting() names the list.
    ImportSummary ImportaPrezziari();
    const ImportSummary& lastSummary() const { return summary_; }

    // Steps of a run, open to tests: each works inside whatever transaction
    // the caller holds on the target.
    void CopiaTabella(db::Query& target, db::Query& source, const QString& tag);
    void ConvertiNote();

private:
    // Brings the seven generators to the highest keys of their tables.
    void AllineaGeneratori();
    void ImportaPrezziario(const QString& name);
    // New-record events of IBCart and IBImpConf.
    void IBCartNewRecord(db::Query& dataset);
    void IBImpConfNewRecord(db::Query& dataset);

    // CopiaTabella with what was read beforehand for several tables.
    void copyTable(db::Query& target, db::Query& source, const QString& tag, CopyOptions options);
    // The copy options of the five patient tables, each read for all of
    // them in one query, in patient-table order.
    QList<CopyOptions> patientCopyOptions(const QList<db::Query*>& sources);
    void spellPatientDatasets();
    void startRun();
    // The run's transaction with the patient tables reserved.
    std::unique_ptr<RunTransaction> reservePatientTarget();
    void copyPatientFile();
    // The highest key of each generator's table, in generator order.
    QList<GeneratorValue> generatorValues();
    void setGenerators(const QList<GeneratorValue>& values);
    // Rolls back what is still open and sets the generators back; what
    // cannot be set back is told in the summary.
    void undo(RunTransaction& run, const GeneratorSnapshot& before) noexcept;
    // Commits the run; a broken link leaves as CommitUncertain.
    void commit(RunTransaction& run);
    void Verifica();
    // Runs one import; an error that a stop caused leaves as ImportStopped.
    ImportSummary stoppable(const std::function<ImportSummary()>& run);
    void clearCancels() noexcept;
    ImportSummary importPatients();
    ImportSummary importPriceLists();
    void reportProgress(const QString& table, std::int64_t done, std::int64_t total);

    // Free statements on the target patient file.
    db::Query IBSQL1;
    db::Query IBSQL2;

    RunOptions options_; // of the run under way
    ImportSummary summary_;
    ChartNumbers charts_;
    // The target's patients once this run has filled an empty target.
    std::optional<std::int64_t> patientsInTarget_;
    StopSignal stop_;
    mutable std::mutex beforeMutex_;
    QList<GeneratorValue> generatorsBefore_;
    QString priceListCommitting_; // guarded by beforeMutex_ too
};

} // namespace migration
