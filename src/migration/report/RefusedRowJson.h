// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "migration/report/RefusedRow.h"

#include <QJsonObject>

namespace migration {

// A refused row in a report: its key, the facts of its refusal, our words
// for it ("reason") and the database's own message and codes.
QJsonObject refusedRowJson(const RefusedRow& row);

// The row again, from a report written by refusedRowJson.
RefusedRow refusedRowFromJson(const QJsonObject& object);

} // namespace migration
