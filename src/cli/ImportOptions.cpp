#include "cli/ImportOptions.h"

#include "cli/CommandLineOption.h"

namespace {

bool takesValue(ImportOptions::Kind kind, const QString& option) {
    static const QStringList common = {
        QStringLiteral("--source"), QStringLiteral("--source-host"),
        QStringLiteral("--target"), QStringLiteral("--target-host"),
        QStringLiteral("--user"),   QStringLiteral("--password-file"),
        QStringLiteral("--report"),
    };
    if (common.contains(option))
        return true;
    if (kind == ImportOptions::Kind::Comparison)
        return option == QLatin1String("--import-report");
    return kind == ImportOptions::Kind::PatientFile && option == QLatin1String("--commit-every");
}

} // namespace

std::optional<ImportOptions> ParseImportOptions(ImportOptions::Kind kind, const QStringList& args,
                                                QString* error) {
    ImportOptions options;
    options.kind = kind;
    const bool patientFile = kind == ImportOptions::Kind::PatientFile;
    const bool notes = patientFile || kind == ImportOptions::Kind::Comparison;
    for (int i = 0; i < args.size(); ++i) {
        const CommandLineOption parsed = CommandLineOption::split(args[i]);
        const QString& option = parsed.name;
        const bool inlineValue = parsed.inlineValue;
        if (notes && option == QLatin1String("--no-note") && !inlineValue) {
            options.convertNotes = false;
            continue;
        }
        if (patientFile && option == QLatin1String("--no-verify") && !inlineValue) {
            options.verifyAfterImport = false;
            continue;
        }
        if (option == QLatin1String("--password") || option == QLatin1String("-p")) {
            *error = QStringLiteral("no password on the command line: put it on the first line "
                                    "of a file and name it with --password-file");
            return std::nullopt;
        }
        if (!takesValue(kind, option)) {
            // The value of an unknown --x=value may be a secret: name the option only.
            *error = QStringLiteral("unknown option \"%1\"").arg(option);
            return std::nullopt;
        }
        const std::optional<QString> taken = parsed.takeValue(args, i, error);
        if (!taken)
            return std::nullopt;
        const QString& value = *taken;
        if (option == QLatin1String("--source")) {
            options.sourceFile = value;
        } else if (option == QLatin1String("--source-host")) {
            options.sourceHost = value;
        } else if (option == QLatin1String("--target")) {
            options.targetFile = value;
        } else if (option == QLatin1String("--target-host")) {
            options.targetHost = value;
        } else if (option == QLatin1String("--user")) {
            options.user = value;
        } else if (option == QLatin1String("--password-file")) {
            options.passwordFile = value;
        } else if (option == QLatin1String("--report")) {
            options.reportFile = value;
        } else if (option == QLatin1String("--import-report")) {
            options.importReportFile = value;
        } else {
            bool ok = false;
            const int n = value.toInt(&ok);
            if (!ok || n < 1) {
                *error = QStringLiteral("--commit-every wants a whole number from 1, not \"%1\"")
                             .arg(value);
                return std::nullopt;
            }
            options.commitEvery = n;
        }
        if (value.isEmpty() && option != QLatin1String("--source-host") &&
            option != QLatin1String("--target-host")) {
            *error = QStringLiteral("%1 needs a value").arg(option);
            return std::nullopt;
        }
    }
    if (options.sourceFile.isEmpty()) {
        *error = QStringLiteral("--source is required");
        return std::nullopt;
    }
    if (options.targetFile.isEmpty()) {
        *error = QStringLiteral("--target is required");
        return std::nullopt;
    }
    return options;
}
