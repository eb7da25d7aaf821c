#pragma once

#include "cli/Command.h"
#include "cli/ImportOptions.h"

// "qvimp pazienti" and "qvimp prezzi", one run told by the kind of import.
// Progress goes to err, the summary and the final message to out, errors
// to err.
class ImportCommand : public Command {
public:
    int run(const QStringList& args, QTextStream& out, QTextStream& err) const override;

protected:
    explicit ImportCommand(migration::ImportKind kind);

private:
    migration::ImportKind kind_;
};
