#include "cli/Cli.h"

#include "addressing/ConfigFile.h"
#include "cli/ImportCommand.h"
#include "cli/SampleCommand.h"
#include "cli/VerifyCommand.h"
#include "common/AppLocations.h"

#include <QCoreApplication>

namespace {

const char* const Usage =
    "Usage: qvimp COMMAND [OPTIONS]\n"
    "\n"
    "Moves a dental practice's data from Kardelo databases into Quelvar ones.\n"
    "\n"
    "Commands:\n"
    "  pazienti     import a patient file (qvimp pazienti --help)\n"
    "  prezzi       import the price lists (qvimp prezzi --help)\n"
    "  verifica     compare an imported patient file with its source (qvimp verifica --help)\n"
    "  esempio      make sample databases (also \"sample\"; qvimp esempio --help)\n"
    "  --help       show this text\n"
    "  --version    show the version and where the settings are read from\n";

QString problemText(ConfigFileProblem problem, const QString& detail) {
    switch (problem) {
    case ConfigFileProblem::NotRegular:
        return QStringLiteral("is not a regular file");
    case ConfigFileProblem::Unreadable:
        return QStringLiteral("cannot be read (%1)").arg(detail);
    case ConfigFileProblem::NotText:
        return QStringLiteral("is not a text file");
    case ConfigFileProblem::TooLarge:
        return QStringLiteral("is larger than %1 MiB, too large for a settings file")
            .arg(ConfigFile::kMaxFileSize / (1024 * 1024));
    }
    return {};
}

// Where this copy reads its settings and looks for bare database names:
// beside qvimp in a portable copy, else in the user's own folders.
QString WhereFilesAre() {
    const AppLocations where = AppLocations::Current();
    return QCoreApplication::translate("Cli",
                                       "Settings: %1\nDatabases named without a folder: %2\n")
        .arg(where.ConfigIni(), where.DatabaseFolder());
}

// A config.ini that cannot be used is said once on standard error for as
// long as the command runs; its settings then take their defaults.
class ConfigWarnings {
public:
    explicit ConfigWarnings(QTextStream& err) {
        ConfigFile::SetWarningHandler(
            [&err](const QString& fileName, ConfigFileProblem problem, const QString& detail) {
                err << "qvimp: warning: \"" << fileName << "\" " << problemText(problem, detail)
                    << "; its settings are not used\n";
                err.flush();
            });
    }
    ~ConfigWarnings() { ConfigFile::SetWarningHandler({}); }
    ConfigWarnings(const ConfigWarnings&) = delete;
    ConfigWarnings& operator=(const ConfigWarnings&) = delete;
};

} // namespace

int RunCli(const QStringList& args, QTextStream& out, QTextStream& err) {
    const ConfigWarnings configWarnings(err);
    if (args.isEmpty()) {
        err << Usage;
        return 2;
    }
    const QString& command = args.first();
    if (command == QLatin1String("--help") || command == QLatin1String("-h") ||
        command == QLatin1String("help")) {
        out << Usage << "\n" << WhereFilesAre();
        return 0;
    }
    if (command == QLatin1String("--version")) {
        out << "qvimp " << QV_VERSION << "\n" << WhereFilesAre();
        return 0;
    }
    if (command == QLatin1String("pazienti"))
        return RunImportCommand(ImportOptions::Kind::PatientFile, args.mid(1), out, err);
    if (command == QLatin1String("prezzi"))
        return RunImportCommand(ImportOptions::Kind::PriceLists, args.mid(1), out, err);
    if (command == QLatin1String("verifica"))
        return RunVerifyCommand(args.mid(1), out, err);
    if (command == QLatin1String("esempio") || command == QLatin1String("sample"))
        return RunSampleCommand(args.mid(1), out, err);
    err << "qvimp: unknown command \"" << command << "\"\n\n" << Usage;
    return 2;
}
