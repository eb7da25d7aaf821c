// SPDX-License-Identifier: Apache-2.0

#pragma once

#include <QString>

namespace db {
class DbError;
}

// A message box's text and what its detail pane keeps.
struct OperatorMessage {
    QString text;
    QString detail;
};

// A database that could not be opened: which, and when the failure is a
// known one, what it means and what to do; the engine's own text goes to
// the detail pane.
OperatorMessage OpeningFailureText(const db::DbError& error);

// What a database error that stopped a run means and what to do, in
// paragraphs to follow the message; empty when it is none of those known.
QString FailureRemedy(const db::DbError& error);
