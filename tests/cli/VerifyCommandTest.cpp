// SPDX-License-Identifier: Apache-2.0

#include "CliTestSupport.h"
#include "common/ProgramVersion.h"
#include "db/catalogue/CatalogueNames.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

using qvtest::CliRun;
using qvtest::Practice;
using qvtest::readJson;
using qvtest::runCli;
using qvtest::unexplained;

namespace {

// One practice imported once; each case works on a copy of its target.
class VerifyCommand : public ::testing::Test {
protected:
    // Runs the import once for the whole suite. Status 3 is expected because the sample holds rows
    // the import refuses. "--no-verify" keeps the import from running its own comparison, so each
    // case below runs "verifica" itself against this one import and its report.
    static void SetUpTestSuite() {
        practice_ = new Practice;
        importReport_ = practice_->path("import.json");
        const CliRun r =
            runCli({"pazienti", "--source", practice_->sourcePatients(), "--target",
                    practice_->targetPatients(), "--report", importReport_, "--no-verify"});
        ASSERT_EQ(r.status, 3) << r.err.toStdString();
    }
    // Frees the shared practice after the last case and nulls the pointer, so a stale value never
    // outlives the suite.
    static void TearDownTestSuite() {
        delete practice_;
        practice_ = nullptr;
    }

    // A copy of the imported target, changed by change.
    QString tamperedTarget(const std::function<void(db::Connection&)>& change) const {
        // The copy always lands on the same name inside this test's scratch folder. It is removed
        // first because QFile::copy refuses to overwrite an existing file, and later cases in a
        // loop would otherwise verify the previous case's copy.
        const QString copy = scratch_.filePath("target.fdb");
        QFile::remove(copy);
        EXPECT_TRUE(QFile::copy(practice_->targetPatients(), copy));
        // The change runs through a connection on the copy, never on the shared target, so one
        // case's tampering cannot leak into another case or test.
        auto c = practice_->open(copy);
        change(*c);
        return copy;
    }

    // Passes the suite's import report so that rows the import refused count as explained; the
    // source is always the shared untouched source.
    CliRun verify(const QString& target, const QString& report) const {
        return runCli({"verifica", "--source", practice_->sourcePatients(), "--target", target,
                       "--import-report", importReport_, "--report", report});
    }

    // Shared by every test of the suite: created in SetUpTestSuite and deleted in
    // TearDownTestSuite.
    static Practice* practice_;
    // Path of the JSON report written by the one import; verify() and the first test read it.
    static QString importReport_;
    // A member rather than a static, so each test gets its own fresh temporary folder for copies
    // and reports.
    QTemporaryDir scratch_;
};

Practice* VerifyCommand::practice_ = nullptr;
QString VerifyCommand::importReport_;

// A converted diary with at least two notes: its chart, the source's diary
// and the notes block the import appended.
struct ConvertedDiary {
    // Zero is the "not found" value that findConvertedDiary returns by default; callers assert it
    // is non-zero before using the diary.
    std::int64_t chart = 0;
    QByteArray block;
    QByteArray whole;
};

// Walks the target's charts in chart-number order and, for each, fetches the source diary of the
// same patient and chart. A chart qualifies when the target diary begins with the source diary and
// has at least two CRLF-ended lines after it. For example, with a source "abc" and a target
// "abc\r\nn1\r\nn2\r\n", from becomes 3 and then 5, and the block is "n1\r\nn2\r\n". Two lines are
// needed so that dropping one note still leaves one.
ConvertedDiary findConvertedDiary(const Practice& p, db::Connection& target) {
    auto source = p.open(p.sourcePatients());
    db::Query charts(target, "select codice_cliente, numero_cartella, note_cliniche from "
                             "cartelle order by numero_cartella");
    for (charts.open(); !charts.eof(); charts.next()) {
        db::Query original(*source, "select note_cliniche from cartelle where codice_cliente = "
                                    ":p and numero_cartella = :n");
        original.setParam("p", charts.field(0).asInt());
        original.setParam("n", charts.field(1).asInt());
        original.open();
        // A chart absent from the source gives an empty "before", so the whole target diary is
        // taken as the appended block.
        const QByteArray before = original.eof() ? QByteArray() : original.field(0).asBytes();
        const QByteArray now = charts.field(2).asBytes();
        // The notes start on a line of their own.
        qsizetype from = before.size();
        // The CRLF that puts the first note on its own line is skipped only when the source text
        // does not already end in a newline.
        if (!before.isEmpty() && !before.endsWith('\n') && now.mid(from).startsWith("\r\n"))
            from += 2;
        // The size test comes first so that an unchanged diary, equal to its source, never counts
        // as converted.
        if (now.size() > from && now.startsWith(before) && now.mid(from).count("\r\n") >= 2)
            return {charts.field(1).asInt(), now.mid(from), now};
    }
    // Reached when no chart qualifies; the zero chart tells the caller to stop.
    return {};
}

// Writes the diary as a bytes value, selecting by chart number alone, which findConvertedDiary
// returns.
void setDiary(db::Connection& target, std::int64_t chart, const QByteArray& diary) {
    db::Query update(target, "update cartelle set note_cliniche = :d where numero_cartella = :n");
    update.setParam("d", db::Value::fromBytes(diary));
    update.setParam("n", chart);
    update.execSql();
}

// The first patient whose surname holds a byte above 127, with that byte
// changed into its neighbour.
void changeAccentedByte(db::Connection& target) {
    // Patients are scanned in code order, so the same patient is picked on every run over the same
    // sample.
    db::Query names(target, "select codice_cliente, cognome from anagrafica order by "
                            "codice_cliente");
    for (names.open(); !names.eof(); names.next()) {
        QByteArray surname = names.field(1).asBytes();
        for (qsizetype i = 0; i < surname.size(); ++i) {
            // Bytes below 0x80 are plain ASCII and are left alone.
            if (static_cast<unsigned char>(surname[i]) < 0x80)
                continue;
            // XOR with 1 flips the lowest bit, so the byte stays above 127 and differs by exactly
            // one. For example, 0xE0 becomes 0xE1.
            surname[i] = static_cast<char>(static_cast<unsigned char>(surname[i]) ^ 1);
            const std::int64_t code = names.field(0).asInt();
            // The reading query is closed before the update runs on the same connection; the
            // function returns straight after, so the closed cursor is never advanced.
            names.close();
            db::Query update(target,
                             "update anagrafica set cognome = :s where codice_cliente = :c");
            update.setParam("s", db::Value::fromBytes(surname));
            update.setParam("c", code);
            update.execSql();
            return;
        }
    }
    // Only reached when no surname has such a byte, which makes the tampering case meaningless.
    FAIL() << "no accented surname in the sample";
}

} // namespace

