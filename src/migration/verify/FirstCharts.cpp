#include "migration/verify/FirstCharts.h"

#include "db/RecordOrder.h"

namespace migration {

FirstCharts::FirstCharts(db::Connection& source)
    : charts_(source, QStringLiteral("select codice_cliente, numero_cartella from cartelle where "
                                     "codice_cliente is not null order by codice_cliente, %1")
                          .arg(db::recordNumberSql())) {
    charts_.open();
}

std::int32_t FirstCharts::chartOf(std::int64_t patient) {
    while (!charts_.eof() && charts_.field(0).asInt() < patient)
        charts_.next();
    if (!charts_.eof() && charts_.field(0).asInt() == patient)
        return static_cast<std::int32_t>(charts_.field(1).asInt());
    return 0;
}

} // namespace migration
