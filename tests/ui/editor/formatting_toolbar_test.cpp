/*
 * Drives the formatting toolbar that `ToolbarTest` adds to the editor column, on a note holding an
 * H2 heading, a plain paragraph and a paragraph with a link. Each test puts the selection or the
 * cursor on a piece of text through the fixture's helpers, then clicks or sets a control. It then
 * checks the serialised note from `editorText()`, the buttons' active states or where the focus
 * is. Cases that edit the document keep a snapshot first and restore it with `replaceDocument`, so
 * each case starts from the same note.
 */
#include "toolbar_fixture.h"

#include "ui/editor/color_picker_popup.h"
#include "ui/editor/font_size_select.h"
#include "ui/editor/toolbar_button.h"

#include <QAbstractItemView>

using namespace zorel;
using namespace zorel::testing;

namespace {

class FormattingToolbar : public ToolbarTest {
protected:
    FormattingToolbar() {
        // The helpers match text in its first text run, so every piece used below must appear only
        // once: "some" lies only in the paragraph, "Tit" only in the heading and "a li" only in
        // the link label.
        vault.write("N.md", "## Title\n\nsome words here\n\n[a link](https://x.org) end");
        openVault();
        open("N.md");
    }
    // A fatal assertion here stops only this helper. An unknown button name fails the test and
    // skips the click, but the calling test goes on.
    void press(const QString& button) {
        ui::ToolbarButton* found = toolbar->button(button);
        ASSERT_NE(found, nullptr) << button.toStdString();
        QTest::mouseClick(found, Qt::LeftButton);
    }
    bool active(const QString& button) const { return toolbar->button(button)->isActive(); }
};

TEST_F(FormattingToolbar, ControlsInOrderWithTheirHoverTextsNeverTakingTheFocus) {
    QStringList hoverTexts;
    // Children are visited in the order they were made children of the toolbar. Dividers are
    // recognised by their "class" property and written as "|", and other widgets without a tooltip
    // are left out of the list.
    for (QObject* child : toolbar->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget)
            continue;
        if (widget->property("class").toStringList().contains("toolbar-divider"))
            hoverTexts << "|";
        else if (!widget->toolTip().isEmpty())
            hoverTexts << widget->toolTip();
        // Every toolbar button must refuse the focus, so clicking one never takes it from the
        // document.
        if (qobject_cast<ui::ToolbarButton*>(widget)) {
            EXPECT_EQ(widget->focusPolicy(), Qt::NoFocus);
        }
    }
    EXPECT_EQ(hoverTexts.join(", "),
              "H1, H2, H3, |, Bold (⌘B), Italic (⌘I), Underline (⌘U), Strikethrough, Code, |, "
              "Font size, Text color, |, Bullet list, Ordered list, Blockquote, Horizontal rule, "
              "|, Insert link, Insert image");
    // Pressing a button leaves the focus in the document.
    editor()->focusDocument();
    // The focus is put in the document before the press, so the check below shows that the press
    // did not move it.
    selectText("words");
    press("bold");
    EXPECT_TRUE(editor()->hasFocus());
}

