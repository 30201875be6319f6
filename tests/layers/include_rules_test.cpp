/*
 * Checks every #include in the repository against the layer table in layer_table.h. One test reads
 * all includes under src, tools and app through includesUnder and reports each one that refusal
 * rejects, with its file, line and reason. Before that, it requires each folder to have yielded at
 * least one include, so a scan that found nothing cannot pass. A second test compares the table's
 * hostInterface with the header list the build passes in as ZOREL_HOST_INTERFACE. The last two
 * tests feed refusal hand-built includes: one list must each be refused and the other must each be
 * allowed, which pins down what the table means.
 */
#include "include_check.h"
#include "layer_table.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <algorithm>

namespace zorel::layers {
namespace {

Include quoted(const char* file, const char* path) {
    return {QString::fromLatin1(file), 1, QString::fromLatin1(path), Brackets::Quotes};
}

Include angled(const char* file, const char* path) {
    return {QString::fromLatin1(file), 1, QString::fromLatin1(path), Brackets::Angle};
}

// Runs the real check over the source tree, with ZOREL_SOURCE_DIR as the repository root that
// includesUnder reads under.
TEST(IncludeRules, EveryIncludeFollowsTheLayerTable) {
    const QStringList folders{QStringLiteral("src"), QStringLiteral("tools"),
                              QStringLiteral("app")};
    const QList<Include> includes = includesUnder(QStringLiteral(ZOREL_SOURCE_DIR), folders);
    for (const QString& folder : folders) {
        // Without this guard, a wrong root or a renamed folder would leave includes empty and the
        // loop below would pass vacuously. The '/' makes "app" match "app/main.cpp" but not
        // "application/x.cpp".
        const bool seen = std::any_of(includes.begin(), includes.end(), [&](const Include& i) {
            return i.file.startsWith(folder + u'/');
        });
        EXPECT_TRUE(seen) << "no include read under " << folder.toStdString();
    }
    for (const Include& include : includes) {
        if (const auto reason = refusal(include)) {
            // ADD_FAILURE records the failure and goes on, so one run lists every refused include
            // rather than only the first.
            ADD_FAILURE() << include.file.toStdString() << ':' << include.line << " includes "
                          << include.path.toStdString() << ": " << reason->toStdString();
        }
    }
}

TEST(IncludeRules, TheHostInterfaceIsTheOneTheBuildShows) {
    QStringList table;
    for (const char* header : hostInterface)
        table.append(QString::fromLatin1(header));
    // The build gives the headers as one space-separated string. Both lists are sorted, so only
    // membership is compared, not order.
    QStringList build = QStringLiteral(ZOREL_HOST_INTERFACE).split(u' ');
    table.sort();
    build.sort();
    EXPECT_EQ(table, build) << "hostInterface in layer_table.h and zorel_host_interface's "
                               "headers in src/host/CMakeLists.txt must agree";
}

TEST(IncludeRules, RefusesArrowsTheLayersDoNotHave) {
    // Each entry crosses a line the table does not draw. node.h is in src/editor/model, which may
    // include only editor/model/. vault_store.cpp sees only the host interface, and host_bridge.h
    // is not part of it. editor_column.cpp may include editor/, but not a format detail/ header.
    // "../store/…" starts with none of the listed prefixes. src/newlayer has no row in the table.
    // gumbo.h in a non-detail header, or cmark-gfm.h in store, lies outside the one wrapping
    // layer.
    const Include refused[] = {
        quoted("src/editor/model/node.h", "ui/theme/tokens.h"),
        quoted("src/editor/model/node.cpp", "editor/format/markdown_reader.h"),
        quoted("src/editor/format/markdown_reader.cpp", "editor/commands/command.h"),
        quoted("src/editor/commands/command.h", "editor/view/editor_view.h"),
        quoted("src/editor/view/editor_view.cpp", "store/vault_store.h"),
        quoted("src/editor/view/editor_view.cpp", "ui/theme/tokens.h"),
        quoted("src/store/vault_store.cpp", "host/host_bridge.h"),
        quoted("src/editor/commands/command.cpp", "host/result.h"),
        quoted("src/editor/model/node.cpp", "async/detach.h"),
        quoted("src/store/vault_store.cpp", "ui/interface.h"),
        quoted("src/host/host_bridge.cpp", "store/vault_store.h"),
        quoted("src/ui/workspace/workspace.cpp", "host/host_bridge.h"),
        quoted("src/ui/editor/editor_column.cpp", "editor/format/detail/html_tree.h"),
        quoted("src/ui/graph/layout/force_layout.cpp", "ui/graph/graph_view.h"),
        quoted("src/ui/palette/search/palette_entries.cpp", "store/vault_state.h"),
        quoted("src/ui/theme/theme.cpp", "ui/common/icon_button.h"),
        quoted("tools/zorel-cli/note_command.cpp", "editor/format/detail/cmark_parser.h"),
        quoted("tools/zorel-cli/main.cpp", "ui/interface.h"),
        quoted("src/ui/sidebar/sidebar.cpp", "../store/vault_store.h"),
        quoted("src/newlayer/thing.cpp", "newlayer/other.h"),
        angled("src/editor/format/html_reader.h", "gumbo.h"),
        angled("src/store/note_text.cpp", "cmark-gfm.h"),
    };
    for (const Include& include : refused)
        EXPECT_TRUE(refusal(include).has_value())
            << include.file.toStdString() << " -> " << include.path.toStdString();
}

TEST(IncludeRules, AllowsTheArrowsOfTheLayers) {
    // Each entry uses an arrow the table does draw. editor_column.cpp falls under the longer row
    // src/ui/editor, which lists store/. host_services.h is in hostInterface, and tools/zorel-cli
    // sees all host headers. "cli_commands.h" has no folder, so it names a file next to its
    // includer. A format detail header may include gumbo.h. QString is not a wrapped library.
    const Include allowed[] = {
        quoted("src/editor/format/markdown_reader.cpp", "editor/model/node.h"),
        quoted("src/editor/format/markdown_reader.cpp", "editor/format/detail/cmark_parser.h"),
        quoted("src/editor/format/detail/html_tree.cpp", "editor/format/detail/html_tree.h"),
        quoted("src/editor/view/editor_view.cpp", "editor/commands/command.h"),
        quoted("src/ui/editor/editor_column.cpp", "editor/view/editor_view.h"),
        quoted("src/ui/editor/editor_column.cpp", "store/vault_store.h"),
        quoted("src/ui/workspace/workspace.cpp", "host/host_services.h"),
        quoted("src/store/vault_store.h", "host/result.h"),
        quoted("src/ui/workspace/workspace.cpp", "async/detach.h"),
        quoted("tools/zorel-cli/cli_vault.h", "host/host_bridge.h"),
        quoted("tools/zorel-cli/main.cpp", "cli_commands.h"),
        quoted("app/main.cpp", "ui/theme/theme.h"),
        angled("src/editor/format/detail/html_tree.h", "gumbo.h"),
        angled("src/editor/format/markdown_reader.cpp", "cmark-gfm.h"),
        angled("src/editor/model/node.h", "QString"),
    };
    for (const Include& include : allowed) {
        const auto reason = refusal(include);
        // The streamed reason is only evaluated when the expectation fails, and value_or keeps the
        // expression well-formed when there is no reason.
        EXPECT_FALSE(reason.has_value())
            << include.file.toStdString() << " -> " << include.path.toStdString() << ": "
            << reason.value_or(QString()).toStdString();
    }
}

} // namespace
} // namespace zorel::layers
