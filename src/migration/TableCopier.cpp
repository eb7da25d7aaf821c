#include "migration/TableCopier.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "migration/ImportStopped.h"
#include "migration/RowFault.h"
#include "migration/TableMetadata.h"

#include <QElapsedTimer>
#include <vector>

namespace migration {

namespace {

// One target column and the source column of the same name.
struct ColumnPair {
    db::Field* target;
    db::Field* source;
    // What a null source value becomes. Leaving a column out stores its
    // default; writing null or the default's literal instead stores the same
    // and keeps the columns of every insert alike, so that one prepared
    // statement serves the whole table.
    enum class OnNull { LeaveOut, WriteNull, WriteConstant } onNull;
    QString constant;
};

// Source columns that identify a row in a report.
std::vector<db::Field*> keyFields(db::Query& source) {
    std::vector<db::Field*> key;
    const QString table = source.tableName();
    if (!table.isEmpty()) {
        for (const QString& column : primaryKeyColumns(source.connection(), table)) {
            db::Field* f = source.findField(column);
            if (!f) {
                key.clear();
                break;
            }
            key.push_back(f);
        }
    }
    if (key.empty()) {
        const int first = qMin(3, source.fieldCount());
        for (int i = 0; i < first; ++i)
            key.push_back(&source.field(i));
    }
    return key;
}

// The source row's report: its key, and the database's message with and
// without what we were doing.
RefusedRow refusal(const QString& table, const std::vector<db::Field*>& key, const db::DbError& e) {
    RefusedRow row;
    row.table = table;
    for (db::Field* f : key)
        row.key.append({f->name(), f->asText()});
    const QString lead = QStringLiteral("Cannot store the row in %1:\n").arg(table);
    row.cause = e.message().startsWith(lead) ? e.message().mid(lead.size()) : e.message();
    row.message = lead + row.cause;
    return row;
}

// Closes both queries when an error leaves the copy, so that no cursor
// outlives a connection that the caller closes next.
class CloseOnError {
public:
    CloseOnError(db::Query& a, db::Query& b)
        : a_(a), b_(b), unwinding_(std::uncaught_exceptions()) {}
    ~CloseOnError() {
        if (std::uncaught_exceptions() == unwinding_)
            return;
        try {
            a_.close();
            b_.close();
        } catch (...) {
        }
    }

private:
    db::Query& a_;
    db::Query& b_;
    int unwinding_;
};

} // namespace

TableCopier::TableCopier(db::Query& target, db::Query& source, QString tag, CopyOptions options)
    : target_(target), source_(source), tag_(std::move(tag)), options_(std::move(options)) {}

std::int64_t TableCopier::countSource() {
    if (!options_.progress || !source_.paramNames().isEmpty())
        return 0;
    db::Query count(source_.connection(),
                    QStringLiteral("select count(*) from (%1)").arg(source_.sql()));
    return count.firstInt();
}

void TableCopier::report(std::int64_t done, std::int64_t total, bool force) {
    if (!options_.progress)
        return;
    static thread_local QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    const std::int64_t now = clock.elapsed();
    if (!force && (done == lastReport_ || now - lastReportMs_ < 100))
        return;
    lastReport_ = done;
    lastReportMs_ = now;
    options_.progress(ImportProgress{target_.tableName(), done, total});
}

TableCount TableCopier::run(QList<RefusedRow>& refused) {
    target_.open();
    source_.open();
    CloseOnError closeOnError(target_, source_);

    count_ = TableCount();
    TableCount& count = count_;
    count.table = target_.tableName();
    count.complete = false;
    const std::int64_t total = countSource();
    report(0, total, true);

    const ColumnDefaults defaults = columnDefaults(target_.connection(), count.table);
    std::vector<ColumnPair> pairs;
    for (int i = 0; i < target_.fieldCount(); ++i) {
        db::Field& t = target_.field(i);
        db::Field* s = source_.findField(t.name());
        if (!s)
            continue;
        ColumnPair pair{&t, s, ColumnPair::OnNull::LeaveOut, {}};
        const QString column = (t.info().column.isEmpty() ? t.name() : t.info().column).toUpper();
        if (t.info().relation == count.table) {
            if (!defaults.filled.contains(column)) {
                pair.onNull = ColumnPair::OnNull::WriteNull;
            } else if (defaults.constants.contains(column)) {
                pair.onNull = ColumnPair::OnNull::WriteConstant;
                pair.constant = defaults.constants.value(column);
            }
        }
        pairs.push_back(pair);
    }
    std::vector<db::Field*> key;
    bool keyKnown = false;

    // Correction columns are sought on the first row, so an empty source
    // needs none of them.
    const bool clinica = tag_ == QLatin1String("clinica");
    const bool immagini = tag_ == QLatin1String("immagini");
    const bool contab = tag_ == QLatin1String("contab");
    const bool codici = tag_ == QLatin1String("codici");
    db::Field* fatto = nullptr;
    db::Field* numeroCartella = nullptr;
    db::Field* autoId = nullptr;
    db::Field* tipo = nullptr;
    db::Field* pagato = nullptr;
    db::Field* prezzoTot = nullptr;
    db::Field* prezzo = nullptr;
    db::Field* sourcePatient = nullptr;

    // Builds and stores one row; a value that does not convert for its
    // column fails here as the database's refusal would.
    const auto storeRow = [&](std::int32_t chartNumber) {
        target_.append();
        for (const ColumnPair& p : pairs) {
            const db::Value& v = p.source->asValue();
            if (!v.isNull())
                p.target->setValue(v);
        }

        if (clinica) {
            if (!fatto)
                fatto = &target_.fieldByName(QStringLiteral("FATTO"));
            if (fatto->asText() == QLatin1String("2"))
                fatto->setText(QStringLiteral("0"));
        } else if (immagini) {
            if (!numeroCartella) {
                numeroCartella = &target_.fieldByName(QStringLiteral("NUMERO_CARTELLA"));
                autoId = &target_.fieldByName(QStringLiteral("AUTOID"));
            }
            numeroCartella->setInt(chartNumber);
            autoId->clear();
        } else if (contab) {
            if (!tipo) {
                tipo = &target_.fieldByName(QStringLiteral("TIPO"));
                pagato = &target_.fieldByName(QStringLiteral("PAGATO"));
            }
            if (tipo->asInt() == 1)
                pagato->setText(QStringLiteral("1"));
        } else if (codici) {
            if (!prezzoTot) {
                prezzoTot = &target_.fieldByName(QStringLiteral("PREZZOTOT"));
                prezzo = &target_.fieldByName(QStringLiteral("PREZZO"));
            }
            prezzoTot->setCurrency(prezzo->asCurrency());
        }

        // Only now, so that the corrections above still read null where the
        // source had null.
        for (const ColumnPair& p : pairs) {
            if (p.onNull == ColumnPair::OnNull::LeaveOut || p.target->assigned() ||
                !p.source->isNull())
                continue;
            if (p.onNull == ColumnPair::OnNull::WriteNull)
                p.target->clear();
            else
                p.target->setText(p.constant);
        }

        target_.post();
    };

    for (; !source_.eof(); source_.next()) {
        if (options_.stop && options_.stop->load(std::memory_order_relaxed))
            throw ImportStopped();

        std::int32_t chartNumber = 0;
        if (immagini) {
            if (!sourcePatient)
                sourcePatient = &source_.fieldByName(QStringLiteral("Codice_cliente"));
            chartNumber = options_.chartNumber ? options_.chartNumber(sourcePatient->asInt()) : 0;
        }

        try {
            storeRow(chartNumber);
            ++count.read;
            ++count.stored;
        } catch (const db::DbError& e) {
            target_.cancel();
            // The row that stopped the run is not counted: read stays stored
            // plus refused.
            if (!isRowFault(e))
                throw;
            ++count.read;
            ++count.refused;
            if (!keyKnown) {
                key = keyFields(source_);
                keyKnown = true;
            }
            refused.append(refusal(count.table, key, e));
        }

        if ((count.read & 63) == 0)
            report(count.read, total, false);
    }
    report(count.read, total, true);

    target_.close();
    source_.close();
    count.complete = true;
    return count;
}

} // namespace migration
