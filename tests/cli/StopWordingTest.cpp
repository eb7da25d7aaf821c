// SPDX-License-Identifier: Apache-2.0

#include "cli/StopOnInterrupt.h"
#include "common/Translations.h"
#include "migration/run/ImportModule.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

// What a stop that takes long says it waits for: a server only when the run
// goes through one.
TEST(StopWording, NamesWhatTheStopWaitsFor) {
    // Each case gives a source and a target host, where an empty host means a local file, and says
    // whether the waiting text should mention a server.
    struct Case {
        const char* what;
        const char* sourceHost;
        const char* targetHost;
        bool server;
    };
    const Case cases[] = {
        {"both files local", "", "", false},
        {"the target through a server", "", "studio", true},
        {"the source through a server", "studio", "", true},
    };
    // Runs every case in one language: the engine wording must appear exactly when neither file
    // goes through a server.
    const auto check = [&](const QString& engine) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            migration::ImportModule module;
            // A non-empty host adds a Server line, e.g. "studio" gives
            // "DriverID=FB\r\nServer=studio\r\nDatabase=…"; an empty host leaves it out.
            const auto params = [](const char* host, const char* file) {
                return QString("DriverID=FB\r\n%1Database=%2\r\nuser_name=SYSDBA")
                    .arg(*host ? QString("Server=%1\r\n").arg(host) : QString(), file);
            };
            module.IBDatabaseKD.setParams(params(c.sourceHost, "/dati/kardelo_pazienti.fdb"));
            module.IBDatabaseFile.setParams(params(c.targetHost, "/dati/quelvar_pazienti.fdb"));
            const QString text = StopOnInterrupt::waitingText(module);
            EXPECT_EQ(text.contains("server"), c.server) << text.toStdString();
            EXPECT_EQ(text.contains(engine), !c.server) << text.toStdString();
            EXPECT_TRUE(text.contains("Ctrl-C")) << text.toStdString();
        }
    };
    check("database engine in this program");
    // With the Italian translations installed, waitingText answers in Italian, so the same cases
    // are checked against the Italian engine wording.
    const InstalledTranslations italian{QLocale(QLocale::Italian, QLocale::Italy)};
    ASSERT_TRUE(italian.ours());
    check("motore di database di questo programma");
}

} // namespace
