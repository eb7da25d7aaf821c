// SPDX-License-Identifier: Apache-2.0

#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace migration {

// A row's key as reports show it: "CODICE_CLIENTE=12, NUMERO_CARTELLA=3".
QString keyText(const QList<QPair<QString, QString>>& key);

} // namespace migration
