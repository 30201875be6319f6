#include "editor/commands/wiki_link_markers.h"

#include "view_fixture.h"

#include <QScrollBar>

#include <random>
#include <set>

#include <gtest/gtest.h>

namespace zorel::editor::view::test {
namespace {

const QString markerLayer = QStringLiteral("markers");

// Links to these targets are shown in another colour.
using Emphasized = std::set<QString>;

// Markers with a ground and padding, so that a stale frame shows in the pixels.
InlineDecoration markerLook(const commands::WikiLinkMarker& marker,
                            const Emphasized& emphasized = {}) {
    InlineDecoration look{};
    look.from = marker.from;
    look.to = marker.to;
    look.styleClass = markerLayer;
    look.foreground = QColor(0x7c, 0x3a, 0xed);
    look.background = emphasized.count(marker.target) ? QColor(0xfb, 0xbf, 0x24, 0x60)
                                                      : QColor(0xa7, 0x8b, 0xfa, 0x40);
    look.horizontalPadding = 4;
    look.radius = 4;
    look.data = marker.target;
    return look;
}

template <typename Markers>
InlineDecorations looksOf(const Markers& markers, const Emphasized& emphasized = {}) {
    InlineDecorations looks;
    for (const commands::WikiLinkMarker& marker : markers)
        looks.push_back(markerLook(marker, emphasized));
    return looks;
}

// A note of many short blocks, most holding a link or two.
Node noteWithLinks(int blocks) {
    std::vector<Node> content;
    for (int i = 0; i < blocks; ++i) {
        const QString n = QString::number(i);
        switch (i % 4) {
        case 0:
            content.push_back(p("see [[Note " + n + "]] and more").nodes.front());
            break;
        case 1:
            content.push_back(ul(li(p("[[a" + n + "|alias]] item"))).nodes.front());
            break;
        case 2:
            content.push_back(pre("code [[c" + n + "]]").nodes.front());
            break;
        default:
            content.push_back(p("plain words " + n, strong(" bold")).nodes.front());
            break;
        }
    }
    return Node::create(NodeType::Doc, {}, Fragment(content));
}

QImage shown(EditorView& view) {
    return view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Typing in and around links while the marker layer is kept up to date block by block, as
// the editor column keeps it, and markers and a hover look changing without the text: after
// any mix of such changes, selections and scrolling, the view holds the markers of the whole
// document and shows what a new editor given them at once shows.
TEST(EditorViewDecorationsTest, MarkersUpdatedInPlaceShowWhatAFreshEditorShows) {
    EditorView view(noteWithLinks(40));
    view.resize(520, 320);
    view.show();
    commands::WikiLinkMarkerSet markers(view.state().doc());
    Emphasized emphasized;
    view.setDecorations(markerLayer, looksOf(markers.markers()));
    QObject::connect(&view, &EditorView::changeApplied, [&](const Transaction& change) {
        for (const auto& [from, to] : markers.apply(change))
            view.updateDecorations(markerLayer, from, to,
                                   looksOf(markers.markersIn(from, to), emphasized));
    });
    const QString hoverLayer = QStringLiteral("hover");
    InlineDecorations hover;
    QApplication::processEvents();

    std::mt19937 random(3);
    auto pick = [&](int low, int high) { return std::uniform_int_distribution(low, high)(random); };
    const QStringList pieces = {"x", "]]", "[[", "|", "#", " ", "[[New]]"};
    for (int step = 1; step <= 150; ++step) {
        const EditorState& state = view.state();
        const Node& doc = state.doc();
        // Mostly inside or beside a link that is on screen, so that the markers there change.
        const auto& current = markers.markers();
        int pos = pick(0, doc.content().size());
        if (!current.empty() && pick(0, 3) != 0) {
            const auto& marker = current[size_t(pick(0, int(current.size()) - 1))];
            pos = pick(marker.from, marker.to);
        }
        Transaction tr = state.tr();
        switch (current.empty() ? 0 : pick(0, 7)) {
        case 0:
        case 1:
            tr.setSelection(Selection::near(doc.resolve(pos)));
            tr.insertText(pieces[pick(0, int(pieces.size()) - 1)]);
            break;
        case 2:
            tr.setSelection(
                Selection::text(doc, pos, std::min(doc.content().size(), pos + pick(1, 4))));
            tr.deleteSelection();
            break;
        case 3:
            tr.setSelection(Selection::near(doc.resolve(pos)));
            if (canSplit(tr.doc(), tr.selection().from()))
                tr.split(tr.selection().from());
            break;
        case 4:
            tr.setSelection(Selection::near(doc.resolve(pos)));
            break;
        case 5: {
            // Links to one target change colour: only their own markers are replaced.
            const auto& marker = current[size_t(pick(0, int(current.size()) - 1))];
            const QString target = marker.target;
            if (!emphasized.erase(target))
                emphasized.insert(target);
            for (const commands::WikiLinkMarker& each : current)
                if (each.target == target)
                    view.updateDecorations(markerLayer, each.from, each.to,
                                           {markerLook(each, emphasized)});
            break;
        }
        case 6: {
            // A look over one marker, set and taken away as a whole layer (the pointer's).
            hover.clear();
            if (pick(0, 2) != 0) {
                InlineDecoration look =
                    markerLook(current[size_t(pick(0, int(current.size()) - 1))]);
                look.styleClass = hoverLayer;
                look.background = QColor(0x22, 0xc5, 0x5e, 0x50);
                look.underline = true;
                hover.push_back(look);
            }
            view.setDecorations(hoverLayer, hover);
            break;
        }
        default:
            view.verticalScrollBar()->setValue(pick(0, view.verticalScrollBar()->maximum()));
            break;
        }
        if (tr.docChanged() || tr.selectionSet())
            view.dispatch(std::move(tr));
        view.viewport()->repaint();
        if (step % 10 != 0)
            continue;
        SCOPED_TRACE(step);
        const InlineDecorations whole =
            looksOf(commands::wikiLinkMarkers(view.state().doc()), emphasized);
        ASSERT_EQ(view.decorations(markerLayer), whole);

        EditorView fresh(view.state().doc());
        fresh.resize(view.size());
        fresh.show();
        fresh.setDecorations(markerLayer, whole);
        fresh.setDecorations(hoverLayer, view.decorations(hoverLayer));
        fresh.dispatch(fresh.state().tr().setSelection(view.state().selection()));
        QApplication::processEvents();
        ASSERT_DOUBLE_EQ(fresh.layouts().height(), view.layouts().height());
        fresh.verticalScrollBar()->setValue(view.verticalScrollBar()->value());
        fresh.clearFocus();
        view.clearFocus();
        EXPECT_EQ(shown(fresh), shown(view));
    }
}

// The decoration under the pointer is found among many, on its text and on the padding of
// its ground, also where it wraps onto a second line; plain text beside it finds none.
TEST(EditorViewDecorationsTest, TheDecorationUnderAPointIsTheOneThere) {
    std::vector<Node> blocks;
    for (int i = 0; i < 60; ++i)
        blocks.push_back(p("words [[Link " + QString::number(i) + "]] words").nodes.front());
    blocks.push_back(p("a long line of text that wraps [[a link whose words wrap onto the next "
                       "line of the paragraph]] end")
                         .nodes.front());
    const Node doc = Node::create(NodeType::Doc, {}, Fragment(blocks));
    ShownEditor shown(Doc{doc, {}}, QSize(420, 400));
    EditorView& view = *shown.view;
    const commands::WikiLinkMarkers markers = commands::wikiLinkMarkers(doc);
    view.setDecorations(markerLayer, looksOf(markers));
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
    QApplication::processEvents();

    const double top = -view.documentOrigin().y(); // the document's first visible line
    int checked = 0;
    for (const commands::WikiLinkMarker& marker : markers) {
        const auto rects = coords::textRangeRects(view.layouts(), marker.from, marker.to, top,
                                                  top + view.viewport()->height());
        for (const QRectF& rect : rects) {
            const QPointF origin = view.documentOrigin();
            const QPoint middle = (rect.center() + origin).toPoint();
            const QPoint inPadding =
                (QPointF(rect.left() - 2, rect.center().y()) + origin).toPoint();
            if (!view.viewport()->rect().contains(middle))
                continue;
            for (const QPoint point : {middle, inPadding}) {
                const auto found = view.decorationAt(point);
                ASSERT_TRUE(found) << marker.target.toStdString();
                EXPECT_EQ(found->from, marker.from);
                EXPECT_EQ(found->data.toString(), marker.target);
            }
            ++checked;
            // Plain text after the link finds nothing.
            EXPECT_FALSE(view.decorationAt(
                (QPointF(rect.right() + 14, rect.center().y()) + origin).toPoint()));
        }
    }
    EXPECT_GE(checked, 6); // the wrapped link counts twice
}

} // namespace
} // namespace zorel::editor::view::test
