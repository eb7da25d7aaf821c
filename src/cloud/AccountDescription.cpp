// SPDX-License-Identifier: Apache-2.0

#include "cloud/AccountDescription.h"

#include <QJsonDocument>

namespace AccountDescription {

// Serializes all twelve account members under keys equal to the field names, as one compact JSON
// object with no whitespace.
QString ToText(const TRecCloud& account) {
    const QJsonObject description{
        {QStringLiteral("tipo"), account.tipo},
        {QStringLiteral("usercloud"), account.usercloud},
        {QStringLiteral("pwdcloud"), account.pwdcloud},
        {QStringLiteral("host_ftp"), account.host_ftp},
        {QStringLiteral("user_ftp"), account.user_ftp},
        {QStringLiteral("pwd_ftp"), account.pwd_ftp},
        {QStringLiteral("port_ftp"), account.port_ftp},
        {QStringLiteral("schema"), account.schema},
        {QStringLiteral("host"), account.host},
        {QStringLiteral("user"), account.user},
        {QStringLiteral("pwd"), account.pwd},
        {QStringLiteral("port"), account.port},
    };
    // QJsonDocument::toJson yields UTF-8 bytes, hence fromUtf8.
    return QString::fromUtf8(QJsonDocument(description).toJson(QJsonDocument::Compact));
}

// Both a syntax error and valid JSON that is not an object, such as an array, give no value.
std::optional<QJsonObject> Parse(const QString& text) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

QString Member(const QJsonObject& description, const QString& key) {
    // QJsonValue::toString returns an empty string for a missing key or a non-string value, such
    // as a number.
    return description.value(key).toString();
}

} // namespace AccountDescription
