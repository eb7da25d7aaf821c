#include "gui/OperatorText.h"

#include "db/DbError.h"
#include "diagnosis/DiagnosisText.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringList>
#include <vector>

namespace {
struct Wording {
    QRegularExpression english;
    QString italian; // \1, \2... take the captured parts
};

const std::vector<Wording>& Wordings() {
    static const std::vector<Wording> wordings = [] {
        const std::pair<const char*, const char*> table[] = {
            {R"~(Cannot open database "(.*)")~", R"~(Impossibile aprire il database "\1")~"},
            {R"~(Cannot create database "(.*)")~", R"~(Impossibile creare il database "\1")~"},
            {R"~(Cannot connect: the connection parameters name no driver \(DriverID\))~",
             "Impossibile collegarsi: i parametri di connessione non indicano il driver "
             "(DriverID)"},
            {R"~(Cannot connect: the connection parameters name no database \(Database\))~",
             "Impossibile collegarsi: i parametri di connessione non indicano il database "
             "(Database)"},
            {R"~(Cannot connect: driver "(.*)" is not available on this connection \(DriverID=FB expected\))~",
             R"~(Impossibile collegarsi: il driver "\1" non è disponibile per questa connessione )~"
             "(serve DriverID=FB)"},
            {R"~(Cannot connect: out of memory)~", "Impossibile collegarsi: memoria esaurita"},
            {R"~(Cannot connect to the MySQL server "(.*)")~",
             R"~(Impossibile collegarsi al server MySQL "\1")~"},
            {R"~(Cannot run "(.*)")~", R"~(Impossibile eseguire "\1")~"},
            {R"~(Cannot open "(.*)")~", R"~(Impossibile aprire "\1")~"},
            {R"~(Cannot read from "(.*)")~", R"~(Impossibile leggere da "\1")~"},
            {R"~(Cannot store the row in (.*))~", R"~(Impossibile salvare la riga in \1)~"},
            {R"~(Cannot write into (.*))~", R"~(Impossibile scrivere in \1)~"},
            {R"~(Cannot read the primary key of (.*))~",
             R"~(Impossibile leggere la chiave primaria di \1)~"},
            {R"~(Cannot start a transaction on "(.*)")~",
             R"~(Impossibile avviare una transazione su "\1")~"},
            {R"~(Cannot commit on "(.*)")~", R"~(Impossibile confermare le modifiche su "\1")~"},
            {R"~(Cannot assign "(.*)" to column (\S+): (.*))~",
             R"~(Impossibile assegnare "\1" alla colonna \2: \3)~"},
            {R"~(Cannot append to "(.*)": no table to write to)~",
             R"~(Impossibile aggiungere righe a "\1": nessuna tabella in cui scrivere)~"},
            {R"~(Cannot build connection parameters)~",
             "Impossibile preparare i parametri di connessione"},
            {R"~(Cannot (create|write|open|read) a blob)~",
             "Impossibile accedere a un campo binario (blob)"},
            {R"~(Cannot describe (a message|parameters|the result columns))~",
             "Impossibile descrivere l'istruzione SQL"},
            {R"~(The database is not connected)~", "Il database non è aperto"},
            {R"~(The MySQL database is not connected)~", "Il database MySQL non è aperto"},
            {R"~(The connection of "(.*)" no longer exists)~",
             R"~(La connessione di "\1" non esiste più)~"},
            {R"~(The patients do not come in code order: (.*))~",
             R"~(I pazienti non sono in ordine di codice: \1)~"},
            {R"~(The (\S+) do not come in patient order: (.*))~",
             R"~(Le righe di \1 non sono in ordine di paziente: \2)~"},
            {R"~(No generator of kind (.*))~", R"~(Nessun generatore del tipo \1)~"},
            {R"~(cannot write the report file "(.*)": (.*))~",
             R"~(impossibile scrivere il file "\1": \2)~"},
            {R"~(cannot make the folder "(.*)")~", R"~(impossibile creare la cartella "\1")~"},
        };
        std::vector<Wording> out;
        for (const auto& [english, italian] : table)
            out.push_back({QRegularExpression(QStringLiteral("^%1$").arg(QLatin1String(english))),
                           QString::fromUtf8(italian)});
        return out;
    }();
    return wordings;
}

QString Line(const QString& line) {
    // A context line ends with ':' before the text it leads.
    const bool leads = line.endsWith(QLatin1Char(':'));
    const QString body = leads ? line.chopped(1) : line;
    for (const Wording& w : Wordings()) {
        const QRegularExpressionMatch m = w.english.match(body);
        if (!m.hasMatch())
            continue;
        QString text = w.italian;
        for (int i = m.lastCapturedIndex(); i >= 1; --i)
            text.replace(QStringLiteral("\\%1").arg(i), m.captured(i));
        return leads ? text + QLatin1Char(':') : text;
    }
    return line;
}

} // namespace

QString OperatorText(const QString& message) {
    QStringList lines = message.split(QLatin1Char('\n'));
    for (QString& line : lines)
        line = Line(line);
    return lines.join(QLatin1Char('\n'));
}

OperatorMessage OpeningFailureText(const db::DbError& error) {
    const std::optional<diagnosis::Diagnosis> d = diagnosis::diagnose(error);
    if (!d)
        return {OperatorText(error.message()), {}};
    const diagnosis::Explanation e = diagnosis::DiagnosisText::explain(*d, diagnosis::Door::Window);
    const QString which =
        d->host.isEmpty()
            ? QCoreApplication::translate("OperatorText", "Impossibile aprire il database \"%1\".")
                  .arg(d->file)
            : QCoreApplication::translate("OperatorText",
                                          "Impossibile aprire il database \"%1\" sul server %2.")
                  .arg(d->file, d->host);
    return {which + QStringLiteral("\n\n") + e.what + QStringLiteral("\n\n") + e.remedy,
            error.engineText().isEmpty() ? error.message() : error.engineText()};
}

QString FailureRemedy(const db::DbError& error) {
    const std::optional<diagnosis::Diagnosis> d = diagnosis::diagnose(error);
    if (!d)
        return {};
    const diagnosis::Explanation e = diagnosis::DiagnosisText::explain(*d, diagnosis::Door::Window);
    return e.what + QStringLiteral("\n\n") + e.remedy;
}
