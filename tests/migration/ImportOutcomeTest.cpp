// SPDX-License-Identifier: Apache-2.0

#include "migration/run/ImportOutcome.h"
#include "db/DbError.h"
#include "migration/guards/GuardError.h"
#include "migration/report/CommitUncertain.h"
#include "migration/report/ImportStopped.h"
#include "migration/run/ImportModule.h"

#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

using migration::ImportKind;
using migration::ImportOutcome;
using End = ImportOutcome::End;
using Target = ImportOutcome::Target;

// Every way a run can end is told once, with what the target holds and the
// exit status qvimp and the window's report give it.
TEST(ImportOutcome, EachEndWithWhatTheTargetHoldsAndItsStatus) {
    // Builds a run that returns a summary with a final message: trial sets dryRun, and refused
    // adds one empty refused row, which is enough to turn AllStored into SomeRefused.
    const auto done = [](bool trial, bool refused) {
        return [trial, refused]() -> migration::ImportSummary {
            migration::ImportSummary s;
            s.finalMessage = "fatto";
            s.dryRun = trial;
            if (refused)
                s.refused.append(migration::RefusedRow{});
            return s;
        };
    };
    // One row of the table: the import kind and run to pass to ImportOutcome::of, then the end,
    // target state, exit status and message text it should report.
    struct Case {
        const char* name;
        ImportKind kind;
        std::function<migration::ImportSummary()> run;
        End end;
        Target target;
        migration::ExitStatus status;
        const char* message;
    };
    // An empty message expects nothing, since every message contains "".
    const Case cases[] = {
        {"completed", ImportKind::PatientFile, done(false, false), End::Completed, Target::Imported,
         migration::AllStored, ""},
        {"completed with a refusal", ImportKind::PatientFile, done(false, true), End::Completed,
         Target::Imported, migration::SomeRefused, ""},
        {"a trial", ImportKind::PatientFile, done(true, false), End::Completed, Target::AsItWas,
         migration::AllStored, ""},
        {"one database twice", ImportKind::PriceLists,
         []() -> migration::ImportSummary { throw migration::GuardError::sameDatabase(); },
         End::Refused, Target::AsItWas, migration::WrongUsage, ""},
        {"a target with rows", ImportKind::PatientFile,
         []() -> migration::ImportSummary { throw migration::GuardError::targetNotEmpty({}); },
         End::Refused, Target::AsItWas, migration::Stopped, ""},
        {"the commit unanswered", ImportKind::PatientFile,
         []() -> migration::ImportSummary {
             // The commit was sent but its answer was lost, so the target is Unknown and the
             // wrapped database error's text must reach the message.
             throw migration::CommitUncertain(db::DbError("connection lost"));
         },
         End::CommitUnknown, Target::Unknown, migration::Stopped, "connection lost"},
        {"stopped, patient file", ImportKind::PatientFile,
         []() -> migration::ImportSummary { throw migration::ImportStopped(); }, End::Stopped,
         Target::AsItWas, migration::Stopped, "Importazione interrotta."},
        {"stopped, price lists", ImportKind::PriceLists,
         []() -> migration::ImportSummary { throw migration::ImportStopped(); }, End::Stopped,
         Target::ListsInPart, migration::Stopped, "Importazione interrotta."},
        {"a database error", ImportKind::PatientFile,
         []() -> migration::ImportSummary { throw db::DbError("disk full"); }, End::Failed,
         Target::AsItWas, migration::Stopped, "disk full"},
        {"another error", ImportKind::PatientFile,
         []() -> migration::ImportSummary { throw std::runtime_error("out of memory"); },
         End::Failed, Target::AsItWas, migration::Stopped, "out of memory"},
    };
    // One module serves every case; of only takes it as a const reference here.
    const migration::ImportModule module;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // of runs the case's function and turns its return or the exception it throws into the
        // outcome.
        const ImportOutcome outcome = ImportOutcome::of(c.kind, module, c.run);
        EXPECT_EQ(outcome.end(), c.end);
        EXPECT_EQ(outcome.kind(), c.kind);
        EXPECT_EQ(outcome.target(), c.target);
        EXPECT_EQ(outcome.status(), c.status);
        EXPECT_TRUE(outcome.message().contains(c.message)) << outcome.message().toStdString();
        // A refusal is present exactly when the run was refused.
        EXPECT_EQ(outcome.refusal() != nullptr, c.end == End::Refused);
        // Every end except Completed carries an error, with one exception: the plain
        // std::runtime_error case ends as Failed yet has no error object.
        EXPECT_EQ(outcome.error() != nullptr,
                  c.end != End::Completed && std::string(c.name) != "another error");
    }
}
