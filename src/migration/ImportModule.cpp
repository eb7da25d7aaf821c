#include "migration/ImportModule.h"

#include "db/DbError.h"
#include "db/RowSink.h"
#include "migration/AdminLogin.h"
#include "migration/Generators.h"
#include "migration/ImportStopped.h"
#include "migration/PatientCursor.h"
#include "migration/PatientFileComparison.h"
#include "migration/PriceListTable.h"
#include "migration/TableCopier.h"

#include <optional>

namespace migration {

const QString ImportModule::PatientsDoneMessage =
    QStringLiteral("Conversione File Pazienti terminata con successo.");
const QString ImportModule::PriceListDoneMessage =
    QStringLiteral("Importazione Prestazioni terminata con successo");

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
      IBSQL2(IBDatabaseFile),
      IBSQLNUMCART(IBDatabaseKD, QStringLiteral("select numero_cartella from cartelle where "
                                                "codice_cliente = :cod")),
      IBLastCart(IBDatabaseFile, QStringLiteral("select first 1 * from cartelle \n"
                                                "where codice_cliente = :codice_cliente\n"
                                                "order by data_apertura desc")),
      IBNote(IBDatabaseKD, QStringLiteral("select * from note where codice_cliente = "
                                          ":codice_cliente")) {
    IBCart.onNewRecord = [this](db::Query& q) { IBCartNewRecord(q); };
    IBImpConf.onNewRecord = [this](db::Query& q) { IBImpConfNewRecord(q); };
}

ImportModule::~ImportModule() = default;

void ImportModule::startRun() {
    summary_ = ImportSummary();
    charts_ = ChartNumbers();
    stop_.store(false);
}

void ImportModule::requestStop() {
    stop_.store(true);
    for (db::Connection* c :
         {&IBDatabaseFile, &IBDatabaseKD, &IBDatabaseConfigQV, &IBDatabaseCfgKD})
        c->cancelOperation();
}

ImportSummary ImportModule::stoppable(const std::function<ImportSummary()>& run) {
    try {
        return run();
    } catch (const ImportStopped&) {
        clearCancels();
        throw;
    } catch (const db::DbError&) {
        if (!stop_.load())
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
    CopyOptions options;
    options.commitEvery = commitEvery;
    options.progress = progress;
    options.stop = &stop_;
    options.chartNumber = [this](std::int64_t patient) {
        if (!charts_.loaded())
            charts_.load(IBSQLNUMCART.connection());
        return charts_.chartOf(patient);
    };
    TableCopier copier(target, source, tag, std::move(options));
    // The chart numbers are read afresh for each call, as the source may
    // have changed in between.
    charts_ = ChartNumbers();
    // The rows the target held before, so that a copy cut short can still
    // say how many it stored: its refused rows are in the summary already.
    // A table that cannot be counted is left to the copier's own error.
    std::optional<std::int64_t> before;
    try {
        before = countRows(target);
    } catch (const db::DbError&) {
    }
    const qsizetype refusedBefore = summary_.refused.size();
    try {
        summary_.tables.append(copier.run(summary_.refused));
    } catch (const db::DbError&) {
        if (before) {
            TableCount cut;
            cut.table = target.tableName();
            cut.complete = false;
            cut.refused = summary_.refused.size() - refusedBefore;
            try {
                cut.stored = countRows(target) - *before;
            } catch (const db::DbError&) {
                // The link is gone: what was stored cannot be told.
            }
            cut.read = cut.stored + cut.refused;
            if (!cut.table.isEmpty())
                summary_.tables.append(cut);
        }
        throw;
    }
}

std::int64_t ImportModule::countRows(db::Query& table) {
    db::Query count(table.connection(),
                    QStringLiteral("select count(*) from (%1)").arg(table.sql()));
    return count.firstInt();
}

ImportSummary ImportModule::ImportaPazienti() {
    startRun();
    return stoppable([this] { return importPatients(); });
}

ImportSummary ImportModule::importPatients() {
    CopiaTabella(IBAN, IBANKD, QString());
    CopiaTabella(IBCart, IBCartKD, QString());
    CopiaTabella(IBClin, IBClinKD, QStringLiteral("clinica"));
    CopiaTabella(IBCont, IBContKD, QStringLiteral("contab"));
    CopiaTabella(IBImg, IBImgKD, QStringLiteral("immagini"));
    ConvertiNote();
    AllineaGeneratori();
    summary_.finalMessage = PatientsDoneMessage;
    if (verifyAfterImport && !stopRequested())
        Verifica();
    return summary_;
}

void ImportModule::Verifica() {
    ComparisonOptions options;
    options.notes = convertNotes;
    options.refused = summary_.refused;
    options.progress = progress;
    options.stop = &stop_;
    // The import is committed: a comparison that cannot run, or that the
    // operator stops, says so beside it and undoes nothing.
    try {
        summary_.verification = comparePatientFiles(IBDatabaseKD, IBDatabaseFile, options);
    } catch (const db::DbError& e) {
        if (stop_.load()) {
            clearCancels();
            summary_.verificationError = QStringLiteral("Verifica interrotta.");
        } else {
            summary_.verificationError = e.message();
        }
    }
}

void ImportModule::ConvertiNote() {
    if (!convertNotes)
        return;
    const QString noteTable = QStringLiteral("note");

    // Every patient of the target file, those copied and those it held
    // before, walked in code order beside the source's notes and the
    // target's charts in the same order: one patient's notes in memory at a
    // time, and one pass over each table instead of two queries per patient.
    // A null code reads as 0, as the patient's query parameter would; nulls
    // come first in this order.
    IBAN.close();
    db::Query patients(IBAN.connection(),
                       QStringLiteral("select codice_cliente from anagrafica order by "
                                      "codice_cliente"));
    patients.open();
    if (patients.eof())
        return;
    db::Field& code = patients.fieldByName(QStringLiteral("codice_cliente"));
    const std::int64_t total =
        db::Query(IBAN.connection(), QStringLiteral("select count(*) from anagrafica")).firstInt();
    std::int64_t walked = 0;
    std::int64_t nullCodes = 0;
    for (; !patients.eof() && code.isNull(); patients.next())
        ++nullCodes;
    walked = nullCodes;
    std::int64_t reported = walked;
    reportProgress(noteTable, walked, total);

    // Each patient's notes in the order the source stores them (record
    // order), which is the order the patient's own query returns them in
    // practice: through the index on the code, whose bitmap is walked in
    // record order, or through a natural scan. rdb$db_key sorts by its bytes,
    // not by record number, so the number is rebuilt from them (relation in
    // bytes 1-2, number's upper byte in 3, lower four from 5, low first); the
    // engine's sort of equal codes alone keeps no order. Only these keys are
    // sorted and each row is then read by its db_key, as sorting whole rows
    // would take engine memory for every long text.
    PatientCursor notes(
        IBNote.connection(),
        QStringLiteral(
            "select n.codice_cliente, n.data, n.testo from (select rdb$db_key as k from note "
            "where codice_cliente is not null order by codice_cliente, "
            "ascii_val(substring(rdb$db_key from 3 for 1)) * 4294967296 + "
            "ascii_val(substring(rdb$db_key from 8 for 1)) * 16777216 + "
            "ascii_val(substring(rdb$db_key from 7 for 1)) * 65536 + "
            "ascii_val(substring(rdb$db_key from 6 for 1)) * 256 + "
            "ascii_val(substring(rdb$db_key from 5 for 1))) s "
            "join note n on n.rdb$db_key = s.k"),
        QStringLiteral("notes"));
    db::Field& data = notes.query().fieldByName(QStringLiteral("data"));
    db::Field& testo = notes.query().fieldByName(QStringLiteral("testo"));

    // The first chart of each patient in this order is the latest one, as a
    // query for the patient's first chart by descending opening date finds.
    // Only the keys are sorted here too, each row then read by its db_key.
    PatientCursor charts(IBLastCart.connection(),
                         QStringLiteral("select c.* from (select rdb$db_key as k from cartelle "
                                        "where codice_cliente is not null order by "
                                        "codice_cliente, data_apertura desc) s join cartelle c "
                                        "on c.rdb$db_key = s.k"),
                         QStringLiteral("charts"));
    db::Field& diary = charts.query().fieldByName(QStringLiteral("NOTE_CLINICHE"));

    db::BatchGuard batch(charts.query().connection());
    // Through a server the diaries are stored in groups; a diary the target
    // will not take stops the conversion, as storing it at once would.
    const std::unique_ptr<db::RowSink> diaries =
        db::makeRowSink(charts.query(), [](std::int64_t, const db::DbError* refusal) {
            if (refusal)
                throw *refusal;
        });
    std::int64_t converted = 0;
    std::int64_t previous = 0;
    bool first = true;
    while (!patients.eof() || nullCodes > 0) {
        if (stop_.load(std::memory_order_relaxed))
            throw ImportStopped();
        // The next patient and how often the target lists it: each listing
        // gets the notes once, as each row of the patient walk would.
        std::int64_t patient = 0;
        std::int64_t times = 0;
        const bool zeroNext = nullCodes > 0 && (patients.eof() || code.asInt() >= 0);
        if (zeroNext) {
            times = nullCodes;
            nullCodes = 0;
        } else {
            patient = code.asInt();
        }
        if (!first && patient < previous)
            throw db::DbError(QStringLiteral("The patients do not come in code order: code %1 "
                                             "after %2")
                                  .arg(patient)
                                  .arg(previous));
        first = false;
        previous = patient;
        for (; !patients.eof() && code.asInt() == patient; patients.next())
            ++times, ++walked;

        QString text;
        if (notes.at(patient)) {
            do {
                if (stop_.load(std::memory_order_relaxed))
                    throw ImportStopped();
                text += data.asText() + QLatin1Char(' ') + testo.asText() + QStringLiteral("\r\n");
                notes.next();
            } while (!notes.eof() && notes.code() == patient);
        }
        if (!text.isEmpty()) {
            if (charts.at(patient)) {
                charts.query().edit();
                diary.appendText(text.repeated(times));
                diaries->store(charts.query(), converted);
                summary_.notesConverted.append(patient);
                if (++converted % qMax(1, commitEvery) == 0) {
                    diaries->finish();
                    batch.commit();
                }
            } else {
                // A patient with notes but no chart gets none made up: the
                // notes wait.
                summary_.notesWithoutChart.append(patient);
            }
        }
        if (walked - reported >= 64) {
            reported = walked;
            reportProgress(noteTable, walked, total);
        }
    }
    diaries->finish();
    batch.commit();
    reportProgress(noteTable, total, total);
}

void ImportModule::AllineaGeneratori() {
    for (int kind = 0; kind < generatorKindCount; ++kind)
        AllineaGeneratore(kind);
}

void ImportModule::AllineaGeneratore(int kind) {
    if (kind < 0 || kind >= generatorKindCount)
        throw db::DbError(QStringLiteral("No generator of kind %1").arg(kind));
    const GeneratorKind& g = generatorKinds()[static_cast<std::size_t>(kind)];
    IBSQL2.setSql(g.highestKeySql);
    const std::int64_t highest = IBSQL2.firstInt();
    IBSQL2.close();
    IBSQL1.setSql(g.setSql + QString::number(highest));
    IBSQL1.execSql();
    summary_.generators.append(GeneratorValue{g.generator, highest});
}

ImportSummary ImportModule::ImportaPrezziari() {
    startRun();
    return stoppable([this] { return importPriceLists(); });
}

ImportSummary ImportModule::importPriceLists() {
    IBDatabaseCfgKD.connect();
    for (const QString& name : priceListTables())
        ImportaPrezziario(name);
    IBDatabaseCfgKD.disconnect();
    summary_.finalMessage = PriceListDoneMessage;
    return summary_;
}

void ImportModule::ImportaPrezziario(const QString& name) {
    // The reconnect below must not leave a cursor on the old link.
    IBImpConf.close();
    try {
        IBDatabaseConfigQV.execute(QStringLiteral("drop table ") + name, true);
        IBDatabaseConfigQV.reconnect();
    } catch (...) {
        // A table that cannot be dropped shows up in the create below.
    }
    IBDatabaseConfigQV.execute(priceListCreateSql(name), true);
    IBImpConf.setSql(QStringLiteral("select * from ") + name);
    IBImpConfKD.setSql(QStringLiteral("select * from ") + name);
    IBImpConf.close();
    IBImpConfKD.close();
    CopiaTabella(IBImpConf, IBImpConfKD, QStringLiteral("codici"));
}

} // namespace migration
