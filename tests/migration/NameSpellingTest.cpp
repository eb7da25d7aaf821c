// SPDX-License-Identifier: Apache-2.0

#include "MigrationTestSupport.h"
#include "db/DateTimeFormat.h"
#include "db/catalogue/CatalogueNames.h"
#include "migration/guards/PatientTargetChecks.h"
#include "migration/run/ImportModule.h"
#include "migration/verify/PatientFileComparison.h"
#include "support/TempFirebird.h"

#include <QRegularExpression>
#include <functional>
#include <gtest/gtest.h>

using migration::ImportModule;
using qvtest::run;

namespace {

// Upper sends the statements as written, so their unquoted names are stored by the engine in upper
// case; Lower and Mixed quote each listed name, so the catalogue keeps that exact spelling.
enum class Spelling { Upper, Lower, Mixed };

// The statements with every table and column name of the two files created
// quoted in the given spelling ("anagrafica", "Codice_cliente"); texts in
// single quotes, generators and triggers keep theirs.
QStringList spelled(const QStringList& statements, Spelling spelling) {
    // The word boundaries keep a name from matching inside a longer one, because the underscore
    // counts as a word character: "id" is not matched in "simb_id_gen", so generators keep their
    // names. "note" is tried first, fails its closing boundary in "note_cliniche", and the longer
    // alternative then matches.
    static const QRegularExpression name(
        R"(\b(anagrafica|cartelle|clinica|contab|immagini|note|sclinica|documenti|)"
        R"(codice_cliente|cognome|nome|telefono|email|numero_cartella|data_apertura|mod_sconto|)"
        R"(note_cliniche|autoid|fatto|prestazione|tipo|pagato|importo|file|id|data|testo|)"
        R"(simb_id|id_note|iddoc)\b)",
        QRegularExpression::CaseInsensitiveOption);
    // Upper needs no rewriting: unquoted names already reach the catalogue in upper case.
    if (spelling == Spelling::Upper)
        return statements;
    QStringList out;
    for (const QString& sql : statements) {
        // Splitting at each single quote puts text outside literals at even indices and literal
        // contents at odd ones. A doubled quote inside a literal adds an empty even part, so the
        // parity holds. Only even parts are rewritten.
        QStringList parts = sql.split(QLatin1Char('\''));
        for (qsizetype i = 0; i < parts.size(); i += 2) { // outside the quotes
            QString text;
            qsizetype from = 0;
            // The rebuilt text is each gap since the previous match, then the quoted word; from
            // marks where the last match ended.
            for (auto it = name.globalMatch(parts[i]); it.hasNext();) {
                const QRegularExpressionMatch m = it.next();
                // With Lower, "CODICE_CLIENTE" becomes "codice_cliente"; with Mixed, the first
                // letter is raised, giving "Codice_cliente".
                QString word = m.captured(1).toLower();
                if (spelling == Spelling::Mixed)
                    word[0] = word[0].toUpper();
                text += parts[i].mid(from, m.capturedStart() - from) + '"' + word + '"';
                from = m.capturedEnd();
            }
            // The tail after the last match is appended. A part with no match comes back
            // unchanged, since text is then empty and from is still 0.
            parts[i] = text + parts[i].mid(from);
        }
        // Joining on the quote puts back every quote the split removed, so the literals are
        // untouched.
        out << parts.join(QLatin1Char('\''));
    }
    return out;
}

// The fixture of the patient import: a small practice and an empty target.
QStringList sourceFile() {
    // Patient 0, its chart 90, the over-long surname of patient 6, note 3 without a date and note
    // 4, whose patient has no chart, are the edge cases the baseline below checks.
    return qvtest::SourcePatientFileSchema() +
           QStringList{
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
    // Each patient table's name followed by its rows, then one row holding the four generator
    // values.
    QStringList target;
    // One line per table count, then one per refused row, then one per patient whose notes were
    // converted or had no chart.
    QStringList summary;
    // The verification's summary line, its error text when it did not run, and a " (not clean)"
    // marker when it found something.
    QString verification;
};

// Both databases are new for each call, and each is spelled on its own, so source and target may
// differ in case.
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
    // Each table is selected under the spelling read from the target's catalogue, so a table
    // created as "anagrafica" is found.
    const db::CatalogueNames names(to.connection());
    for (const QString& table : migration::patientTables())
        o.target << table
                 << qvtest::rows(to.connection(),
                                 QString("select * from %1 order by 1").arg(names.table(table)));
    // Generators are never respelled by spelled, so these unquoted names work for every target
    // spelling.
    o.target << qvtest::rows(to.connection(), "select gen_id(cod_an_gen, 0), "
                                              "gen_id(cod_clin_gen, 0), gen_id(img_id_gen, 0), "
                                              "gen_id(doc_id_gen, 0) from rdb$database");
    // Table names are raised to upper case so that the summaries of differently spelled runs can
    // compare equal.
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
    // The comparison is run a second time, apart from the import, with the refused rows passed in
    // so that they count as explained.
    const migration::ComparisonResult again =
        migration::comparePatientFiles(module.IBDatabaseKD, module.IBDatabaseFile, options);
    // A difference found here fails the test but still returns the outcome, so the cases can go on
    // comparing.
    EXPECT_TRUE(again.clean()) << again.summaryLine().toStdString();
    return o;
}

class NameSpelling : public ::testing::Test {
protected:
    // Dates in the expected rows are written dd/MM/yyyy, for example "02/05/2023". The format is
    // reset afterwards so other tests start from the default.
    void SetUp() override { db::DateTimeFormat::setDateFormat("dd/MM/yyyy"); }
    void TearDown() override { db::DateTimeFormat::reset(); }
};

// Tables and columns created quoted in lower or mixed case, on either side,
// give the target an upper-case pair gives, notes and comparison included.
TEST_F(NameSpelling, QuotedLowerAndMixedCaseNamesImportAsUpperCaseOnes) {
    const Outcome upper = import(Spelling::Upper, Spelling::Upper);
    // The baseline is itself what the fixture expects.
    ASSERT_EQ(upper.target.size(), 5 + 3 + 3 + 2 + 1 + 2 + 1);
    // Chart 11 is patient 1's latest, so both of that patient's notes follow its diary, each dated
    // and ended with CRLF.
    EXPECT_TRUE(upper.target.contains(
        "11|1|02/05/2023|5|Diario X\r\n01/06/2023 Prima nota\r\n15/07/2023 Seconda nota\r\n"));
    EXPECT_TRUE(upper.summary.contains("notes 2"));
    EXPECT_TRUE(upper.summary.contains("ANAGRAFICA CODICE_CLIENTE=6"));
    EXPECT_FALSE(upper.verification.contains("not clean")) << upper.verification.toStdString();

    // Each pair must reproduce the upper-case baseline exactly, rows, summary and verification
    // alike.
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

// A column named beyond ASCII, on both sides, is carried like any other and
// proved by the comparison: the statements name it as the catalogue holds it,
// whatever the connection's character set; a table so named, beside the
// imported ones, spoils no read of the catalogue.
TEST_F(NameSpelling, AColumnNamedBeyondAsciiIsCarriedAndProved) {
    // The column is added on both sides so that it can be matched. The table exists on both sides
    // but is not imported, so it only has to leave the catalogue reads intact.
    const QStringList extra = {
        QString::fromUtf8("alter table anagrafica add \"Città di nascita\" varchar(40)"),
        QString::fromUtf8("create table \"Società\" (\"Nº\" integer)")};
    for (const char* charSet : {"NONE", "UTF8", "WIN1252"}) {
        SCOPED_TRACE(charSet);
        // The character set is added to the module's connection parameters only; both files are
        // created in WIN1252 whatever the loop sets.
        const QString set = QStringLiteral("\r\nCharacterSet=") + QLatin1String(charSet);
        qvtest::TempFirebird from(QStringLiteral("WIN1252"));
        qvtest::TempFirebird to(QStringLiteral("WIN1252"));
        run(from.connection(), sourceFile() + extra);
        run(from.connection(),
            {QString::fromUtf8("update anagrafica set \"Città di nascita\" = 'Forlì' "
                               "where codice_cliente = 1"),
             QString::fromUtf8("update anagrafica set \"Città di nascita\" = 'Cefalù' "
                               "where codice_cliente = 2")});
        run(to.connection(), qvtest::TargetPatientFileStatements() + extra);
        from.connection().disconnect();
        to.connection().disconnect();

        ImportModule module;
        module.IBDatabaseKD.setParams(from.params() + set);
        module.IBDatabaseFile.setParams(to.params() + set);
        const migration::ImportSummary s = module.ImportaPazienti();
        ASSERT_TRUE(s.completed());
        const migration::TableCount* patients = s.table("ANAGRAFICA");
        ASSERT_NE(patients, nullptr);
        // Carried: neither side's column goes unmatched.
        for (const migration::UncarriedColumn& c : patients->sourceOnly)
            EXPECT_NE(c.column, QString::fromUtf8("Città di nascita"));
        // EMAIL is the one target column the source lacks, so the non-ASCII column must have been
        // matched.
        EXPECT_EQ(patients->targetOnly, QStringList{"EMAIL"});
        ASSERT_TRUE(s.verification);
        EXPECT_TRUE(s.verification->clean()) << s.verification->summaryLine().toStdString();
        EXPECT_EQ(
            qvtest::rows(to.connection(),
                         QString::fromUtf8("select codice_cliente, \"Città di nascita\" "
                                           "from anagrafica order by 1")),
            QStringList({QString::fromUtf8("1|Forlì"), QString::fromUtf8("2|Cefalù"), "4|<null>"}));

        // A value changed there is a difference that names the column.
        to.connection().execute(QString::fromUtf8("update anagrafica set \"Città di nascita\" = "
                                                  "'Forlimpopoli' where codice_cliente = 1"));
        to.connection().disconnect();
        migration::ComparisonOptions options;
        options.refused = s.refused;
        const migration::ComparisonResult again =
            migration::comparePatientFiles(module.IBDatabaseKD, module.IBDatabaseFile, options);
        // The one unexplained difference is the value changed above, since the refused rows are
        // passed in as explained.
        ASSERT_EQ(again.unexplained(), 1) << again.summaryLine().toStdString();
        bool named = false;
        // The match is a Different row whose column equals the name ignoring case and whose actual
        // value is the target's new one.
        for (const migration::RowDifference& d : again.differences)
            named = named || (d.kind == migration::RowDifference::Kind::Different &&
                              d.column.compare(QString::fromUtf8("Città di nascita"),
                                               Qt::CaseInsensitive) == 0 &&
                              d.actual == "Forlimpopoli");
        EXPECT_TRUE(named) << again.summaryLine().toStdString();
    }
}

// A target whose generators were created quoted in lower case, its trigger
// drawing from one of them, gets them set as an upper-case target gets its
// own; a trial leaves them as they were; the comparison reads them too.
TEST_F(NameSpelling, GeneratorsQuotedInLowerCaseAreSetAndSetBack) {
    static const QRegularExpression generator(
        R"(\b(cod_an_gen|cod_clin_gen|simb_id_gen|cod_contab_gen|cod_id_note|img_id_gen|)"
        R"(doc_id_gen)\b)",
        QRegularExpression::CaseInsensitiveOption);
    // Rebuilds the whole statement the same way spelled does, quoting each generator name in lower
    // case. Single quotes are not looked at, so this is applied only to statements and queries
    // whose literals hold no generator name.
    const auto quotedLower = [](const QString& sql) {
        QString out;
        qsizetype from = 0;
        for (auto it = generator.globalMatch(sql); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            out += sql.mid(from, m.capturedStart() - from) + '"' + m.captured(1).toLower() + '"';
            from = m.capturedEnd();
        }
        return out + sql.mid(from);
    };
    QStringList lower;
    for (const QString& sql : qvtest::TargetPatientFileStatements())
        lower << quotedLower(sql);
    ASSERT_TRUE(lower.contains("create generator \"simb_id_gen\""));

    // The generators after a run on a target made by statements.
    const auto after = [&](const QStringList& statements, bool trial,
                           const std::function<QString(const QString&)>& spell) {
        qvtest::TempFirebird from;
        qvtest::TempFirebird to;
        run(from.connection(), sourceFile());
        run(to.connection(), statements);
        run(to.connection(), {spell("set generator img_id_gen to 40")});
        ImportModule module;
        module.IBDatabaseKD.setParams(from.params());
        module.IBDatabaseFile.setParams(to.params());
        migration::RunOptions options;
        options.dryRun = trial;
        const migration::ImportSummary s = module.ImportaPazienti(options);
        EXPECT_TRUE(s.completed());
        // A trial leaves nothing in the target, so the verification is checked only for a real
        // run.
        if (!trial) {
            EXPECT_TRUE(s.verification && s.verification->clean())
                << (s.verification ? s.verification->summaryLine().toStdString() : "");
        }
        return qvtest::one(to.connection(),
                           spell("select gen_id(cod_an_gen, 0), gen_id(cod_clin_gen, 0), "
                                 "gen_id(simb_id_gen, 0), gen_id(cod_contab_gen, 0), "
                                 "gen_id(cod_id_note, 0), gen_id(img_id_gen, 0), "
                                 "gen_id(doc_id_gen, 0) from rdb$database"));
    };
    const QString upper =
        after(qvtest::TargetPatientFileStatements(), false, [](const QString& sql) { return sql; });
    // The baseline is itself what the fixture expects.
    EXPECT_EQ(upper.section('|', 0, 1), "4|101");
    EXPECT_EQ(upper.section('|', 6), "7");
    EXPECT_EQ(after(lower, false, quotedLower), upper);
    // After the trial every generator reads as before the run: zero, except img_id_gen, which
    // stays at the 40 set before it.
    EXPECT_EQ(after(lower, true, quotedLower), "0|0|0|0|0|40|0");
}

} // namespace
