// SPDX-License-Identifier: Apache-2.0

#include "sample/SampleTableWriter.h"

#include "db/CharacterSet.h"
#include "db/DbError.h"
#include <QCoreApplication>

namespace sample {

// Maps each variant alternative to its db::Value factory: monostate becomes null, Binary a blob,
// and QByteArray a text tagged as Windows-1252.
db::Value toDbValue(const SampleValue& value) {
    struct Visitor {
        db::Value operator()(std::monostate) const { return db::Value::null(); }
        db::Value operator()(std::int64_t v) const { return db::Value::fromInt(v); }
        db::Value operator()(Currency v) const { return db::Value::fromCurrency(v); }
        // The generators' texts are Windows-1252; a column of another set
        // takes the same characters.
        db::Value operator()(const QByteArray& v) const {
            return db::Value::fromBytes(v).inCharSet(db::CharSetId::Win1252);
        }
        db::Value operator()(const Binary& v) const { return db::Value::fromBlob(v.bytes); }
        db::Value operator()(QDate v) const { return db::Value::fromDate(v); }
        db::Value operator()(const QDateTime& v) const { return db::Value::fromDateTime(v); }
    };
    return std::visit(Visitor{}, value);
}

SampleTableWriter::SampleTableWriter(db::Connection& connection, const SampleTable& table)
    : query_(connection, QStringLiteral("select * from ") + table.name) {
    query_.open();
    for (const QString& column : table.columns) {
        const QString name = QString(column).remove(QLatin1Char('"'));
        bool found = false;
        // Names are compared without quotes and letter case, and the first matching field is
        // taken, so fieldOf_ lines up index for index with table.columns and with each row's
        // values.
        for (int f = 0; f < query_.fieldCount() && !found; ++f) {
            if (query_.field(f).name().compare(name, Qt::CaseInsensitive) == 0) {
                fieldOf_.push_back(f);
                found = true;
            }
        }
        // A layout column the table lacks stops construction with DbError, before any row is
        // appended.
        if (!found)
            throw db::DbError(QCoreApplication::translate("SampleTableWriter",
                                                          "Column \"%1\" not found in table %2")
                                  .arg(name, table.name));
    }
}

namespace {

// What an older practice's file would hold where the sample's text has a
// character the column's set lacks: the letter without its accents, plain
// dashes and quotes, "EUR" for the euro sign.
db::Value asTheSetHoldsIt(const db::Value& v, int charSet) {
    // A value passes unchanged if it is not text, if the column's set is unknown, or if that set
    // encodes the same way as the value's own; a text the set can encode whole also passes
    // unchanged.
    if (v.kind() != db::Value::Kind::Text || !db::knowsCharSet(charSet) ||
        db::sameEncoding(v.charSet(), charSet))
        return v;
    const QString text = v.asText();
    if (db::encodeExactly(text, charSet))
        return v;
    QString plain;
    for (const QChar c : text) {
        // The text is rebuilt one character at a time: characters the set holds are kept, and the
        // listed dash, quote and euro code points get their ASCII replacements.
        if (db::encodeExactly(QString(c), charSet)) {
            plain += c;
            continue;
        }
        switch (c.unicode()) {
        case 0x2013:
        case 0x2014:
            plain += QLatin1Char('-');
            continue;
        case 0x2018:
        case 0x2019:
            plain += QLatin1Char('\'');
            continue;
        case 0x201C:
        case 0x201D:
            plain += QLatin1Char('"');
            continue;
        case 0x20AC:
            plain += QStringLiteral("EUR");
            continue;
        default:
            break;
        }
        // Compatibility decomposition puts the base letter first, for example "è" gives "e" plus a
        // combining accent and left(1) keeps "e". An empty result, or a first character at or
        // above 0x80, becomes "?".
        const QString bare = QString(c).normalized(QString::NormalizationForm_KD);
        plain += bare.isEmpty() || bare[0].unicode() >= 0x80 ? QStringLiteral("?") : bare.left(1);
    }
    // The rebuilt text is encoded in the column's set and tagged with it, so the field gets bytes
    // already in that set.
    return db::Value::fromBytes(*db::encodeExactly(plain, charSet)).inCharSet(charSet);
}

} // namespace

void SampleTableWriter::write(const SampleRow& row) {
    query_.append();
    // Values are taken by position, and row.at throws std::out_of_range on a short row. Each value
    // is converted, then adjusted to its field's character set.
    for (std::size_t c = 0; c < fieldOf_.size(); ++c) {
        db::Field& field = query_.field(fieldOf_[c]);
        field.setValue(
            asTheSetHoldsIt(toDbValue(row.at(c)), static_cast<int>(field.info().charSet)));
    }
    // Every row is posted at once; written_ grows only after post returns.
    query_.post();
    ++written_;
}

} // namespace sample
