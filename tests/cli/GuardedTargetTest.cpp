// SPDX-License-Identifier: Apache-2.0

#include "CliTestSupport.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using qvtest::CliRun;
using qvtest::Practice;
using qvtest::readJson;
using qvtest::runCli;

namespace {

// Every row of the five tables, the diaries and the generators: what a run
// that writes nothing must leave alike.
QStringList content(const Practice& p, const QString& file) {
    // Builds a snapshot to compare before and after a run: each row becomes one string, and each
    // generator adds one "name=value" line. Two snapshots are equal only if the run changed no row
    // and moved no generator.
    auto c = p.open(file);
    QStringList all;
    // The same five tables are read in the same order each time. Sorting by the first two columns
    // lines rows up between snapshots, whatever order the engine stores them in.
    for (const char* table : {"anagrafica", "cartelle", "clinica", "contab", "immagini"}) {
        db::Query q(*c, QString("select * from %1 order by 1, 2").arg(table));
        for (q.open(); !q.eof(); q.next()) {
            QStringList cells;
            // Every cell is taken as text and the row is joined with '|'. A row with cells 7 and
            // abc becomes "7|abc", so one string per row is enough to compare.
            for (int i = 0; i < q.fieldCount(); ++i)
                cells << q.field(i).asText();
            all << cells.join('|');
        }
    }
    // These seven names are the generators the target must have; the trial test below expects the
    // same count on its Generators line.
    for (const char* g : {"cod_an_gen", "cod_clin_gen", "SIMB_ID_GEN", "cod_contab_gen",
                          "cod_id_note", "img_id_gen", "doc_id_gen"}) {
        // gen_id with a step of 0 returns the generator's current value without advancing it, so
        // taking the snapshot does not change what it measures.
        db::Query q(*c, QString("select gen_id(%1, 0) from rdb$database").arg(g));
        all << QString("%1=%2").arg(g).arg(q.firstInt());
    }
    return all;
}

// The summary lines that a trial and a real run share; their last lines say
// alike what the run leaves (or would leave) behind.
QStringList summaryLines(const QString& out) {
    // A trial and a real run word their closing leftover line differently. Both prefixes are
    // swapped for the same "left behind: ", so only what follows is compared. For example, "A real
    // import would leave behind: 3 notes" becomes "left behind: 3 notes".
    static const QStringList leftBehind = {
        "A real import would leave behind: ",
        "Patient file conversion finished, but not everything was imported: "};
    QStringList kept;
    // The line is taken by value so it can be rewritten in place. Blank lines are skipped, so a
    // difference in spacing alone does not make two summaries unequal.
    for (QString line : out.split('\n', Qt::SkipEmptyParts)) {
        for (const QString& words : leftBehind)
            if (line.startsWith(words))
                line = "left behind: " + line.mid(words.size());
        // Generator lines are compared on their own through generatorsLine. "Trial run" lines
        // appear only in a trial. Keeping either would make a trial and a real run differ.
        if (!line.startsWith("Generators") && !line.startsWith("Trial run"))
            kept << line;
    }
    return kept;
}

// Returns the words after the first colon of the first line that begins with "Generators", or an
// empty list if there is none. For example, "Generators: a=1 b=2" gives {"a=1", "b=2"}.
QStringList generatorsLine(const QString& out) {
    for (const QString& line : out.split('\n'))
        if (line.startsWith("Generators"))
            return line.section(':', 1).split(' ', Qt::SkipEmptyParts);
    return {};
}

TEST(PatientImportCommand, ATargetThatHoldsRowsIsRefusedUnlessAllowed) {
    Practice p;
    const QStringList args = {"pazienti", "--source", p.sourcePatients(), "--target",
                              p.targetPatients()};
    // The first import fills the empty target. Status 3 is what the full runs in these tests end
    // with, so any other value stops the test before the guarded run.
    ASSERT_EQ(runCli(args).status, 3);
    // Snapshot and counts of the filled target. The refused run must leave the snapshot unchanged,
    // and its message must quote the two counts.
    const QStringList after = content(p, p.targetPatients());
    const std::int64_t patients = p.count(p.targetPatients(), "select count(*) from anagrafica");
    const std::int64_t images = p.count(p.targetPatients(), "select count(*) from immagini");

    // The same arguments again, without the option: the target now holds rows, so the run is
    // refused with status 1.
    const CliRun refused = runCli(args);
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(refused.err.contains(QString("already holds rows (ANAGRAFICA %1, ").arg(patients)))
        << refused.err.toStdString();
    EXPECT_TRUE(refused.err.contains(QString("IMMAGINI %1)").arg(images)));
    EXPECT_TRUE(refused.err.contains("--allow-nonempty-target"));
    EXPECT_EQ(content(p, p.targetPatients()), after);

    // Allowed: the rows with the same keys are refused, the images stored
    // again, and no diary gets its notes twice.
    const QMap<QString, QString> diaries = [&] {
        // Each chart number is mapped to its notes before the allowed run, so the loop further
        // down can show that no chart's notes were appended again.
        QMap<QString, QString> d;
        auto c = p.open(p.targetPatients());
        db::Query q(*c, "select numero_cartella, note_cliniche from cartelle");
        for (q.open(); !q.eof(); q.next())
            d.insert(q.field(0).asText(), q.field(1).asText());
        return d;
    }();
    // The run goes ahead this time because the option is given, and the report lets the test check
    // the note counts afterwards.
    const CliRun again =
        runCli(args + QStringList{"--allow-nonempty-target", "--report", p.path("r.json")});
    EXPECT_EQ(again.status, 3) << again.err.toStdString();
    // The patient count is unchanged because rows whose keys already exist are refused. The image
    // count doubles because every image is stored a second time.
    EXPECT_EQ(p.count(p.targetPatients(), "select count(*) from anagrafica"), patients);
    EXPECT_EQ(p.count(p.targetPatients(), "select count(*) from immagini"), 2 * images);
    auto c = p.open(p.targetPatients());
    db::Query q(*c, "select numero_cartella, note_cliniche from cartelle");
    // Each chart's notes must equal what they held before this run, so notes already in a diary
    // were not added to it again.
    for (q.open(); !q.eof(); q.next())
        EXPECT_EQ(q.field(1).asText(), diaries.value(q.field(0).asText()));
    const QJsonObject json = readJson(p.path("r.json"));
    // No note was converted, and the list of patients whose notes were already in the diary is not
    // empty. The output line quotes the size of that same list.
    EXPECT_EQ(json["notesConverted"].toInt(), 0);
    EXPECT_GT(json["notesAlreadyInDiary"].toArray().size(), 0);
    EXPECT_TRUE(again.out.contains(QString("already in the diary, not added again, for %1 patients")
                                       .arg(json["notesAlreadyInDiary"].toArray().size())))
        << again.out.toStdString();
}

TEST(PatientImportCommand, ATrialRunWritesNothingAndSummarisesTheRealRun) {
    Practice p;
    // Both the snapshot and the file size are taken before the trial. The trial must leave the
    // rows, the generators and the file size unchanged.
    const QStringList before = content(p, p.targetPatients());
    const qint64 sizeBefore = QFileInfo(p.targetPatients()).size();
    // The comparison after a real run has nothing to compare after a trial.
    const QStringList args = {"pazienti",         "--source", p.sourcePatients(), "--target",
                              p.targetPatients(), "--report", p.path("r.json"),   "--no-verify"};
    // The trial shares every argument with the real run that follows, so their summaries can be
    // compared line for line.
    const CliRun trial = runCli(args + QStringList{"--dry-run"});
    EXPECT_EQ(trial.status, 3) << trial.err.toStdString();
    EXPECT_TRUE(trial.out.contains("nothing was written")) << trial.out.toStdString();
    // The report of the trial marks it as a dry run, and the real run's report below overwrites it
    // with false.
    EXPECT_TRUE(readJson(p.path("r.json"))["dryRun"].toBool());
    EXPECT_EQ(content(p, p.targetPatients()), before);
    // It ran on a copy: the operator's new file does not grow by what the
    // trial wrote and undid.
    EXPECT_EQ(QFileInfo(p.targetPatients()).size(), sizeBefore);

    // The real run returns the same status as the trial. After normalising, its summary and
    // Generators line must match what the trial predicted.
    const CliRun real = runCli(args);
    EXPECT_EQ(real.status, trial.status);
    EXPECT_FALSE(readJson(p.path("r.json"))["dryRun"].toBool());
    EXPECT_EQ(summaryLines(trial.out), summaryLines(real.out));
    EXPECT_EQ(generatorsLine(trial.out), generatorsLine(real.out));
    // Seven generator entries, one for each generator that content reads.
    EXPECT_EQ(generatorsLine(real.out).size(), 7);
    // Unlike the trial, the real run does change the target.
    EXPECT_NE(content(p, p.targetPatients()), before);
}

// A file of the source product given as target lacks the target's
// generators and tables: refused before its diaries are touched.
TEST(PatientImportCommand, ASourceProductFileAsTargetIsRefusedBeforeAnyWrite) {
    Practice p;
    // The target given here is a copy of the source product's file, so it holds rows and notes but
    // lacks the target's tables and generators.
    const QString wrong = p.path("kardelo_copia.fdb");
    ASSERT_TRUE(QFile::copy(p.sourcePatients(), wrong));
    // Records the five row counts plus the total length of all chart notes. A change to any row
    // count or to any diary text would make the list differ.
    const QStringList before = [&] {
        QStringList d;
        auto c = p.open(wrong);
        for (const char* table : {"anagrafica", "cartelle", "clinica", "contab", "immagini"}) {
            db::Query q(*c, QString("select count(*) from %1").arg(table));
            d << QString::number(q.firstInt());
        }
        db::Query q(*c, "select sum(char_length(note_cliniche)) from cartelle");
        d << QString::number(q.firstInt());
        return d;
    }();
    // No report is asked for; the run must be refused from the target's schema alone.
    const CliRun r = runCli({"pazienti", "--source", p.sourcePatients(), "--target", wrong});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains("is not a target patient file, it has no")) << r.err.toStdString();
    // The message names at least one missing generator and one missing table.
    EXPECT_TRUE(r.err.contains("generator COD_AN_GEN")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("table SCLINICA")) << r.err.toStdString();
    // The same measurement as before the run, taken again on the wrong target.
    auto c = p.open(wrong);
    QStringList after;
    for (const char* table : {"anagrafica", "cartelle", "clinica", "contab", "immagini"}) {
        db::Query q(*c, QString("select count(*) from %1").arg(table));
        after << QString::number(q.firstInt());
    }
    db::Query q(*c, "select sum(char_length(note_cliniche)) from cartelle");
    after << QString::number(q.firstInt());
    EXPECT_EQ(after, before);
}

