// SPDX-License-Identifier: Apache-2.0

#include "CliTestSupport.h"
#include "cli/NumberText.h"
#include "common/Translations.h"

#include <QLocale>
#include <gtest/gtest.h>

using qvtest::CliRun;
using qvtest::Practice;
using qvtest::runChild;

namespace {

// One locale under test: a trace name, the environment entries given to the child, and the pieces
// of qvimp's help, option error, summary, progress and closing text expected in that language. The
// brace lists below fill the fields in declaration order, so they must keep this order.
struct Language {
    const char* name;
    QStringList environment;
    // What qvimp says in it.
    QString usage, options, sourceOption, unknownFrob, tableHeading, refusedRows, progressRows,
        notEverything;
};

// The Italian texts, shared by the two Italian cases, which differ only in name and environment.
Language italian(const char* name, const QStringList& environment) {
    return {name,
            environment,
            "Uso: qvimp pazienti",
            "Opzioni:",
            "il file pazienti di Kardelo, solo letto",
            "qvimp pazienti: opzione sconosciuta \"--frob\"",
            "Tabella",
            "Righe rifiutate: ",
            " righe",
            "\nConversione File Pazienti terminata, ma non tutto è stato importato: "};
}

const QList<Language>& languages() {
    // Built once, on the first call. The second case clears LC_ALL and sets LANG to C, so only
    // LC_MESSAGES can make qvimp speak Italian.
    static const QList<Language> all = {
        italian("Italian by LC_ALL", {"LANG=it_IT.UTF-8", "LC_ALL=it_IT.UTF-8"}),
        // An empty LC_ALL is no setting.
        italian("Italian by LC_MESSAGES", {"LC_ALL=", "LANG=C.UTF-8", "LC_MESSAGES=it_IT.UTF-8"}),
        {"English under C.UTF-8",
         {"LANG=C.UTF-8", "LC_ALL=C.UTF-8"},
         "Usage: qvimp pazienti",
         "Options:",
         "the Kardelo patient file, only read",
         "qvimp pazienti: unknown option \"--frob\"",
         "Table",
         "Refused rows: ",
         " rows",
         "\nPatient file conversion finished, but not everything was imported: "},
    };
    return all;
}

} // namespace

// The help, an error and an import's summary in the language of the locale;
// what scripts read (exit status, the report's keys, the final message the
// practice knows) is the same in every language.
TEST(Language, QvimpSpeaksTheLanguageOfItsLocale) {
    // Each locale runs three children: help, a refused option, then a full import with a report.
    for (const Language& l : languages()) {
        SCOPED_TRACE(l.name);
        const CliRun help = runChild({"pazienti", "--help"}, l.environment);
        EXPECT_EQ(help.status, 0);
        EXPECT_TRUE(help.out.startsWith(l.usage)) << help.out.toStdString();
        EXPECT_TRUE(help.out.contains("\n" + l.options + "\n")) << help.out.toStdString();
        EXPECT_TRUE(help.out.contains(l.sourceOption)) << help.out.toStdString();
        // Option names are not translated, so this holds in every language.
        EXPECT_TRUE(help.out.contains("--allow-nonempty-target")) << help.out.toStdString();

        Practice p;
        // Status 2 is the usage error, checked by the message's opening words in the locale's
        // language.
        const CliRun wrong = runChild(
            {"pazienti", "--source", p.sourcePatients(), "--target", p.targetPatients(), "--frob"},
            l.environment);
        EXPECT_EQ(wrong.status, 2);
        EXPECT_TRUE(wrong.err.startsWith(l.unknownFrob)) << wrong.err.toStdString();

        const QString report = p.path("rapporto.json");
        const CliRun run = runChild({"pazienti", "--source", p.sourcePatients(), "--target",
                                     p.targetPatients(), "--report", report},
                                    l.environment);
        // Status 3: the sample practice has refused rows, which the refused-rows line below also
        // shows.
        EXPECT_EQ(run.status, 3) << run.err.toStdString();
        EXPECT_TRUE(run.out.startsWith(l.tableHeading + " ")) << run.out.toStdString();
        EXPECT_TRUE(run.out.contains("\n" + l.refusedRows)) << run.out.toStdString();
        // Rows were refused: the window's words in the locale's language, not
        // the success sentence.
        EXPECT_TRUE(run.out.contains(l.notEverything)) << run.out.toStdString();
        EXPECT_FALSE(run.out.contains("terminata con successo")) << run.out.toStdString();
        // Progress goes to standard error as "ANAGRAFICA: read/total" followed by the locale's
        // word for rows, for example " righe" in Italian.
        EXPECT_TRUE(run.err.contains(QRegularExpression("^ANAGRAFICA: \\d+/\\d+" + l.progressRows,
                                                        QRegularExpression::MultilineOption)))
            << run.err.toStdString();
        // The report's keys and values are the same in every language.
        const QJsonObject json = qvtest::readJson(report);
        EXPECT_EQ(json["status"].toInt(), 3);
        EXPECT_EQ(json["command"].toString(), "pazienti");
        EXPECT_TRUE(json["completed"].toBool());
    }
}

// "1,234" would read as a decimal in Italian.
TEST(Language, NumbersAreGroupedAsTheLanguageGroupsThem) {
    // With no translation installed, grouping uses commas.
    EXPECT_EQ(groupedNumber(1234567), "1,234,567");
    {
        // While this object lives, groupedNumber groups as Italian does; ours() must be true for
        // the checks below to mean anything.
        const InstalledTranslations italian(QLocale(QLocale::Italian, QLocale::Italy));
        ASSERT_TRUE(italian.ours());
        EXPECT_EQ(groupedNumber(1234567), "1.234.567");
        // Under a thousand there is no separator at all.
        EXPECT_EQ(groupedNumber(999), "999");
    }
    // The translation went out of scope at the end of the block, and grouping is back to commas.
    EXPECT_EQ(groupedNumber(1234567), "1,234,567");
}