// A verification against the untouched import must come out clean, with the refused rows as its
// only differences, each explained by the import's report.
TEST_F(VerifyCommand, ImportedPracticeHoldsWhatTheSourceCarriesButTheRefusedRows) {
    const QJsonObject import = readJson(importReport_);
    // The sample must plant refusals, or the "missing" checks below would pass with nothing to
    // check.
    const qsizetype refused = import["refused"].toArray().size();
    ASSERT_GT(refused, 0);

    const QString report = scratch_.filePath("verify.json");
    const CliRun r =
        runCli({"verifica", "--source", practice_->sourcePatients(), "--target",
                practice_->targetPatients(), "--import-report", importReport_, "--report", report});
    // Status 0 despite the missing rows, because the import report explains every one of them.
    EXPECT_EQ(r.status, 0) << r.out.toStdString() << r.err.toStdString();
    const QJsonObject json = readJson(report);
    EXPECT_TRUE(json["clean"].toBool());
    EXPECT_EQ(unexplained(json), QStringList());
    // Which build made the proof.
    EXPECT_EQ(json["program"].toObject()["version"].toString(), programVersion());

    // Every refused row, and nothing else, shows as missing with the import's reason.
    QStringList reasons;
    // The reasons the import gave; each missing difference must carry one of them.
    for (const QJsonValue& v : import["refused"].toArray())
        reasons << v["reason"].toString();
    qsizetype missing = 0;
    // Every difference must be of kind "missing"; counting them and comparing with the refusals
    // proves there is no other kind.
    for (const QJsonValue& v : json["differences"].toArray()) {
        const QJsonObject d = v.toObject();
        EXPECT_EQ(d["kind"].toString(), "missing");
        EXPECT_TRUE(reasons.contains(d["refusal"].toString()))
            << d["refusal"].toString().toStdString();
        ++missing;
    }
    EXPECT_EQ(missing, refused);
    // "identical" must equal the rows the import stored, and "carried" must also include the
    // refused ones. For example, 120 stored and 3 refused give carried 123 and the summary "120 of
    // 123".
    qint64 stored = 0;
    for (const QJsonValue& v : import["tables"].toArray())
        stored += v.toObject()["stored"].toInteger();
    EXPECT_EQ(json["identical"].toInteger(), stored);
    EXPECT_EQ(json["carried"].toInteger(), stored + refused);
    EXPECT_GT(json["diaries"].toObject()["converted"].toInteger(), 0);
    EXPECT_EQ(json["diaries"].toObject()["withoutChart"].toInteger(),
              import["notesWithoutChart"].toArray().size());
    // The standard-output summary repeats the same two numbers.
    EXPECT_TRUE(r.out.contains(QStringLiteral("Verification: %1 of %2 rows present and identical")
                                   .arg(stored)
                                   .arg(stored + refused)));

    // Without the import's report nothing explains the absent rows.
    const CliRun bare = runCli({"verifica", "--source", practice_->sourcePatients(), "--target",
                                practice_->targetPatients()});
    // Without the report the same missing rows stay unexplained, so the run ends with status 3 and
    // lists them.
    EXPECT_EQ(bare.status, 3);
    EXPECT_TRUE(bare.out.contains("missing\n")) << bare.out.toStdString();
}

