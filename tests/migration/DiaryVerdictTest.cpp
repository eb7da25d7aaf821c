// SPDX-License-Identifier: Apache-2.0

#include "migration/verify/DiaryVerdict.h"
#include "migration/report/ComparisonResult.h"

#include <gtest/gtest.h>

namespace {

using Kind = migration::RowDifference::Kind;

// A patient's diary after one or more runs against the notes block the
// source gives now; a run after the source gained a note leaves the older,
// shorter block before the new one.
TEST(DiaryVerdict, CountsTheBlocksADiaryEndsWith) {
    // older holds the first two notes and block adds a third, so older is a prefix of block, and
    // older followed by block has the same ending as a doubled block.
    const QString older = "10/01/2024 Prima visita\r\n11/02/2024 Igiene\r\n";
    const QString block = older + "12/03/2024 Controllo\r\n";
    struct Case {
        const char* what;
        QString sourceDiary;
        QString diary;
        std::optional<int> blocks;
        std::optional<Kind> verdict; // nullopt: converted once
    };
    // blocks is nullopt where the diary, after the source's own text, is not made of whole blocks.
    // Those cases must end as NotesMissing; two blocks must end as NotesDoubled.
    const QList<Case> cases = {
        {"once", "Anamnesi\r\n", "Anamnesi\r\n" + block, 1, std::nullopt},
        {"twice, the same", "Anamnesi\r\n", "Anamnesi\r\n" + block + block, 2, Kind::NotesDoubled},
        {"an older block of one note fewer, then this one", "Anamnesi\r\n",
         "Anamnesi\r\n" + older + block, 2, Kind::NotesDoubled},
        {"the same on a diary that did not end its line", "Anamnesi",
         "Anamnesi\r\n" + older + block, 2, Kind::NotesDoubled},
        {"the older block alone", "Anamnesi\r\n", "Anamnesi\r\n" + older, std::nullopt,
         Kind::NotesMissing},
        {"the older block after this one", "", block + older, std::nullopt, Kind::NotesMissing},
        {"other text before the block", "Anamnesi\r\n",
         "Anamnesi\r\nAllergia alla penicillina\r\n" + block, std::nullopt, Kind::NotesMissing},
        {"part of a line before the block", "", "Igiene\r\n" + block, std::nullopt,
         Kind::NotesMissing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The 7 reappears as CODICE_CLIENTE in the difference's key.
        migration::DiaryVerdict verdict(7, block, true);
        const std::optional<int> blocks = verdict.blocksIn(c.sourceDiary, c.diary);
        EXPECT_EQ(blocks, c.blocks);
        // Chart 3 is NUMERO_CARTELLA in the key. A count that could not be made goes in as 0, and
        // every such case is expected to be reported NotesMissing.
        verdict.addChart(3, QDate(2024, 1, 10), blocks.value_or(0));
        migration::DiaryComparison diaries;
        // finish returns no difference for a single block and counts it in converted; otherwise it
        // returns one difference and raises the counter of its kind.
        const std::optional<migration::RowDifference> d = verdict.finish(diaries);
        // ASSERT ends the case here, so d is never dereferenced when empty.
        ASSERT_EQ(d.has_value(), c.verdict.has_value());
        if (!d) {
            EXPECT_EQ(diaries.converted, 1);
            continue;
        }
        EXPECT_EQ(d->kind, *c.verdict);
        EXPECT_EQ(d->keyText(), "CODICE_CLIENTE=7, NUMERO_CARTELLA=3");
        EXPECT_EQ(diaries.doubled, *c.verdict == Kind::NotesDoubled ? 1 : 0);
        EXPECT_EQ(diaries.missing, *c.verdict == Kind::NotesMissing ? 1 : 0);
    }
}

} // namespace
