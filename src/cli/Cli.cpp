// SPDX-License-Identifier: Apache-2.0

#include "cli/Cli.h"

#include "addressing/ConfigFile.h"
#include "cli/CommandLine.h"
#include "cli/CommandRegistry.h"
#include "common/AppLocations.h"
#include "common/ProgramVersion.h"

#include <QCoreApplication>

namespace {

// Gives the free functions in this file tr() under the translation context Cli.
struct Text {
    Q_DECLARE_TR_FUNCTIONS(Cli)
};

// The top level has no command name. That makes parse treat every word after the command word as
// positional, so the command's own options reach it untouched. --help comes from the constructor;
// --version and the registry's commands are added here.
CommandLine topCommandLine() {
    CommandLine line{QString()};
    CommandRegistry::all().addTo(line);
    line.add(QCommandLineOption(QStringLiteral("version"),
                                Text::tr("show the version and where the settings are read from")));
    return line;
}

QString usage() {
    return topCommandLine().helpText(
        Text::tr("Moves a dental practice's data from Kardelo databases into Quelvar ones."));
}

// One warning sentence per problem, naming the file. The detail is used only for Unreadable.
QString problemText(const QString& fileName, ConfigFileProblem problem, const QString& detail) {
    switch (problem) {
    case ConfigFileProblem::NotRegular:
        return Text::tr("\"%1\" is not a regular file; its settings are not used").arg(fileName);
    case ConfigFileProblem::Unreadable:
        return Text::tr("\"%1\" cannot be read (%2); its settings are not used")
            .arg(fileName, detail);
    case ConfigFileProblem::NotText:
        return Text::tr("\"%1\" is not a text file; its settings are not used").arg(fileName);
    case ConfigFileProblem::TooLarge:
        // The limit is shown in whole MiB by integer division of kMaxFileSize.
        return Text::tr("\"%1\" is larger than %2 MiB, too large for a settings file; its "
                        "settings are not used")
            .arg(fileName)
            .arg(ConfigFile::kMaxFileSize / (1024 * 1024));
    }
    // Reached only by a value outside the listed problems, which gives an empty text.
    return {};
}

// Where this copy reads its settings and looks for bare database names:
// beside qvimp in a portable copy, else in the user's own folders, with each
// file of system-wide defaults that is there.
QString WhereFilesAre() {
    const AppLocations where = AppLocations::Current();
    QString text = Text::tr("Settings: %1\n").arg(where.ConfigIni());
    // One line for each file of system-wide defaults that is there. There is none when no such
    // file exists.
    for (const QString& defaults : where.SystemConfigInisThere())
        text += Text::tr("Defaults for every account: %1\n").arg(defaults);
    return text + Text::tr("Databases named without a folder: %1\n").arg(where.DatabaseFolder());
}

// A config.ini that cannot be used is said once on standard error for as
// long as the command runs; its settings then take their defaults.
class ConfigWarnings {
public:
    // The handler keeps err by reference. This object must therefore not outlive err, and its
    // destructor removes the handler so that later warnings are not written to a stream that is
    // gone.
    explicit ConfigWarnings(QTextStream& err) {
        ConfigFile::SetWarningHandler([&err](const QString& fileName, ConfigFileProblem problem,
                                             const QString& detail) {
            err << "qvimp: " << Text::tr("warning: %1").arg(problemText(fileName, problem, detail))
                << '\n';
            // Flushed at once so that a warning is not held in the stream's buffer behind later
            // output.
            err.flush();
        });
    }
    ~ConfigWarnings() { ConfigFile::SetWarningHandler({}); }
    ConfigWarnings(const ConfigWarnings&) = delete;
    ConfigWarnings& operator=(const ConfigWarnings&) = delete;
};

} // namespace

int RunCli(const QStringList& args, QTextStream& out, QTextStream& err) {
    // The handler is installed before anything else runs, so a settings file read during parsing
    // or by the command is reported.
    const ConfigWarnings configWarnings(err);
    CommandLine line = topCommandLine();
    const std::optional<UsageError> wrong = line.parse(args);
    // "help" as the first word counts only when the line parsed without error. Asking for help
    // exits with success.
    if (line.helpWanted() || (!wrong && line.words().value(0) == QLatin1String("help"))) {
        out << usage() << "\n" << WhereFilesAre();
        return AllStored;
    }
    // A usage error prints the error and then the usage on standard error, and gives exit status
    // 2.
    if (wrong) {
        err << "qvimp: " << wrong->text() << "\n\n" << usage();
        return WrongUsage;
    }
    // --version is checked before the words, so "qvimp --version import" only prints the version.
    if (line.isSet(QStringLiteral("version"))) {
        out << "qvimp " << programVersion() << "\n" << WhereFilesAre();
        return AllStored;
    }
    // A line with neither an option nor a command is bad usage.
    if (line.words().isEmpty()) {
        err << usage();
        return WrongUsage;
    }
    const QStringList words = line.words();
    // The words after the command name go to the command, which parses its own options and returns
    // the exit status.
    if (const Command* command = CommandRegistry::all().find(words.first()))
        return command->run(words.mid(1), out, err);
    err << "qvimp: " << UsageError{UsageError::Kind::UnknownCommand, words.first()}.text() << "\n\n"
        << usage();
    return WrongUsage;
}
