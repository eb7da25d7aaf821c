// SPDX-License-Identifier: Apache-2.0

#include "migration/verify/DiaryVerdict.h"

#include "migration/verify/ProofText.h"

#include <QCoreApplication>
#include <QSet>

namespace migration {

DiaryVerdict::DiaryVerdict(std::int64_t patient, QString block, bool listed)
    : patient_(patient), block_(std::move(block)), listed_(listed) {}

// Peels whole copies of the block off the end of the diary and counts them. It succeeds only when
// nothing but one earlier, shorter block is left after the source's text. Example: source "A" and
// diary "A\r\nBB" with block "B": "A" ends no line, so from moves past the CRLF to 3, then two
// blocks are peeled, end reaches 3, and the result is 2.
std::optional<int> DiaryVerdict::blocksIn(const QString& sourceDiary, const QString& diary) const {
    // An empty block, or a diary that no longer begins with the source's text, cannot be judged.
    if (block_.isEmpty() || !diary.startsWith(sourceDiary))
        return std::nullopt;
    qsizetype from = sourceDiary.size();
    // The notes start on a line of their own; a diary that did not end one
    // is given a line break first.
    const bool endsLine = sourceDiary.isEmpty() || sourceDiary.endsWith(QLatin1Char('\n')) ||
                          sourceDiary.endsWith(QLatin1Char('\r'));
    const QString lineBreak = QStringLiteral("\r\n");
    // A diary no longer than the source's text needs no break: end equals from at once and the
    // count is 0.
    if (!endsLine && diary.size() > from) {
        if (QStringView(diary).sliced(from).startsWith(lineBreak))
            from += lineBreak.size();
        else
            return std::nullopt;
    }
    qsizetype end = diary.size();
    int whole = 0;
    while (end - from >= block_.size() &&
           sameCharacters(diary.sliced(end - block_.size(), block_.size()), block_)) {
        end -= block_.size();
        ++whole;
    }
    if (end == from)
        return whole;
    // A run before the source gained notes left a shorter block: one more.
    if (whole > 0 && earlierBlock(QStringView(diary).sliced(from, end - from)))
        return whole + 1;
    return std::nullopt;
}

bool DiaryVerdict::earlierBlock(QStringView text) const {
    const QString lineBreak = QStringLiteral("\r\n");
    // Text that does not end in CRLF cannot be made of whole lines of the block.
    if (!text.endsWith(lineBreak))
        return false;
    // Lines are compared folded and as a set, so their order and repeats do not matter, only that
    // each line of the text is one of the block's.
    QSet<QString> lines;
    for (QStringView line : QStringView(block_).split(lineBreak, Qt::SkipEmptyParts))
        lines.insert(foldedCharacters(line.toString()));
    for (QStringView line : text.split(lineBreak, Qt::SkipEmptyParts))
        if (!lines.contains(foldedCharacters(line.toString())))
            return false;
    return true;
}

// Example: a chart with a null date and then one with a valid date: the first sets latest_ even
// though the date is null, and the second replaces it because a valid date beats a null latest.
void DiaryVerdict::addChart(std::int64_t chart, const QDate& opened, int blocks) {
    // Null opening dates come last in a descending order, as the import's
    // query for the latest chart has them.
    if (charts_ == 0 || (opened.isValid() && (!latest_.isValid() || opened > latest_))) {
        latest_ = opened;
        latestChart_ = chart;
    }
    ++charts_;
    if (blocks > 0) {
        blocks_ += blocks;
        // Keeps the date of the last chart that held blocks; finish trusts it only when there is
        // exactly one block in all.
        blockOpened_ = opened;
    }
}

std::optional<RowDifference> DiaryVerdict::finish(DiaryComparison& diaries) const {
    if (block_.isEmpty())
        return std::nullopt;
    // Exactly one block is expected when the target lists the patient and the patient has a chart;
    // otherwise none.
    const int expected = listed_ && charts_ > 0 ? 1 : 0;
    RowDifference d;
    d.table = QStringLiteral("CARTELLE");
    d.key = {{QStringLiteral("CODICE_CLIENTE"), QString::number(patient_)}};
    if (charts_ > 0)
        d.key.append({QStringLiteral("NUMERO_CARTELLA"), QString::number(latestChart_)});
    d.column = QStringLiteral("NOTE_CLINICHE");
    d.expected =
        QCoreApplication::translate("DiaryVerdict", "the notes block %1 time(s)").arg(expected);
    if (expected == 0) {
        // A listed patient with no chart and no block is counted apart, not reported as a
        // difference.
        if (blocks_ == 0) {
            if (listed_)
                ++diaries.withoutChart;
            return std::nullopt;
        }
        ++diaries.doubled;
        d.kind = RowDifference::Kind::NotesDoubled;
        d.actual = QStringLiteral("%1 time(s)").arg(blocks_);
        return d;
    }
    // Dates are compared, not chart numbers: a single block on any chart opened on the latest date
    // passes.
    if (blocks_ == 1 && blockOpened_ == latest_) {
        ++diaries.converted;
        return std::nullopt;
    }
    if (blocks_ > 1) {
        ++diaries.doubled;
        d.kind = RowDifference::Kind::NotesDoubled;
        d.actual = QStringLiteral("%1 times").arg(blocks_);
        return d;
    }
    ++diaries.missing;
    d.kind = RowDifference::Kind::NotesMissing;
    d.actual = blocks_ == 0 ? QStringLiteral("not there, or not whole")
                            : QStringLiteral("on an older chart");
    return d;
}

} // namespace migration
