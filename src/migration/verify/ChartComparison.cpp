// SPDX-License-Identifier: Apache-2.0

#include "migration/verify/ChartComparison.h"

#include "db/Query.h"
#include "db/catalogue/CatalogueNames.h"
#include "migration/verify/DiaryVerdict.h"
#include "migration/verify/KeyedTableComparison.h"
#include "migration/verify/NotesBlocks.h"
#include "migration/verify/ProofText.h"

#include <memory>

namespace migration {

namespace {

const QString Diary = QStringLiteral("NOTE_CLINICHE");

// The patients the target lists: the import gives notes to these only.
class ListedPatients {
public:
    // Sorted by code so that contains() can walk the list forward only.
    explicit ListedPatients(db::Connection& target)
        : query_(target, db::catalogueNames(target)->sql(QStringLiteral(
                             "select {ANAGRAFICA.CODICE_CLIENTE} from {ANAGRAFICA} where "
                             "{ANAGRAFICA.CODICE_CLIENTE} is not null order by "
                             "{ANAGRAFICA.CODICE_CLIENTE}"))) {
        query_.setReadAhead(true);
        query_.open();
    }
    bool contains(std::int64_t patient) {
        // Codes must be asked in rising order: the cursor never moves back. With 3, 5 and 9
        // listed, after contains(5) a call for 3 answers false.
        while (!query_.eof() && query_.field(0).asInt() < patient)
            query_.next();
        return !query_.eof() && query_.field(0).asInt() == patient;
    }

private:
    db::Query query_;
};

} // namespace

ChartComparison::ChartComparison(db::Connection& source, db::Connection& target, bool notes,
                                 const RefusalIndex& refusals, ProgressCallback progress,
                                 const StopSignal* stop)
    : source_(source), target_(target), notes_(notes), refusals_(refusals),
      progress_(std::move(progress)), stop_(stop) {}

TableComparison ChartComparison::run(QList<RowDifference>& differences, DiaryComparison& diaries) {
    KeyedTableComparison charts(
        source_, target_,
        KeyedTable{QStringLiteral("CARTELLE"),
                   QStringLiteral("{CARTELLE.CODICE_CLIENTE} > 0"),
                   {QStringLiteral("CODICE_CLIENTE"), QStringLiteral("NUMERO_CARTELLA")},
                   true},
        refusals_);
    charts.progress = progress_;
    charts.stop = stop_;
    // Both stay null when notes are not compared; each lambda checks notes before using either.
    std::unique_ptr<NotesBlocks> notes;
    std::unique_ptr<ListedPatients> listed;
    if (notes_) {
        notes = std::make_unique<NotesBlocks>(source_);
        listed = std::make_unique<ListedPatients>(target_);
    }
    std::optional<DiaryVerdict> patient;
    std::optional<std::int64_t> current;
    std::optional<int> blocks; // of the row being judged

    // Judges the patient's diary once all its charts are in, adding at most one difference.
    const auto finishPatient = [&] {
        if (patient)
            if (std::optional<RowDifference> d = patient->finish(diaries))
                differences.append(*d);
        patient.reset();
    };
    // Patients with notes but no chart on either side, up to before.
    const auto notesWithoutCharts = [&](std::optional<std::int64_t> before) {
        if (!notes)
            return;
        // Starts after the current patient, or after 0 before any chart, and stops short of
        // before. With current 10, before 15 and notes for 12 and 20, only 12 is judged here.
        for (std::int64_t after = current.value_or(0);;) {
            const std::optional<std::int64_t> next = notes->nextPatientAfter(after);
            if (!next || (before && *next >= *before))
                return;
            // No chart will join this verdict, so it is finished at once.
            DiaryVerdict(*next, notes->blockOf(*next), listed->contains(*next)).finish(diaries);
            after = *next;
        }
    };
    const auto startPatient = [&](std::int64_t code) {
        // Finishing the last patient first, then the notes-only patients between, keeps the
        // diaries in patient order and the calls to contains() rising.
        finishPatient();
        notesWithoutCharts(code);
        current = code;
        if (notes)
            patient.emplace(code, notes->blockOf(code), listed->contains(code));
        else
            patient.emplace(code, QString(), false);
    };

    // The columns the diary needs, the same in every row.
    bool found = false;
    const CarriedColumn* diary = nullptr;
    const CarriedColumn* code = nullptr;
    db::Field* number = nullptr;
    db::Field* opened = nullptr;
    const auto named = [](const CarriedColumn& c, QLatin1String name) {
        return c.target->name().compare(name, Qt::CaseInsensitive) == 0;
    };
    // Runs on the first step only; the pointers it keeps are used for every later row.
    const auto find = [&](const ExpectedRow& row) {
        found = true;
        for (const CarriedColumn& c : row.columns()) {
            if (c.target->name().compare(Diary, Qt::CaseInsensitive) == 0)
                diary = &c;
            else if (named(c, QLatin1String("CODICE_CLIENTE")))
                code = &c;
            if (named(c, QLatin1String("NUMERO_CARTELLA")))
                number = c.target;
            else if (named(c, QLatin1String("DATA_APERTURA")))
                opened = c.target;
        }
    };

    charts.onStep = [&](KeyOrderedMerge::Step step, const ExpectedRow& row) {
        // Cleared at each step, so judge never uses the previous row's count.
        blocks.reset();
        if (!found)
            find(row);
        const bool inTarget = step != KeyOrderedMerge::Step::SourceOnly;
        if (!code)
            return;
        // A row in the target is placed by the target's code; a source-only row by the source's.
        const std::int64_t patientCode = (inTarget ? code->target : code->source)->asInt();
        if (!current || *current != patientCode)
            startPatient(patientCode);
        // A source-only chart starts its patient but adds no chart to the diary.
        if (!inTarget || !diary)
            return;
        // Only a row on both sides has a source diary to compare with; a target-only row is
        // compared with empty text.
        const QString sourceDiary =
            step == KeyOrderedMerge::Step::Both
                ? proofCharacters(diary->source->asValue()).value_or(QString())
                : QString();
        const std::optional<QString> targetDiary = proofCharacters(diary->target->asValue());
        // When the target's diary has no proof text, blocks stays empty and the chart adds 0.
        blocks = targetDiary ? patient->blocksIn(sourceDiary, *targetDiary) : std::nullopt;
        patient->addChart(number ? number->asInt() : 0,
                          opened ? opened->asValue().asDate() : QDate(), blocks.value_or(0));
    };
    charts.judge = [&](const CarriedColumn& c) -> std::optional<bool> {
        // Gives a verdict of its own only for the diary of a row whose target diary held blocks of
        // notes; every other column is left to the comparison's own rule.
        if (blocks && *blocks > 0 && &c == diary)
            return true;
        return std::nullopt;
    };

    TableComparison count = charts.run(differences);
    // Once the merge ends, the last patient is judged, then any patient whose notes come after the
    // last chart.
    finishPatient();
    notesWithoutCharts(std::nullopt);
    return count;
}

} // namespace migration
