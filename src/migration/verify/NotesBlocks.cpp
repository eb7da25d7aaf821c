// SPDX-License-Identifier: Apache-2.0

#include "migration/verify/NotesBlocks.h"

#include "db/Connection.h"
#include "db/catalogue/CatalogueNames.h"
#include "db/catalogue/RecordOrder.h"
#include "migration/verify/ProofText.h"

namespace migration {

namespace {

// How the proof reads the notes' text.
QString noteText(db::Connection& source) {
    const std::shared_ptr<const db::CatalogueNames> names = db::catalogueNames(source);
    db::Query probe(source,
                    names->sql(QStringLiteral("select {NOTE.TESTO} from {NOTE} where 1 = 0")));
    probe.openForAppend();
    return proofColumn(names->sql(QStringLiteral("n.{NOTE.TESTO}")), QStringLiteral("testo"),
                       probe.field(0).info());
}

// The notes in patient and record order (the order a patient's own query
// returns them in). Only the keys are sorted, each row then read by its
// db_key, so no long text goes through the sort.
QString notesInRecordOrder(db::Connection& source) {
    return db::catalogueNames(source)
        ->sql(QStringLiteral("select n.{NOTE.CODICE_CLIENTE}, n.{NOTE.DATA}, %2 from "
                             "(select rdb$db_key as k from {NOTE} where {NOTE.CODICE_CLIENTE} > 0 "
                             "order by {NOTE.CODICE_CLIENTE}, %1) s join {NOTE} n on "
                             "n.rdb$db_key = s.k"))
        .arg(db::recordNumberSql(), noteText(source));
}

} // namespace

NotesBlocks::NotesBlocks(db::Connection& source) : notes_(source, notesInRecordOrder(source)) {
    notes_.setReadAhead(true);
    notes_.open();
    code_ = &notes_.field(0);
    data_ = &notes_.field(1);
    testo_ = &notes_.field(2);
}

void NotesBlocks::skipTo(std::int64_t patient) {
    while (!notes_.eof() && code_->asInt() < patient)
        notes_.next();
}

QString NotesBlocks::blockOf(std::int64_t patient) {
    skipTo(patient);
    QString block;
    for (; !notes_.eof() && code_->asInt() == patient; notes_.next()) {
        block += data_->asText();
        block += QLatin1Char(' ');
        if (!testo_->isNull())
            block +=
                proofCharacters(testo_->asValue()).value_or(QString(QChar::ReplacementCharacter));
        block += QStringLiteral("\r\n");
    }
    return block;
}

std::optional<std::int64_t> NotesBlocks::nextPatientAfter(std::int64_t after) {
    skipTo(after + 1);
    if (notes_.eof())
        return std::nullopt;
    return code_->asInt();
}

} // namespace migration
