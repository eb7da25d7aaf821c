#pragma once

#include <QByteArray>
#include <QString>

namespace sample {

// The Windows-1252 bytes of a text, as the source product stores it in its
// NONE databases. A character the code page lacks becomes '?'.
QByteArray toWindows1252(const QString& text);

} // namespace sample
