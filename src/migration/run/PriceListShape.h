// SPDX-License-Identifier: Apache-2.0

#pragma once

namespace db {
class Connection;
}

namespace migration {

// Refuses (GuardError::wrongSource) a source configuration that lacks one
// of the price lists, or that defines the domains only the target product
// makes, before any table is dropped. Writes nothing.
void checkPriceListSource(db::Connection& source);

// Refuses (GuardError::unfilledColumns) a price-list import in which a
// column of the table the import creates in target would refuse every row:
// NOT NULL without a default, its own or its domain's, and no column of the
// same name in the source's table. Writes nothing.
void checkPriceListColumns(db::Connection& source, db::Connection& target);

} // namespace migration
