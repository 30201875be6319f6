#pragma once

#include "ui/common/color_transition.h"
#include "ui/editor/auto_save.h"

#include <QLabel>

namespace zorel::ui {

// The save status in the editor's header: "Saving…" in the accent colour, "Saved" muted,
// "Not saved" in red with the error as its hover text. The style sheet picks each colour;
// the label eases from one to the next.
class SaveStatusLabel : public QLabel {
    Q_OBJECT
public:
    static constexpr int transitionMs = 300;

    explicit SaveStatusLabel(QWidget* parent = nullptr);

    void showStatus(SaveStatus status, const QString& failure);
    SaveStatus status() const { return m_status; }
    // The colour the label eases towards.
    QColor targetColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    SaveStatus m_status = SaveStatus::Saved;
    ColorTransition m_color;
};

} // namespace zorel::ui