// The values in source columns the target lacks are counted over the rows
// the import reads, refused ones included: patients and charts of code
// above 0, every row of the other tables.
TEST_F(VerifyCommand, SourceColumnsTheTargetLacksCountTheRowsTheImportReads) {
    // Status 0 is required first, since the counts only matter in a clean run.
    const QString report = scratch_.filePath("verify.json");
    const CliRun r = verify(practice_->targetPatients(), report);
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    auto source = practice_->open(practice_->sourcePatients());
    int columns = 0;
    for (const QJsonValue& t : readJson(report)["columnsNotCarried"].toArray()) {
        const QString table = t["table"].toString();
        // Mirrors the rows the import reads: for ANAGRAFICA and CARTELLE only codes above 0, and
        // for every other table all rows with no filter.
        const QString read = table == "ANAGRAFICA" || table == "CARTELLE"
                                 ? QStringLiteral(" where codice_cliente > 0")
                                 : QString();
        for (const QJsonValue& c : t["sourceOnly"].toArray()) {
            const QString column = c["column"].toString();
            // count(column) counts only the non-null values, which is what "rowsWithValue" must
            // match.
            db::Query count(*source,
                            QStringLiteral("select count(%1) from %2%3").arg(column, table, read));
            EXPECT_EQ(c["rowsWithValue"].toInteger(), count.firstInt())
                << table.toStdString() << "." << column.toStdString();
            ++columns;
        }
    }
    // At least four such columns must have been checked, so an empty "columnsNotCarried" list
    // cannot pass.
    EXPECT_GE(columns, 4);
}