// A target that refuses every patient still shows the notes line: the notes
// of patients it does not hold are listed and make the run unclean.
TEST(PatientImportCommand, NotesOfPatientsTheTargetRefusedAreListed) {
    Practice p;
    // This check refuses any patient whose code is zero or more, so every patient row in the
    // target's insert fails.
    p.execute(p.targetPatients(),
              {"alter table anagrafica add constraint nessuno check (codice_cliente < 0)"});
    const CliRun r = runCli({"pazienti", "--source", p.sourcePatients(), "--target",
                             p.targetPatients(), "--report", p.path("r.json")});
    // Refused patients do not make the run fail outright: it still ends with status 3.
    EXPECT_EQ(r.status, 3) << r.err.toStdString();
    const QJsonObject json = readJson(p.path("r.json"));
    const QJsonArray notInTarget = json["notesPatientNotInTarget"].toArray();
    // One entry for each distinct patient that has notes in the source, because none of those
    // patients reached the target.
    EXPECT_EQ(notInTarget.size(),
              p.count(p.sourcePatients(), "select count(distinct codice_cliente) from note"));
    // Guards against both sides being zero, in which case the equality above would prove nothing.
    EXPECT_GT(notInTarget.size(), 0);
    EXPECT_TRUE(r.out.contains(
        QString("Notes: converted for 0 patients; left unconverted, patient not in the target, "
                "for %1 patients")
            .arg(notInTarget.size())))
        << r.out.toStdString();
}

