// SPDX-License-Identifier: Apache-2.0

#include "sample/SqlScript.h"

#include <gtest/gtest.h>

using sample::splitSqlScript;

TEST(SqlScript, SplitsOnTheCurrentTerminatorOnly) {
    struct Case {
        const char* name;
        QString script;
        QStringList expected;
    };
    const Case cases[] = {
        {"plain statements",
         "CREATE TABLE A (X INTEGER);\n\nCREATE GENERATOR G;\n",
         {"CREATE TABLE A (X INTEGER)", "CREATE GENERATOR G"}},
        {"terminator inside quotes and comments",
         "INSERT INTO A VALUES ('a;b', 'it''s;');\n-- note; here\n/* x; y */ SELECT 1 FROM "
         "\"T;1\";",
         {"INSERT INTO A VALUES ('a;b', 'it''s;')", "-- note; here\n/* x; y */ SELECT 1 FROM "
                                                    "\"T;1\""}},
        {"set term around a trigger",
         "SET TERM ^ ;\nCREATE TRIGGER T FOR A BEFORE INSERT AS\nBEGIN\n  NEW.X = 1;\nEND^\n"
         "SET TERM ; ^\nDROP TABLE B;",
         {"CREATE TRIGGER T FOR A BEFORE INSERT AS\nBEGIN\n  NEW.X = 1;\nEND", "DROP TABLE B"}},
        {"comments only between statements",
         "-- header\n/* block */\nDROP TABLE A;\n-- tail\n",
         {"-- header\n/* block */\nDROP TABLE A"}},
        {"last statement without terminator",
         "DROP TABLE A;\nDROP TABLE B",
         {"DROP TABLE A", "DROP TABLE B"}},
    };
    // The name is streamed with any mismatch, so a failure shows which script broke.
    for (const Case& c : cases)
        EXPECT_EQ(splitSqlScript(c.script), c.expected) << c.name;
}
