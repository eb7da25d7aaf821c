// SPDX-License-Identifier: Apache-2.0

#pragma once

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace qvtest {

// What a poppler tool prints for a file; empty when it fails.
inline QString popplerOutput(const QString& tool, const QStringList& args) {
    QProcess p;
    p.start(tool, args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// pdfinfo's report of a PDF ("Pages:", "Page size:", ...).
inline QString pdfInfo(const QString& pdf) {
    return popplerOutput(QStringLiteral("pdfinfo"), {pdf});
}

// The text of a PDF as pdftotext reads it, ligatures ("ﬁ") as their letters
// and runs of white space made one space, so that a cell wrapped over two
// lines reads whole.
inline QString pdfText(const QString& pdf) {
    return popplerOutput(
               QStringLiteral("pdftotext"),
               {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")})
        .normalized(QString::NormalizationForm_KC)
        .simplified();
}

// The same laid out as on the page: a table's row stays on one line.
inline QString pdfLayoutText(const QString& pdf) {
    return popplerOutput(QStringLiteral("pdftotext"),
                         {QStringLiteral("-layout"), QStringLiteral("-enc"),
                          QStringLiteral("UTF-8"), pdf, QStringLiteral("-")})
        .normalized(QString::NormalizationForm_KC);
}

// A file's SHA-256 in hex, read here on its own.
inline QString sha256Of(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&f);
    return QString::fromLatin1(hash.result().toHex());
}

} // namespace qvtest
