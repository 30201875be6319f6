/*
 * Tests how wiki links are shown, previewed, followed and suggested in the editor column. The note
 * has three links, one of them split by bold text, and the notes Alpha and Beta exist beside it.
 * Markers come from the highlighter's decoration layer, and the preview and the suggester are
 * found as children of the editor. Helpers move the mouse, read the suggested names and type at
 * the end of the first paragraph. The tests then check decorations, popup geometry, the active
 * tab, the vault's files and the serialised note.
 */
#include "editor_column_fixture.h"

#include "ui/editor/suggestion_list.h"
#include "ui/editor/suggestion_popup.h"
#include "ui/editor/wiki_link_highlighter.h"
#include "ui/editor/wiki_link_pointer.h"
#include "ui/editor/wiki_link_preview.h"
#include "ui/editor/wiki_link_suggester.h"
#include "ui/theme/tokens.h"

using namespace zorel;
using namespace zorel::testing;

namespace {

class WikiLinkEditing : public EditorColumnTest {
protected:
    WikiLinkEditing() {
        vault.write("Alpha.md", "first");
        vault.write("Beta.md", "second");
        // The third link is split into runs by bold text, so only "alpha" and "Nowhere" become
        // markers. No note named Nowhere exists, and its label after "|" is not part of the
        // marker's data.
        vault.write("N.md", "see [[alpha]] and [[Nowhere|there]] or [[a**b**c]]\n\nend");
        openVault();
        open("N.md");
    }

