// SPDX-License-Identifier: Apache-2.0

#include "cli/ImportOptions.h"

#include "migration/certificate/Certificate.h"

#include <QCoreApplication>

namespace {

// Gives tr() in this file the translation context ImportOptions, so every option text is looked up
// under that one name.
struct Text {
    Q_DECLARE_TR_FUNCTIONS(ImportOptions)
};

using Need = CommandLine::Need;
using migration::ImportKind;

// The commands' three sets of options.
enum class Kind { PatientFile, PriceLists, Comparison };

// The comparison flag wins over the import kind: PriceLists with comparison set still gives
// Comparison, and only PatientFile without it gives PatientFile.
Kind kindOf(ImportKind import, bool comparison) {
    if (comparison)
        return Kind::Comparison;
    return import == ImportKind::PatientFile ? Kind::PatientFile : Kind::PriceLists;
}

// Name and value name make the option; an empty value name leaves it a flag that takes no value.
QCommandLineOption option(const char* name, const QString& description,
                          const QString& valueName = {}) {
    return QCommandLineOption(QLatin1String(name), description, valueName);
}

// The command word for each option set; the empty name after the switch is reached only by a value
// outside the three enumerators.
QString commandName(Kind kind) {
    switch (kind) {
    case Kind::PatientFile:
        return QStringLiteral("pazienti");
    case Kind::PriceLists:
        return QStringLiteral("prezzi");
    case Kind::Comparison:
        return QStringLiteral("verifica");
    }
    return {};
}

} // namespace

// Builds one option set per kind: source, target, their hosts, user, password file, report and
// certificate go into all three, while no-note, import-report, no-verify, allow-nonempty-target
// and dry-run go only where the kind checks below add them, so the price lists get none of these.
CommandLine ImportCommandLine(ImportKind import, bool comparison) {
    const Kind kind = kindOf(import, comparison);
    const bool patientFile = kind == Kind::PatientFile;
    const QString file = Text::tr("FILE");
    const QString host = Text::tr("HOST");
    CommandLine line(commandName(kind));
    // Only the price lists read a configuration database; the patient file and the comparison both
    // read the patient file.
    line.add(option("source",
                    kind == Kind::PriceLists
                        ? Text::tr("the Kardelo configuration database, only read. A FILE "
                                   "without a folder is looked for in the database folder "
                                   "(qvimp --version says which); with --source-host, FILE is "
                                   "the file's name on that server")
                        : Text::tr("the Kardelo patient file, only read. A FILE without a "
                                   "folder is looked for in the database folder (qvimp "
                                   "--version says which); with --source-host, FILE is the "
                                   "file's name on that server"),
                    file),
             Need::Required);
    line.add(option("source-host",
                    Text::tr("the Firebird server that holds the source (host or host/port); "
                             "without it the embedded engine opens the file"),
                    host));
    // Every enumerator sets the text, so target is never left empty when it is added.
    QString target;
    switch (kind) {
    case Kind::PatientFile:
        target = Text::tr("the Quelvar patient file to import into, named as --source is");
        break;
    case Kind::PriceLists:
        target = Text::tr("the Quelvar configuration database whose price lists are replaced, "
                          "named as --source is");
        break;
    case Kind::Comparison:
        target = Text::tr("the Quelvar patient file the import wrote into, only read; named as "
                          "--source is");
        break;
    }
    line.add(option("target", target, file), Need::Required);
    line.add(option("target-host",
                    Text::tr("the Firebird server that holds the target (host or host/port); "
                             "without it the embedded engine opens the file"),
                    host));
    line.add(option("user",
                    Text::tr("the login for both databases; default: config.ini (qvimp --version "
                             "says where), section Database, key User, else SYSDBA"),
                    Text::tr("USER")),
             Need::Value);
    line.add(option("password-file",
                    Text::tr("the password is the first line of FILE; default: config.ini, key "
                             "pwd, else the built-in default"),
                    file),
             Need::Value);
    // no-note is added under one name in two branches with different help texts; the kind is a
    // single value, so at most one of them runs.
    if (patientFile)
        line.add(option("no-note", Text::tr("leave the clinical diaries as they are: the "
                                            "source's notes are not converted")));
    if (kind == Kind::Comparison)
        line.add(option("no-note", Text::tr("the import ran with --no-note: the diaries are "
                                            "compared with the source's")));
    if (patientFile)
        line.add(option("no-verify",
                        Text::tr("do not compare the target with the source after the import")));
    if (kind == Kind::Comparison)
        line.add(option("import-report",
                        Text::tr("the report of \"qvimp pazienti --report\": its refused rows "
                                 "then show as missing, with the database's message"),
                        file),
                 Need::Value);
    // report and certificate exist for all three kinds; only their help differs between the
    // comparison and the two imports.
    line.add(option("report",
                    kind == Kind::Comparison
                        ? Text::tr("write every difference to FILE as JSON")
                        : Text::tr("write the report of the run to FILE as JSON, with every "
                                   "refused row; it is made before the import starts"),
                    file),
             Need::Value);
    line.add(option("certificate",
                    kind == Kind::Comparison
                        ? Text::tr("write the migration certificate of the comparison to FILE "
                                   "(PDF, A4)")
                        : Text::tr("write the migration certificate to FILE (PDF, A4); default: "
                                   "beside --report, with .pdf for .json. A trial writes none"),
                    file),
             Need::Value);
    // The two options that change how the import writes exist only for the patient file.
    if (patientFile) {
        line.add(option("allow-nonempty-target",
                        Text::tr("import into a target that already holds rows: rows with keys "
                                 "already there are refused, images and notes are added again")));
        line.add(option("dry-run", Text::tr("run the whole import, then undo it: the summary is "
                                            "the real run's, nothing is written")));
    }
    line.refusePassword();
    return line;
}

