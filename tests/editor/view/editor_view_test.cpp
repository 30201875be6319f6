/*
 * Drives a shown editor view through real key, mouse, input method and accessibility events and
 * checks the resulting document, selection, caret geometry and painted pixels. Most tests build a
 * document with tagged positions, open it in a ShownEditor, send events at points derived from
 * those positions through pointAt or the layout rectangles plus documentOrigin, and compare the
 * state afterwards with a freshly built document. Painting is checked by comparing a grab of the
 * view with a new editor given the same state. The shown helper is defined again in its own
 * namespace block further down.
 */
#include "view_fixture.h"

#include <QAccessible>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QVBoxLayout>

#include <random>

#include <gtest/gtest.h>

namespace zorel::editor::view::test {
namespace {

// Repeats word0 to word9 in a cycle, joined by single spaces, so the paragraph is long enough to
// wrap.
QString longText(int words) {
    QStringList parts;
    for (int i = 0; i < words; ++i)
        parts << QStringLiteral("word%1").arg(i % 10);
    return parts.join(u' ');
}

TEST(EditorViewTest, TypedKeysInsertTextAtTheCursor) {
    ShownEditor editor(doc(p("ab<a>cd")));
    QTest::keyClicks(editor.view.get(), QStringLiteral("xyz"));
    EXPECT_EQ(editor.view->state().doc(), doc(p("abxyzcd")).node);
    // The tag sits at 3 (paragraph opening plus "ab"), so three typed letters leave the head at 6.
    EXPECT_EQ(editor.selection().head(), 6);
}

TEST(EditorViewTest, AnEmptyNoteShowsThePlaceholderUntilTextIsTyped) {
    ShownEditor editor(doc(p()));
    EXPECT_EQ(editor.view->visiblePlaceholder(), QStringLiteral("Start writing…"));
    QTest::keyClicks(editor.view.get(), QStringLiteral("a"));
    EXPECT_EQ(editor.view->visiblePlaceholder(), QString());
    Transaction erase = editor.view->state().tr();
    // Position 1 to 2 is the single letter just typed, which empties the paragraph again.
    erase.deleteRange(1, 2);
    editor.view->dispatch(std::move(erase));
    EXPECT_EQ(editor.view->visiblePlaceholder(), QStringLiteral("Start writing…"));
}

TEST(EditorViewTest, AClickPlacesTheCursorInListsQuotesAndCodeBlocks) {
    const Doc d = doc(p("intro"), ul(li(p("fi<l>rst")), li(p("second"))),
                      blockquote(p("quo<q>ted text")), pre("let <c>x = 1;"), p("end"));
    ShownEditor editor(d);
    // Each tag lies inside a different container, so a click must resolve through lists, quotes
    // and code blocks alike.
    for (const char* tag : {"l", "q", "c"}) {
        SCOPED_TRACE(tag);
        editor.click(editor.pointAt(d.tag(tag)));
        EXPECT_EQ(editor.selection().kind(), Selection::Kind::Text);
        EXPECT_EQ(editor.selection().head(), d.tag(tag));
    }
}

TEST(EditorViewTest, ASourceBlockIsEditedAsPlainText) {
    // The tag is inside the source text, after its last row.
    const Doc d = doc(p("intro"), sourceAt("table", "| a |\n|---|<c>"), p("end"));
    ShownEditor editor(d);
    editor.click(editor.pointAt(d.tag("c")));
    ASSERT_EQ(editor.selection().head(), d.tag("c"));
    // Return adds a newline inside the source text instead of splitting the block, and the stars
    // typed after it stay literal.
    editor.key(Qt::Key_Return);
    QTest::keyClicks(editor.view.get(), QStringLiteral("| *b* |"));
    EXPECT_EQ(editor.view->state().doc(),
              doc(p("intro"), source("table", "| a |\n|---|\n| *b* |"), p("end")).node);
}

TEST(EditorViewTest, InlineSourceIsPassedOverAndDeletedAsOnePiece) {
    const Doc d = doc(p("a<a>", inlineSource("<kbd>"), "b"));
    ShownEditor editor(d);
    // The caret steps over the whole tag, which the click beyond it lands after.
    editor.key(Qt::Key_Right);
    // The inline source counts as a single position, so one Right moves the head by exactly 1.
    EXPECT_EQ(editor.selection().head(), d.tag("a") + 1);
    editor.click(editor.pointAt(d.tag("a") + 2));
    EXPECT_EQ(editor.selection().head(), d.tag("a") + 2);
    editor.key(Qt::Key_Left);
    editor.key(Qt::Key_Backspace);
    EXPECT_EQ(editor.view->state().doc(), doc(p("ab")).node);
}

TEST(EditorViewTest, AClickOnATaskBoxTicksItInOneUndoStep) {
    const Doc d = doc(ul(li(p("<t>[ ] buy milk")), li(p("plain"))), p());
    ShownEditor editor(d);
    // One past the tag is inside the box's brackets; the undo afterwards must restore the whole
    // original in one step.
    editor.click(editor.pointAt(d.tag("t") + 1));
    EXPECT_EQ(editor.view->state().doc(), doc(ul(li(p("[x] buy milk")), li(p("plain"))), p()).node);
    editor.view->session().undo();
    EXPECT_EQ(editor.view->state().doc(), d.node);
    // Anywhere else in the text the click places the cursor.
    editor.click(editor.pointAt(d.tag("t") + 6));
    EXPECT_EQ(editor.selection().head(), d.tag("t") + 6);
}

TEST(EditorViewTest, ShiftClickAndShiftArrowsExtendTheSelection) {
    const Doc d = doc(p("<a>one two <b>three"));
    ShownEditor editor(d);
    editor.click(editor.pointAt(d.tag("a")));
    editor.click(editor.pointAt(d.tag("b")), Qt::ShiftModifier);
    EXPECT_EQ(editor.selection().from(), d.tag("a"));
    EXPECT_EQ(editor.selection().to(), d.tag("b"));
    editor.key(Qt::Key_Right, Qt::ShiftModifier);
    editor.key(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(editor.selection().anchor(), d.tag("a"));
    // The anchor stays where the first click put it, while the two Shift+Right presses move only
    // the head.
    EXPECT_EQ(editor.selection().head(), d.tag("b") + 2);
    // A plain Left over a range collapses it to its start instead of moving one character.
    editor.key(Qt::Key_Left);
    EXPECT_TRUE(editor.selection().empty());
    EXPECT_EQ(editor.selection().head(), d.tag("a"));
}

TEST(EditorViewTest, DraggingSelectsFromPressToPointer) {
    const Doc d = doc(p("<a>one two three"), p("four <b>five"));
    ShownEditor editor(d);
    QTest::mousePress(editor.viewport(), Qt::LeftButton, {}, editor.pointAt(d.tag("a")));
    // The move carries the held left button in its buttons, which is what makes it a drag rather
    // than a hover.
    QMouseEvent move(QEvent::MouseMove, QPointF(editor.pointAt(d.tag("b"))),
                     editor.viewport()->mapToGlobal(QPointF(editor.pointAt(d.tag("b")))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(editor.viewport(), &move);
    QTest::mouseRelease(editor.viewport(), Qt::LeftButton, {}, editor.pointAt(d.tag("b")));
    EXPECT_EQ(editor.selection().anchor(), d.tag("a"));
    EXPECT_EQ(editor.selection().head(), d.tag("b"));
}

TEST(EditorViewTest, DoubleClickSelectsAWordAndATripleClickTheBlock) {
    const Doc d = doc(p("<s>one tw<w>o three<e>"), p("next"));
    ShownEditor editor(d);
    const QPoint point = editor.pointAt(d.tag("w"));
    QTest::mouseDClick(editor.viewport(), Qt::LeftButton, {}, point);
    // "one " is 4 characters, so the word "two" runs from the tag plus 4 to the tag plus 7.
    EXPECT_EQ(editor.selection().from(), d.tag("s") + 4);
    EXPECT_EQ(editor.selection().to(), d.tag("s") + 7);
    // This press comes right after the double click at the same point, so it counts as a third
    // click and selects the whole paragraph.
    QTest::mousePress(editor.viewport(), Qt::LeftButton, {}, point);
    QTest::mouseRelease(editor.viewport(), Qt::LeftButton, {}, point);
    EXPECT_EQ(editor.selection().from(), d.tag("s"));
    EXPECT_EQ(editor.selection().to(), d.tag("e"));
}

TEST(EditorViewTest, AClickOnAnImageOrARuleSelectsIt) {
    const QString dot = QStringLiteral(
        "data:image/svg+xml;base64,PHN2ZyB4bWxucz0iaHR0cDovL3d3dy53My5vcmcvMjAwMC9zdmciIHdpZHRo"
        "PSI0MCIgaGVpZ2h0PSI0MCI+PHJlY3Qgd2lkdGg9IjQwIiBoZWlnaHQ9IjQwIiBmaWxsPSJyZWQiLz48L3N2Zz4=");
    const Doc d = doc(p("a"), img(dot), p("b"), hr(), p("c"));
    ShownEditor editor(d);
    // The paragraph "a" occupies 0 to 3, so the image starts at 3; the paragraph "b" then takes 4
    // to 7, putting the rule at 7.
    for (const int pos : {3, 7}) {
        SCOPED_TRACE(pos);
        // Layout rectangles are in document coordinates; adding documentOrigin turns them into
        // viewport points.
        const QRectF block = coords::blockRect(editor.view->layouts(), pos);
        ASSERT_FALSE(block.isEmpty());
        editor.click((block.center() + editor.view->documentOrigin()).toPoint());
        EXPECT_EQ(editor.selection().kind(), Selection::Kind::Node);
        EXPECT_EQ(editor.selection().from(), pos);
    }
}

TEST(EditorViewTest, AClickBetweenTwoPicturesPlacesAGapCursor) {
    const QString dot = QStringLiteral(
        "data:image/svg+xml;base64,PHN2ZyB4bWxucz0iaHR0cDovL3d3dy53My5vcmcvMjAwMC9zdmciIHdpZHRo"
        "PSI0MCIgaGVpZ2h0PSI0MCI+PHJlY3Qgd2lkdGg9IjQwIiBoZWlnaHQ9IjQwIiBmaWxsPSJyZWQiLz48L3N2Zz4=");
    const Doc d = doc(img(dot), img(dot), p("text"));
    ShownEditor editor(d);
    const QRectF first = coords::blockRect(editor.view->layouts(), 0);
    const QRectF second = coords::blockRect(editor.view->layouts(), 1);
    // Without vertical space between the two boxes there is no point to click between them.
    ASSERT_LT(first.bottom(), second.top());
    // Ten pixels in from the left edge, halfway down the space between the boxes.
    const QPointF between((first.left() + 10), (first.bottom() + second.top()) / 2);
    editor.click((between + editor.view->documentOrigin()).toPoint());
    EXPECT_EQ(editor.selection().kind(), Selection::Kind::Gap);
    // Position 1 lies between the first image, which has size 1, and the second.
    EXPECT_EQ(editor.selection().head(), 1);
    // Typing there makes a paragraph in the gap.
    QTest::keyClicks(editor.view.get(), QStringLiteral("x"));
    EXPECT_EQ(editor.view->state().doc(), doc(img(dot), p("x"), img(dot), p("text")).node);
}

// Up and down keep the horizontal place where they started, across the wrapped lines of a
// paragraph and across blocks, also after passing through a shorter line.
TEST(EditorViewTest, UpAndDownKeepTheColumnAcrossWrappedLinesAndBlocks) {
    const Doc d = doc(p(longText(60)), p("short"), p(longText(60)));
    ShownEditor editor(d, QSize(500, 800));
    const auto& layouts = editor.view->layouts();
    // The first paragraph's text starts at position 1, just inside its opening.
    const auto first = layouts.textBlockAt(1);
    ASSERT_TRUE(first && first->box->text);
    // At least three lines are needed so the downward walk crosses wrapped lines before leaving
    // the block.
    ASSERT_GT(first->box->text->lineCount(), 2);
    // The cursor two thirds along the first line.
    const double goal =
        first->origin.x() + 0.66 * first->box->text->layout().lineAt(0).naturalTextWidth();
    editor.click((QPointF(goal, first->origin.y() + 10) + editor.view->documentOrigin()).toPoint());
    // The goal is taken from where the caret really landed, since the click snaps to a character
    // boundary.
    const double startX = coords::caretRect(layouts, editor.selection().head()).left();

    editor.key(Qt::Key_Down);
    // The 12 pixel tolerance allows for characters of different widths on each line.
    EXPECT_NEAR(coords::caretRect(layouts, editor.selection().head()).left(), startX, 12);
    const int lines = first->box->text->lineCount();
    // Together with the press above this makes lineCount presses: lineCount minus 1 reach the last
    // line, and one more reaches the short paragraph.
    for (int i = 1; i < lines; ++i)
        editor.key(Qt::Key_Down);
    // On the short paragraph: at its end, since it is shorter than the goal.
    const auto shortBlock = layouts.textBlockAt(editor.selection().head());
    ASSERT_TRUE(shortBlock);
    EXPECT_EQ(shortBlock->box->node.textContent(), QStringLiteral("short"));
    auto caretX = [&] { return coords::caretRect(layouts, editor.selection().head()).left(); };
    // Leaving the short paragraph, the caret returns to the original column rather than the short
    // line's end.
    editor.key(Qt::Key_Down);
    EXPECT_NEAR(caretX(), startX, 12);
    editor.key(Qt::Key_Down);
    EXPECT_NEAR(caretX(), startX, 12);
    // Back up through the short paragraph into the wrapped lines of the first.
    for (int i = 0; i < 4; ++i)
        editor.key(Qt::Key_Up);
    // Any head below the first paragraph's node size lies inside that paragraph.
    EXPECT_LT(editor.selection().head(), first->box->node.nodeSize());
    EXPECT_NEAR(caretX(), startX, 12);
}

TEST(EditorViewTest, MovingTheCaretOutOfViewScrollsToIt) {
    std::vector<Built> blocks;
    for (int i = 0; i < 300; ++i)
        blocks.push_back(p(QStringLiteral("Paragraph %1").arg(i)));
    Doc d{Node::create(NodeType::Doc), {}};
    {
        std::vector<Node> nodes;
        // Each built piece may hold several nodes, so they are flattened into one content list.
        for (const Built& b : blocks)
            nodes.insert(nodes.end(), b.nodes.begin(), b.nodes.end());
        d.node = Node::create(NodeType::Doc, {}, Fragment(nodes));
    }
    ShownEditor editor(d);
    EXPECT_EQ(editor.view->verticalScrollBar()->value(), 0);
    editor.key(Qt::Key_End, Qt::ControlModifier);
    // On macOS an extra Control+Down is sent so the caret reaches the end there as well.
    if (commands::currentPlatform() == commands::Platform::MacOS)
        editor.key(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(editor.selection().head(), Selection::atEnd(d.node).head());
    EXPECT_GT(editor.view->verticalScrollBar()->value(), 0);
    const QRect caret = editor.view->caretRect();
    // The caret rectangle is in viewport coordinates, so this checks the scroll brought it into
    // sight.
    EXPECT_TRUE(editor.viewport()->rect().contains(caret)) << caret.y();

    for (int i = 0; i < 3; ++i)
        editor.key(Qt::Key_PageUp);
    EXPECT_TRUE(editor.viewport()->rect().contains(editor.view->caretRect()));
    // Three page-ups must move more than 100 positions back, not merely a line or two.
    EXPECT_LT(editor.selection().head(), Selection::atEnd(d.node).head() - 100);
}

TEST(EditorViewTest, ComposedTextShowsInPlaceAndTheCommitInsertsIt) {
    const Doc d = doc(p("ab<a>"));
    ShownEditor editor(d);
    // A preedit string changes only the layout, not the document.
    QInputMethodEvent composing(QStringLiteral("ni"), {});
    QApplication::sendEvent(editor.view.get(), &composing);
    EXPECT_EQ(editor.view->state().doc(), d.node);
    EXPECT_TRUE(editor.view->session().composing());
    const auto block = editor.view->layouts().textBlockAt(d.tag("a"));
    ASSERT_TRUE(block && block->box->text);
    EXPECT_EQ(block->box->text->preeditLength(), 2);

    QInputMethodEvent commit;
    // The commit replaces the composed text, so "ni" never reaches the document.
    commit.setCommitString(QStringLiteral("你"));
    QApplication::sendEvent(editor.view.get(), &commit);
    EXPECT_EQ(editor.view->state().doc(), doc(p("ab你")).node);
    EXPECT_FALSE(editor.view->session().composing());
}

TEST(EditorViewTest, InputMethodsLearnTheCursorAndTheTextAroundIt) {
    const Doc d = doc(p("first"), p("se<a>cond"));
    ShownEditor editor(d);
    EXPECT_EQ(editor.view->inputMethodQuery(Qt::ImSurroundingText).toString(),
              QStringLiteral("second"));
    // The cursor position is an offset within the block's text: the document position is 10, but
    // within "second" it is 2.
    EXPECT_EQ(editor.view->inputMethodQuery(Qt::ImCursorPosition).toInt(), 2);
    const QRect rect = editor.view->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    EXPECT_GT(rect.height(), 5);
    // The cursor rectangle is in the widget's own coordinates.
    EXPECT_TRUE(editor.view->rect().contains(rect.center()));
}

TEST(EditorViewTest, AChangeThatThrowsIsDroppedAndTheTextStays) {
    ShownEditor editor(doc(p("kept<a>")));
    // Typing first gives the state a recent change, which the failed command must not disturb.
    QTest::keyClicks(editor.view.get(), QStringLiteral("!"));
    const Node before = editor.view->state().doc();
    const bool applied =
        editor.view->runCommand([](const EditorState&, const commands::Dispatch&) -> bool {
            throw ReplaceError(QStringLiteral("broken step"));
        });
    EXPECT_FALSE(applied);
    EXPECT_EQ(editor.view->state().doc(), before);
    // Typing still works afterwards, so the failure left the view usable.
    QTest::keyClicks(editor.view.get(), QStringLiteral("?"));
    EXPECT_EQ(editor.view->state().doc(), doc(p("kept!?")).node);
}

TEST(EditorViewTest, ANewEditorDoesNotTakeTheFocus) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* field = new QLineEdit(&window);
    layout->addWidget(field);
    window.show();
    // Activating the window makes the focus real, so the check below is meaningful.
    QApplication::setActiveWindow(&window);
    field->setFocus();
    auto* editor = new EditorView(doc(p("text")).node, &window);
    layout->addWidget(editor);
    QApplication::processEvents();
    EXPECT_TRUE(field->hasFocus());
    EXPECT_FALSE(editor->hasFocus());
    // Without the focus no caret is drawn either.
    EXPECT_FALSE(editor->caretShown());
}

TEST(EditorViewTest, OutsideReplacementIsNotAChange) {
    ShownEditor editor(doc(p("old")));
    int changes = 0;
    // Counts only documentChanged; replacing from outside emits none, while one typed letter emits
    // one.
    QObject::connect(editor.view.get(), &EditorView::documentChanged, [&] { ++changes; });
    editor.view->replaceDocument(doc(p("new text")).node);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(editor.view->state().doc(), doc(p("new text")).node);
    QTest::keyClicks(editor.view.get(), QStringLiteral("x"));
    EXPECT_EQ(changes, 1);
}

TEST(EditorViewTest, AssistiveTechnologyReadsTheTextAndTheCaret) {
    const Doc d = doc(p("one"), p("tw<a>o"));
    ShownEditor editor(d);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(editor.view.get());
    ASSERT_TRUE(accessible);
    QAccessibleTextInterface* text = accessible->textInterface();
    ASSERT_TRUE(text);
    // Blocks are joined with a newline; "one\n" is 4 characters and "tw" 2 more, so the caret
    // reads as 6.
    EXPECT_EQ(text->text(0, text->characterCount()), QStringLiteral("one\ntwo"));
    EXPECT_EQ(text->cursorPosition(), 6);
    // Offset 1 maps back to document position 2, past the first paragraph's opening.
    text->setCursorPosition(1);
    EXPECT_EQ(editor.selection().head(), 2);
}

} // namespace
} // namespace zorel::editor::view::test

namespace zorel::editor::view::test {
namespace {

// Converting to one pixel format makes the two grabs comparable byte for byte.
QImage shown(EditorView& view) {
    return view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The editor paints only what a change touched and keeps the rest of its last frame: after
// any mix of edits, selections and scrolling, what it shows is what a new editor shows for
// the same state.
TEST(EditorViewTest, PaintingOnlyWhatChangedShowsWhatAFreshEditorShows) {
    const Doc start = doc(h1("Title"), p("one two three four five six seven"),
                          ul(li(p("item")), li(p("other item"))), blockquote(p("quoted")),
                          pre("code\n  lines"), hr(), ol(li(p("first"))), p("end of it"));
    EditorView view(start.node);
    view.resize(520, 320);
    view.show();
    QApplication::processEvents();
    // A fixed seed makes every run perform the same sequence of steps.
    std::mt19937 random(5);
    for (int step = 1; step <= 120; ++step) {
        const EditorState& state = view.state();
        const int size = state.doc().content().size();
        const int pos = int(random() % size);
        Transaction tr = state.tr();
        // Five choices: type, split, select, select and delete, or scroll only.
        switch (random() % 5) {
        case 0:
            tr.setSelection(Selection::near(state.doc().resolve(pos)));
            tr.insertText(QStringLiteral("typed "));
            break;
        case 1:
            tr.setSelection(Selection::near(state.doc().resolve(pos)));
            // A split is tried only where the document allows one at the cursor.
            if (canSplit(tr.doc(), tr.selection().from()))
                tr.split(tr.selection().from());
            break;
        case 2:
            // The selection spans up to 9 positions, clamped to the end of the content.
            tr.setSelection(Selection::text(state.doc(), pos, std::min(size, pos + 9)));
            break;
        case 3:
            tr.setSelection(Selection::text(state.doc(), pos, std::min(size, pos + 9)));
            tr.deleteSelection();
            break;
        default:
            view.verticalScrollBar()->setValue(
                int(random() % (view.verticalScrollBar()->maximum() + 1)));
            break;
        }
        // Scroll-only steps change nothing in the state, so nothing is dispatched.
        if (tr.docChanged() || tr.selectionSet())
            view.dispatch(std::move(tr));
        // Repainting at once makes each step's partial paint land on the previous frame.
        view.viewport()->repaint();
        if (step % 10 != 0)
            continue;
        SCOPED_TRACE(step);
        EditorView fresh(view.state().doc());
        fresh.resize(view.size());
        fresh.show();
        // The selection is copied because it is painted too and must match.
        fresh.dispatch(fresh.state().tr().setSelection(view.state().selection()));
        QApplication::processEvents();
        // Everything in reach of the view is laid out in both, so one scroll value shows the
        // same part of the note.
        ASSERT_DOUBLE_EQ(fresh.layouts().height(), view.layouts().height());
        fresh.verticalScrollBar()->setValue(view.verticalScrollBar()->value());
        // Without the focus neither shows a caret, which blinks on its own time.
        fresh.clearFocus();
        view.clearFocus();
        EXPECT_EQ(shown(fresh), shown(view));
    }
}

} // namespace
} // namespace zorel::editor::view::test

namespace zorel::editor::view::test {
namespace {

// The Edit menu reaches the focused editor by these slots' names.
TEST(EditorViewTest, TheEditMenusSlotsActOnTheEditor) {
    ShownEditor editor(doc(p("one<a>")));
    QTest::keyClicks(editor.view.get(), QStringLiteral(" two"));
    // invokeMethod returns false when no slot of that name exists, which would stop the test here.
    ASSERT_TRUE(QMetaObject::invokeMethod(editor.view.get(), "undo"));
    EXPECT_EQ(editor.view->state().doc(), doc(p("one")).node);
    ASSERT_TRUE(QMetaObject::invokeMethod(editor.view.get(), "redo"));
    EXPECT_EQ(editor.view->state().doc(), doc(p("one two")).node);
    ASSERT_TRUE(QMetaObject::invokeMethod(editor.view.get(), "selectAll"));
    EXPECT_EQ(editor.selection().kind(), Selection::Kind::All);
    // Cutting the whole document leaves one empty paragraph, and the paste brings the cut text
    // back from the clipboard.
    ASSERT_TRUE(QMetaObject::invokeMethod(editor.view.get(), "cut"));
    EXPECT_EQ(editor.view->state().doc(), doc(p()).node);
    ASSERT_TRUE(QMetaObject::invokeMethod(editor.view.get(), "paste"));
    EXPECT_EQ(editor.view->state().doc(), doc(p("one two")).node);
}

} // namespace
} // namespace zorel::editor::view::test
