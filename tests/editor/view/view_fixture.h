#pragma once

#include "builder.h"
#include "editor/view/editor_view.h"

#include <QApplication>
#include <QTest>

#include <memory>

namespace zorel::editor::view::test {

using namespace zorel::editor::test;

// An editor shown offscreen with the focus, at a fixed size, over a built document.
struct ShownEditor {
    std::unique_ptr<EditorView> view;

    explicit ShownEditor(const Doc& d, QSize size = QSize(800, 600)) {
        view = std::make_unique<EditorView>(d.node);
        view->resize(size);
        view->show();
        QApplication::setActiveWindow(view.get());
        view->setFocus();
        QApplication::processEvents();
        if (d.has("a"))
            select(d.tag("a"), d.has("b") ? d.tag("b") : d.tag("a"));
    }

    void select(int anchor, int head) {
        view->dispatch(
            view->state().tr().setSelection(Selection::text(view->state().doc(), anchor, head)));
    }
    const Selection& selection() const { return view->state().selection(); }
    QWidget* viewport() const { return view->viewport(); }
    // The viewport point of a document position's caret, at half its height.
    QPoint pointAt(int pos) const {
        const QRectF caret = coords::caretRect(view->layouts(), pos);
        return (caret.center() + view->documentOrigin()).toPoint();
    }
    void click(QPoint point, Qt::KeyboardModifiers modifiers = {}) {
        QTest::mouseClick(viewport(), Qt::LeftButton, modifiers, point);
    }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(view.get(), key, modifiers);
    }
};

} // namespace zorel::editor::view::test
