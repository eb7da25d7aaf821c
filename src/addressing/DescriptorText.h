// SPDX-License-Identifier: Apache-2.0

#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// The entry syntax of a descriptor's text form: name="value"; entries one after
// another, with backslash escapes inside the quotes.

// Puts a backslash before every backslash and every double quote.
QString EscapeDescriptorValue(const QString& value);

// The value of the first entry whose name (spaces and control characters
// around it ignored) equals name, letters A-Z compared without case.
// A quoted value is unescaped and may hold semicolons; an unquoted one runs
// to the next semicolon as it stands. No such entry gives no value.
std::optional<QString> FindDescriptorValue(QStringView text, QStringView name);
