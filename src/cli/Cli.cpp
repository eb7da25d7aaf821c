#include "cli/Cli.h"

#include "cli/SampleCommand.h"

namespace {

const char* const Usage =
    "Usage: qvimp COMMAND [OPTIONS]\n"
    "\n"
    "Moves a dental practice's data from Kardelo databases into Quelvar ones.\n"
    "\n"
    "Commands:\n"
    "  --help       show this text\n"
    "  --version    show the version\n";

} // namespace

int RunCli(const QStringList& args, QTextStream& out, QTextStream& err) {
    if (args.isEmpty()) {
        err << Usage;
        return 2;
    }
    const QString& command = args.first();
    if (command == QLatin1String("--help") || command == QLatin1String("-h") ||
        command == QLatin1String("help")) {
        out << Usage;
        return 0;
    }
    if (command == QLatin1String("--version")) {
        out << "qvimp " << QV_VERSION << "\n";
        return 0;
    }
    if (command == QLatin1String("esempio") || command == QLatin1String("sample"))
        return RunSampleCommand(args.mid(1), out, err);
    err << "qvimp: unknown command \"" << command << "\"\n\n" << Usage;
    return 2;
}