// Each case tampers with a fresh copy of the imported target and expects status 3, a report that
// is not clean, exactly the listed unexplained differences, and a line on standard output naming
// the table.
TEST_F(VerifyCommand, EachTamperingIsCaughtAndNamed) {
    struct Case {
        const char* what;
        std::function<void(db::Connection&, const Practice&)> change;
        // Sorted before comparison; the second word of the first entry is the table looked for on
        // standard output.
        QStringList found;           // "kind table column", sorted
        const char* shown = nullptr; // in the line on standard output, as a pattern
    };
    // Turns a single SQL statement into a change callback. It captures the string literal's
    // pointer, which lives for the whole program.
    const auto sql = [](const char* statement) {
        return [statement](db::Connection& c, const Practice&) { c.execute(statement); };
    };
    // The timestamp case divides one day by 864000000: 86400 seconds / 864000000 = 0.0001 s. The
    // cast to numeric(18,9) stops the division truncating to zero as integer division would.
    const QList<Case> cases = {
        {"a row deleted",
         sql("delete from contab where autoid = (select min(autoid) from contab)"),
         {"missing CONTAB"}},
        {"a byte changed in an accented text",
         [](db::Connection& c, const Practice&) { changeAccentedByte(c); },
         {"different ANAGRAFICA COGNOME"}},
        {"an amount changed in its fourth decimal",
         sql("update contab set importo = importo + 0.0001 where autoid = (select min(autoid) "
             "from contab where importo is not null)"),
         {"different CONTAB IMPORTO"}},
        {"a timestamp moved by a ten-thousandth of a second",
         sql("update anagrafica set data_inserimento = data_inserimento + cast(1 as "
             "numeric(18,9)) / 864000000 where codice_cliente = (select min(codice_cliente) "
             "from anagrafica where data_inserimento is not null)"),
         {"different ANAGRAFICA DATA_INSERIMENTO"},
         // The sample's times are whole seconds.
         R"(expected "\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.0000", found "[^"]*\.0001")"},
        {"a date moved by a day",
         sql("update clinica set data = data + 1 where autoid = (select min(autoid) from "
             "clinica where data is not null)"),
         {"different CLINICA DATA"}},
        {"a null where the source had a value",
         sql("update anagrafica set telefono = null where codice_cliente = (select "
             "min(codice_cliente) from anagrafica where telefono is not null)"),
         {"different ANAGRAFICA TELEFONO"}},
        {"an image row duplicated",
         sql("insert into immagini (codice_cliente, numero_cartella, data, descrizione, "
             "file_name, tipo, dente, miniatura) select first 1 codice_cliente, "
             "numero_cartella, data, descrizione, file_name, tipo, dente, miniatura from "
             "immagini order by autoid"),
         {"extra IMMAGINI"}},
        {"an image attached to the wrong chart",
         sql("update immagini i set numero_cartella = (select max(numero_cartella) from "
             "cartelle c where c.numero_cartella <> i.numero_cartella) where autoid = (select "
             "min(autoid) from immagini)"),
         {"different IMMAGINI NUMERO_CARTELLA"}},
        {"a diary with one note missing",
         [](db::Connection& c, const Practice& p) {
             // The diary is looked up through the tampered copy's connection, so the chart and
             // bytes match what the copy holds.
             const ConvertedDiary d = findConvertedDiary(p, c);
             ASSERT_NE(d.chart, 0);
             // The last note's line goes.
             QByteArray shorter = d.whole.chopped(2);
             shorter.truncate(shorter.lastIndexOf("\r\n") + 2);
             setDiary(c, d.chart, shorter);
         },
         {"different CARTELLE NOTE_CLINICHE", "notesMissing CARTELLE NOTE_CLINICHE"}},
        {"a diary with the notes doubled",
         [](db::Connection& c, const Practice& p) {
             const ConvertedDiary d = findConvertedDiary(p, c);
             ASSERT_NE(d.chart, 0);
             // Appending the block a second time leaves the source text followed by the same notes
             // twice.
             setDiary(c, d.chart, d.whole + d.block);
         },
         {"notesDoubled CARTELLE NOTE_CLINICHE"}},
        // Put in by hand past the generator, which now stands behind it.
        {"an extra patient in the target",
         sql("insert into anagrafica (codice_cliente, cognome) values (999999, 'Estraneo')"),
         {"extra ANAGRAFICA", "generatorBehind COD_AN_GEN COD_AN_GEN"}},
        // The target product's next treatment would take a key already there.
        {"a generator set back below its table's highest key",
         sql("set generator cod_clin_gen to 1"),
         {"generatorBehind COD_CLIN_GEN COD_CLIN_GEN"}},
    };
    // Every case reuses the same copy name and report path; tamperedTarget removes the old copy,
    // and the report is overwritten.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString target =
            tamperedTarget([&](db::Connection& conn) { c.change(conn, *practice_); });
        const QString report = scratch_.filePath("verify.json");
        const CliRun r = verify(target, report);
        EXPECT_EQ(r.status, 3) << r.out.toStdString() << r.err.toStdString();
        const QJsonObject json = readJson(report);
        EXPECT_FALSE(json["clean"].toBool());
        QStringList expected = c.found;
        expected.sort();
        EXPECT_EQ(unexplained(json), expected) << r.out.toStdString();
        // Standard output names it too.
        const QString table = c.found.first().section(' ', 1, 1);
        EXPECT_TRUE(r.out.contains(
            QRegularExpression("^  " + table + "  ", QRegularExpression::MultilineOption)))
            << r.out.toStdString();
        // Only the timestamp case sets a pattern for how the values are shown.
        if (c.shown)
            EXPECT_TRUE(r.out.contains(QRegularExpression(c.shown))) << r.out.toStdString();
    }
}

