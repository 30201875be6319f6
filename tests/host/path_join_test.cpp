/*
 * Table-driven test of joinPath: each JoinCase pairs the input parts with the normalised result,
 * and PrintTo prints only the parts, so a failing case is named by its input.
 */
#include "host/path_join.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

using zorel::host::joinPath;

struct JoinCase {
    QStringList parts;
    QString expected;
};

void PrintTo(const JoinCase& c, std::ostream* out) { PrintTo(c.parts, out); }

class JoinPathTest : public ::testing::TestWithParam<JoinCase> {};

TEST_P(JoinPathTest, JoinsAndNormalises) {
    EXPECT_EQ(joinPath(GetParam().parts), GetParam().expected);
}

// An absolute later part replaces the parts before it, and ".." above the root stays at "/". An
// empty list and "a/.." both give ".", while a leading ".." in a relative path is kept. Trailing
// or doubled slashes and "." parts are dropped.
INSTANTIATE_TEST_SUITE_P(
    Cases, JoinPathTest,
    ::testing::Values(JoinCase{{"/vault", "note.md"}, "/vault/note.md"},
                      JoinCase{{"/vault/", "note.md"}, "/vault/note.md"},
                      JoinCase{{"/vault", "a/../b.md"}, "/vault/b.md"},
                      JoinCase{{"/vault", "./x//y.md"}, "/vault/x/y.md"},
                      JoinCase{{"/vault", "../.."}, "/"},
                      JoinCase{{"/vault", "/other"}, "/other"},
                      JoinCase{{"a", ".."}, "."},
                      JoinCase{{"..", "a"}, "../a"},
                      JoinCase{{}, "."},
                      JoinCase{{"/vault", "Ünïcödé Note.md"}, "/vault/Ünïcödé Note.md"},
                      JoinCase{{"/vault/.", "n.md"}, "/vault/n.md"},
                      JoinCase{{"/vault", "n.md/"}, "/vault/n.md"},
                      JoinCase{{"a", "b"}, "a/b"},
                      JoinCase{{"/", "..."}, "/..."}));
