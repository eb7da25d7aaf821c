// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "migration/certificate/DatabaseFileFacts.h"
#include "migration/report/ImportSummary.h"

#include <QDateTime>
#include <QString>

namespace migration {

enum class CertificateKind { PatientFile, PriceLists, Comparison };

// Everything the certificate of one run shows.
struct CertificateFacts {
    CertificateKind kind = CertificateKind::PatientFile;
    QString program; // the front door: "qvimp pazienti", "QVImpKardelo"
    QDateTime started, ended;
    QString account; // "user on host"
    DatabaseFileFacts source, target;
    int status = 0; // the exit status qvimp gives the run
    QString error;  // what ended the run early, as the front door worded it
    bool outcomeUnknown = false;
    // The run's summary; a comparison's result is its verification, and its
    // tables carry only the columns not carried.
    ImportSummary summary;
    QString fullList; // the report that lists every refused row; may be empty
};

} // namespace migration
