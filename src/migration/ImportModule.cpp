#include "migration/ImportModule.h"

#include "db/DbError.h"
#include "db/RowSink.h"
#include "migration/AdminLogin.h"
#include "migration/DiaryTail.h"
#include "migration/GeneratorSnapshot.h"
#include "migration/Generators.h"
#include "migration/GuardError.h"
#include "migration/ImportStopped.h"
#include "migration/PatientCursor.h"
#include "migration/PatientFileComparison.h"
#include "migration/PriceListTable.h"
#include "migration/RunTransaction.h"
#include "migration/SameDatabase.h"
#include "migration/SourceSnapshot.h"
#include "migration/TableCopier.h"
#include "migration/TargetShape.h"

#include <limits>

namespace migration {

const QString ImportModule::PatientsDoneMessage =
    QStringLiteral("Conversione File Pazienti terminata con successo.");
const QString ImportModule::PriceListDoneMessage =
    QStringLiteral("Importazione Prestazioni terminata con successo");

namespace {

// The tables a patient import writes, as the system tables name them.
const QStringList& patientTables() {
    static const QStringList tables = {QStringLiteral("ANAGRAFICA"), QStringLiteral("CARTELLE"),
                                       QStringLiteral("CLINICA"), QStringLiteral("CONTAB"),
                                       QStringLiteral("IMMAGINI")};
    return tables;
}

} // namespace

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
    patientsInTarget_.reset();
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
    copyTable(target, source, tag, CopyOptions());
}

QList<CopyOptions> ImportModule::patientCopyOptions(const QList<db::Query*>& sources) {
    const QHash<QString, ColumnDefaults> defaults = columnDefaults(IBDatabaseFile, patientTables());
    const QHash<QString, QStringList> keys = primaryKeyColumns(IBDatabaseKD, patientTables());
    QList<CopyOptions> options(patientTables().size());
    for (int i = 0; i < options.size(); ++i) {
        const QString& table = patientTables()[i];
        options[i].defaults = defaults.value(table);
        options[i].sourceKey = keys.value(table);
    }
    if (progress) {
        QStringList each;
        for (const db::Query* source : sources)
            each << QStringLiteral("(select count(*) from (%1))").arg(source->sql());
        db::Query counts(IBDatabaseKD, QStringLiteral("select ") + each.join(QStringLiteral(", ")) +
                                           QStringLiteral(" from rdb$database"));
        counts.open();
        for (int i = 0; i < options.size() && i < sources.size(); ++i)
            options[i].sourceRows = counts.field(i).asInt();
    }
    return options;
}

void ImportModule::copyTable(db::Query& target, db::Query& source, const QString& tag,
                             CopyOptions options) {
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
    try {
        summary_.tables.append(copier.run(summary_.refused));
    } catch (const db::DbError&) {
        // The table cut short is listed with what it had done by then.
        if (!copier.counted().table.isEmpty())
            summary_.tables.append(copier.counted());
        throw;
    }
}

namespace {

// The row count of each patient table, as columns of a select.
QStringList countColumns() {
    QStringList each;
    for (const QString& table : patientTables())
        each << QStringLiteral("(select count(*) from %1)").arg(table);
    return each;
}

QList<TargetTableRows> countsFrom(db::Query& q, int first) {
    QList<TargetTableRows> counts;
    for (int i = 0; i < patientTables().size(); ++i)
        counts.append({patientTables()[i], q.field(first + i).asInt()});
    return counts;
}

} // namespace

QList<TargetTableRows> ImportModule::CountTargetRows() {
    db::Query count(IBDatabaseFile, QStringLiteral("select ") +
                                        countColumns().join(QStringLiteral(", ")) +
                                        QStringLiteral(" from rdb$database"));
    count.open();
    return countsFrom(count, 0);
}

