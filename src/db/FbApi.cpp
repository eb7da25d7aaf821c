/*
 * Hands out one process-wide master interface and lends status objects from a per-thread pool. A
 * Status takes a pooled object when it is built, or a new one when the pool is empty. When it is
 * destroyed, it resets the object and returns it to its thread's pool, which disposes of
 * everything it holds when the thread ends. error() turns the status vector into a DbError that
 * carries the formatted text, every gds code and the SQLSTATE.
 */
#include "db/FbApi.h"

#include <vector>

namespace db::fb {

Firebird::IMaster* master() {
    // Fetched on the first call only; C++ makes initialising this static thread-safe.
    static Firebird::IMaster* m = Firebird::fb_get_master_interface();
    return m;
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
thread_local StatusPool statusPool;

Firebird::IStatus* takeStatus() {
    if (statusPool.free.empty())
        return master()->getStatus();
    Firebird::IStatus* s = statusPool.free.back();
    statusPool.free.pop_back();
    return s;
}

} // namespace

Status::Status() : status_(takeStatus()), wrapper_(status_) {}

Status::~Status() {
    // Reset before pooling, so the next Status taken from this thread's pool starts with no errors
    // left from this one.
    status_->init();
    statusPool.free.push_back(status_);
}

bool Status::failed() const {
    return (const_cast<Firebird::CheckStatusWrapper&>(wrapper_).getState() &
            Firebird::IStatus::STATE_ERRORS) != 0;
}

DbError Status::error(const QString& context) const {
    auto* status = const_cast<Firebird::CheckStatusWrapper*>(&wrapper_);
    char text[4096] = {};
    // One byte short of the buffer, so the zeroed last byte always ends the text.
    util()->formatStatus(text, sizeof text - 1, status);
    const intptr_t* v = status->getErrors();
    std::vector<std::int64_t> codes;
    // The vector holds tagged arguments up to isc_arg_end. isc_arg_gds is followed by one code,
    // isc_arg_cstring by a length and a pointer, and any other tag by one value; only the gds
    // codes are kept.
    for (const intptr_t* p = v; *p != isc_arg_end;) {
        const intptr_t arg = *p++;
        if (arg == isc_arg_gds)
            codes.push_back(static_cast<std::int64_t>(*p++));
        else if (arg == isc_arg_cstring)
            p += 2;
        else
            ++p;
    }
    char state[FB_SQLSTATE_SIZE] = {};
    fb_sqlstate(state, v);
    QString message = QString::fromLocal8Bit(text).trimmed();
    if (!context.isEmpty())
        message = context + QStringLiteral(":\n") + message;
    return DbError(message, std::move(codes), QString::fromLatin1(state));
}

} // namespace db::fb
