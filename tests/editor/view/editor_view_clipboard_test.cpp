// The clipboard and drag and drop reach the editing commands: what is copied, what a paste
// and a drop insert, through real key and drop events.
#include "view_fixture.h"

#include <QClipboard>
#include <QDropEvent>
#include <QMimeData>

#include <gtest/gtest.h>

namespace zorel::editor::view::test {
namespace {

TEST(EditorViewClipboardTest, CopyCutAndPasteGoThroughTheClipboard) {
    const Doc d = doc(p("a <a>big<b> cat"), p("end<c>"));
    ShownEditor editor(d);
    QTest::keyClick(editor.view.get(), Qt::Key_C, Qt::ControlModifier);
    const QMimeData* copied = QApplication::clipboard()->mimeData();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->text(), QStringLiteral("big"));
    EXPECT_TRUE(copied->html().contains(QStringLiteral("big")));

    QTest::keyClick(editor.view.get(), Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(editor.view->state().doc(), doc(p("a  cat"), p("end")).node);

    // Plain text with stars is pasted through the paste rules.
    editor.select(d.tag("c") - 3, d.tag("c") - 3);
    QApplication::clipboard()->setText(QStringLiteral("**bold** "));
    QTest::keyClick(editor.view.get(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(editor.view->state().doc(), doc(p("a  cat"), p("end", strong("bold"), " ")).node);
}

// A drag that enters the editor and is dropped at the position; only the widget that took
// the drag's entry is given the drop.
void drop(ShownEditor& editor, QMimeData& mime, int pos, Qt::DropAction action) {
    const QPointF point(editor.pointAt(pos));
    QDragEnterEvent enter(point.toPoint(), action, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(editor.viewport(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent event(point, action, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(editor.viewport(), &event);
}

TEST(EditorViewClipboardTest, ADropMovesTheSelectionOrInsertsWhatCameFromOutside) {
    const Doc d = doc(p("<a>move<b> me"), p("here<c>"));
    ShownEditor editor(d);
    QMimeData own;
    own.setText(QStringLiteral("move"));
    own.setData(QStringLiteral("application/x-zorel-editor-drag"),
                QByteArray::number(quintptr(editor.view.get())));
    drop(editor, own, d.tag("c"), Qt::MoveAction);
    EXPECT_EQ(editor.view->state().doc(), doc(p(" me"), p("heremove")).node);

    QMimeData outside;
    outside.setText(QStringLiteral("*new*"));
    drop(editor, outside, 1, Qt::CopyAction);
    EXPECT_EQ(editor.view->state().doc(), doc(p(em("new"), " me"), p("heremove")).node);
}

} // namespace
} // namespace zorel::editor::view::test
