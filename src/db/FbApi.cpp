#include "db/FbApi.h"

#include <vector>

namespace db::fb {

Firebird::IMaster* master() {
    static Firebird::IMaster* m = Firebird::fb_get_master_interface();
    return m;
}

Firebird::IUtil* util() {
    return master()->getUtilInterface();
}

Status::Status() : wrapper_(master()->getStatus()) {}

Status::~Status() {
    wrapper_.dispose();
}

bool Status::failed() const {
    return (const_cast<Firebird::CheckStatusWrapper&>(wrapper_).getState() &
            Firebird::IStatus::STATE_ERRORS) != 0;
}

DbError Status::error(const QString& context) const {
    auto* status = const_cast<Firebird::CheckStatusWrapper*>(&wrapper_);
    char text[4096] = {};
    util()->formatStatus(text, sizeof text - 1, status);
    const intptr_t* v = status->getErrors();
    std::vector<std::int64_t> codes;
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
