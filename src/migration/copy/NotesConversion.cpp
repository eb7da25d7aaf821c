// SPDX-License-Identifier: Apache-2.0

#include "migration/copy/NotesConversion.h"

#include "db/CharacterSet.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/RowSink.h"
#include "db/catalogue/CatalogueNames.h"
#include "db/catalogue/RecordOrder.h"
#include "migration/copy/DiaryTail.h"
#include "migration/copy/PatientCursor.h"
#include "migration/copy/RefusalFacts.h"
#include "migration/copy/RowFault.h"
#include "migration/report/ImportStopped.h"

#include <QCoreApplication>
#include <limits>

namespace migration {

namespace {

bool stopped(const NotesOptions& options) {
    return options.stop && options.stop->stopped();
}

void report(const NotesOptions& options, std::int64_t done, std::int64_t total) {
    if (options.progress)
        options.progress(done, total);
}

// Appends the notes to the diary of the chart the cursor stands on; notes
// the diary cannot hold (a character its character set lacks) are that
// chart's refusal, reported with the chart's key, and the run goes on.
bool appendNotes(db::Query& charts, db::Field& diary, const QString& added, std::int64_t patient,
                 ImportSummary& summary) {
    charts.edit();
    try {
        diary.appendText(added);
    } catch (const db::DbError& e) {
        charts.cancel();
        if (!isRowFault(e))
            throw;
        const QString table = QStringLiteral("CARTELLE");
        RefusedRow row = refusedRow(
            table,
            {{QStringLiteral("CODICE_CLIENTE"), QString::number(patient)},
             {QStringLiteral("NUMERO_CARTELLA"),
              charts.fieldByName(QStringLiteral("NUMERO_CARTELLA")).asText()}},
            e, conversionRefusal(diary, db::Value::fromText(added, db::TextEncoding::Utf8)));
        summary.refused.append(row);
        return false;
    }
    return true;
}

// A note's characters from its own character set; a byte that means no
// character there makes the notes of its patient a refusal, reported once.
std::optional<QString> noteCharacters(const db::Field& testo, std::optional<Refusal>& refusal) {
    const db::Value& v = testo.asValue();
    if (v.isNull())
        return QString();
    if (v.kind() != db::Value::Kind::Text || !db::knowsCharSet(v.charSet()))
        return v.asText();
    const QByteArray bytes = v.asBytes();
    qsizetype at = 0;
    std::optional<QString> text = db::decodeExactly(bytes, v.charSet(), &at);
    if (!text && !refusal) {
        Refusal r;
        r.kind = RefusalKind::UndefinedByte;
        r.column = QStringLiteral("NOTE_CLINICHE");
        r.character = QStringLiteral("0x%1").arg(
            static_cast<unsigned char>(at < bytes.size() ? bytes[at] : 0), 2, 16, QLatin1Char('0'));
        r.charSet = db::charSetName(v.charSet());
        refusal = r;
    }
    return text;
}

void refuseNotes(db::Query& charts, const Refusal& refusal, std::int64_t patient,
                 ImportSummary& summary) {
    const db::DbError error = db::DbError::ofKind(
        db::Fault::Conversion,
        QCoreApplication::translate("NotesConversion",
                                    "A note of patient %1 holds the byte %2, which means no "
                                    "character in the character set %3")
            .arg(patient)
            .arg(refusal.character, refusal.charSet));
    summary.refused.append(
        refusedRow(QStringLiteral("CARTELLE"),
                   {{QStringLiteral("CODICE_CLIENTE"), QString::number(patient)},
                    {QStringLiteral("NUMERO_CARTELLA"),
                     charts.fieldByName(QStringLiteral("NUMERO_CARTELLA")).asText()}},
                   error, refusal));
}

} // namespace

void appendNotesToDiaries(db::Connection& source, db::Connection& target,
                          const NotesOptions& options, ImportSummary& summary) {
    // Every patient of the target file, those copied and those it held
    // before, walked in code order beside the source's notes and the
    // target's charts in the same order: one patient's notes in memory at a
    // time, and one pass over each table instead of two queries per patient.
    // A null code reads as 0, as the patient's query parameter would; nulls
    // come first in this order.
    const std::shared_ptr<const db::CatalogueNames> from = db::catalogueNames(source);
    const std::shared_ptr<const db::CatalogueNames> to = db::catalogueNames(target);
    db::Query patients(target, to->sql(QStringLiteral("select {ANAGRAFICA.CODICE_CLIENTE} from "
                                                      "{ANAGRAFICA} order by "
                                                      "{ANAGRAFICA.CODICE_CLIENTE}")));
    patients.open();
    db::Field& code = patients.fieldByName(QStringLiteral("codice_cliente"));
    // Through a server a count is a round trip, and counting inside the walk
    // would make the engine hold every code.
    const std::int64_t total =
        options.patientsInTarget
            ? *options.patientsInTarget
            : db::Query(target, to->sql(QStringLiteral("select count(*) from {ANAGRAFICA}")))
                  .firstInt();
    std::int64_t walked = 0;
    std::int64_t nullCodes = 0;
    for (; !patients.eof() && code.isNull(); patients.next())
        ++nullCodes;
    walked = nullCodes;
    std::int64_t reported = walked;
    report(options, walked, total);

    // Each patient's notes in the order the source stores them (record
    // order), which is the order the patient's own query returns them in
    // practice: through the index on the code, whose bitmap is walked in
    // record order, or through a natural scan. The engine's sort of equal
    // codes alone keeps no order. Only these keys are sorted and each row is
    // then read by its db_key, as sorting whole rows would take engine memory
    // for every long text. The source reads them ahead while the diaries are
    // written.
    PatientCursor notes(source,
                        from->sql(QStringLiteral("select n.{NOTE.CODICE_CLIENTE}, n.{NOTE.DATA}, "
                                                 "n.{NOTE.TESTO} from (select rdb$db_key as k "
                                                 "from {NOTE} where {NOTE.CODICE_CLIENTE} is not "
                                                 "null order by {NOTE.CODICE_CLIENTE}, %1) s "
                                                 "join {NOTE} n on n.rdb$db_key = s.k"))
                            .arg(db::recordNumberSql()),
                        QStringLiteral("notes"), true);
    db::Field& data = notes.query().fieldByName(QStringLiteral("data"));
    db::Field& testo = notes.query().fieldByName(QStringLiteral("testo"));

    // The first chart of each patient in this order is the latest one, as a
    // query for the patient's first chart by descending opening date finds.
    // Only the keys are sorted here too, each row then read by its db_key,
    // with the columns the diary's update needs alone. Leaving out the
    // older charts in the query cost the engine more than reading them.
    PatientCursor charts(
        target,
        to->sql(QStringLiteral("select c.{CARTELLE.CODICE_CLIENTE}, c.{CARTELLE.NUMERO_CARTELLA}, "
                               "c.{CARTELLE.NOTE_CLINICHE} from (select rdb$db_key as k from "
                               "{CARTELLE} where {CARTELLE.CODICE_CLIENTE} is not null order by "
                               "{CARTELLE.CODICE_CLIENTE}, {CARTELLE.DATA_APERTURA} desc) s join "
                               "{CARTELLE} c on c.rdb$db_key = s.k")),
        QStringLiteral("charts"));
    db::Field& diary = charts.query().fieldByName(QStringLiteral("NOTE_CLINICHE"));
    const int diaryCharSet = db::knowsCharSet(static_cast<int>(diary.info().charSet))
                                 ? static_cast<int>(diary.info().charSet)
                                 : db::charSetOf(target.textEncoding());

    // Through a server the diaries are stored in groups; a diary the target
    // will not take stops the conversion, as storing it at once would.
    const std::unique_ptr<db::RowSink> diaries =
        db::makeRowSink(charts.query(), [](std::int64_t, const db::DbError* refusal) {
            if (refusal)
                throw isRowFault(*refusal) ? *refusal
                                           : asRunFault(*refusal, QStringLiteral("CARTELLE"));
        });
    std::int64_t converted = 0;
    std::int64_t previous = 0;
    bool first = true;
    while (!patients.eof() || nullCodes > 0) {
        if (stopped(options))
            throw ImportStopped();
        // The next patient and how often the target lists it: each listing
        // gets the notes once, as each row of the patient walk would.
        std::int64_t patient = 0;
        std::int64_t times = 0;
        const bool zeroNext = nullCodes > 0 && (patients.eof() || code.asInt() >= 0);
        if (zeroNext) {
            times = nullCodes;
            nullCodes = 0;
        } else {
            patient = code.asInt();
        }
        if (!first && patient < previous)
            throw db::DbError(
                QCoreApplication::translate("NotesConversion",
                                            "The patients do not come in code order: code %1 "
                                            "after %2")
                    .arg(patient)
                    .arg(previous));
        first = false;
        previous = patient;
        for (; !patients.eof() && code.asInt() == patient; patients.next())
            ++times, ++walked;

        QString text;
        std::optional<Refusal> undecodable;
        if (notes.at(patient, &summary.notesPatientNotInTarget)) {
            do {
                if (stopped(options))
                    throw ImportStopped();
                const std::optional<QString> note = noteCharacters(testo, undecodable);
                text += data.asText();
                text += QLatin1Char(' ');
                if (note)
                    text += *note;
                text += QLatin1String("\r\n");
                notes.next();
            } while (!notes.eof() && notes.code() == patient);
        }
        if (!text.isEmpty()) {
            if (charts.at(patient) && undecodable) {
                refuseNotes(charts.query(), *undecodable, patient, summary);
            } else if (charts.at(patient)) {
                const QString blocks = text.repeated(times);
                // An empty target holds the source's diaries only, and
                // reading each would cost a pass over it. Notes the diary
                // cannot hold cannot end it either.
                const std::optional<QByteArray> addedBytes =
                    options.diaryMayHoldNotes ? db::encodeExactly(blocks, diaryCharSet)
                                              : std::nullopt;
                if (addedBytes && diaryEndsWith(diary.asValue(), *addedBytes)) {
                    // A run before this one appended them already.
                    summary.notesAlreadyInDiary.append(patient);
                } else if (appendNotes(charts.query(), diary,
                                       (diaryEndsLine(diary.asValue()) ? QString()
                                                                       : QStringLiteral("\r\n")) +
                                           blocks,
                                       patient, summary)) {
                    diaries->store(charts.query(), converted++);
                    summary.notesConverted.append(patient);
                }
            } else {
                // A patient with notes but no chart gets none made up: the
                // notes wait.
                summary.notesWithoutChart.append(patient);
            }
        }
        if (walked - reported >= 64) {
            reported = walked;
            report(options, walked, total);
        }
    }
    diaries->finish();
    // Notes of codes past the target's last patient.
    notes.at(std::numeric_limits<std::int64_t>::max(), &summary.notesPatientNotInTarget);
    report(options, total, total);
}

} // namespace migration
