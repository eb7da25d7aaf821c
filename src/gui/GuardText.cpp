// SPDX-License-Identifier: Apache-2.0

#include "gui/GuardText.h"

#include "diagnosis/DiagnosisText.h"
#include "gui/OperatorText.h"

#include <QLocale>
#include <QStringList>

namespace {
// Closes most refusal texts below, so the operator knows nothing was written. The busy-target text
// and the fallback message do not carry it.
const QString NotStarted = QStringLiteral("L'importazione non è stata avviata.");

// One indented line per table, with the count grouped by locale and the singular word only for
// exactly one row. For example, 1 gives "CLINICA: 1 riga" and 1250 gives "1.250 righe" under an
// Italian locale.
QString Rows(const QList<migration::TargetTableRows>& counts) {
    const QLocale locale;
    QStringList lines;
    for (const migration::TargetTableRows& t : counts)
        lines << QStringLiteral("    %1: %2 %3")
                     .arg(t.table, locale.toString(qint64(t.rows)),
                          t.rows == 1 ? QStringLiteral("riga") : QStringLiteral("righe"));
    return lines.join(QLatin1Char('\n'));
}

// What a file lacks, or holds of Quelvar's own: "tabella SCLINICA, colonna
// CARTELLE.MOD_SCONTO".
QString Missing(const migration::ShapeFacts& facts) {
    using Kind = migration::ShapeFact::Kind;
    // Missing and target-only objects share their wording, so the same function lists both what a
    // file lacks and what marks it as the target's own.
    QStringList out;
    for (const migration::ShapeFact& f : facts)
        switch (f.kind) {
        case Kind::MissingTable:
        case Kind::TargetTable:
            out << QStringLiteral("tabella %1").arg(f.name);
            break;
        case Kind::MissingColumn:
            out << QStringLiteral("colonna %1.%2").arg(f.name, f.column);
            break;
        case Kind::MissingGenerator:
        case Kind::TargetGenerator:
            out << QStringLiteral("generatore %1").arg(f.name);
            break;
        case Kind::TargetDomain:
            out << QStringLiteral("dominio %1").arg(f.name);
            break;
        }
    return out.join(QStringLiteral(", "));
}

// The target's columns that nothing fills, and what to do about them.
QString Unfilled(const QList<migration::UnfilledColumn>& columns, RunOutcome::Import which) {
    // Joins every unfilled column as TABLE.COLUMN into one list for the message.
    QStringList named;
    for (const migration::UnfilledColumn& c : columns)
        named << QStringLiteral("%1.%2").arg(c.table, c.column);
    // The singular wording is chosen only for exactly one column; any other count takes the
    // plural.
    const bool one = named.size() == 1;
    const QString list = named.join(QStringLiteral(", "));
    // The price lists are created anew: a default added to the old table
    // would not last.
    if (which == RunOutcome::Import::PriceLists)
        return (one ? QStringLiteral("Il prezziario che l'importazione crea nella configurazione "
                                     "di Quelvar ha la colonna %1 obbligatoria (NOT NULL) e "
                                     "senza valore predefinito, e la configurazione di Kardelo "
                                     "non ha una colonna con quel nome: ogni riga sarebbe "
                                     "rifiutata.\nAggiungere la colonna al prezziario di "
                                     "Kardelo.\n")
                    : QStringLiteral("I prezziari che l'importazione crea nella configurazione "
                                     "di Quelvar hanno le colonne %1 obbligatorie (NOT NULL) e "
                                     "senza valore predefinito, e la configurazione di Kardelo "
                                     "non ha colonne con quei nomi: ogni riga di quelle tabelle "
                                     "sarebbe rifiutata.\nAggiungere le colonne ai prezziari di "
                                     "Kardelo.\n"))
                   .arg(list) +
               NotStarted;
    // For imports other than price lists, the remedy offers a default in the target or the column
    // in the source, because the table already exists in the target.
    return (one ? QStringLiteral("Il file di Quelvar ha la colonna %1 obbligatoria (NOT NULL) e "
                                 "senza valore predefinito, e il file di Kardelo non ha una "
                                 "colonna con quel nome: ogni riga di quella tabella sarebbe "
                                 "rifiutata.\nAggiungere un valore predefinito alla colonna nel "
                                 "file di Quelvar, oppure la colonna al file di Kardelo.\n")
                : QStringLiteral("Il file di Quelvar ha le colonne %1 obbligatorie (NOT NULL) e "
                                 "senza valore predefinito, e il file di Kardelo non ha colonne "
                                 "con quei nomi: ogni riga di quelle tabelle sarebbe rifiutata."
                                 "\nAggiungere un valore predefinito a ciascuna di quelle colonne "
                                 "nel file di Quelvar, oppure le colonne al file di Kardelo.\n"))
               .arg(list) +
           NotStarted;
}
// A source that is Quelvar's own file, or neither product's.
QString WrongSource(const migration::GuardError& error, RunOutcome::Import which) {
    // Only PatientFile gets the patient-file wording; every other import gets the configuration
    // wording.
    const bool patients = which == RunOutcome::Import::PatientFile;
    // Target marks take precedence: when any are found, the source is reported as the target
    // product's own file and the list of what it lacks is not shown.
    if (!error.targetMarks().isEmpty())
        return (patients ? QStringLiteral("Il file aperto come origine è un file pazienti di "
                                          "Quelvar, non di Kardelo: contiene %1, che solo "
                                          "Quelvar crea.\nAprire come origine il file pazienti "
                                          "di Kardelo.\n")
                         : QStringLiteral("La configurazione aperta come origine è di Quelvar, "
                                          "non di Kardelo: definisce %1, che solo Quelvar "
                                          "definisce.\nAprire come origine la configurazione "
                                          "di Kardelo.\n"))
                   .arg(Missing(error.targetMarks())) +
               NotStarted;
    return (patients ? QStringLiteral("Il file aperto come origine non è un file pazienti di "
                                      "Kardelo: mancano %1.\n")
                     : QStringLiteral("La configurazione aperta come origine non è una "
                                      "configurazione di Kardelo: mancano %1.\n"))
               .arg(Missing(error.missing())) +
           NotStarted;
}
} // namespace

