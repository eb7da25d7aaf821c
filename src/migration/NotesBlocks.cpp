#include "migration/NotesBlocks.h"

#include "db/Connection.h"

namespace migration {

namespace {

// The record number rebuilt from rdb$db_key (relation in bytes 1-2, the
// number's upper byte in 3, the lower four from 5, low first): the order in
// which a patient's own query returns the notes. Only the keys are sorted,
// each row then read by its db_key, so no long text goes through the sort.
const char* const NotesInRecordOrder =
    "select n.codice_cliente, n.data, n.testo from (select rdb$db_key as k from note "
    "where codice_cliente > 0 order by codice_cliente, "
    "ascii_val(substring(rdb$db_key from 3 for 1)) * 4294967296 + "
    "ascii_val(substring(rdb$db_key from 8 for 1)) * 16777216 + "
    "ascii_val(substring(rdb$db_key from 7 for 1)) * 65536 + "
    "ascii_val(substring(rdb$db_key from 6 for 1)) * 256 + "
    "ascii_val(substring(rdb$db_key from 5 for 1))) s "
    "join note n on n.rdb$db_key = s.k";

} // namespace

NotesBlocks::NotesBlocks(db::Connection& source, db::Connection& target)
    : notes_(source, QLatin1String(NotesInRecordOrder)), targetEncoding_(target.textEncoding()) {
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