TEST_F(FormattingToolbar, EachButtonRunsItsCommandOnTheSelection) {
    struct Case {
        const char* button;
        const char* selected; // the text selected first
        const char* written;  // the note as written after the press
    };
    // The "heading-2" row presses on the heading that is already H2 and checks only that "Title"
    // is still there. The "horizontal-rule" row selects the whole paragraph and checks only that a
    // "---" line appears.
    const std::vector<Case> cases = {
        {"heading-1", "words", "# some words here"},
        {"heading-2", "Title", "Title"},
        {"heading-3", "words", "### some words here"},
        {"bold", "words", "some **words** here"},
        {"italic", "words", "some *words* here"},
        {"underline", "words", "some <u>words</u> here"},
        {"strike", "words", "some ~~words~~ here"},
        {"code", "words", "some `words` here"},
        {"bullet-list", "words", "- some words here"},
        {"ordered-list", "words", "1. some words here"},
        {"blockquote", "words", "> some words here"},
        {"horizontal-rule", "some words here", "---"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // The document is kept before each case and put back at its end, so markup added by one
        // row cannot shift the text that the next row searches for.
        const editor::Node before = editor()->state().doc();
        selectText(c.selected);
        press(c.button);
        EXPECT_TRUE(editorText().contains(c.written)) << editorText().toStdString();
        editor()->replaceDocument(before);
    }
}

TEST_F(FormattingToolbar, ActiveStatesFollowTheSelectionAndThePendingMarks) {
    // With the cursor inside "Title", only heading-2 is active; inside the plain paragraph,
    // neither a heading nor bold is active.
    cursorAfter("Tit");
    EXPECT_TRUE(active("heading-2"));
    EXPECT_FALSE(active("heading-1"));
    cursorAfter("some");
    EXPECT_FALSE(active("heading-2"));
    EXPECT_FALSE(active("bold"));
    cursorAfter("a li");
    EXPECT_TRUE(active("link"));
    EXPECT_FALSE(active("text-color")); // never shown active
    EXPECT_FALSE(active("horizontal-rule"));

    // Bold with a collapsed selection: active at once, and the next text typed is bold.
    cursorAfter("some ");
    // With the cursor collapsed after "some ", bold becomes a pending mark. The button shows
    // active at once, and the next typed text "new" lands in bold just before "words".
    press("bold");
    EXPECT_TRUE(active("bold"));
    type("new");
    EXPECT_TRUE(editorText().contains("some **new**words here")) << editorText().toStdString();

    selectText("here");
    // Pressing italic twice on the same selection turns it on and then off, and the active state
    // follows each press.
    press("italic");
    EXPECT_TRUE(active("italic"));
    press("italic");
    EXPECT_FALSE(active("italic"));
}

// The select starts at 16px with eight sizes. Choosing 24px with "words" selected wraps just that
// word in a font-size span and gives the focus back to the editor.
TEST_F(FormattingToolbar, FontSizeKeepsItsOwnValueAndSizesTheSelection) {
    ui::FontSizeSelect* select = toolbar->fontSize();
    EXPECT_EQ(select->currentText(), "16px");
    EXPECT_EQ(select->count(), 8);
    selectText("words");
    select->setCurrentText("24px");
    EXPECT_TRUE(editorText().contains(R"(<span style="font-size: 24px">words</span>)"))
        << editorText().toStdString();
    EXPECT_TRUE(editor()->hasFocus());
    // It does not follow the selection, and the value shown again does nothing.
    cursorAfter("Tit");
    // Moving the cursor into the heading leaves 24px shown. Setting 24px again on "here" is no
    // change, so no span is written around it.
    EXPECT_EQ(select->currentText(), "24px");
    selectText("here");
    select->setCurrentText("24px");
    EXPECT_FALSE(editorText().contains(R"(<span style="font-size: 24px">here)"));
}

TEST_F(FormattingToolbar, ColourPopupHangsUnderItsButtonAndClosesOnlyOnAChoiceOrItsButton) {
    ui::ToolbarButton* button = toolbar->button("text-color");
    // Press and release are sent separately; the same pair opens or closes the popup each time
    // below.
    QTest::mousePress(button, Qt::LeftButton);
    QTest::mouseRelease(button, Qt::LeftButton);
    ui::ColorPickerPopup* popup = toolbar->colorPopup();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->isVisible());
    // The popup sits 4 px below the button's bottom-left corner in window coordinates. For
    // example, a corner that maps to (120, 40) puts the popup at (120, 44).
    const QPoint buttonBottomLeft = button->mapTo(&window, QPoint(0, button->height()));
    EXPECT_EQ(popup->pos(), buttonBottomLeft + QPoint(0, 4));
    // There are nine swatches: the third one carries the colour checked here, and the last one is
    // a reset.
    ASSERT_EQ(popup->swatches().size(), 9);
    EXPECT_EQ(popup->swatches()[2]->color(), "#a78bfa");
    EXPECT_EQ(popup->swatches()[8]->kind(), ui::ColorSwatch::Kind::Reset);

    // A click elsewhere leaves it open; its button closes it again.
    QTest::mouseClick(editor()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(popup->isVisible());
    QTest::mousePress(button, Qt::LeftButton);
    QTest::mouseRelease(button, Qt::LeftButton);
    EXPECT_FALSE(popup->isVisible());

    // The popup is opened with "words" selected. A press on a swatch, with no release, is enough
    // to choose it: the popup closes and the word is wrapped in a colour span.
    selectText("words");
    QTest::mousePress(button, Qt::LeftButton);
    QTest::mouseRelease(button, Qt::LeftButton);
    QTest::mousePress(popup->swatches()[2], Qt::LeftButton);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_TRUE(editorText().contains(R"(<span style="color: #a78bfa">words</span>)"))
        << editorText().toStdString();

    // The reset swatch takes the colour off again, which leaves the plain paragraph text.
    QTest::mousePress(button, Qt::LeftButton);
    QTest::mouseRelease(button, Qt::LeftButton);
    QTest::mousePress(popup->swatches()[8], Qt::LeftButton);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_TRUE(editorText().contains("some words here")) << editorText().toStdString();
}

TEST_F(FormattingToolbar, WrapsOntoMoreRowsWhenNarrow) {
    const int oneRow = toolbar->height();
    // A 300 px wide window is narrower than the toolbar's preferred width, so its buttons must
    // wrap. Processing events lets the resize and the layout run before the sizes are read.
    window.resize(300, 700);
    QCoreApplication::processEvents();
    ASSERT_LT(toolbar->width(), toolbar->sizeHint().width());
    EXPECT_GT(toolbar->height(), oneRow);
    // The image button, the last control, must still end within the toolbar's width.
    EXPECT_LE(toolbar->button("image")->geometry().right(), toolbar->width());
}

} // namespace