    editor::view::InlineDecorations markers() const {
        return editor()->decorations(ui::WikiLinkHighlighter::markerLayer);
    }
    QPoint middleOf(const editor::view::InlineDecoration& marker) const {
        // This is the centre of the marker's rectangle in the viewport's coordinates, which is
        // where the mouse events below are sent.
        return editor()->rangeRect(marker.from, marker.to).center();
    }
    void moveTo(QPoint point) {
        // A bare move with no button held is sent straight to the viewport, and its global
        // position is derived from the same point.
        QMouseEvent move(QEvent::MouseMove, point, editor()->viewport()->mapToGlobal(point),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(editor()->viewport(), &move);
    }
    ui::WikiLinkPreview* preview() const {
        // The preview may not exist until it has first been shown, so callers check it for null.
        return editor()->findChild<ui::WikiLinkPointer*>()->preview();
    }
    ui::WikiLinkSuggester* suggester() const {
        return editor()->findChild<ui::WikiLinkSuggester*>();
    }
    QStringList listed() const {
        auto* popup = suggester()->popup();
        // An absent or hidden popup counts as an empty list.
        return popup && popup->isVisible() ? popup->list()->names() : QStringList();
    }
    // The cursor at the end of the first paragraph, the editor focused.
    void typeAtEndOfFirstParagraph(const QString& text) {
        editor()->focusDocument();
        // The first block's size less one is taken as the position after its last character, where
        // the cursor is placed before typing.
        const int end = editor()->state().doc().child(0).nodeSize() - 1;
        editor()->dispatch(editor()->state().tr().setSelection(
            editor::Selection::cursor(editor()->state().doc(), end)));
        type(text);
    }
};

TEST_F(WikiLinkEditing, EveryLinkWhollyInOneRunIsAMarkerKeptUpToDateWhileTyping) {
    // A marker's data is the link target as written, before any "|". Markers use the pointing hand
    // and the accent colour.
    ASSERT_EQ(markers().size(), 2u);
    EXPECT_EQ(markers()[0].data.toString(), "alpha");
    EXPECT_EQ(markers()[1].data.toString(), "Nowhere");
    EXPECT_TRUE(markers()[0].pointingHand);
    EXPECT_EQ(markers()[0].foreground, ui::theme::color::accent);

    typeAtEndOfFirstParagraph(" [[Beta]]");
    ASSERT_EQ(markers().size(), 3u);
    EXPECT_EQ(markers()[2].data.toString(), "Beta");
    // Backspace removes the last "]", so " [[Beta]" no longer closes and its marker goes away.
    QTest::keyClick(editor(), Qt::Key_Backspace);
    EXPECT_EQ(markers().size(), 2u);
}

TEST_F(WikiLinkEditing, ThePreviewTellsWhetherTheNoteExistsAfterAShortRest) {
    moveTo(middleOf(markers()[0]));
    // Right after the move, the preview is absent or hidden; it appears only once the pointer
    // rests.
    EXPECT_TRUE(preview() == nullptr || !preview()->isShowing()); // not at once
    ASSERT_TRUE(waitUntil([&] { return preview() && preview()->isShowing(); }));
    // The title uses the file's spelling "Alpha", while `data-target` keeps the link's "alpha":
    // the link found its note even though the cases differ.
    EXPECT_EQ(preview()->title(), "Alpha"); // the name as its file spells it
    EXPECT_EQ(preview()->subtitle(), "Click to jump to note");
    EXPECT_EQ(preview()->property("data-target").toString(), "alpha");
    // Above the link, 8 px between them, the pointer passing through it.
    const QRect link = editor()->rangeRect(markers()[0].from, markers()[0].to);
    const QPoint linkTop = editor()->viewport()->mapTo(&window, link.topLeft());
    EXPECT_EQ(preview()->side(), ui::PopoverSide::Above);
    // A QRect's bottom is the last row inside the box, hence the + 1. For example, a link top at y
    // 200 puts the box's bottom row at 191, leaving rows 192 to 199 as the 8 px gap.
    EXPECT_EQ(preview()->boxGeometry().bottom() + 1 + 8, linkTop.y());
    EXPECT_TRUE(preview()->testAttribute(Qt::WA_TransparentForMouseEvents));

    moveTo(middleOf(markers()[1]));
    ASSERT_TRUE(
        waitUntil([&] { return preview()->isShowing() && preview()->title() == "Nowhere"; }));
    EXPECT_EQ(preview()->subtitle(), "Note doesn't exist – click to create");

    moveTo(QPoint(2, 2)); // off every marker: hidden at once
    EXPECT_FALSE(preview()->isShowing());
}

TEST_F(WikiLinkEditing, APressOnAMarkerOpensOrCreatesTheNoteAndNeverMovesTheCursor) {
    const editor::Selection before = editor()->state().selection();
    // A left press on a marker must leave the selection as it was; the note opens once the events
    // have been processed.
    QTest::mousePress(editor()->viewport(), Qt::LeftButton, {}, middleOf(markers()[0]));
    EXPECT_EQ(editor()->state().selection(), before);
    settle();
    EXPECT_EQ(store->state().activeTab, note("Alpha.md"));

    open("N.md");
    // A right press also follows the link. Since Nowhere.md does not exist, it is created with a
    // heading of its name and then opened.
    QTest::mousePress(editor()->viewport(), Qt::RightButton, {}, middleOf(markers()[1]));
    settle();
    EXPECT_EQ(store->state().activeTab, note("Nowhere.md"));
    EXPECT_EQ(vault.read("Nowhere.md"), "# Nowhere\n\n");
}

TEST_F(WikiLinkEditing, TypingDoubleBracketsListsMatchingNotesAndEnterInsertsTheLink) {
    // Brackets straight after "x" do not start a suggestion. The next call types at the end again,
    // so the paragraph ends in "x[[ [[", and this time the brackets follow a space.
    typeAtEndOfFirstParagraph(" x[[");
    EXPECT_EQ(listed(), QStringList()); // no space before the brackets

    typeAtEndOfFirstParagraph(" [[");
    // With nothing typed after the brackets, every note is listed by name. "ALP" then narrows the
    // list to Alpha, even though the cases differ.
    EXPECT_EQ(listed(), (QStringList{"Alpha", "Beta", "N"}));
    type("ALP");
    EXPECT_EQ(listed(), QStringList{"Alpha"});
    const QRect typed = editor()->rangeRect(suggester()->range()->from, suggester()->range()->to);
    const QPoint typedBottomLeft = editor()->viewport()->mapTo(&window, typed.bottomLeft());
    // The box's top edge is 10 px below the typed range's last row, and its left edge lines up
    // with the range's left edge.
    EXPECT_EQ(suggester()->popup()->boxGeometry().top(), typedBottomLeft.y() + 1 + 10);
    EXPECT_EQ(suggester()->popup()->boxGeometry().left(), typedBottomLeft.x());

    QTest::keyClick(editor(), Qt::Key_Return);
    EXPECT_EQ(listed(), QStringList());
    // In the serialised markdown the typed brackets are escaped, both the earlier "x[[" and the
    // inserted link.
    EXPECT_TRUE(editorText().section("\n\n", 0, 0).endsWith(R"(x\[\[ \[\[Alpha\]\])"))
        << editorText().toStdString();
    // The suggestion is over: Enter splits the paragraph again.
    QTest::keyClick(editor(), Qt::Key_Return);
    // The note now has three blocks: the first paragraph split in two, plus "end".
    EXPECT_EQ(editor()->state().doc().childCount(), 3);
    // With the test clock at 10000 ms, the file on disk holds the escaped link.
    at(10000);
    EXPECT_TRUE(vault.read("N.md").contains(R"(\[\[Alpha\]\])"));
}

TEST_F(WikiLinkEditing, EightRowsAtMostWithTheHighlightWrappingAround) {
    for (int i = 0; i < 10; ++i)
        vault.write(QStringLiteral("Topic %1.md").arg(i), "");
    // The vault is opened again so that the ten new notes are known when suggesting.
    openVault();
    open("N.md");
    typeAtEndOfFirstParagraph(" [[topic");
    // All ten Topic notes match "topic", but only eight rows are listed, starting at "Topic 0".
    ASSERT_EQ(listed().size(), 8);
    EXPECT_EQ(listed().first(), "Topic 0");
    EXPECT_EQ(suggester()->highlighted(), 0);
    // Up from the first row wraps to the last, 7, and the list widget shows the same row. Down
    // from 7 then wraps back to 0.
    QTest::keyClick(editor(), Qt::Key_Up);
    EXPECT_EQ(suggester()->highlighted(), 7);
    EXPECT_EQ(suggester()->popup()->list()->highlighted(), 7);
    QTest::keyClick(editor(), Qt::Key_Down);
    EXPECT_EQ(suggester()->highlighted(), 0);
    QTest::keyClick(editor(), Qt::Key_Up);
    // The list shrinks under the highlight: it stays on the last row.
    type(" 1");
    // The Up before typing put the highlight on 7. " 1" leaves only "Topic 1", so the highlight
    // drops to 0, the last row left.
    EXPECT_EQ(listed(), QStringList{"Topic 1"});
    EXPECT_EQ(suggester()->highlighted(), 0);
    // A click on a row chooses it.
    QTest::keyClick(editor(), Qt::Key_Backspace);
    QTest::keyClick(editor(), Qt::Key_Backspace);
    ui::SuggestionList* list = suggester()->popup()->list();
    // The two backspaces take " 1" off, which brings the eight rows back. A click at the middle of
    // row 2 then inserts "Topic 2".
    QTest::mouseClick(list, Qt::LeftButton, {}, list->rowRect(2).center());
    EXPECT_TRUE(editorText().section("\n\n", 0, 0).endsWith(R"( \[\[Topic 2\]\])"))
        << editorText().toStdString();
}

TEST_F(WikiLinkEditing, EscapeOrAPressOutsideEndsTheSuggestionUntilAnotherBegins) {
    typeAtEndOfFirstParagraph(" [[a");
    ASSERT_FALSE(listed().isEmpty());
    // Escape ends this suggestion, and typing on within the same brackets does not bring the list
    // back.
    QTest::keyClick(editor(), Qt::Key_Escape);
    EXPECT_EQ(listed(), QStringList());
    type("l");
    EXPECT_EQ(listed(), QStringList());        // still ended
    QTest::keyClick(editor(), Qt::Key_Return); // the editor's again: a new paragraph
    EXPECT_EQ(editor()->state().doc().childCount(), 3);

    // At the start of the new paragraph, the brackets need no space before them and open the list
    // at once.
    type("[[b");
    EXPECT_EQ(listed(), QStringList{"Beta"});
    // A press on the pane outside the popup also ends the suggestion, which hands Enter back to
    // the editor.
    QTest::mousePress(pane, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(listed(), QStringList());
    QTest::keyClick(editor(), Qt::Key_Return);
    EXPECT_EQ(editor()->state().doc().childCount(), 4);
    // An empty list leaves the keys to the editor.
    type("[[zzz");
    // With no match, the suggestion keeps its range, but the empty list lets Enter through to the
    // editor.
    EXPECT_TRUE(suggester()->range().has_value());
    QTest::keyClick(editor(), Qt::Key_Return);
    EXPECT_EQ(editor()->state().doc().childCount(), 5);
}

} // namespace