// Only PatientFile gets the patient-file wording; any other import is worded as the configuration
// database.
QString SameDatabaseText(RunOutcome::Import which) {
    const QString what =
        which == RunOutcome::Import::PatientFile
            ? QStringLiteral("Il file di Kardelo e il file di Quelvar aperti sono lo stesso "
                             "database.\nAprire come destinazione il nuovo file pazienti creato "
                             "con Quelvar.")
            : QStringLiteral("La configurazione di Kardelo e quella di Quelvar aperte sono lo "
                             "stesso database.\nAprire come destinazione la configurazione di "
                             "Quelvar.");
    return what + QLatin1Char('\n') + NotStarted;
}

// Each guard kind gets its own text. A kind outside the enumerators falls back to the error's own
// message.
QString GuardText(const migration::GuardError& error, RunOutcome::Import which) {
    switch (error.kind()) {
    case migration::GuardError::Kind::SameDatabase:
        return SameDatabaseText(which);
    case migration::GuardError::Kind::TargetNotEmpty:
        return QStringLiteral("Il file di Quelvar contiene già dei dati:\n") +
               Rows(error.counts()) + QLatin1Char('\n') + NotStarted;
    case migration::GuardError::Kind::WrongTarget:
        return QStringLiteral("Il file aperto come destinazione non è un file pazienti di "
                              "Quelvar: mancano %1.\n")
                   .arg(Missing(error.missing())) +
               NotStarted;
    case migration::GuardError::Kind::WrongSource:
        return WrongSource(error, which);
    case migration::GuardError::Kind::TargetBusy: {
        // Its words already say that nothing was written.
        QString text = diagnosis::DiagnosisText::busyTarget(
            error.holders(), which == RunOutcome::Import::PatientFile
                                 ? QStringLiteral("file di Quelvar")
                                 : QStringLiteral("database di configurazione di Quelvar"));
        // Raises the first letter so the text reads as a sentence; the check keeps an empty text
        // from being indexed at position zero.
        if (!text.isEmpty())
            text[0] = text[0].toUpper();
        text += QLatin1Char('.');
        // The engine's own text, when there is one, follows after a blank line, below the
        // operator's words.
        if (!error.engineText().isEmpty())
            text += QStringLiteral("\n\n") + error.engineText();
        return text;
    }
    // Lists every unreadable character set, comma-separated, in one sentence.
    case migration::GuardError::Kind::UnreadableText:
        return QStringLiteral("Nessuna tabella di questo sistema legge il set di caratteri di "
                              "%1: i loro testi non possono arrivare con gli stessi caratteri.\n"
                              "Far convertire la colonna in un altro set di caratteri (per "
                              "esempio WIN1252 o UTF8) nel suo database, poi ripetere "
                              "l'importazione.\n")
                   .arg(error.unreadable().join(QStringLiteral(", "))) +
               NotStarted;
    // Builds a target read-only diagnosis and reuses its window wording, so this refusal reads the
    // same as elsewhere; the cause and the remedy are separated by a blank line.
    case migration::GuardError::Kind::TargetReadOnly: {
        diagnosis::Diagnosis d;
        d.situation = diagnosis::Situation::TargetReadOnly;
        d.role = db::DatabaseRole::Target;
        d.file = error.file();
        const diagnosis::Explanation e =
            diagnosis::DiagnosisText::explain(d, diagnosis::Door::Window);
        return e.what + QStringLiteral("\n\n") + e.remedy + QLatin1Char('\n') + NotStarted;
    }
    // Names the target database by its file so the operator knows which one to end the backup on.
    case migration::GuardError::Kind::TargetInBackupMode:
        return QStringLiteral("Il database di Quelvar \"%1\" è in modalità di backup del motore "
                              "di database: un backup è in corso, oppure uno è stato interrotto, "
                              "e quanto scritto finirebbe nel file accanto (il suo .delta) invece "
                              "che nel database stesso.\nAttendere la fine del backup, oppure "
                              "terminarlo con \"ALTER DATABASE END BACKUP\" (isql), poi ripetere "
                              "l'importazione.\n")
                   .arg(error.file()) +
               NotStarted;
    case migration::GuardError::Kind::UnfilledColumns:
        return Unfilled(error.unfilled(), which);
    }
    return error.message();
}