void ImportModule::checkSameDatabase(db::Connection& source, db::Connection& target) {
    bool same = false;
    try {
        same = SameDatabase(source, target);
    } catch (const db::DbError& e) {
        throw e.withContext(
            QStringLiteral("Cannot tell whether the source and the target are one database"));
    }
    if (same)
        throw GuardError::sameDatabase();
}

void ImportModule::checkPatientTarget() {
    checkSameDatabase(IBDatabaseKD, IBDatabaseFile);
    const QStringList missing = missingFromPatientTarget(IBDatabaseFile, convertNotes);
    if (!missing.isEmpty())
        throw GuardError::wrongTarget(missing);
}

std::unique_ptr<RunTransaction> ImportModule::reservePatientTarget() {
    try {
        return std::make_unique<RunTransaction>(IBDatabaseFile, patientTables());
    } catch (const GuardError&) {
        // Busy: still, one database given twice is told as such.
        checkSameDatabase(IBDatabaseKD, IBDatabaseFile);
        throw;
    } catch (const db::DbError&) {
        // A file without the tables cannot reserve them: what it lacks is
        // the better answer.
        checkPatientTarget();
        throw;
    }
}

void ImportModule::copyPatientFile() {
    // The images' keys come from img_id_gen through the target's trigger. A
    // run killed before this one left it advanced past keys it never kept;
    // brought back to the highest key, this run gives the keys an unbroken
    // run would. gen_id moves it inside the reservation, where no other
    // import draws from it.
    // The target's rows are counted in the same statement, inside the
    // reservation: no other import can fill it now.
    QStringList columns{QStringLiteral("gen_id(img_id_gen, coalesce((select max(autoid) from "
                                       "immagini), 0) - gen_id(img_id_gen, 0))")};
    if (!allowNonEmptyTarget)
        columns << countColumns();
    db::Query start(IBDatabaseFile, QStringLiteral("select ") + columns.join(QStringLiteral(", ")) +
                                        QStringLiteral(" from rdb$database"));
    start.open();
    if (!allowNonEmptyTarget) {
        const QList<TargetTableRows> counts = countsFrom(start, 1);
        for (const TargetTableRows& t : counts)
            if (t.rows > 0)
                throw GuardError::targetNotEmpty(counts);
    }
    start.close();
    const QList<CopyOptions> options =
        patientCopyOptions({&IBANKD, &IBCartKD, &IBClinKD, &IBContKD, &IBImgKD});
    copyTable(IBAN, IBANKD, QString(), options[0]);
    if (!allowNonEmptyTarget && !summary_.tables.isEmpty())
        patientsInTarget_ = summary_.tables.back().stored;
    copyTable(IBCart, IBCartKD, QString(), options[1]);
    copyTable(IBClin, IBClinKD, QStringLiteral("clinica"), options[2]);
    copyTable(IBCont, IBContKD, QStringLiteral("contab"), options[3]);
    copyTable(IBImg, IBImgKD, QStringLiteral("immagini"), options[4]);
    ConvertiNote();
}

ImportSummary ImportModule::ImportaPazienti() {
    startRun();
    return stoppable([this] { return importPatients(); });
}

