/*
 * Gives the chart number of each patient's first chart in record order by walking one ordered
 * source cursor forward, so patients must be asked in rising code order.
 */
#include "migration/FirstCharts.h"

namespace migration {

namespace {

// The record number out of rdb$db_key, whose bytes do not sort by it.
const char* const RecordNumber = "ascii_val(substring(rdb$db_key from 3 for 1)) * 4294967296 + "
                                 "ascii_val(substring(rdb$db_key from 8 for 1)) * 16777216 + "
                                 "ascii_val(substring(rdb$db_key from 7 for 1)) * 65536 + "
                                 "ascii_val(substring(rdb$db_key from 6 for 1)) * 256 + "
                                 "ascii_val(substring(rdb$db_key from 5 for 1))";

} // namespace

FirstCharts::FirstCharts(db::Connection& source)
    : charts_(source, QStringLiteral("select codice_cliente, numero_cartella from cartelle where "
                                     "codice_cliente is not null order by codice_cliente, %1")
                          .arg(QLatin1String(RecordNumber))) {
    charts_.open();
}

// Skips lower codes and stops on the patient's first row without moving past it, so asking twice
// gives the same chart; with rows (5,10),(5,11),(7,20), asking 5 gives 10, 6 gives 0 and 7 gives
// 20.
std::int32_t FirstCharts::chartOf(std::int64_t patient) {
    while (!charts_.eof() && charts_.field(0).asInt() < patient)
        charts_.next();
    if (!charts_.eof() && charts_.field(0).asInt() == patient)
        return static_cast<std::int32_t>(charts_.field(1).asInt());
    return 0;
}

} // namespace migration