// The operator knows patients and charts, not the keys the target gave the
// images.
TEST_F(VerifyCommand, ImageDifferencesNameThePatientAndTheChart) {
    // Key values are kept as text so they can be spliced into SQL and compared with the report's
    // strings.
    struct Image {
        QString autoid, patient, chart;
    };
    // Returns the lowest-autoid image matching the condition, or an empty Image when none does;
    // the condition is spliced into the query as given.
    const auto imageOf = [](db::Connection& c, const QString& where) {
        db::Query q(c, "select first 1 autoid, codice_cliente, numero_cartella from immagini "
                       "where " +
                           where + " order by autoid");
        q.open();
        return q.eof() ? Image{}
                       : Image{q.field(0).asText(), q.field(1).asText(), q.field(2).asText()};
    };
    Image changed, added;
    // Both lookups run inside the tampering callback because only that connection sees the copy's
    // rows, including the new one.
    const QString target = tamperedTarget([&](db::Connection& c) {
        changed = imageOf(c, "descrizione is not null");
        c.execute("update immagini set descrizione = 'Cambiata' where autoid = " + changed.autoid);
        // The added image goes on another patient's highest-numbered chart, so its owner cannot be
        // confused with the changed image's owner.
        c.execute("insert into immagini (codice_cliente, numero_cartella, file_name) select first "
                  "1 codice_cliente, numero_cartella, 'estranea.jpg' from cartelle where "
                  "codice_cliente <> " +
                  changed.patient + " order by numero_cartella desc");
        added = imageOf(c, "file_name = 'estranea.jpg'");
    });
    // Empty keys mean a lookup found nothing, and the expected strings below would be meaningless.
    ASSERT_FALSE(changed.autoid.isEmpty());
    ASSERT_FALSE(added.autoid.isEmpty());

    const QString report = scratch_.filePath("verify.json");
    const CliRun r = verify(target, report);
    EXPECT_EQ(r.status, 3);
    // Turns a JSON list of {column, value} objects into "COLUMN=value" strings in list order.
    const auto pairs = [](const QJsonValue& v) {
        QStringList out;
        for (const QJsonValue& p : v.toArray())
            out << p["column"].toString() + '=' + p["value"].toString();
        return out;
    };
    QStringList seen;
    for (const QJsonValue& v : readJson(report)["differences"].toArray()) {
        const QJsonObject d = v.toObject();
        if (d["table"].toString() != "IMMAGINI")
            continue;
        const QStringList owner = pairs(d["owner"]);
        // The sample's refused images: named by their patient and chart too.
        if (d["kind"] == "missing") {
            EXPECT_EQ(owner.size(), 2);
            EXPECT_TRUE(owner.value(0).startsWith("CODICE_CLIENTE="))
                << owner.join(',').toStdString();
            continue;
        }
        // A different image's key is the source's, the target's beside it;
        // an extra one's is the target's.
        seen << d["kind"].toString() + ' ' + owner.join(',') + ' ' +
                    (d["kind"] == "extra" ? pairs(d["key"]) : pairs(d["targetKey"])).join(',');
    }
    seen.sort();
    // Exactly one changed and one extra image may be reported, each owned by its patient and
    // chart.
    EXPECT_EQ(seen, QStringList(
                        {QStringLiteral("different CODICE_CLIENTE=%1,NUMERO_CARTELLA=%2 AUTOID=%3")
                             .arg(changed.patient, changed.chart, changed.autoid),
                         QStringLiteral("extra CODICE_CLIENTE=%1,NUMERO_CARTELLA=%2 AUTOID=%3")
                             .arg(added.patient, added.chart, added.autoid)}));
    // On screen the owner comes first, followed by the source's key and, in parentheses, the
    // target's.
    EXPECT_TRUE(
        r.out.contains(QStringLiteral("  IMMAGINI  CODICE_CLIENTE=%1, NUMERO_CARTELLA=%2, AUTOID=")
                           .arg(changed.patient, changed.chart)))
        << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(
        QStringLiteral(" (in the target AUTOID=%1)  different in DESCRIZIONE").arg(changed.autoid)))
        << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(
        QStringLiteral("  IMMAGINI  CODICE_CLIENTE=%1, NUMERO_CARTELLA=%2, AUTOID=%3  extra")
            .arg(added.patient, added.chart, added.autoid)))
        << r.out.toStdString();
}

