#include "migration/verify/NotesBlocks.h"

#include "db/CatalogueNames.h"
#include "db/Connection.h"
#include "db/RecordOrder.h"

namespace migration {

namespace {

// The notes in patient and record order (the order a patient's own query
// returns them in). Only the keys are sorted, each row then read by its
// db_key, so no long text goes through the sort.
QString notesInRecordOrder(db::Connection& source) {
    return db::catalogueNames(source)
        ->sql(QStringLiteral("select n.{NOTE.CODICE_CLIENTE}, n.{NOTE.DATA}, n.{NOTE.TESTO} from "
                             "(select rdb$db_key as k from {NOTE} where {NOTE.CODICE_CLIENTE} > 0 "
                             "order by {NOTE.CODICE_CLIENTE}, %1) s join {NOTE} n on "
                             "n.rdb$db_key = s.k"))
        .arg(db::recordNumberSql());
}

} // namespace

NotesBlocks::NotesBlocks(db::Connection& source, db::Connection& target)
    : notes_(source, notesInRecordOrder(source)), targetEncoding_(target.textEncoding()) {
    notes_.open();
    code_ = &notes_.field(0);
    data_ = &notes_.field(1);
    testo_ = &notes_.field(2);
}

void NotesBlocks::skipTo(std::int64_t patient) {
    while (!notes_.eof() && code_->asInt() < patient)
        notes_.next();
}

QByteArray NotesBlocks::blockOf(std::int64_t patient) {
    skipTo(patient);
    QByteArray block;
    for (; !notes_.eof() && code_->asInt() == patient; notes_.next()) {
        block += db::Value::encode(data_->asText(), targetEncoding_);
        block += ' ';
        block += testo_->asBytes();
        block += "\r\n";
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