ImportSummary ImportModule::importPatients() {
    summary_.dryRun = dryRun;
    const SourceSnapshot source(IBDatabaseKD);
    // Reserved first, so that the checks below run in the run's own
    // transaction: through a server each transaction costs a round trip.
    const std::unique_ptr<RunTransaction> reserved = reservePatientTarget();
    RunTransaction& run = *reserved;
    checkPatientTarget();
    const GeneratorSnapshot before = GeneratorSnapshot::take(IBDatabaseFile);
    try {
        copyPatientFile();
        // Read inside the transaction, so a trial gets the values the real
        // run would set.
        const QList<GeneratorValue> generators = generatorValues();
        if (dryRun) {
            run.rollback();
            before.restore(IBDatabaseFile);
            summary_.generators = generators;
        } else {
            run.commit();
            // Not transactional: only once the rows they follow are in.
            setGenerators(generators);
        }
    } catch (...) {
        if (run.active()) {
            // A cancel the stop left pending would cut the rollback short.
            if (stop_.load())
                clearCancels();
            run.rollback();
            try {
                // A trigger may have drawn keys for rows that are now gone.
                before.restore(IBDatabaseFile);
            } catch (const db::DbError&) {
                // The link is gone: the error that brought us here says so.
            }
        }
        throw;
    }
    summary_.finalMessage = PatientsDoneMessage;
    if (verifyAfterImport && !dryRun && !stopRequested())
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
    db::Field& code = patients.fieldByName(QStringLiteral("codice_cliente"));
    // Known when the run filled an empty target: through a server a count
    // is a round trip, and counting inside the walk would make the engine
    // hold every code.
    const std::int64_t total =
        patientsInTarget_
            ? *patientsInTarget_
            : db::Query(IBAN.connection(), QStringLiteral("select count(*) from anagrafica"))
                  .firstInt();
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
    // would take engine memory for every long text. The source reads them
    // ahead while the diaries are written.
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
        QStringLiteral("notes"), true);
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
        if (notes.at(patient, &summary_.notesPatientNotInTarget)) {
            do {
                if (stop_.load(std::memory_order_relaxed))
                    throw ImportStopped();
                text += data.asText() + QLatin1Char(' ') + testo.asText() + QStringLiteral("\r\n");
                notes.next();
            } while (!notes.eof() && notes.code() == patient);
        }
        if (!text.isEmpty()) {
            if (charts.at(patient)) {
                const QString added = text.repeated(times);
                // Only a target that held rows before can hold a diary that a
                // run before this one gave the notes; an empty one holds the
                // source's diaries, and reading each would cost a pass over it.
                if (allowNonEmptyTarget &&
                    diaryEndsWith(
                        diary.asValue(),
                        db::Value::fromText(added, IBDatabaseFile.textEncoding()).asBytes())) {
                    // A run before this one appended them already.
                    summary_.notesAlreadyInDiary.append(patient);
                } else {
                    charts.query().edit();
                    diary.appendText(added);
                    diaries->store(charts.query(), converted++);
                    summary_.notesConverted.append(patient);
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
    // Notes of codes past the target's last patient.
    notes.at(std::numeric_limits<std::int64_t>::max(), &summary_.notesPatientNotInTarget);
    reportProgress(noteTable, total, total);
}

QList<GeneratorValue> ImportModule::generatorValues() {
    // One statement for all seven: through a server each is a round trip.
    QStringList highest;
    for (const GeneratorKind& g : generatorKinds())
        highest << QLatin1Char('(') + g.highestKeySql + QLatin1Char(')');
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
    // gen_id moves each generator by the difference, which sets it as
    // SET GENERATOR would, all in one statement.
    QStringList moves;
    for (int kind = 0; kind < values.size() && kind < generatorKindCount; ++kind) {
        const QString& name = generatorKinds()[static_cast<std::size_t>(kind)].generator;
        moves << QStringLiteral("gen_id(%1, %2 - gen_id(%1, 0))").arg(name).arg(values[kind].value);
    }
    if (moves.isEmpty())
        return;
    IBSQL1.setSql(QStringLiteral("select ") + moves.join(QStringLiteral(", ")) +
                  QStringLiteral(" from rdb$database"));
    IBSQL1.open();
    IBSQL1.close();
    for (int kind = 0; kind < moves.size(); ++kind)
        summary_.generators.append(values[kind]);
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
    IBDatabaseConfigQV.connect();
    checkSameDatabase(IBDatabaseCfgKD, IBDatabaseConfigQV);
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
    // A repeat run drops the table again, so an error leaves it empty
    // rather than half filled.
    RunTransaction run(IBDatabaseConfigQV, {name.toUpper()});
    CopiaTabella(IBImpConf, IBImpConfKD, QStringLiteral("codici"));
    run.commit();
}

} // namespace migration
