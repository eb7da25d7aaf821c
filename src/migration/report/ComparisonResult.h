// SPDX-License-Identifier: Apache-2.0

#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <cstdint>

namespace migration {

// One way the target differs from what the import carries.
struct RowDifference {
    // NotesMissing, NotesDoubled: the diary of the patient's latest chart
    // lacks the notes block, or holds it more often than the import puts it.
    // GeneratorBehind: a key generator (table and column: its name) stands at
    // actual, below the highest key of its table (expected).
    enum class Kind { Different, Missing, Extra, NotesMissing, NotesDoubled, GeneratorBehind };
    Kind kind = Kind::Different;
    QString table;
    // Missing and different rows: the source row's primary key, as the
    // import's refused rows name it; extra rows: the target row's key.
    QList<QPair<QString, QString>> key;
    QString column;   // the first differing column (Different only)
    QString expected; // what the import carries there, as text
    QString actual;   // what the target holds there, as text
    // Missing only: the database's message when the import reported the
    // row as refused; empty when nothing explains the absence.
    QString refusal;
    // Images, whose keys mean nothing to the operator: the patient and the
    // chart the row belongs to (CODICE_CLIENTE, NUMERO_CARTELLA; for a
    // missing row the chart the import gives it), and for a different row
    // its key in the target.
    QList<QPair<QString, QString>> owner;
    QList<QPair<QString, QString>> targetKey;

    QString keyText() const; // "CODICE_CLIENTE=12, NUMERO_CARTELLA=3"
    // The owner's columns, then the key's: "CODICE_CLIENTE=12,
    // NUMERO_CARTELLA=3, AUTOID=40"; the key alone for rows without owner.
    QString ownerAndKeyText() const;
    QString targetKeyText() const;
    bool explained() const { return kind == Kind::Missing && !refusal.isEmpty(); }
};

struct TableComparison {
    QString table;
    std::int64_t carried = 0;   // source rows the import carries
    std::int64_t identical = 0; // present in the target and identical
    std::int64_t different = 0;
    std::int64_t missing = 0;
    std::int64_t refused = 0; // of the missing, those the import reported as refused
    std::int64_t extra = 0;   // target rows the source does not explain
    // The source columns the target has none of, each with the rows read
    // that hold a value there.
    QList<QPair<QString, std::int64_t>> sourceOnlyValues;
};

// Each patient's notes against the diary of the patient's latest chart.
struct DiaryComparison {
    std::int64_t converted = 0;    // the notes block there once
    std::int64_t missing = 0;      // not there, or not whole
    std::int64_t doubled = 0;      // there more often than the import puts it
    std::int64_t withoutChart = 0; // notes, but no chart to go to (the import leaves them)
};

struct ComparisonResult {
    QList<TableComparison> tables;
    DiaryComparison diaries;
    bool notesCompared = true;
    // Every difference found, diaries included, in table and key order.
    QList<RowDifference> differences;

    std::int64_t carried() const;
    std::int64_t identical() const;
    // Differences other than rows the import reported as refused.
    std::int64_t unexplained() const;
    // The differences with the generators behind first, then the others
    // nothing explains, then the refused rows; in table and key order within.
    QList<const RowDifference*> weightiestFirst() const;
    // Every carried row present and identical or reported refused, nothing
    // extra, every diary as the import writes it.
    bool clean() const { return unexplained() == 0; }
    // For the operator: "Verifica: N righe su N presenti e identiche", then
    // what differs.
    QString summaryLine() const;
};

} // namespace migration
