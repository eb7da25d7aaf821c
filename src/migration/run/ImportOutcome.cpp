// SPDX-License-Identifier: Apache-2.0

#include "migration/run/ImportOutcome.h"

#include "db/DbError.h"
#include "migration/guards/GuardError.h"
#include "migration/report/CommitUncertain.h"
#include "migration/report/ImportStopped.h"
#include "migration/run/ImportModule.h"
#include "migration/run/TrialCopyFailed.h"

namespace migration {

ImportOutcome::ImportOutcome(ImportKind kind, End end, ImportSummary summary)
    : kind_(kind), end_(end), summary_(std::move(summary)) {}

// Runs the import and sets End from the first catch clause that matches what it throws; completion
// returns at once with the run's own summary.
ImportOutcome ImportOutcome::of(ImportKind kind, const ImportModule& module,
                                const std::function<ImportSummary()>& run) {
    ImportOutcome outcome(kind, End::Failed, {});
    // The summary tells how far a run that did not end had got.
    try {
        outcome.summary_ = run();
        outcome.end_ = End::Completed;
        return outcome;
    } catch (const GuardError& e) {
        outcome.end_ = End::Refused;
        outcome.error_ = std::make_shared<GuardError>(e);
    } catch (const CommitUncertain& e) {
        outcome.end_ = End::CommitUnknown;
        outcome.error_ = std::make_shared<CommitUncertain>(e);
        // Only a price-list run records which list's commit was in flight; the patient file has a
        // single commit.
        if (kind == ImportKind::PriceLists)
            outcome.priceList_ = module.priceListCommitting();
    } catch (const ImportStopped& e) {
        outcome.end_ = End::Stopped;
        outcome.error_ = std::make_shared<ImportStopped>(e);
    } catch (const TrialCopyFailed& e) {
        outcome.end_ = End::TrialCopyFailed;
        outcome.error_ = std::make_shared<TrialCopyFailed>(e);
    } catch (const db::DbError& e) {
        outcome.error_ = std::make_shared<db::DbError>(e);
    } catch (const std::exception& e) {
        outcome.failure_ = QString::fromLocal8Bit(e.what());
    }
    // Every end except completion takes the module's last summary, so the outcome tells how far
    // the run had got.
    outcome.summary_ = module.lastSummary();
    return outcome;
}

// An import that never started ends as Failed with an empty summary and no error object.
ImportOutcome ImportOutcome::notBegun(ImportKind kind, const QString& message) {
    ImportOutcome outcome(kind, End::Failed, {});
    outcome.failure_ = message;
    return outcome;
}

ImportOutcome::Target ImportOutcome::target() const {
    switch (end_) {
    case End::Completed:
        // A completed dry run leaves the target unchanged.
        return summary_.dryRun ? Target::AsItWas : Target::Imported;
    case End::CommitUnknown:
        return Target::Unknown;
    case End::Refused:
        return Target::AsItWas;
    case End::Stopped:
    case End::TrialCopyFailed:
    case End::Failed:
        break;
    }
    // The price lists are committed one by one; the patient file at once.
    if (kind_ == ImportKind::PriceLists)
        return Target::ListsInPart;
    // A failed or stopped patient import was rolled back, so the target differs only if some
    // generators could not be set back.
    return summary_.generatorsNotRestored.isEmpty() ? Target::AsItWas : Target::GeneratorsMoved;
}

const GuardError* ImportOutcome::refusal() const {
    // The static_cast is valid because of() stores a GuardError whenever it sets End::Refused.
    return end_ == End::Refused ? static_cast<const GuardError*>(error_.get()) : nullptr;
}

const TrialCopyFailed* ImportOutcome::trialCopy() const {
    return end_ == End::TrialCopyFailed ? static_cast<const TrialCopyFailed*>(error_.get())
                                        : nullptr;
}

bool ImportOutcome::sameDatabase() const {
    const GuardError* guard = refusal();
    return guard && guard->kind() == GuardError::Kind::SameDatabase;
}

QString ImportOutcome::message() const {
    return error_ ? error_->message() : failure_;
}

ExitStatus ImportOutcome::status() const {
    // The exit status depends on the summary and on whether the refusal was the target being the
    // source.
    return exitStatus(summary_, sameDatabase());
}

} // namespace migration
