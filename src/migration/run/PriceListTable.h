// SPDX-License-Identifier: Apache-2.0

#pragma once

#include <QString>
#include <QStringList>

namespace migration {

// The three price-list tables, in the order they are imported.
QStringList priceListTables();

// The statement that creates a price-list table in the target configuration
// database, ending with its semicolon as written.
QString priceListCreateStatement(const QString& name);

// The same without the trailing semicolon, as it is sent to the server.
QString priceListCreateSql(const QString& name);

} // namespace migration
