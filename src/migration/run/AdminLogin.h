// SPDX-License-Identifier: Apache-2.0

#pragma once

#include <QString>

namespace migration {

// The administrator login that every connection of the imports starts with.
// The password is a setting: the build may give another default
// (QV_ADMIN_PASSWORD) and a front door may replace it at run time.
QString adminPassword();
void setAdminPassword(const QString& password);

// "user_name=sysdba" and "password=" with the administrator password, one per
// line: what a connection holds before an open flow names its database.
QString designTimeParams();

} // namespace migration
