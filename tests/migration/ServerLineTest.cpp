// SPDX-License-Identifier: Apache-2.0

#include "MigrationTestSupport.h"
#include "db/DbError.h"
#include "migration/report/RefusalWording.h"
#include "support/TempFirebird.h"

#include <gtest/gtest.h>

namespace {

// The engine's own errors, put on one line: the lines its heading codes
// lead with go, whatever the words; the reason stays whole.
TEST(ServerLine, DropsTheLinesOfHeadingCodesOnly) {
    qvtest::TempFirebird file;
    qvtest::run(file.connection(),
                {"create table voci (codice varchar(2))", "create exception avviso 'x'"});
    const struct {
        const char* statement;
        const char* line;
    } cases[] = {
        {"select * from nessuna", "Table unknown; NESSUNA; At line 1, column 15"},
        {"insert into voci values ('lungo')",
         "string right truncation; expected length 2, actual 5"},
        // A text of the operator's that reads like a heading is no heading.
        {"execute block as begin exception avviso 'Dynamic SQL Error'; end",
         "exception 1; AVVISO; Dynamic SQL Error; At block line: 1, col: 24"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.statement);
        try {
            file.connection().execute(QString::fromLatin1(c.statement));
            ADD_FAILURE() << "the engine took it";
        } catch (const db::DbError& e) {
            EXPECT_EQ(migration::RefusalWording::serverLine(e.engineText(), e.codes()), c.line)
                << e.engineText().toStdString();
        }
    }
}

// Without the engine's codes, or with a heading alone, nothing is dropped.
TEST(ServerLine, KeepsWhatNoCodeMarksAsAHeading) {
    EXPECT_EQ(migration::RefusalWording::serverLine("Dynamic SQL Error\n-Table unknown", {}),
              "Dynamic SQL Error; Table unknown");
    EXPECT_EQ(migration::RefusalWording::serverLine("Dynamic SQL Error", {335544569}),
              "Dynamic SQL Error");
    EXPECT_EQ(migration::RefusalWording::serverLine("a  value\n\nof ours\n", {335544334}),
              "a value; of ours");
}

} // namespace
