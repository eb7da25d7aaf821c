// SPDX-License-Identifier: Apache-2.0

#include "cli/SampleCommand.h"

#include "db/CharacterSet.h"

#include "cli/CommandLine.h"
#include "db/DbError.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <limits>
#include <stdexcept>

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(SampleCommand)
};

using Need = CommandLine::Need;

// Built anew on each call, so ParseSampleOptions and run each parse into a fresh CommandLine.
CommandLine sampleCommandLine() {
    CommandLine line(QStringLiteral("esempio"));
    // Only --dir is Need::Required; an option left out leaves its SampleSettings field as
    // constructed.
    line.add(QCommandLineOption(QStringLiteral("dir"),
                                Text::tr("the folder the four databases are made in"),
                                Text::tr("DIR")),
             Need::Required);
    line.add(QCommandLineOption(QStringLiteral("patients"),
                                Text::tr("how many patients the source patient file holds "
                                         "(default 1000)"),
                                QStringLiteral("N")));
    line.add(QCommandLineOption(QStringLiteral("seed"),
                                Text::tr("the same seed (default 1) gives the same data"),
                                QStringLiteral("S")));
    line.add(QCommandLineOption(QStringLiteral("sql"),
                                Text::tr("a folder of schema scripts to use instead of those "
                                         "built into the program"),
                                Text::tr("DIR")));
    line.add(QCommandLineOption(QStringLiteral("replace"),
                                Text::tr("overwrite sample files already in the folder")));
    line.add(QCommandLineOption(QStringLiteral("source-charset"),
                                Text::tr("the default character set of the Kardelo databases "
                                         "(default NONE), e.g. DOS850 or WIN1250"),
                                Text::tr("SET")));
    line.add(QCommandLineOption(QStringLiteral("target-charset"),
                                Text::tr("the default character set of the Quelvar databases "
                                         "(default WIN1252), e.g. UTF8"),
                                Text::tr("SET")));
    return line;
}

// The usage is the option list with this description; run prints it for --help and after a usage
// error.
QString usage() {
    return sampleCommandLine().helpText(
        Text::tr("Makes four sample Firebird databases on the embedded engine: a source patient "
                 "file, an empty target patient file and the two configuration databases with "
                 "their price lists. \"qvimp sample\" is the same."));
}

// The settings the parsed options give; nullopt with *error set when a
// number is not one.
std::optional<sample::SampleSettings> settingsOf(const CommandLine& line, QString* error) {
    sample::SampleSettings settings;
    settings.folder = line.value(QStringLiteral("dir"));
    settings.schemaFolder = line.value(QStringLiteral("sql"));
    settings.replace = line.isSet(QStringLiteral("replace"));
    if (line.isSet(QStringLiteral("patients"))) {
        bool ok = false;
        const int n = line.value(QStringLiteral("patients")).toInt(&ok);
        // toInt fails on text and on values past int's range, and negatives are refused too, so
        // "1e3" and "-5" both give NotAWholeNumber while "0" is accepted.
        if (!ok || n < 0) {
            *error =
                UsageError{UsageError::Kind::NotAWholeNumber, QStringLiteral("--patients")}.text();
            return std::nullopt;
        }
        settings.patients = n;
    }
    if (line.isSet(QStringLiteral("seed"))) {
        bool ok = false;
        const qulonglong seed = line.value(QStringLiteral("seed")).toULongLong(&ok);
        if (!ok) {
            *error = UsageError{UsageError::Kind::NotAWholeNumber, QStringLiteral("--seed")}.text();
            return std::nullopt;
        }
        settings.seed = seed;
    }
    // One loop serves both character-set options; the option's name picks which field takes the
    // value.
    for (const char* option : {"source-charset", "target-charset"}) {
        const QString name = QString::fromLatin1(option);
        if (!line.isSet(name))
            continue;
        // Trimmed and upper-cased before the check and when stored, so " utf8 " is kept as UTF8,
        // while the error quotes the value as typed.
        const QString set = line.value(name).trimmed().toUpper();
        // Accepted only when knowsCharSet accepts what charSetNamed makes of the name.
        if (!db::knowsCharSet(db::charSetNamed(set))) {
            *error = Text::tr("--%1: %2 is not a character set this program reads and writes")
                         .arg(name, line.value(name));
            return std::nullopt;
        }
        (name == QLatin1String("source-charset") ? settings.sourceCharSet
                                                 : settings.targetCharSet) = set;
    }
    return settings;
}

} // namespace

// Prints nothing: a parse error or a bad value comes back in *error with nullopt.
std::optional<sample::SampleSettings> ParseSampleOptions(const QStringList& args, QString* error) {
    CommandLine line = sampleCommandLine();
    if (const std::optional<UsageError> wrong = line.parse(args)) {
        *error = wrong->text();
        return std::nullopt;
    }
    return settingsOf(line, error);
}

QString SampleCommand::summary() const {
    return QCoreApplication::translate(
        "Cli", "make sample databases (also \"sample\"; qvimp esempio --help)");
}

int SampleCommand::run(const QStringList& args, QTextStream& out, QTextStream& err) const {
    CommandLine line = sampleCommandLine();
    const std::optional<UsageError> wrong = line.parse(args);
    // Checked before the parse result, so whenever helpWanted() holds, the usage goes to out and
    // the status is AllStored, even if parse also reported an error.
    if (line.helpWanted()) {
        out << usage();
        return AllStored;
    }
    // A parse error skips settingsOf; either error is written after prefix(), then a blank line
    // and the full usage, and gives WrongUsage.
    QString error = wrong ? wrong->text() : QString();
    const std::optional<sample::SampleSettings> settings =
        wrong ? std::nullopt : settingsOf(line, &error);
    if (!settings) {
        err << prefix() << error << "\n\n" << usage();
        return WrongUsage;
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
            out << "  "
                << Text::tr("%1 %2 %3 rows").arg(t.file, -22).arg(t.table, -12).arg(t.rows, 7)
                << '\n';
        // The elapsed milliseconds are shown as seconds with one decimal: 12345 ms prints 12.3.
        out << Text::tr("Sample databases ready in %1 s:").arg(timer.elapsed() / 1000.0, 0, 'f', 1)
            << '\n';
        for (const QString& f : summary.files)
            out << "  " << f << "\n";
        return AllStored;
    } catch (const db::DbError& e) {
        err << prefix() << e.message() << "\n";
    } catch (const std::exception& e) {
        err << prefix() << QString::fromLocal8Bit(e.what()) << "\n";
    }
    // Reached only after one of the catches; a thrown error gives Stopped.
    return Stopped;
}
