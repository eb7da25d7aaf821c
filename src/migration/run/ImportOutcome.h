// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "migration/report/ExitStatus.h"
#include "migration/report/ImportSummary.h"
#include "migration/run/ImportKind.h"

#include <QString>
#include <functional>
#include <memory>

namespace db {
class DbError;
}

namespace migration {

class GuardError;
class ImportModule;
class TrialCopyFailed;

// How one run ended, decided here for every front door, which only words
// it: what happened, what the target holds, the counts and the comparison
// (summary), and the exit status.
class ImportOutcome {
public:
    enum class End {
        Completed,
        Stopped,         // by the operator, before the commit: undone
        CommitUnknown,   // ended once the commit was sent, before its answer
        Refused,         // by a guard, before any write: refusal()
        TrialCopyFailed, // the trial's own copy failed: trialCopy(); the target untouched
        Failed,          // an error: error(), or only message() when no database said it
    };
    // What the target holds now.
    enum class Target {
        Imported,        // a real run came to its end
        AsItWas,         // refused, a trial, or a patient run undone whole
        GeneratorsMoved, // a patient run undone, but generatorsNotRestored were not set back
        Unknown,         // the commit's outcome is unknown
        ListsInPart, // price lists: those copied replaced, priceListsLeftEmpty empty, the rest as
                     // they were
    };

    ImportOutcome(ImportKind kind, End end, ImportSummary summary);

    ImportKind kind() const { return kind_; }
    End end() const { return end_; }
    const ImportSummary& summary() const { return summary_; }
    bool completed() const { return end_ == End::Completed; }
    Target target() const;
    // The error that ended the run, with its kind and codes; null when it
    // completed or no database said it.
    const db::DbError* error() const { return error_.get(); }
    const GuardError* refusal() const;
    const TrialCopyFailed* trialCopy() const;
    bool sameDatabase() const;
    // What ended it, in the layer's words (for the report); empty when
    // completed.
    QString message() const;
    // The price list whose commit's outcome is unknown.
    const QString& priceList() const { return priceList_; }
    // One rule, as report/ExitStatus gives it.
    ExitStatus status() const;

    // Runs one import of the module's (run: on any thread, raising what the
    // import raises) and tells how it ended.
    static ImportOutcome of(ImportKind kind, const ImportModule& module,
                            const std::function<ImportSummary()>& run);
    // A run that could not begin (a database that did not open).
    static ImportOutcome notBegun(ImportKind kind, const QString& message);

private:
    ImportKind kind_;
    End end_;
    ImportSummary summary_;
    std::shared_ptr<const db::DbError> error_;
    QString failure_;
    QString priceList_;
};

} // namespace migration