// Status 2 is expected for wrong usage and status 1 for a target that cannot be opened. Each case
// also checks its message on standard error.
TEST_F(VerifyCommand, WrongUsageAndUnreadableInputs) {
    struct Case {
        QStringList args;
        int status;
        const char* message;
    };
    const QString source = practice_->sourcePatients();
    const QString target = practice_->targetPatients();
    const QString notJson = practice_->writeFile("not.json", "no report");
    const QList<Case> cases = {
        {{"--target", target}, 2, "--source is required"},
        {{"--source", source, "--target", target, "--commit-every", "5"}, 2, "unknown option"},
        {{"--source", source, "--target", target, "--import-report", notJson},
         2,
         "is no report of"},
        {{"--source", source, "--target", source}, 2, "the same database"},
        {{"--source", source, "--target", target, "--report", target},
         2,
         "is one of the databases of the run"},
        {{"--source", source, "--target", practice_->path("absent.fdb")},
         1,
         "cannot open the target patient file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        // Each argument list is prefixed with the "verifica" command.
        const CliRun r = runCli(QStringList{"verifica"} + c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
    }
}

// A source of the wrong kind is refused before anything is compared, in the
// words and with the status of the import's own refusal.
TEST_F(VerifyCommand, ASourceOfTheWrongKindIsRefusedAsTheImportRefusesIt) {
    // Both sources are refused with status 1, an empty standard output and a report with no
    // tables. The same words and status come from the import given the same source.
    struct Case {
        const char* name;
        QString source;
        const char* says;
    };
    // A copy of the imported target, offered as a source database.
    const QString imported = scratch_.filePath("imported.fdb");
    ASSERT_TRUE(QFile::copy(practice_->targetPatients(), imported));
    // Reset from the sample for each case: removed first, because QFile::copy does not overwrite.
    const QString empty = scratch_.filePath("empty.fdb");
    const QList<Case> cases = {
        {"a configuration database", practice_->sourceConfig(),
         "the source patient file is not a Kardelo patient file, it has no table ANAGRAFICA"},
        {"the imported target", imported,
         "the source patient file is a Quelvar patient file, not a Kardelo one"},
    };
    // The line of standard error that begins with the prefix, without it.
    auto refusal = [](const QString& err, const QString& prefix) {
        for (const QString& line : err.split('\n'))
            if (line.startsWith(prefix))
                return line.mid(prefix.size());
        return QString();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString report = scratch_.filePath("r.json");
        const CliRun verify = runCli({"verifica", "--source", c.source, "--target",
                                      practice_->targetPatients(), "--report", report});
        EXPECT_EQ(verify.status, 1);
        EXPECT_TRUE(verify.err.contains(c.says)) << verify.err.toStdString();
        // Nothing may be printed on standard output, since the refusal must come before any
        // comparison.
        EXPECT_TRUE(verify.out.isEmpty()) << "nothing compared: " << verify.out.toStdString();
        const QJsonObject json = readJson(report);
        EXPECT_EQ(json["status"].toInt(), 1);
        EXPECT_FALSE(json.contains("tables"));
        // The report's error text must be the same words as the refusal line on standard error.
        EXPECT_EQ(json["error"].toString(), refusal(verify.err, "qvimp verifica: "));

        QFile::remove(empty);
        ASSERT_TRUE(
            QFile::copy(QDir(qvtest::sampleFolder()).filePath("quelvar_pazienti.fdb"), empty));
        const CliRun import =
            runCli({"pazienti", "--source", c.source, "--target", empty, "--no-verify"});
        // The import, pointed at the same source and a fresh target, must end with the same status
        // and give the same refusal text.
        EXPECT_EQ(import.status, verify.status);
        EXPECT_EQ(refusal(verify.err, "qvimp verifica: "), refusal(import.err, "qvimp pazienti: "))
            << import.err.toStdString();
    }
}

// The import runs with "--no-note", so no diary gets notes appended.
TEST(VerifyCommandNotes, DiariesLeftAloneVerifyOnlyWithoutNotes) {
    Practice p;
    const QString importReport = p.path("import.json");
    ASSERT_EQ(runCli({"pazienti", "--source", p.sourcePatients(), "--target", p.targetPatients(),
                      "--no-note", "--no-verify", "--report", importReport})
                  .status,
              3);
    // Both runs below write to this one report path; the JSON read afterwards is the second run's.
    const QString report = p.path("verify.json");
    const QStringList common = {"verifica",   "--source",         p.sourcePatients(),
                                "--target",   p.targetPatients(), "--import-report",
                                importReport, "--report",         report};

    // Also given "--no-note", the verification skips diaries and comes out clean.
    const CliRun without = runCli(common + QStringList{"--no-note"});
    EXPECT_EQ(without.status, 0) << without.out.toStdString();
    EXPECT_TRUE(without.out.contains("Diaries: not compared"));

    // Compared as if the notes had been converted, every diary lacks them.
    const CliRun with = runCli(common);
    EXPECT_EQ(with.status, 3);
    const QJsonObject json = readJson(report);
    const QJsonObject diaries = json["diaries"].toObject();
    EXPECT_EQ(diaries["converted"].toInteger(), 0);
    EXPECT_GT(diaries["missing"].toInteger(), 0);
    qint64 notesMissing = 0;
    for (const QJsonValue& v : json["differences"].toArray())
        if (v.toObject()["kind"].toString() == "notesMissing")
            ++notesMissing;
    // Each diary counted as missing has exactly one "notesMissing" difference.
    EXPECT_EQ(notesMissing, diaries["missing"].toInteger());
}

// Without "--no-verify" the import runs the comparison itself: its report gains "verification",
// and the summary and the "verifica IMMAGINI" text appear. With the option none of them appear.
TEST(VerifyAfterImport, ThePatientImportEndsWithTheComparisonUnlessToldNot) {
    struct Case {
        QStringList extra;
        bool compared;
    };
    // Each case gets its own Practice, so the two imports never share a target.
    for (const Case& c : {Case{{}, true}, Case{{"--no-verify"}, false}}) {
        SCOPED_TRACE(c.extra.join(' ').toStdString());
        Practice p;
        const QString report = p.path("import.json");
        const CliRun r = runCli(QStringList{"pazienti", "--source", p.sourcePatients(), "--target",
                                            p.targetPatients(), "--report", report} +
                                c.extra);
        EXPECT_EQ(r.status, 3); // the sample's planted refusals
        const QJsonObject json = readJson(report);
        EXPECT_EQ(json.contains("verification"), c.compared);
        EXPECT_EQ(r.out.contains("Verification: "), c.compared);
        EXPECT_EQ(r.err.contains("verifica IMMAGINI"), c.compared);
        if (!c.compared)
            continue;
        // Refused rows are the only ones missing, each with its reason; the
        // list on screen does not repeat them.
        const QJsonObject v = json["verification"].toObject();
        EXPECT_TRUE(v["clean"].toBool());
        // Refused rows are the only differences, one per refusal.
        EXPECT_EQ(v["differences"].toArray().size(), json["refused"].toArray().size());
        EXPECT_EQ(unexplained(v), QStringList());
        // The summary line ends at "refused by the import", with no list after a colon; the
        // refusals are not repeated on screen.
        EXPECT_FALSE(r.out.contains("missing, refused by the import: "));
        EXPECT_TRUE(r.out.contains(
            QRegularExpression("^Verification: \\d+ of \\d+ rows present and identical; \\d+ "
                               "missing, refused by the import$",
                               QRegularExpression::MultilineOption)))
            << r.out.toStdString();
    }
}

// A column named beyond ASCII on both sides is carried by the import and
// proved by "qvimp verifica": present and identical, and a value changed
// there found and named.
TEST(VerifyCommandNames, AColumnNamedBeyondAsciiIsCarriedAndVerified) {
    // The column is added to both sides, and only the lowest positive-coded source patient gets a
    // value, so exactly one target row should hold it.
    Practice p;
    const QString column = QString::fromUtf8("Città di nascita");
    const QString add = QStringLiteral("alter table anagrafica add %1 varchar(40)")
                            .arg(db::quotedIdentifier(column));
    p.execute(p.sourcePatients(),
              {add, QStringLiteral("update anagrafica set %1 = '%2' where codice_cliente = "
                                   "(select min(codice_cliente) from anagrafica "
                                   "where codice_cliente > 0)")
                        .arg(db::quotedIdentifier(column), QString::fromUtf8("Forlì"))});
    p.execute(p.targetPatients(), {add});

    const QString importReport = p.path("import.json");
    const CliRun imported = runCli({"pazienti", "--source", p.sourcePatients(), "--target",
                                    p.targetPatients(), "--report", importReport, "--no-verify"});
    ASSERT_EQ(imported.status, 3) << imported.err.toStdString();
    // The column is never named on the import's output, as it is carried like any other.
    EXPECT_FALSE(imported.out.contains(column)) << imported.out.toStdString();
    EXPECT_EQ(p.count(p.targetPatients(),
                      QStringLiteral("select count(*) from anagrafica where %1 = '%2'")
                          .arg(db::quotedIdentifier(column), QString::fromUtf8("Forlì"))),
              1);

    const QString report = p.path("verify.json");
    const QStringList verify = {"verifica",   "--source",         p.sourcePatients(),
                                "--target",   p.targetPatients(), "--import-report",
                                importReport, "--report",         report};
    const CliRun clean = runCli(verify);
    EXPECT_EQ(clean.status, 0) << clean.out.toStdString() << clean.err.toStdString();
    EXPECT_EQ(unexplained(readJson(report)), QStringList());

    // The value is replaced by a plain-ASCII lookalike, so only the accented byte differs.
    p.execute(p.targetPatients(),
              {QStringLiteral("update anagrafica set %1 = 'Forli' where %1 is not null")
                   .arg(db::quotedIdentifier(column))});
    const CliRun changed = runCli(verify);
    EXPECT_EQ(changed.status, 3) << changed.err.toStdString();
    // Both sides are upper-cased, so the test passes whatever case the report uses for the column
    // name.
    EXPECT_EQ(unexplained(readJson(report)).join(';').toUpper(),
              QStringLiteral("different ANAGRAFICA %1").arg(column).toUpper());
}

// A generator behind breaks the target product, refused rows do not: with a
// thousand refusals to list, the generator still leads the list and is named
// on the summary line.
TEST(VerifyOrder, AGeneratorBehindIsNamedAndListedBeforeAThousandRefusals) {
    // 1000 patients with codes 900000 to 900999, whose surname is too long for the target's
    // column, so the import refuses each one.
    Practice p;
    // Surnames longer than the target's column: every one of them refused.
    p.execute(p.sourcePatients(),
              {"execute block as declare i integer = 0; begin while (i < 1000) do begin "
               "insert into anagrafica (codice_cliente, cognome) values (900000 + :i, "
               "'Della Rovere di Montefeltro Bentivoglio-Rossi'); i = i + 1; end end"});
    const QString importReport = p.path("import.json");
    const CliRun import = runCli({"pazienti", "--source", p.sourcePatients(), "--target",
                                  p.targetPatients(), "--report", importReport, "--no-verify"});
    ASSERT_EQ(import.status, 3) << import.err.toStdString();
    ASSERT_GE(readJson(importReport)["refused"].toArray().size(), 1000);
    // Setting the generator to 1 puts it below the existing keys of CLINICA.
    p.execute(p.targetPatients(), {"set generator cod_clin_gen to 1"});

    const CliRun r = runCli({"verifica", "--source", p.sourcePatients(), "--target",
                             p.targetPatients(), "--import-report", importReport});
    EXPECT_EQ(r.status, 3) << r.err.toStdString();
    const QRegularExpressionMatch summary =
        QRegularExpression("^Verification: .*$", QRegularExpression::MultilineOption).match(r.out);
    ASSERT_TRUE(summary.hasMatch()) << r.out.toStdString();
    // The summary must quote the highest key actually in the target, so it is read here and must
    // exceed the generator's value of 1.
    std::int64_t highest = 0;
    {
        auto target = p.open(p.targetPatients());
        highest = db::Query(*target, "select max(autoid) from clinica").firstInt();
    }
    ASSERT_GT(highest, 1);
    EXPECT_TRUE(summary.captured().contains(
        QStringLiteral("generator COD_CLIN_GEN at 1 below the highest key %1").arg(highest)))
        << summary.captured().toStdString();
    EXPECT_TRUE(summary.captured().contains("missing, refused by the import"))
        << summary.captured().toStdString();
    // The first line of the list is the generator, the refusals after it.
    const qsizetype list = r.out.indexOf("\nDifferences: ");
    ASSERT_GE(list, 0) << r.out.toStdString();
    const QStringList lines = r.out.mid(list + 1).split('\n');
    ASSERT_GE(lines.size(), 3);
    EXPECT_TRUE(lines[1].startsWith("  COD_CLIN_GEN  ")) << r.out.toStdString();
    EXPECT_TRUE(lines[2].contains("missing, refused by the import: ")) << r.out.toStdString();
}

// Copies made read-only to be kept, in a practice's long accented folders:
// the check that they are two databases does not stop at the file name's
// length, and the proof runs.
TEST(VerifyReadOnly, TwoReadOnlyDatabasesOnALongAccentedPath) {
    Practice p;
    const QString importReport = p.path("import.json");
    ASSERT_EQ(runCli({"pazienti", "--source", p.sourcePatients(), "--target", p.targetPatients(),
                      "--report", importReport, "--no-verify"})
                  .status,
              3);
    // Segments are appended until the folder's UTF-8 form reaches at least 320 bytes. Each
    // accented letter takes two bytes, so the byte count exceeds the character count.
    QString folder = p.path("archivio");
    while (folder.toUtf8().size() < 320)
        folder += QStringLiteral("/Società_Odontoiatrica_Città_di_Sant'Agata_àèìòù");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString source = folder + "/kardelo_pazienti.fdb";
    const QString target = folder + "/quelvar_pazienti.fdb";
    ASSERT_TRUE(QFile::copy(p.sourcePatients(), source));
    ASSERT_TRUE(QFile::copy(p.targetPatients(), target));
    // gfix marks each copy read-only, and each call is allowed up to 60 seconds to finish.
    for (const QString& file : {source, target}) {
        QProcess gfix;
        gfix.start("gfix", {"-user", "SYSDBA", "-mode", "read_only", file});
        ASSERT_TRUE(gfix.waitForFinished(60000));
        ASSERT_EQ(gfix.exitCode(), 0) << gfix.readAllStandardError().toStdString();
    }
    const CliRun r = runCli(
        {"verifica", "--source", source, "--target", target, "--import-report", importReport});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("Verification: ")) << r.out.toStdString();
    // One of them under a second name is still caught.
    const QString hard = folder + "/altro_nome.fdb";
    // A hard link gives the same file a second name, so only a check on the file itself, not on
    // its name, can tell they are one database.
    ASSERT_EQ(::link(QFile::encodeName(target).constData(), QFile::encodeName(hard).constData()),
              0);
    const CliRun twice = runCli({"verifica", "--source", target, "--target", hard});
    // Status 2 is the same usage refusal as a source and target given by one name.
    EXPECT_EQ(twice.status, 2) << twice.err.toStdString();
    EXPECT_TRUE(twice.err.contains("the source and the target are the same database"))
        << twice.err.toStdString();
}
