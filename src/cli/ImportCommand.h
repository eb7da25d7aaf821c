// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "cli/Command.h"
#include "cli/ImportOptions.h"
#include "migration/report/ImportSummary.h"
#include "migration/run/RunOptions.h"

namespace migration {
class ImportModule;
}

// What "qvimp pazienti" and "qvimp prezzi" share: the run of one import of
// the module's, its progress on err, the summary and the final message on
// out, errors on err. Each command says what differs.
class ImportCommand : public Command {
public:
    int run(const QStringList& args, QTextStream& out, QTextStream& err) const override;

protected:
    explicit ImportCommand(migration::ImportKind kind);

    // The database names an operator reads in messages; connectDatabase()
    // takes them untranslated.
    struct Roles {
        const char* source;
        const char* target;
    };

    // The help's opening and closing paragraphs.
    virtual QString description() const = 0;
    virtual QString exitStatuses() const = 0;
    virtual Roles roles() const = 0;
    virtual db::Connection& sourceOf(migration::ImportModule& module) const = 0;
    virtual db::Connection& targetOf(migration::ImportModule& module) const = 0;
    virtual migration::ImportSummary import(migration::ImportModule& module,
                                            const migration::RunOptions& options) const = 0;

private:
    migration::ImportKind kind_;
};
