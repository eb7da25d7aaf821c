#include "MigrationTestSupport.h"
#include "db/CatalogueNames.h"
#include "db/DateTimeFormat.h"
#include "migration/guards/PatientTargetChecks.h"
#include "migration/run/ImportModule.h"
#include "migration/verify/PatientFileComparison.h"
#include "support/TempFirebird.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using migration::ImportModule;
using qvtest::run;

namespace {

enum class Spelling { Upper, Lower, Mixed };

// The statements with every table and column name of the two files created
// quoted in the given spelling ("anagrafica", "Codice_cliente"); texts in
// single quotes, generators and triggers keep theirs.
QStringList spelled(const QStringList& statements, Spelling spelling) {
    static const QRegularExpression name(
        R"(\b(anagrafica|cartelle|clinica|contab|immagini|note|sclinica|documenti|)"
        R"(codice_cliente|cognome|nome|telefono|email|numero_cartella|data_apertura|mod_sconto|)"
        R"(note_cliniche|autoid|fatto|prestazione|tipo|pagato|importo|file|id|data|testo|)"
        R"(simb_id|id_note|iddoc)\b)",
        QRegularExpression::CaseInsensitiveOption);
    if (spelling == Spelling::Upper)
        return statements;
    QStringList out;
    for (const QString& sql : statements) {
        QStringList parts = sql.split(QLatin1Char('\''));
        for (qsizetype i = 0; i < parts.size(); i += 2) { // outside the quotes
            QString text;
            qsizetype from = 0;
            for (auto it = name.globalMatch(parts[i]); it.hasNext();) {
                const QRegularExpressionMatch m = it.next();
                QString word = m.captured(1).toLower();
                if (spelling == Spelling::Mixed)
                    word[0] = word[0].toUpper();
                text += parts[i].mid(from, m.capturedStart() - from) + '"' + word + '"';
                from = m.capturedEnd();
            }
            parts[i] = text + parts[i].mid(from);
        }
        out << parts.join(QLatin1Char('\''));
    }
    return out;
}

// The fixture of the patient import: a small practice and an empty target.
QStringList sourceFile() {
    return {"create table anagrafica (codice_cliente integer not null primary key,"
            " cognome varchar(30), nome varchar(30), telefono varchar(20))",
            "create table cartelle (numero_cartella integer not null primary key,"
            " codice_cliente integer, data_apertura date, mod_sconto varchar(2),"
            " note_cliniche varchar(200))",
            "create table clinica (autoid integer not null primary key, codice_cliente integer,"
            " numero_cartella integer, fatto varchar(1), prestazione varchar(40))",
            "create table contab (autoid integer not null primary key, codice_cliente integer,"
            " tipo integer, pagato varchar(1), importo numeric(18,4))",
            "create table immagini (autoid integer not null primary key,"
            " codice_cliente integer, numero_cartella integer, file varchar(40))",
            "create table note (id integer, codice_cliente integer, data date,"
            " testo varchar(200))",
            "insert into anagrafica values (1, 'Rossi', 'Mario', '0611')",
            "insert into anagrafica values (2, 'Bianchi', 'Anna', null)",
            "insert into anagrafica values (4, 'Neri', 'Sara', null)",
            "insert into anagrafica values (0, 'Zero', null, null)",
            "insert into anagrafica values (6, 'Cognomelunghissimooltreventi', null, null)",
            "insert into cartelle values (10, 1, '2020-01-10', null, 'Vecchio diario')",
            "insert into cartelle values (11, 1, '2023-05-02', '5', 'Diario X')",
            "insert into cartelle values (20, 2, '2021-03-03', null, null)",
            "insert into cartelle values (90, 0, '2022-01-01', null, null)",
            "insert into clinica values (100, 1, 11, '2', 'Otturazione')",
            "insert into clinica values (101, 0, 90, '1', 'Ablazione')",
            "insert into contab values (200, 1, 1, '0', 50)",
            "insert into immagini values (300, 1, 99, 'a.jpg')",
            "insert into immagini values (301, 2, 5, 'z.jpg')",
            "insert into note values (1, 1, '2023-06-01', 'Prima nota')",
            "insert into note values (2, 1, '2023-07-15', 'Seconda nota')",
            "insert into note values (3, 2, null, 'Senza data')",
            "insert into note values (4, 4, '2023-01-01', 'Nessuna cartella')"};
}

// What one import leaves: every row of the target's patient tables in key
// order, the generators, and the summary's counts and notes.
struct Outcome {
    QStringList target;
    QStringList summary;
    QString verification;
};

Outcome import(Spelling source, Spelling target) {
    qvtest::TempFirebird from;
    qvtest::TempFirebird to;
    run(from.connection(), spelled(sourceFile(), source));
    run(to.connection(), spelled(qvtest::TargetPatientFileStatements(), target));
    ImportModule module;
    module.IBDatabaseKD.setParams(from.params());
    module.IBDatabaseFile.setParams(to.params());
    const migration::ImportSummary s = module.ImportaPazienti();

    Outcome o;
    const db::CatalogueNames names(to.connection());
    for (const QString& table : migration::patientTables())
        o.target << table
                 << qvtest::rows(to.connection(),
                                 QString("select * from %1 order by 1").arg(names.table(table)));
    o.target << qvtest::rows(to.connection(), "select gen_id(cod_an_gen, 0), "
                                              "gen_id(cod_clin_gen, 0), gen_id(img_id_gen, 0), "
                                              "gen_id(doc_id_gen, 0) from rdb$database");
    for (const migration::TableCount& t : s.tables)
        o.summary << QString("%1 %2 %3 %4")
                         .arg(t.table.toUpper())
                         .arg(t.read)
                         .arg(t.stored)
                         .arg(t.refused);
    for (const migration::RefusedRow& r : s.refused)
        o.summary << r.table.toUpper() + ' ' + r.keyText().toUpper();
    for (const std::int64_t p : s.notesConverted)
        o.summary << QString("notes %1").arg(p);
    for (const std::int64_t p : s.notesWithoutChart)
        o.summary << QString("without chart %1").arg(p);
    o.verification = s.verification ? s.verification->summaryLine() : s.verificationError;
    if (s.verification && !s.verification->clean())
        o.verification += " (not clean)";

    // The comparison on its own, as qvimp verifica runs it.
    migration::ComparisonOptions options;
    options.refused = s.refused;
    const migration::ComparisonResult again =
        migration::comparePatientFiles(module.IBDatabaseKD, module.IBDatabaseFile, options);
    EXPECT_TRUE(again.clean()) << again.summaryLine().toStdString();
    return o;
}

class NameSpelling : public ::testing::Test {
protected:
    void SetUp() override { db::DateTimeFormat::setDateFormat("dd/MM/yyyy"); }
    void TearDown() override { db::DateTimeFormat::reset(); }
};

// Tables and columns created quoted in lower or mixed case, on either side,
// give the target an upper-case pair gives, notes and comparison included.
TEST_F(NameSpelling, QuotedLowerAndMixedCaseNamesImportAsUpperCaseOnes) {
    const Outcome upper = import(Spelling::Upper, Spelling::Upper);
    // The baseline is itself what the fixture expects.
    ASSERT_EQ(upper.target.size(), 5 + 3 + 3 + 2 + 1 + 2 + 1);
    EXPECT_TRUE(upper.target.contains(
        "11|1|02/05/2023|5|Diario X\r\n01/06/2023 Prima nota\r\n15/07/2023 Seconda nota\r\n"));
    EXPECT_TRUE(upper.summary.contains("notes 2"));
    EXPECT_TRUE(upper.summary.contains("ANAGRAFICA CODICE_CLIENTE=6"));
    EXPECT_FALSE(upper.verification.contains("not clean")) << upper.verification.toStdString();

    const struct {
        Spelling source;
        Spelling target;
        const char* name;
    } cases[] = {
        {Spelling::Lower, Spelling::Upper, "lower-case source"},
        {Spelling::Mixed, Spelling::Upper, "mixed-case source"},
        {Spelling::Upper, Spelling::Lower, "lower-case target"},
        {Spelling::Lower, Spelling::Mixed, "lower-case source, mixed-case target"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome o = import(c.source, c.target);
        EXPECT_EQ(o.target, upper.target);
        EXPECT_EQ(o.summary, upper.summary);
        EXPECT_EQ(o.verification, upper.verification);
    }
}

} // namespace
