// SPDX-License-Identifier: Apache-2.0

#include "db/firebird/FbApi.h"

#include "db/firebird/ConnectionText.h"
#include "db/firebird/EmbeddedEngine.h"

#include <QStringList>
#include <vector>

namespace db::fb {

// Every interface used in these files is reached through the master returned here: util() asks it
// for the utility interface, and takeStatus asks it for new status objects.
Firebird::IMaster* master() {
    return startClient();
}

Firebird::IUtil* util() {
    return master()->getUtilInterface();
}

namespace {

// Status objects of this thread not in use: every call through the
// interface takes one, and making a new one each time costs more than a
// fetched row's values.
struct StatusPool {
    std::vector<Firebird::IStatus*> free;
    ~StatusPool() {
        for (Firebird::IStatus* s : free)
            s->dispose();
    }
};
// thread_local gives each thread its own spare list, so a status object is only reused on the
// thread that returned it, and the pool's destructor disposes of that thread's spares when the
// thread ends.
thread_local StatusPool statusPool;

Firebird::IStatus* takeStatus() {
    // A new status object is made only when this thread has no spare one; otherwise the last one
    // returned is handed out again.
    if (statusPool.free.empty())
        return master()->getStatus();
    Firebird::IStatus* s = statusPool.free.back();
    statusPool.free.pop_back();
    return s;
}

} // namespace

// status_ is declared before wrapper_, so it is already taken from the pool when the wrapper is
// built around it; reordering the two members would wrap an unset pointer.
Status::Status() : status_(takeStatus()), wrapper_(status_) {}

Status::~Status() {
    // init clears whatever the last call left in the vector, so the next Status that borrows this
    // object starts with no error, and the object goes back to the spare list of the thread
    // running the destructor.
    status_->init();
    statusPool.free.push_back(status_);
}

bool Status::failed() const {
    // Only the error bits count, so a state that holds nothing but warnings reads as not failed.
    return (const_cast<Firebird::CheckStatusWrapper&>(wrapper_).getState() &
            Firebird::IStatus::STATE_ERRORS) != 0;
}

namespace {

// The vector as entries: each code with the arguments that follow it.
std::vector<StatusEntry> entriesOf(const intptr_t* v) {
    std::vector<StatusEntry> entries;
    const auto text = [](const char* p, qsizetype n = -1) {
        return engineText(n < 0 ? QByteArray(p) : QByteArray(p, n));
    };
    // The vector is a run of tags, each followed by its argument, and it ends at isc_arg_end;
    // isc_arg_cstring is the one tag read here with two arguments, a length and then a pointer.
    for (const intptr_t* p = v; *p != isc_arg_end;) {
        const intptr_t arg = *p++;
        if (arg == isc_arg_gds) {
            // isc_arg_gds opens a new entry, and every argument after it belongs to that entry
            // until the next code.
            entries.push_back(StatusEntry{static_cast<std::int64_t>(*p++), {}, {}, {}, {}});
            continue;
        }
        // Arguments that come before any code have no entry to go to; they are still stepped over
        // so that the walk stays in step.
        StatusEntry* current = entries.empty() ? nullptr : &entries.back();
        switch (arg) {
        case isc_arg_cstring: {
            const qsizetype n = static_cast<qsizetype>(*p++);
            const char* s = reinterpret_cast<const char*>(*p++);
            if (current)
                current->texts << text(s, n);
            break;
        }
        case isc_arg_string:
            if (current)
                current->texts << text(reinterpret_cast<const char*>(*p));
            ++p;
            break;
        case isc_arg_number:
            if (current)
                current->numbers.push_back(static_cast<std::int64_t>(*p));
            ++p;
            break;
        case isc_arg_unix:
        case isc_arg_win32:
            if (current)
                current->systemError = static_cast<int>(*p);
            ++p;
            break;
        case isc_arg_interpreted:
            // A server sends the system's error as its own words.
            if (current)
                current->systemText = text(reinterpret_cast<const char*>(*p));
            ++p;
            break;
        default:
            // Each unknown tag is assumed to carry exactly one argument.
            ++p;
        }
    }
    return entries;
}

} // namespace

DbError Status::error(const QString& context) const {
    auto* status = const_cast<Firebird::CheckStatusWrapper*>(&wrapper_);
    char text[4096] = {};
    // Passing one byte less than the buffer's size keeps the last zero in place, so the text stays
    // terminated even when the engine fills the buffer.
    util()->formatStatus(text, sizeof text - 1, status);
    const intptr_t* v = status->getErrors();
    std::vector<StatusEntry> entries = entriesOf(v);
    std::vector<std::int64_t> codes;
    for (const StatusEntry& e : entries)
        codes.push_back(e.code);
    char state[FB_SQLSTATE_SIZE] = {};
    fb_sqlstate(state, v);
    // Line by line: a file's name and a table's may come in different sets.
    QStringList lines;
    for (const QByteArray& line : QByteArray(text).split('\n'))
        lines << engineText(line);
    // worded keeps the engine's text without the context, so the error can hand back both the full
    // message and the engine's own wording.
    const QString worded = lines.join(QLatin1Char('\n')).trimmed();
    QString message = worded;
    if (!context.isEmpty())
        message = context + QStringLiteral(":\n") + message;
    DbError error(message, std::move(codes), QString::fromLatin1(state));
    error.setStatus(std::move(entries), worded);
    return error;
}

// Only the thirteen listed types have their own kind, and any other number maps to Other; a
// nullable SQL_LONG passed with its low bit still set would also fall to Other.
ColumnType columnType(unsigned engineType) {
    switch (engineType) {
    case SQL_SHORT:
        return ColumnType::SmallInt;
    case SQL_LONG:
        return ColumnType::Integer;
    case SQL_INT64:
        return ColumnType::BigInt;
    case SQL_FLOAT:
        return ColumnType::Float;
    case SQL_DOUBLE:
        return ColumnType::Double;
    case SQL_D_FLOAT:
        return ColumnType::DFloat;
    case SQL_TEXT:
        return ColumnType::Char;
    case SQL_VARYING:
        return ColumnType::VarChar;
    case SQL_BLOB:
        return ColumnType::Blob;
    case SQL_TYPE_DATE:
        return ColumnType::Date;
    case SQL_TYPE_TIME:
        return ColumnType::Time;
    case SQL_TIMESTAMP:
        return ColumnType::Timestamp;
    case SQL_BOOLEAN:
        return ColumnType::Boolean;
    default:
        return ColumnType::Other;
    }
}

} // namespace db::fb
