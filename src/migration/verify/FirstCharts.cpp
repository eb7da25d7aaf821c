// SPDX-License-Identifier: Apache-2.0

#include "migration/verify/FirstCharts.h"

#include "db/catalogue/CatalogueNames.h"
#include "db/catalogue/RecordOrder.h"

namespace migration {

// Reads the source's charts once, sorted by patient and then by the source's record number.
// Read-ahead is set and the query opened here, so chartOf can be called right after construction.
FirstCharts::FirstCharts(db::Connection& source)
    : charts_(source, db::catalogueNames(source)
                          ->sql(QStringLiteral("select {CARTELLE.CODICE_CLIENTE}, "
                                               "{CARTELLE.NUMERO_CARTELLA} from {CARTELLE} where "
                                               "{CARTELLE.CODICE_CLIENTE} is not null order by "
                                               "{CARTELLE.CODICE_CLIENTE}, %1"))
                          .arg(db::recordNumberSql())) {
    charts_.setReadAhead(true);
    charts_.open();
}

std::int32_t FirstCharts::chartOf(std::int64_t patient) {
    // The walk only moves forward: asked for a lower patient after a higher one, it answers 0 even
    // when that patient has charts. The first row matching a patient is its first chart in record
    // order.
    while (!charts_.eof() && charts_.field(0).asInt() < patient)
        charts_.next();
    if (!charts_.eof() && charts_.field(0).asInt() == patient)
        return static_cast<std::int32_t>(charts_.field(1).asInt());
    return 0;
}

} // namespace migration
