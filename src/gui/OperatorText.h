#pragma once

#include <QString>

// The operator reads Italian: our own messages, which the data layer and the
// imports word in English for the log and qvimp, are worded again here line
// by line. The server's own text passes as the server gave it.
QString OperatorText(const QString& message);
