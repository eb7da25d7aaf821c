// SPDX-License-Identifier: Apache-2.0

#include "migration/copy/ChartNumbers.h"

#include "db/Query.h"
#include "db/catalogue/CatalogueNames.h"

namespace migration {

// The map is cleared first, so a second load never keeps patients the source no longer holds.
void ChartNumbers::load(db::Connection& source) {
    first_.clear();
    db::Query charts(source, db::catalogueNames(source)->sql(QStringLiteral(
                                 "select {CARTELLE.CODICE_CLIENTE}, {CARTELLE.NUMERO_CARTELLA} "
                                 "from {CARTELLE}")));
    charts.open();
    db::Field& patient = charts.field(0);
    db::Field& chart = charts.field(1);
    for (; !charts.eof(); charts.next()) {
        const std::int64_t code = patient.asInt();
        // Later charts of the same patient are ignored; the first row in the source's order wins.
        if (!first_.contains(code))
            first_.insert(code, static_cast<std::int32_t>(chart.asInt()));
    }
    // Set only after the whole pass has been read.
    loaded_ = true;
}

} // namespace migration