// Returns true at the first table with a positive count; an empty list or all zero counts gives
// false.
bool AnyRows(const QList<migration::TargetTableRows>& counts) {
    for (const migration::TargetTableRows& t : counts)
        if (t.rows > 0)
            return true;
    return false;
}

// Lists only source columns that hold at least one value, as "- CARTELLE.X (righe con un valore:
// 12)". When no column holds values, it returns an empty string so that no question is asked.
QString DataNotCarriedQuestion(const QList<migration::TableColumnsNotCarried>& tables) {
    const QLocale locale;
    QStringList lines;
    for (const migration::TableColumnsNotCarried& t : tables)
        for (const auto& [column, rows] : t.sourceOnly)
            if (rows > 0)
                lines << QStringLiteral("- %1.%2 (righe con un valore: %3)")
                             .arg(t.table, column, locale.toString(qint64(rows)));
    if (lines.isEmpty())
        return {};
    return QStringLiteral("Alcuni dati di Kardelo non hanno una colonna corrispondente nel file "
                          "di Quelvar e non saranno importati:\n") +
           lines.join(QLatin1Char('\n')) + QStringLiteral("\n\nProseguire comunque?");
}

// Lists the rows already present, then what a run will do with duplicate keys, images and notes,
// before asking whether to go on.
QString NonEmptyTargetQuestion(const QList<migration::TargetTableRows>& counts) {
    return QStringLiteral("Il file di Quelvar aperto come destinazione contiene già dei dati:\n") +
           Rows(counts) +
           QStringLiteral("\n\nSe si prosegue:\n"
                          "- le righe con la stessa chiave di quelle già presenti saranno "
                          "rifiutate;\n"
                          "- le immagini saranno aggiunte di nuovo, anche se già importate;\n"
                          "- le note saranno aggiunte di nuovo in fondo al diario clinico, salvo "
                          "dove il diario termina già con le stesse note.\n\n"
                          "Proseguire comunque?");
}