std::optional<ImportOptions> ParseImportOptions(ImportKind kind, bool comparison,
                                                const QStringList& args, QString* error) {
    // Parsing uses the same command line that the help is built from, so the two cannot differ in
    // the options they know.
    CommandLine line = ImportCommandLine(kind, comparison);
    // On a usage error the text goes to *error, which must then be non-null, and nothing is
    // returned.
    if (const std::optional<UsageError> wrong = line.parse(args)) {
        *error = wrong->text();
        return std::nullopt;
    }
    ImportOptions options;
    options.kind = kind;
    options.comparison = comparison;
    options.help = line.helpWanted();
    // With --help only kind, comparison and help are filled; every other field keeps its default.
    if (options.help)
        return options;
    options.sourceFile = line.value(QStringLiteral("source"));
    options.sourceHost = line.value(QStringLiteral("source-host"));
    options.targetFile = line.value(QStringLiteral("target"));
    options.targetHost = line.value(QStringLiteral("target-host"));
    // user stays nullopt unless the option was given, which is how the caller tells the config.ini
    // default apart from a given name.
    if (line.isSet(QStringLiteral("user")))
        options.user = line.value(QStringLiteral("user"));
    options.passwordFile = line.value(QStringLiteral("password-file"));
    // The two negative flags are inverted: when absent, notes are converted and the target is
    // verified.
    options.convertNotes = !line.isSet(QStringLiteral("no-note"));
    options.verifyAfterImport = !line.isSet(QStringLiteral("no-verify"));
    options.importReportFile = line.value(QStringLiteral("import-report"));
    options.reportFile = line.value(QStringLiteral("report"));
    options.allowNonEmptyTarget = line.isSet(QStringLiteral("allow-nonempty-target"));
    options.dryRun = line.isSet(QStringLiteral("dry-run"));
    options.certificateFile = line.value(QStringLiteral("certificate"));
    // The checks run in this order, so a dry run that also names a certificate is refused before
    // the same-file test.
    if (options.dryRun && !options.certificateFile.isEmpty()) {
        *error = Text::tr("--certificate cannot go with --dry-run: a trial writes no certificate");
        return std::nullopt;
    }
    // The paths are compared as the strings given, with no resolving.
    if (!options.certificateFile.isEmpty() && options.certificateFile == options.reportFile) {
        *error = Text::tr("--certificate and --report name the same file");
        return std::nullopt;
    }
    // A certificate path is derived from the report only for a real import: with --report run.json
    // and neither --certificate nor --dry-run, certificateFile becomes
    // certificatePathFor("run.json"); a comparison or a trial keeps whatever --certificate gave.
    if (options.certificateFile.isEmpty() && !comparison && !options.dryRun &&
        !options.reportFile.isEmpty())
        options.certificateFile = migration::certificatePathFor(options.reportFile);
    return options;
}
