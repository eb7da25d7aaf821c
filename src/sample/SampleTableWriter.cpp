#include "sample/SampleTableWriter.h"

#include "db/DbError.h"
#include <QCoreApplication>

namespace sample {

db::Value toDbValue(const SampleValue& value) {
    struct Visitor {
        db::Value operator()(std::monostate) const { return db::Value::null(); }
        db::Value operator()(std::int64_t v) const { return db::Value::fromInt(v); }
        db::Value operator()(Currency v) const { return db::Value::fromCurrency(v); }
        db::Value operator()(const QByteArray& v) const { return db::Value::fromBytes(v); }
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
        for (int f = 0; f < query_.fieldCount() && !found; ++f) {
            if (query_.field(f).name().compare(name, Qt::CaseInsensitive) == 0) {
                fieldOf_.push_back(f);
                found = true;
            }
        }
        if (!found)
            throw db::DbError(QCoreApplication::translate("SampleTableWriter",
                                                          "Column \"%1\" not found in table %2")
                                  .arg(name, table.name));
    }
}

void SampleTableWriter::write(const SampleRow& row) {
    query_.append();
    for (std::size_t c = 0; c < fieldOf_.size(); ++c)
        query_.field(fieldOf_[c]).setValue(toDbValue(row.at(c)));
    query_.post();
    ++written_;
}

} // namespace sample
