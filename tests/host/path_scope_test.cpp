/*
 * Tests GlobPattern matching and the PathScope built on it. Grants are added with allowFolder or
 * allowFile and queried with isAllowed or check. The cases show that folder paths are escaped
 * before they become patterns, that hidden entries and forbidden patterns stay refused, and that
 * links are judged by their target. Each PathScopeTest gets a fresh temporary folder and a
 * case-sensitive scope.
 */
#include "host/glob_pattern.h"
#include "host/path_scope.h"
#include "support/qt_printers.h"
#include "support/temp_dir.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace zorel::host;
using zorel::testing::TempDir;

// A single star never crosses a slash, and the pattern needs the "/v/" prefix, so "/v" itself
// fails. A double star spans any number of components, one included.
TEST(GlobPattern, StarStaysInOneComponentAndDoubleStarSpansAny) {
    const GlobPattern one("/v/*");
    EXPECT_TRUE(one.matches("/v/a.md", Qt::CaseSensitive));
    EXPECT_FALSE(one.matches("/v/sub/a.md", Qt::CaseSensitive));
    EXPECT_FALSE(one.matches("/v", Qt::CaseSensitive));

    const GlobPattern any("/v/**");
    EXPECT_TRUE(any.matches("/v/a/b/c/d.md", Qt::CaseSensitive));
    EXPECT_TRUE(any.matches("/v/a.md", Qt::CaseSensitive));
    EXPECT_FALSE(any.matches("/w/a.md", Qt::CaseSensitive));
}

// Wildcards never match a name that starts with a dot, at any depth, so only a pattern that spells
// the dot out reaches such a name. A dot later in a name, as in "a.b", is matched normally.
TEST(GlobPattern, LeadingDotOnlyMatchedLiterally) {
    EXPECT_FALSE(GlobPattern("/v/*").matches("/v/.hidden", Qt::CaseSensitive));
    EXPECT_FALSE(GlobPattern("/v/**").matches("/v/.git/config", Qt::CaseSensitive));
    EXPECT_FALSE(GlobPattern("/v/**").matches("/v/a/.cache/x", Qt::CaseSensitive));
    EXPECT_TRUE(GlobPattern("/v/.*").matches("/v/.hidden", Qt::CaseSensitive));
    EXPECT_TRUE(GlobPattern("/v/**").matches("/v/a.b/c", Qt::CaseSensitive));
}

TEST(GlobPattern, EscapedPathMatchesOnlyItself) {
    const QString folder = "/home/u/[notes]*?";
    const GlobPattern exact(GlobPattern::escape(folder));
    EXPECT_TRUE(exact.matches(folder, Qt::CaseSensitive));
    EXPECT_FALSE(exact.matches("/home/u/n*?", Qt::CaseSensitive));
    EXPECT_FALSE(exact.matches("/home/u/[notes]xy", Qt::CaseSensitive));
    EXPECT_TRUE(GlobPattern(GlobPattern::escape(folder) + "/**")
                    .matches(folder + "/a/b.md", Qt::CaseSensitive));
}

TEST(GlobPattern, CaseFollowsTheOption) {
    const GlobPattern pattern("/Vault/**");
    EXPECT_TRUE(pattern.matches("/vault/Note.md", Qt::CaseInsensitive));
    EXPECT_FALSE(pattern.matches("/vault/Note.md", Qt::CaseSensitive));
}

class PathScopeTest : public ::testing::Test {
protected:
    TempDir dir;
    PathScope scope{Qt::CaseSensitive};
};

TEST_F(PathScopeTest, RefusesEverythingBeforeAGrant) {
    EXPECT_EQ(scope.check(dir.path()).error(), "forbidden path: " + dir.path());
}

// A recursive grant covers the folder itself, nested folders and files, and paths that do not
// exist yet. The parent stays refused, and so does the sibling "vault2", whose name merely starts
// with the granted name.
TEST_F(PathScopeTest, RecursiveGrantReachesDeepNotesAndNewFiles) {
    const QString vault = dir.mkdir("vault");
    dir.write("vault/a/b/c/deep.md", "x");
    scope.allowFolder(vault, Subfolders::Included);

    EXPECT_TRUE(scope.isAllowed(vault));
    EXPECT_TRUE(scope.isAllowed(vault + "/a/b/c"));
    EXPECT_TRUE(scope.isAllowed(vault + "/a/b/c/deep.md"));
    EXPECT_TRUE(scope.isAllowed(vault + "/not-yet-written.md"));
    EXPECT_FALSE(scope.isAllowed(dir.path()));
    EXPECT_FALSE(scope.isAllowed(dir.path("vault2/x.md")));
}

// Excluded subfolders still allow the direct entry "sub", but nothing inside it.
TEST_F(PathScopeTest, FlatGrantCoversOnlyDirectEntries) {
    const QString vault = dir.mkdir("vault");
    dir.write("vault/sub/x.md");
    scope.allowFolder(vault, Subfolders::Excluded);
    EXPECT_TRUE(scope.isAllowed(vault + "/sub"));
    EXPECT_FALSE(scope.isAllowed(vault + "/sub/x.md"));
}

TEST_F(PathScopeTest, FileGrantCoversThatFileOnly) {
    const QString image = dir.write("pictures/cat.png", "png");
    dir.write("pictures/dog.png", "png");
    scope.allowFile(image);
    EXPECT_TRUE(scope.isAllowed(image));
    EXPECT_FALSE(scope.isAllowed(dir.path("pictures")));
    EXPECT_FALSE(scope.isAllowed(dir.path("pictures/dog.png")));
}

