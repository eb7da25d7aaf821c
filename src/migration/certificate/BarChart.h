// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "migration/report/ImportSummary.h"

#include <QImage>
#include <QList>

namespace migration {

// Rows read per table as bars, the stored part green and the refused part
// red, all to the scale of the largest table; width in pixels.
QImage barChart(const QList<TableCount>& tables, int width);

} // namespace migration
