#pragma once

#include "ui/sidebar/creation_problem.h"

#include <QAbstractAnimation>
#include <QWidget>

class QLabel;
class QLineEdit;
class QVariantAnimation;
class QGraphicsOpacityEffect;

namespace zorel::ui {

class IconButton;

// The inline form at the top of the tree that names a new note or folder. It grows in over
// 120 ms and shrinks away the same way. Enter submits the trimmed name (nothing when it is
// blank; a name holding a path separator is refused on the spot), Escape and the cancel
// button close it, and losing the focus closes it only while the field is empty. A menu or
// popup taking the focus for a moment does not count as leaving. When the name cannot be
// taken, one line under the field says why until the text changes.
class AddForm : public QWidget {
    Q_OBJECT
public:
    using Kind = EntryKind;

    explicit AddForm(QWidget* parent = nullptr);

    void open(Kind kind);
    void close();
    bool isOpen() const { return m_open; }
    Kind kind() const { return m_kind; }
    QLineEdit* field() const { return m_field; }
    IconButton* cancelButton() const { return m_cancel; }
    // Shows why the name was not taken, under the field; an empty text hides the line.
    void showProblem(const QString& text);
    QString problem() const;
    // Runs the grow or shrink animation to its end.
    void finishAnimation();

    QSize sizeHint() const override;

signals:
    void submitted(Kind kind, const QString& name);
    void openChanged(bool open);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Grows (Forward) or shrinks (Backward) the form.
    void animate(QAbstractAnimation::Direction direction);
    void submit();

    bool m_open = false;
    Kind m_kind = Kind::Note;
    QWidget* m_box;
    QLabel* m_icon;
    QLineEdit* m_field;
    IconButton* m_cancel;
    QLabel* m_problem;
    QVariantAnimation* m_animation;
    QGraphicsOpacityEffect* m_opacity;
};

} // namespace zorel::ui
