// SPDX-License-Identifier: Apache-2.0

#include "CloudFixture.h"

#include "db/mysql/MySqlQuery.h"
#include "support/TempFirebird.h"

using cloudtest::Account;
using cloudtest::CloudServer;

namespace {

// Collects the first column of every row of the module's listing, then closes the dataset and
// sorts, so comparisons do not depend on server order.
QStringList Listing(TDMCloud1& m) {
    QStringList names;
    for (m.FDAssociazione.open(); !m.FDAssociazione.eof(); m.FDAssociazione.next())
        names.append(m.FDAssociazione.field(0).asText());
    m.FDAssociazione.close();
    names.sort();
    return names;
}

} // namespace

// Four schemas share the prefix; only own and longer carry the "_p_" part of kind 0, and lookAlike
// has other characters in those places, so it must be neither listed nor dropped.
TEST_F(CloudServer, DropSchemaDropsExactlyTheNamedSchema) {
    addAccount({.login = "anna", .password = "pw", .tipo = 0});
    const QString own = prefix + "_p_pazienti";
    const QString longer = prefix + "_p_pazienti2"; // listed by the pattern too
    const QString otherKind = prefix + "_c_pazienti";
    const QString lookAlike = prefix + "XpXpazienti";
    for (const QString& name : {own, longer, otherKind, lookAlike})
        createSchema(name);

    TDMCloud1 m(config.opener());
    m.Accedi("anna", "pw", 0);
    ASSERT_EQ(m.RecCloudMsg(), "OK. Account Cloud Dati");
    EXPECT_EQ(Listing(m), QStringList({own, longer}));

    // Dropping "pazienti" for kind 0 must hit own only, though longer also appeared in the
    // listing.
    m.DropSchema("pazienti", 0);
    // Sorted as in schemasLike: 'X' sorts below '_', and "_c" below "_p".
    EXPECT_EQ(schemasLike(prefix), QStringList({lookAlike, otherKind, longer}));
    // After a drop the listing is left closed while the practice's connection stays open.
    EXPECT_FALSE(m.FDAssociazione.isOpen());
    EXPECT_TRUE(m.FDConnectionUser.connected());

    // Nothing left by that name: nothing happens, nothing is raised.
    m.DropSchema("pazienti", 0);
    // A name never created behaves like the one already dropped.
    m.DropSchema("inesistente", 0);
    EXPECT_EQ(schemasLike(prefix), QStringList({lookAlike, otherKind, longer}));
}

// The account is of type 2, but the sign-in asks for kind 0, and the drop for kind 1 relies on the
// listing of that sign-in.
TEST_F(CloudServer, ListingOfTheFirstKindServesLaterDrops) {
    addAccount({.login = "anna", .password = "pw", .tipo = 2});
    const QString images = prefix + "_c_immagini";
    createSchema(images);
    TDMCloud1 m(config.opener());
    m.Accedi("anna", "pw", 0);
    // The listing still holds the kind of the sign-in, so the other kind's
    // schema is not found.
    m.DropSchema("immagini", 1);
    EXPECT_TRUE(schemaExists(images));
}

// The writer stores the account in the file; the second module never calls Accedi, so DropSchema
// must sign in from the file itself.
TEST_F(CloudServer, DropSchemaSignsInFromTheFileFirst) {
    addAccount({.login = "anna", .password = "pw", .tipo = 1});
    const QString images = prefix + "_c_immagini";
    createSchema(images);
    {
        TDMCloud1 writer(config.opener());
        writer.Accedi("anna", "pw", 1);
        writer.ScriviCredenziali();
    }
    // A stored description names no server for the practice's connection:
    // the default (local server, root) is not there, so nothing is dropped.
    TDMCloud1 m(config.opener());
    m.DropSchema("immagini", 1);
    // The sign-in from the file took place even though the drop did nothing, and it set no
    // message.
    EXPECT_EQ(m.RecCloud().usercloud, "anna");
    EXPECT_EQ(m.RecCloudMsg(), "");
    EXPECT_TRUE(schemaExists(images));

    // The practice's server from the settings serves it.
    const struct {
        const char* key;
        const char* variable;
    } settings[] = {{"Server", "QV_TEST_MYSQL_HOST"},
                    {"Port", "QV_TEST_MYSQL_PORT"},
                    {"User_Name", "QV_TEST_MYSQL_USER"},
                    {"Password", "QV_TEST_MYSQL_PASSWORD"}};
    // Writes the test server's address and login into [CloudUser]; a module built after this reads
    // them and reaches the schema.
    for (const auto& s : settings)
        config.file().WriteString("CloudUser", s.key, qvtest::serverSetting(s.variable));
    TDMCloud1 configured(config.opener());
    configured.DropSchema("immagini", 1);
    EXPECT_FALSE(schemaExists(images));
}

// The fixture's config has a [CloudServer] section but no stored account, so the drop ends with
// the missing-credentials message.
TEST_F(CloudServer, DropSchemaWithoutAccountFailsQuietly) {
    const QString images = prefix + "_c_immagini";
    createSchema(images);
    TDMCloud1 m(config.opener());
    m.DropSchema("immagini", 1);
    EXPECT_EQ(m.RecCloudMsg(), "Credenziali Cloud non presenti");
    EXPECT_TRUE(schemaExists(images));
}

// Each file name carries a quote, backslash or backtick; every drop must remove exactly
// prefix_p_<name> while victim, which a name broken out of its quoting could reach, survives each
// step.
TEST_F(CloudServer, SchemaNamesStayInsideTheIdentifier) {
    addAccount({.login = "anna", .password = "pw", .tipo = 0});
    const QString victim = prefix + "_p_a";
    const struct {
        const char* file;
    } cases[] = {{"a`b"}, {"a'b"}, {"a`; drop schema `"}, {"a\"b"}, {"a\\b"}};
    createSchema(victim);
    for (const auto& c : cases)
        createSchema(prefix + "_p_" + c.file);

    TDMCloud1 m(config.opener());
    m.Accedi("anna", "pw", 0);
    for (const auto& c : cases) {
        const QString name = prefix + "_p_" + c.file;
        m.DropSchema(c.file, 0);
        EXPECT_FALSE(schemaExists(name)) << c.file;
        EXPECT_TRUE(schemaExists(victim)) << c.file;
    }
}

// The account's own prefix contains a backslash and a '%'; each decoy is a name those characters
// would match if the prefix were used as a LIKE pattern, as the comments beside them say.
TEST_F(CloudServer, PrefixWithPatternCharactersListsOnlyItsOwnSchemas) {
    const QString odd = prefix + "\\x%";
    addAccount({.login = "anna", .password = "pw", .tipo = 0, .schema = odd});
    const QString own = odd + "_p_uno";
    const QString escapeTaken = prefix + "x%_p_uno";      // what "\x" matches as a pattern
    const QString wildcardTaken = prefix + "\\xyz_p_uno"; // what "%" matches as a pattern
    for (const QString& name : {own, escapeTaken, wildcardTaken})
        createSchema(name);

    TDMCloud1 m(config.opener());
    m.Accedi("anna", "pw", 0);
    EXPECT_EQ(Listing(m), QStringList({own}));
    m.DropSchema("uno", 0);
    EXPECT_FALSE(schemaExists(own));
    EXPECT_TRUE(schemaExists(escapeTaken));
    EXPECT_TRUE(schemaExists(wildcardTaken));
}
