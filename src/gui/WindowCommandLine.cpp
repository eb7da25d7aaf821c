// SPDX-License-Identifier: Apache-2.0

#include "gui/WindowCommandLine.h"

#include "common/AppLocations.h"
#include "common/ProgramVersion.h"
#include "gui/RunReport.h"

#include <QCommandLineParser>
#include <QCoreApplication>

namespace {

// Gives the free functions below tr() under the WindowCommandLine context, so their texts are
// translated as that class's.
struct Text {
    Q_DECLARE_TR_FUNCTIONS(WindowCommandLine)
};

// Lists the settings file, each system-wide defaults file found, the folder for databases given
// without one, and the report folder, chosen the way the window chooses it.
QString WhereFilesAre() {
    const AppLocations where = AppLocations::Current();
    QString text = Text::tr("Impostazioni: %1\n").arg(where.ConfigIni());
    for (const QString& defaults : where.SystemConfigInisThere())
        text += Text::tr("Valori predefiniti per tutti gli account: %1\n").arg(defaults);
    return text + Text::tr("Database indicati senza cartella: %1\nRapporti: %2\n")
                      .arg(where.DatabaseFolder(), ReportFolderFor(where.ConfigIni(), where));
}

} // namespace

std::optional<int> AnswerCommandLine(const QStringList& arguments, QTextStream& out) {
    QCommandLineParser parser;
    // "-reverse" is one of Qt's options, not -r -e -v ...
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        Text::tr("Importa l'archivio pazienti e l'elenco prestazioni di uno studio da Kardelo "
                 "a Quelvar. Per importare senza finestra: qvimp --help."));
    // Our own rather than Qt's ready-made ones, whose texts Qt's Italian lacks.
    const QCommandLineOption help(
        {QStringLiteral("h"), QStringLiteral("help")},
        Text::tr("mostra le opzioni e dove sono le impostazioni, i database e i rapporti"));
    const QCommandLineOption version(
        {QStringLiteral("v"), QStringLiteral("version")},
        Text::tr("mostra la versione e dove sono le impostazioni, i database e i rapporti"));
    parser.addOption(help);
    parser.addOption(version);
    // Options it does not know are Qt's, for the application object.
    parser.parse(arguments);
    // Help is checked first, so asking for both prints only the help.
    if (parser.isSet(help)) {
        out << parser.helpText() << '\n' << WhereFilesAre();
        return 0;
    }
    if (parser.isSet(version)) {
        out << "QVImpKardelo " << programVersion() << '\n' << WhereFilesAre();
        return 0;
    }
    // With neither option set, the caller goes on to open the window.
    return std::nullopt;
}
