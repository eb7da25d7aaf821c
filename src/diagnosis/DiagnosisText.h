// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "diagnosis/Diagnosis.h"

#include <QCoreApplication>
#include <QString>

namespace db {
class DbError;
}

namespace diagnosis {

// Which front door speaks: its remedies name its own choices and options.
enum class Door { Window, CommandLine };

struct Explanation {
    QString what;   // what happened, with its facts
    QString remedy; // what to do about it
};

// A diagnosis in the words of the installed translation. Never holds a
// password: only where it came from.
class DiagnosisText {
    Q_DECLARE_TR_FUNCTIONS(DiagnosisText)

public:
    static Explanation explain(const Diagnosis& diagnosis, Door door);
    // What and remedy on two lines; empty when the error is none of the
    // situations known.
    static QString explain(const db::DbError& error, Door door);
    // A target another program writes into, with its changes not committed
    // yet, in one sentence from a small letter: who it likely is (the first
    // holder the engine names, or a guess) and what to do. target: "the
    // target patient file".
    static QString busyTarget(const QList<Holder>& holders, const QString& target);
};

} // namespace diagnosis
