// SPDX-License-Identifier: Apache-2.0

#include "migration/certificate/Certificate.h"

#include "common/ProgramVersion.h"
#include "common/SameFile.h"
#include "db/Connection.h"
#include "migration/certificate/CertificateDocument.h"
#include "migration/certificate/MachineAccount.h"
#include "migration/certificate/PdfPages.h"
#include "migration/guards/ColumnsNotCarried.h"

#include <QCoreApplication>
#include <QLocale>

namespace migration {

// When not wanted, facts_ stays at its defaults, and both write methods return true without
// touching any file.
MigrationCertificate::MigrationCertificate(CertificateKind kind, const QString& program,
                                           const db::Connection& source,
                                           const db::Connection& target, bool wanted)
    : wanted_(wanted) {
    if (!wanted_)
        return;
    facts_.kind = kind;
    facts_.program = program;
    facts_.started = QDateTime::currentDateTime();
    facts_.account = machineAccount();
    // The source is hashed here, at the start, so the certificate shows it as the run read it. An
    // import's target is hashed only at write time.
    facts_.source = databaseFileFacts(source);
    // A comparison writes nothing: both files as it reads them.
    if (kind == CertificateKind::Comparison)
        facts_.target = databaseFileFacts(target);
}

bool MigrationCertificate::writeImport(const QString& path, const ReportRun& run,
                                       const ImportSummary& summary, db::Connection& source,
                                       db::Connection& target, const QString& fullList, Files files,
                                       QString* error) {
    // A trial (dryRun) or an empty path counts as success with nothing written.
    if (!wanted_ || path.isEmpty() || summary.dryRun)
        return true;
    path_ = path;
    facts_.status = run.status;
    facts_.error = run.error;
    facts_.outcomeUnknown = run.outcomeUnknown;
    facts_.summary = summary;
    facts_.fullList = fullList;
    // Only a link that has just answered is asked: after an error it may be
    // gone, or hang.
    if (summary.completed()) {
        addIdentity(facts_.source, source);
        addIdentity(facts_.target, target);
    }
    // Released drops both links before the target is hashed below, so the hash covers what the
    // engine writes as it closes the file.
    if (files == Files::Released) {
        source.disconnect();
        target.disconnect();
    }
    // databaseFileFacts replaces the whole target record, so the identity read over the live link
    // is saved and put back.
    const db::DatabaseIdentity identity = facts_.target.identity;
    facts_.target = databaseFileFacts(target);
    facts_.target.identity = identity;
    return write(error);
}

bool MigrationCertificate::writeComparison(const QString& path, const ComparisonResult* result,
                                           const QList<TableColumnsNotCarried>& notCarried,
                                           int status, const QString& failure,
                                           db::Connection& source, db::Connection& target,
                                           const QString& fullList, QString* error) {
    if (!wanted_ || path.isEmpty())
        return true;
    path_ = path;
    facts_.status = status;
    facts_.error = failure;
    // With no result, the verification stays empty; proofSection then says the comparison failed
    // or was not made.
    if (result)
        facts_.summary.verification = *result;
    // The comparison's tables carry only the columns not carried. Their read, stored and refused
    // counts keep their defaults.
    for (const TableColumnsNotCarried& t : notCarried) {
        TableCount columns;
        columns.table = t.table;
        for (const auto& [column, rows] : t.sourceOnly)
            columns.sourceOnly.append({column, rows});
        columns.targetOnly = t.targetOnly;
        facts_.summary.tables.append(columns);
    }
    facts_.fullList = fullList;
    // The identity is asked only when the comparison finished, the same rule writeImport applies
    // to a completed import.
    if (result) {
        addIdentity(facts_.source, source);
        addIdentity(facts_.target, target);
    }
    return write(error);
}

// Only files without a host are compared with the certificate's path; a remote database's path
// does not name a file here.
bool MigrationCertificate::write(QString* error) {
    // Never over a database of the run, whatever name leads to it.
    for (const DatabaseFileFacts* f : {&facts_.source, &facts_.target})
        if (f->host.isEmpty() && IsSameFile(path_, f->path)) {
            *error = QCoreApplication::translate(
                         "Certificate",
                         "cannot write the certificate \"%1\": it is a database of the run")
                         .arg(path_);
            return false;
        }
    // The end time is stamped when the PDF is made, not when the run's work stopped.
    facts_.ended = QDateTime::currentDateTime();
    const QString heading = QStringLiteral("%1 · QVImpKardelo %2 · %3")
                                .arg(certificateTitle(), programVersion(),
                                     QLocale().toString(facts_.started, QLocale::ShortFormat));
    // The footer carries the first 16 characters of the target's hash, and nothing when the target
    // could not be hashed.
    const QString footing =
        facts_.target.sha256.isEmpty()
            ? QString()
            : QCoreApplication::translate("Certificate", "Quelvar file SHA-256 %1…")
                  .arg(facts_.target.sha256.left(16));
    const PdfPages pages(heading, footing);
    // The lambda fills the document from facts_ with the width pages.write passes it; write's
    // result and error become this method's.
    return pages.write(
        path_, certificateTitle(),
        [this](QTextDocument& d, qreal width) { fillCertificate(d, facts_, width); }, error);
}

// For example, "run.json" or "run.JSON" gives "run.pdf", while "run.txt" gives "run.txt.pdf".
QString certificatePathFor(const QString& reportFile) {
    if (reportFile.endsWith(QLatin1String(".json"), Qt::CaseInsensitive))
        return reportFile.chopped(5) + QStringLiteral(".pdf");
    return reportFile + QStringLiteral(".pdf");
}

} // namespace migration