// All four names are granted into the same scope, and each grant must reach a note inside its own
// folder.
TEST_F(PathScopeTest, SpecialCharactersInTheVaultPath) {
    for (const QString& name : {QStringLiteral("[v]"), QStringLiteral("v*"), QStringLiteral("v?"),
                                QStringLiteral("a]b[")}) {
        const QString vault = dir.mkdir(name);
        dir.write(name + "/n.md");
        scope.allowFolder(vault, Subfolders::Included);
        EXPECT_TRUE(scope.isAllowed(vault + "/n.md")) << name.toStdString();
    }
    // "v*" granted must not open a sibling that its star would match as a pattern.
    dir.write("vx/n.md");
    EXPECT_FALSE(scope.isAllowed(dir.path("vx/n.md")));
}

// Even under a recursive grant, the dot-folder and the dot-file are refused, which is the same
// leading-dot rule that GlobPattern keeps.
TEST_F(PathScopeTest, HiddenEntriesStayRefusedAfterARecursiveGrant) {
    const QString vault = dir.mkdir("vault");
    dir.write("vault/.git/config");
    dir.write("vault/.DS_Store");
    scope.allowFolder(vault, Subfolders::Included);
    EXPECT_FALSE(scope.isAllowed(vault + "/.git/config"));
    EXPECT_FALSE(scope.isAllowed(vault + "/.DS_Store"));
}

TEST_F(PathScopeTest, CaseIsExactOnCaseSensitiveFileSystems) {
    const QString vault = dir.mkdir("Vault");
    scope.allowFolder(vault, Subfolders::Included);
    EXPECT_FALSE(scope.isAllowed(dir.path("vault/n.md")));

    PathScope insensitive(Qt::CaseInsensitive);
    insensitive.allowFolder(vault, Subfolders::Included);
    EXPECT_TRUE(insensitive.isAllowed(dir.path("VAULT/n.md")));
}

// A link inside the vault that points outside it is refused, and one that points to a note inside
// is allowed.
TEST_F(PathScopeTest, SymbolicLinksAreJudgedByTheirTarget) {
    const QString vault = dir.mkdir("vault");
    const QString outside = dir.write("outside/secret.md", "s");
    dir.write("vault/real.md", "r");
    QFile::link(outside, vault + "/escape.md");
    QFile::link(vault + "/real.md", vault + "/alias.md");
    scope.allowFolder(vault, Subfolders::Included);

    EXPECT_FALSE(scope.isAllowed(vault + "/escape.md"));
    EXPECT_TRUE(scope.isAllowed(vault + "/alias.md"));
}

// A grant made through a link allows paths under both the link and the real folder, including a
// note not yet created under the link.
TEST_F(PathScopeTest, VaultReachedThroughALinkMatchesInBothForms) {
    const QString real = dir.mkdir("real-vault");
    dir.write("real-vault/n.md");
    const QString linked = dir.path("linked-vault");
    QFile::link(real, linked);
    scope.allowFolder(linked, Subfolders::Included);

    EXPECT_TRUE(scope.isAllowed(linked + "/n.md"));
    EXPECT_TRUE(scope.isAllowed(real + "/n.md"));
    EXPECT_TRUE(scope.isAllowed(linked + "/new.md"));
}

// check turns a file URL into the plain path and refuses other URL schemes. Any ".." component
// gets its own message rather than the forbidden-path one. "." components and doubled slashes are
// accepted.
TEST_F(PathScopeTest, PathArgumentForms) {
    const QString vault = dir.mkdir("vault");
    scope.allowFolder(vault, Subfolders::Included);

    EXPECT_EQ(scope.check("file://" + vault + "/n.md").value(), vault + "/n.md");
    EXPECT_EQ(scope.check("https://example.com/n.md").error(), "URL is not a valid path");
    EXPECT_EQ(scope.check(vault + "/sub/../n.md").error(),
              "cannot traverse directory, rewrite the path without the use of `../`");
    EXPECT_TRUE(scope.check(vault + "/./sub//n.md").ok());
    EXPECT_EQ(scope.check("/elsewhere/n.md").error(), "forbidden path: /elsewhere/n.md");
}

// The forbidden pattern overrides the recursive grant for the paths under "private", while the
// rest of the vault stays allowed.
TEST_F(PathScopeTest, ForbiddenPatternsWin) {
    const QString vault = dir.mkdir("vault");
    scope.allowFolder(vault, Subfolders::Included);
    scope.forbid(GlobPattern::escape(vault) + "/private/**");
    EXPECT_TRUE(scope.isAllowed(vault + "/n.md"));
    EXPECT_FALSE(scope.isAllowed(vault + "/private/n.md"));
}

// The listener receives each granted path in the order of the grants, for folder and file grants
// alike; "x.png" is granted without being written.
TEST_F(PathScopeTest, GrantsNotifyTheListener) {
    QStringList granted;
    scope.setAllowedListener([&](const QString& path) { granted << path; });
    scope.allowFolder(dir.path(), Subfolders::Included);
    scope.allowFile(dir.path("x.png"));
    EXPECT_EQ(granted, QStringList({dir.path(), dir.path("x.png")}));
}
