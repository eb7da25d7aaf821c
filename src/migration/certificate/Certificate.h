// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "migration/certificate/CertificateFacts.h"
#include "migration/report/ImportReport.h"

#include <QList>
#include <QString>

namespace db {
class Connection;
}

namespace migration {

struct TableColumnsNotCarried;

// The migration certificate ("Verbale di migrazione") of one run: an A4 PDF
// in the operator's language that the practice can read, sign and keep. Made
// as the run begins, which fixes the time and the source's hash as the run
// reads it; written at the end, beside the run's JSON report. A trial
// writes none.
class MigrationCertificate {
public:
    // program names the front door ("qvimp pazienti", "QVImpKardelo");
    // without wanted the object reads nothing and writes nothing.
    MigrationCertificate(CertificateKind kind, const QString& program, const db::Connection& source,
                         const db::Connection& target, bool wanted = true);

    // Whether the run is over with the certificate: its files are then let
    // go before the target is hashed, since the engine writes into a file
    // as it closes it.
    enum class Files { KeptOpen, Released };

    // The certificate of an import at path, its target hashed now, after the
    // commit. Writes nothing for a trial or an empty path. False with *error
    // set when it cannot be written.
    bool writeImport(const QString& path, const ReportRun& run, const ImportSummary& summary,
                     db::Connection& source, db::Connection& target, const QString& fullList,
                     Files files, QString* error);
    // The certificate of a comparison; result is null when it did not finish.
    bool writeComparison(const QString& path, const ComparisonResult* result,
                         const QList<TableColumnsNotCarried>& notCarried, int status,
                         const QString& failure, db::Connection& source, db::Connection& target,
                         const QString& fullList, QString* error);

private:
    bool write(QString* error);

    bool wanted_;
    QString path_;
    CertificateFacts facts_;
};

// Where the certificate of a run whose JSON report is reportFile goes: the
// same name with ".pdf" for ".json".
QString certificatePathFor(const QString& reportFile);

} // namespace migration
