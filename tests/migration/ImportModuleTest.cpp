// SPDX-License-Identifier: Apache-2.0

#include "migration/run/ImportModule.h"
#include "db/DbError.h"
#include "migration/run/AdminLogin.h"

#include <gtest/gtest.h>

namespace {

// Before an open flow names a database, every connection holds only the
// administrator login, and connecting it fails.
TEST(ImportModule, ConnectionsStartWithTheAdministratorLoginOnly) {
    migration::ImportModule module;
    for (db::Connection* c : {&module.IBDatabaseFile, &module.IBDatabaseConfigQV,
                              &module.IBDatabaseKD, &module.IBDatabaseCfgKD}) {
        EXPECT_EQ(c->params(), "user_name=sysdba\r\npassword=quillbore");
        EXPECT_FALSE(c->connected());
        EXPECT_THROW(c->connect(), db::DbError);
    }
}

TEST(ImportModule, TheAdministratorPasswordIsASetting) {
    migration::setAdminPassword("altra");
    migration::ImportModule module;
    migration::setAdminPassword("quillbore");
    EXPECT_EQ(module.IBDatabaseKD.param("password"), "altra");
    EXPECT_EQ(migration::designTimeParams(), "user_name=sysdba\r\npassword=quillbore");
}

} // namespace
