// SPDX-License-Identifier: Apache-2.0

#pragma once

#include <cstdint>
#include <vector>

namespace db {

// What went wrong, as the engine's status codes tell it, named so that no
// code outside the data layer needs the engine's numbers. A kind may stand
// for several codes, and one code may belong to several kinds (a network
// error is also a lost link).
enum class Fault {
    // A row's values.
    UniqueKey,       // a PRIMARY KEY or UNIQUE constraint; names it and its table
    NotValid,        // NOT NULL or a domain's CHECK; names the column
    CheckConstraint, // a table's CHECK; names it and its table
    ForeignKey,
    TooLong,    // text longer than its column
    OutOfRange, // a number beyond its column
    Arithmetic, // heads overflows, truncations and conversions alike
    // Lines that only say what kind of error follows ("Dynamic SQL Error",
    // "SQL error code = N", "arithmetic exception, ...").
    Heading,
    Conversion, // a value the column's type cannot take
    Transliteration,
    // The run's, whatever the row.
    UnknownCharacterSet,
    LockConflict,
    Deadlock,
    LockTimeout,
    LostLink,
    Cancelled,
    ObjectMissing, // a table, view or generator a statement names
    // Opening a database, and the catalogue's objects.
    IoError, // names the operation and the file
    IoOpen,
    IoWrite,
    WrongOds, // a file of another engine's version; gives the versions
    NoPrivilege,
    Network,
    NetConnect,
    HostUnknown,
    AlreadyOpened,
    Login,
    ReadOnlyDatabase,
    SystemCall, // the system refused a call; the next entry may say more
    FreeText,   // the engine's own words in one argument
    ObjectInUse,
    TableExists,
    UnknownTable,
    UnknownColumn,
    GeneratorMissing,
    DomainMissing,
};

// The engine's codes of the kind (MySQL's among them for ObjectMissing).
const std::vector<std::int64_t>& faultCodes(Fault kind);

// Whether an engine code is of the kind.
bool isFault(std::int64_t code, Fault kind);

} // namespace db
