// SPDX-License-Identifier: Apache-2.0

#include "migration/copy/TableCorrection.h"

#include "db/Field.h"
#include "db/Query.h"
#include "db/Value.h"

namespace migration {

namespace {

// Every character set the engine has writes "2" as the one byte 0x32: a
// text is compared as its bytes, not decoded for every row.
bool isTwo(const db::Value& v) {
    // Text and blob values are compared as bytes: only a value of exactly one byte, "2", counts as
    // two, so "02" or " 2" does not.
    if (v.kind() == db::Value::Kind::Text || v.kind() == db::Value::Kind::Blob)
        return v.byteSize() == 1 && v.asBytes() == "2";
    // Any other kind, such as a number, counts as two only when its text form is exactly "2".
    return v.asText() == QLatin1String("2");
}

} // namespace

// The tags are compared exactly and with case; an unknown tag leaves the kind None, and apply()
// then changes nothing.
TableCorrection::TableCorrection(db::Query& target, db::Query& source, const QString& tag)
    : target_(target), source_(source) {
    if (tag == QLatin1String("clinica"))
        kind_ = Kind::Clinica;
    else if (tag == QLatin1String("immagini"))
        kind_ = Kind::Immagini;
    else if (tag == QLatin1String("contab"))
        kind_ = Kind::Contab;
    else if (tag == QLatin1String("codici"))
        kind_ = Kind::Codici;
}

void TableCorrection::find(const char* first, const char* second) {
    // Once the first column is set, the lookup is done: apply() calls this on every row, but the
    // columns are sought only on the first, and the pointers serve every later row.
    if (first_)
        return;
    first_ = &target_.fieldByName(QLatin1String(first));
    // Clinica passes no second column, so second_ stays null for it and is never read there.
    if (second)
        second_ = &target_.fieldByName(QLatin1String(second));
}

std::int64_t TableCorrection::sourcePatient() {
    // The source column is sought only when a patient is first asked for, so tables that never ask
    // need no such column.
    if (!sourcePatient_)
        sourcePatient_ = &source_.fieldByName(QStringLiteral("Codice_cliente"));
    return sourcePatient_->asInt();
}

// Runs once per row, after the target row is filled from the source row; chartNumber is read only
// for Immagini.
void TableCorrection::apply(std::int32_t chartNumber) {
    switch (kind_) {
    case Kind::None:
        return;
    case Kind::Clinica:
        find("FATTO", nullptr);
        // Only a value equal to two becomes "0"; every other value keeps what was copied.
        if (isTwo(first_->asValue()))
            first_->setText(QStringLiteral("0"));
        return;
    case Kind::Immagini:
        find("NUMERO_CARTELLA", "AUTOID");
        first_->setInt(chartNumber);
        // The source's key is cleared, so the image takes a new key on the target side rather than
        // the copied one.
        second_->clear();
        return;
    case Kind::Contab:
        find("TIPO", "PAGATO");
        // Only rows whose TIPO reads 1 have PAGATO set to "1"; other rows keep their copied
        // PAGATO.
        if (first_->asInt() == 1)
            second_->setText(QStringLiteral("1"));
        return;
    case Kind::Codici:
        find("PREZZOTOT", "PREZZO");
        // PREZZOTOT is overwritten on every row with PREZZO's amount, whatever PREZZOTOT held.
        first_->setCurrency(second_->asCurrency());
        return;
    }
}

} // namespace migration
