#pragma once

#include "db/Connection.h"
#include "db/Query.h"
#include "migration/ChartNumbers.h"
#include "migration/ImportProgress.h"
#include "migration/ImportSummary.h"

#include <QString>
#include <atomic>
#include <functional>

namespace migration {

// Both imports without a window: the four connections, their datasets and
// the operations that copy the patient file and the price lists. The window
// owns one and may run it in a worker thread: nothing here touches a widget,
// and the progress callback is called from the thread that runs the import.
// One run at a time.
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
    db::Query IBSQL1;
    db::Query IBSQL2;
    db::Query IBSQLNUMCART;
    db::Query IBLastCart;
    db::Query IBNote;

    // The window's CBNote: whether the notes become the clinical diary.
    bool convertNotes = true;
    // Stored rows are committed in groups of this many rows.
    int commitEvery = 1000;
    // After a completed patient import, compare the target with the source
    // (ImportSummary::verification).
    bool verifyAfterImport = true;
    ProgressCallback progress;

    // Asks the running import to stop (any thread): before its next row, and
    // a statement the engine is running now is cancelled.
    void requestStop();
    bool stopRequested() const { return stop_.load(); }

    // The patient-file import: the five tables, the notes, the generators.
    // Returns the summary with the final message; an error other than a
    // refused row leaves as db::DbError, and lastSummary() then tells what
    // had been done.
    ImportSummary ImportaPazienti();
    // The price-list import: connects IBDatabaseCfgKD, imports the three
    // tables in order, disconnects it.
    ImportSummary ImportaPrezziari();
    const ImportSummary& lastSummary() const { return summary_; }

    void CopiaTabella(db::Query& target, db::Query& source, const QString& tag);
    void ConvertiNote();
    void AllineaGeneratori();
    void AllineaGeneratore(int kind);
    void ImportaPrezziario(const QString& name);

    // New-record events of IBCart and IBImpConf.
    void IBCartNewRecord(db::Query& dataset);
    void IBImpConfNewRecord(db::Query& dataset);

private:
    void startRun();
    void Verifica();
    // Runs one import; an error that a stop caused leaves as ImportStopped.
    ImportSummary stoppable(const std::function<ImportSummary()>& run);
    void clearCancels() noexcept;
    ImportSummary importPatients();
    ImportSummary importPriceLists();
    void reportProgress(const QString& table, std::int64_t done, std::int64_t total);
    static std::int64_t countRows(db::Query& table);

    ImportSummary summary_;
    ChartNumbers charts_;
    std::atomic<bool> stop_{false};
};

} // namespace migration
