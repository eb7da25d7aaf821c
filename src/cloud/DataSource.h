// SPDX-License-Identifier: Apache-2.0

#pragma once

namespace db {
class MySqlQuery;
}

// Links a query to whatever shows its rows; here it only names the query.
struct TDataSource {
    db::MySqlQuery* DataSet = nullptr;
};