// A target column that is NOT NULL, has no default and no source column
// would refuse every row of its table: the run and the trial stop before
// writing, naming it. What fills such a column otherwise lets the run go on.
TEST(PatientImportCommand, AColumnNothingFillsStopsTheRunBeforeAnyWrite) {
    // Each case gives statements for the target, statements for the source, and the text that must
    // appear in the error.
    struct Refused {
        const char* what;
        QStringList target;
        QStringList source;
        QString named;
    };
    const Refused refused[] = {
        {"a column without a default",
         {"alter table cartelle add obbligo integer not null"},
         {},
         "has CARTELLE.OBBLIGO NOT NULL without a default, and the source patient file has no "
         "column of that name"},
        // The domain's NOT NULL; the image's chart number comes from the
        // import, so its source column may go.
        {"two tables, one by its domain",
         {"create domain obbligatorio as varchar(5) not null",
          "alter table clinica add \"Codice_Esterno\" obbligatorio",
          "alter table immagini add obbligo integer not null"},
         {"alter table immagini drop numero_cartella"},
         "has CLINICA.Codice_Esterno, IMMAGINI.OBBLIGO NOT NULL without a default, and the "
         "source patient file has no columns of those names"},
    };
    // Each case starts from a fresh practice so that no schema change carries over from one case
    // to the next.
    for (const Refused& c : refused) {
        SCOPED_TRACE(c.what);
        Practice p;
        p.execute(p.targetPatients(), c.target);
        p.execute(p.sourcePatients(), c.source);
        const QStringList before = content(p, p.targetPatients());
        // Both the real run and the trial must refuse in the same way, checked against the one
        // snapshot taken before either.
        for (const QStringList& extra : {QStringList{}, QStringList{"--dry-run"}}) {
            SCOPED_TRACE(extra.join(' ').toStdString());
            const CliRun r = runCli(QStringList{"pazienti", "--source", p.sourcePatients(),
                                                "--target", p.targetPatients()} +
                                    extra);
            EXPECT_EQ(r.status, 1);
            EXPECT_TRUE(r.err.contains(c.named)) << r.err.toStdString();
            EXPECT_TRUE(r.err.contains("Nothing was written. Add a default to"))
                << r.err.toStdString();
            // Nothing at all goes to standard output: the run stops before printing any summary.
            EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
            EXPECT_EQ(content(p, p.targetPatients()), before);
        }
    }

    struct Filled {
        const char* what;
        QStringList target;
        QStringList source;
    };
    const Filled filled[] = {
        {"a default of its own",
         {"alter table cartelle add obbligo integer default 0 not null"},
         {}},
        {"a default of its domain",
         {"create domain con_valore as integer default 1 not null",
          "alter table contab add obbligo con_valore"},
         {}},
        {"a trigger that fills it",
         {"alter table clinica add obbligo integer not null",
          "create trigger clinica_obbligo for clinica active before insert position 1 as "
          "begin new.obbligo = coalesce(new.obbligo, 0); end"},
         {}},
        {"a source column of its name in another case",
         {"alter table anagrafica add \"Professione\" varchar(40) not null"},
         {"update anagrafica set professione = 'Dentista'"}},
        {"the chart number the import gives an image",
         {},
         {"alter table immagini drop numero_cartella"}},
    };
    // Filled, the column refuses no row: each table stores what it stores
    // without it.
    const auto stored = [](const Practice& p) {
        // Row counts of the five target tables, in a fixed order.
        QList<std::int64_t> counts;
        for (const char* table : {"anagrafica", "cartelle", "clinica", "contab", "immagini"})
            counts << p.count(p.targetPatients(), QString("select count(*) from %1").arg(table));
        return counts;
    };
    const QStringList args = {"--no-verify"};
    // A practice left unchanged is imported first; its row counts are what each filled case must
    // reach.
    Practice plain;
    ASSERT_EQ(runCli(QStringList{"pazienti", "--source", plain.sourcePatients(), "--target",
                                 plain.targetPatients()} +
                     args)
                  .status,
              3);
    // In every case below, something fills the column: its own default, its domain's default, a
    // trigger, a source column whose name differs only in case, or the chart number the import
    // supplies.
    for (const Filled& c : filled) {
        SCOPED_TRACE(c.what);
        Practice p;
        p.execute(p.targetPatients(), c.target);
        p.execute(p.sourcePatients(), c.source);
        const CliRun r = runCli(QStringList{"pazienti", "--source", p.sourcePatients(), "--target",
                                            p.targetPatients()} +
                                args);
        EXPECT_EQ(r.status, 3) << r.err.toStdString();
        // Together with status 3, this shows the column was not reported as one that nothing
        // fills.
        EXPECT_FALSE(r.err.contains("NOT NULL without a default")) << r.err.toStdString();
        // The counts are equal to the baseline, so the added column refused no row in any table.
        EXPECT_EQ(stored(p), stored(plain));
    }
}
} // namespace
