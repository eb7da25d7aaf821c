// SPDX-License-Identifier: Apache-2.0

#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace migration {

// Why the target refused a row, as the row's own fault.
enum class RefusalKind {
    TooLong,          // a text longer than its column holds
    NoValue,          // no value for a column that requires one (NOT NULL)
    DuplicateKey,     // a primary or unique key the table holds already
    CheckFailed,      // a CHECK constraint of the table
    Conversion,       // a value the column's type cannot take
    OutOfRange,       // a number beyond what the column's type holds
    NotExact,         // a number the column's type holds only rounded
    MissingCharacter, // a character the column's character set lacks
    UndefinedByte,    // a source byte that means no character in its set
    Other,            // anything else the engine refused the row for
};

// The facts of a refusal, so that each front door words it in its language.
// What the engine did not say is left empty (a column, a constraint);
// candidates then lists what it may be.
struct Refusal {
    RefusalKind kind = RefusalKind::Other;
    QString column;          // the target column
    std::int64_t limit = 0;  // TooLong: characters the column holds
    std::int64_t length = 0; // TooLong: characters of the value
    QString value;           // Conversion, OutOfRange, NotExact: the value as text
    QString columnType;      // Conversion, OutOfRange, NotExact: "INTEGER", "DATE", ...
    // OutOfRange: the largest value the column's type holds, or the smallest
    // for a value below it ("922337203685477.5807", "-32768").
    QString bound;
    QString nearest;         // NotExact: the nearest value the column's type holds
    QString character;       // MissingCharacter: the character; UndefinedByte: "0x81"
    QString charSet;         // MissingCharacter: the column's set; UndefinedByte: the source's
    QString constraint;      // DuplicateKey, CheckFailed: its name
    bool primaryKey = false; // DuplicateKey: the table's primary key
    // DuplicateKey: the key's columns with the row's values.
    QList<QPair<QString, QString>> key;
    QString condition; // CheckFailed: the constraint's condition
    // The columns (NoValue) or constraints (DuplicateKey, CheckFailed) the
    // refusal may be about, when it cannot be told which.
    QStringList candidates;
    // TooLong: the row's other texts too long for their columns, each with
    // its column, limit and length.
    std::vector<Refusal> further;
};

// A source row that the target would not store.
struct RefusedRow {
    QString table;
    // The source row's primary-key columns, else its first columns, each
    // with its value as text (empty for null).
    QList<QPair<QString, QString>> key;
    Refusal refusal;
    QString cause;                   // the database's own message, as it gave it
    std::vector<std::int64_t> codes; // the database's status codes
    QString keyText() const;         // "CODICE_CLIENTE=12, NUMERO_CARTELLA=3"
};

} // namespace migration
