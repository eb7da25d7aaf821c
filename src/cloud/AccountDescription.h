// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "addressing/TRecCloud.h"

#include <QJsonObject>
#include <QString>

#include <optional>

// The account description kept, enciphered, under "Setup": one compact JSON
// object with "tipo" (integer) and the account's texts. Readers look members
// up by name, so their order in the text does not matter.
namespace AccountDescription {

QString ToText(const TRecCloud& account);

// No value unless the text is one JSON object.
std::optional<QJsonObject> Parse(const QString& text);

// The string under key; empty text when the key is missing or holds no string.
QString Member(const QJsonObject& description, const QString& key);

} // namespace AccountDescription
