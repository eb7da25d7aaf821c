#include "migration/ImportModule.h"

#include "db/DbError.h"
#include "migration/AdminLogin.h"
#include "migration/Generators.h"
#include "migration/ImportStopped.h"
#include "migration/PriceListTable.h"
#include "migration/TableCopier.h"

#include <QSet>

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

    // Only patients with notes are looked at: for the others the diary
    // stays as it is, so one pass over the notes saves two queries each.
    QSet<std::int64_t> withNotes;
    {
        db::Query q(IBNote.connection(),
                    QStringLiteral("select distinct codice_cliente from note"));
        for (q.open(); !q.eof(); q.next())
            withNotes.insert(q.field(0).asInt());
    }
    std::int64_t total = 0;
    if (progress) {
        db::Query count(IBAN.connection(),
                        QStringLiteral("select count(*) from (%1)").arg(IBAN.sql()));
        total = count.firstInt();
    }
    reportProgress(noteTable, 0, total);

    IBAN.close();
    IBAN.open();
    IBAN.first();
    db::Field& patientCode = IBAN.fieldByName(QStringLiteral("codice_cliente"));
    std::int64_t done = 0;
    db::BatchGuard batch(IBLastCart.connection());
    for (; !IBAN.eof(); IBAN.next(), ++done) {
        if (stop_.load(std::memory_order_relaxed))
            throw ImportStopped();
        if ((done & 63) == 0)
            reportProgress(noteTable, done, total);
        const std::int64_t code = patientCode.asInt();
        if (!withNotes.contains(code))
            continue;

        IBLastCart.close();
        IBLastCart.setParam(QStringLiteral("codice_cliente"), code);
        IBLastCart.open();

        IBNote.close();
        IBNote.setParam(QStringLiteral("codice_cliente"), code);
        IBNote.open();
        QString notes;
        if (!IBNote.eof()) {
            db::Field& data = IBNote.fieldByName(QStringLiteral("data"));
            db::Field& testo = IBNote.fieldByName(QStringLiteral("testo"));
            for (; !IBNote.eof(); IBNote.next())
                notes += data.asText() + QLatin1Char(' ') + testo.asText() + QStringLiteral("\r\n");
        }
        IBNote.close();
        if (notes.isEmpty())
            continue;

        // A patient without a chart gets none made up: the notes wait.
        if (IBLastCart.eof()) {
            IBLastCart.close();
            summary_.notesWithoutChart.append(code);
            continue;
        }
        db::Field& diary = IBLastCart.fieldByName(QStringLiteral("NOTE_CLINICHE"));
        const QString current = diary.asText();
        IBLastCart.edit();
        diary.setText(current.isEmpty() ? notes : current + notes);
        IBLastCart.post();
        IBLastCart.close();
        summary_.notesConverted.append(code);
        if (summary_.notesConverted.size() % qMax(1, commitEvery) == 0)
            batch.commit();
    }
    batch.commit();
    reportProgress(noteTable, done, total);
    IBAN.close();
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
