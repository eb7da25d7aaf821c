// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "migration/certificate/CertificateFacts.h"

#include <QString>

class QTextDocument;

namespace migration {

// At most this many refused rows or differences are listed; the rest are
// counted, with the file that lists them all.
constexpr int CertificateListLimit = 150;

// The certificate's title in the operator's language ("Verbale di
// migrazione").
QString certificateTitle();

// Fills the document with the certificate's text, its tables and its chart,
// for pages `width` device units wide.
void fillCertificate(QTextDocument& document, const CertificateFacts& facts, qreal width);

} // namespace migration
