#include "cli/SampleCommand.h"

#include "cli/CommandLineOption.h"
#include "db/DbError.h"

#include <QElapsedTimer>
#include <limits>
#include <stdexcept>

namespace {

const char* const SampleUsage =
    "Usage: qvimp esempio --dir DIR [--patients N] [--seed S] [--sql DIR] [--replace]\n"
    "\n"
    "Makes four sample Firebird databases in DIR on the embedded engine: a source\n"
    "patient file with N patients (default 1000), an empty target patient file and\n"
    "the two configuration databases with their price lists. The same seed\n"
    "(default 1) gives the same data. --sql names a folder of schema scripts to use\n"
    "instead of those built into the program;\n"
    "--replace overwrites sample files already in DIR. \"qvimp sample\" is the same.\n";

} // namespace

std::optional<sample::SampleSettings> ParseSampleOptions(const QStringList& args, QString* error) {
    sample::SampleSettings settings;
    bool haveDir = false;
    for (int i = 0; i < args.size(); ++i) {
        const CommandLineOption parsed = CommandLineOption::split(args[i]);
        const QString& option = parsed.name;
        const bool inlineValue = parsed.inlineValue;
        if (option == QLatin1String("--replace") && !inlineValue) {
            settings.replace = true;
            continue;
        }
        const bool takesValue =
            option == QLatin1String("--dir") || option == QLatin1String("--patients") ||
            option == QLatin1String("--seed") || option == QLatin1String("--sql");
        if (!takesValue) {
            *error = QStringLiteral("unknown option \"%1\"").arg(args[i]);
            return std::nullopt;
        }
        const std::optional<QString> taken = parsed.takeValue(args, i, error);
        if (!taken)
            return std::nullopt;
        const QString& value = *taken;
        if (option == QLatin1String("--dir")) {
            if (value.isEmpty()) {
                *error = QStringLiteral("--dir needs a folder");
                return std::nullopt;
            }
            settings.folder = value;
            haveDir = true;
        } else if (option == QLatin1String("--sql")) {
            settings.schemaFolder = value;
        } else if (option == QLatin1String("--patients")) {
            bool ok = false;
            const int n = value.toInt(&ok);
            if (!ok || n < 0) {
                *error =
                    QStringLiteral("--patients wants a whole number from 0, not \"%1\"").arg(value);
                return std::nullopt;
            }
            settings.patients = n;
        } else {
            bool ok = false;
            const qulonglong seed = value.toULongLong(&ok);
            if (!ok) {
                *error =
                    QStringLiteral("--seed wants a whole number from 0, not \"%1\"").arg(value);
                return std::nullopt;
            }
            settings.seed = seed;
        }
    }
    if (!haveDir) {
        *error = QStringLiteral("--dir is required");
        return std::nullopt;
    }
    return settings;
}

int RunSampleCommand(const QStringList& args, QTextStream& out, QTextStream& err) {
    if (args.contains(QLatin1String("--help")) || args.contains(QLatin1String("-h"))) {
        out << SampleUsage;
        return 0;
    }
    QString error;
    const std::optional<sample::SampleSettings> settings = ParseSampleOptions(args, &error);
    if (!settings) {
        err << "qvimp esempio: " << error << "\n\n" << SampleUsage;
        return 2;
    }
    QElapsedTimer timer;
    timer.start();
    try {
        const sample::SampleSummary summary =
            sample::createSampleDatabases(*settings, [&](const QString& step) {
                out << step << "\n";
                out.flush();
            });
        for (const sample::SampleSummary::Table& t : summary.tables)
            out << QStringLiteral("  %1 %2 %3 rows\n")
                       .arg(t.file, -22)
                       .arg(t.table, -12)
                       .arg(t.rows, 7);
        out << QStringLiteral("Sample databases ready in %1 s:\n")
                   .arg(timer.elapsed() / 1000.0, 0, 'f', 1);
        for (const QString& f : summary.files)
            out << "  " << f << "\n";
        return 0;
    } catch (const db::DbError& e) {
        err << "qvimp esempio: " << e.message() << "\n";
    } catch (const std::exception& e) {
        err << "qvimp esempio: " << QString::fromLocal8Bit(e.what()) << "\n";
    }
    return 1;
}
