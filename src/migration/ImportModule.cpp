#include "migration/ImportModule.h"

#include "db/DbError.h"
#include "migration/AdminLogin.h"
#include "migration/Generators.h"
#include "migration/ImportStopped.h"
#include "migration/PriceListTable.h"
#include "migration/TableCopier.h"

#include <QHash>
#include <vector>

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
    summary_.tables.append(copier.run(summary_.refused));
}

ImportSummary ImportModule::ImportaPazienti() {
    startRun();
    CopiaTabella(IBAN, IBANKD, QString());
    CopiaTabella(IBCart, IBCartKD, QString());
    CopiaTabella(IBClin, IBClinKD, QStringLiteral("clinica"));
    CopiaTabella(IBCont, IBContKD, QStringLiteral("contab"));
    CopiaTabella(IBImg, IBImgKD, QStringLiteral("immagini"));
    ConvertiNote();
    AllineaGeneratori();
    summary_.finalMessage = PatientsDoneMessage;
    return summary_;
}

void ImportModule::ConvertiNote() {
    if (!convertNotes)
        return;
    const QString noteTable = QStringLiteral("note");

    // Every patient of the target file, those copied and those it held
    // before. A code listed twice gets its notes twice, once for each row.
    QHash<std::int64_t, int> patients;
    std::vector<std::int64_t> patientOrder;
    IBAN.close();
    IBAN.open();
    IBAN.first();
    {
        db::Field& code = IBAN.fieldByName(QStringLiteral("codice_cliente"));
        for (; !IBAN.eof(); IBAN.next()) {
            if (patients[code.asInt()]++ == 0)
                patientOrder.push_back(code.asInt());
        }
    }
    IBAN.close();
    if (patients.isEmpty())
        return;

    // The notes text of each of these patients, in the order the source
    // returns its notes: one pass instead of a query per patient.
    QHash<std::int64_t, QString> notes;
    {
        db::Query q(IBNote.connection(),
                    QStringLiteral("select codice_cliente, data, testo from note"));
        q.open();
        db::Field& code = q.fieldByName(QStringLiteral("codice_cliente"));
        db::Field& data = q.fieldByName(QStringLiteral("data"));
        db::Field& testo = q.fieldByName(QStringLiteral("testo"));
        for (; !q.eof(); q.next()) {
            if (stop_.load(std::memory_order_relaxed))
                throw ImportStopped();
            const std::int64_t patient = code.asInt();
            if (!code.isNull() && patients.contains(patient))
                notes[patient] +=
                    data.asText() + QLatin1Char(' ') + testo.asText() + QStringLiteral("\r\n");
        }
    }
    const std::int64_t total = notes.size();
    std::int64_t done = 0;
    reportProgress(noteTable, 0, total);

    // The first chart of each patient in this order is the latest one, as a
    // query for the patient's first chart by descending opening date finds.
    db::Query charts(IBLastCart.connection(),
                     QStringLiteral("select * from cartelle order by codice_cliente, "
                                    "data_apertura desc"));
    charts.open();
    db::Field& chartPatient = charts.fieldByName(QStringLiteral("codice_cliente"));
    db::Field* diary =
        notes.isEmpty() ? nullptr : &charts.fieldByName(QStringLiteral("NOTE_CLINICHE"));
    db::BatchGuard batch(charts.connection());
    bool first = true;
    std::int64_t previous = 0;
    for (; !charts.eof() && !notes.isEmpty(); charts.next()) {
        if (stop_.load(std::memory_order_relaxed))
            throw ImportStopped();
        if (chartPatient.isNull())
            continue;
        const std::int64_t patient = chartPatient.asInt();
        if (!first && patient == previous)
            continue;
        first = false;
        previous = patient;
        const auto it = notes.find(patient);
        if (it == notes.end())
            continue;
        const QString text = it.value().repeated(patients.value(patient));
        const QString current = diary->asText();
        charts.edit();
        diary->setText(current.isEmpty() ? text : current + text);
        charts.post();
        notes.erase(it);
        summary_.notesConverted.append(patient);
        if (++done % qMax(1, commitEvery) == 0)
            batch.commit();
        if ((done & 63) == 0)
            reportProgress(noteTable, done, total);
    }
    batch.commit();
    charts.close();

    // A patient with notes but no chart gets none made up: the notes wait.
    for (const std::int64_t patient : patientOrder)
        if (notes.contains(patient))
            summary_.notesWithoutChart.append(patient);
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
