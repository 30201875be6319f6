#pragma once

#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace zorel::ui {

class IconButton;

// The column that shows the active note: a header line with the note's name, the save
// status and "More options", and below it the body where the note editor sits.
class EditorPane : public QWidget {
    Q_OBJECT
public:
    explicit EditorPane(QWidget* parent = nullptr);

    void showNote(const QString& path, const QString& name);
    QString notePath() const { return m_path; }
    QString noteName() const;

    // "Saved" or "Saving…"; saving shows in the accent colour.
    void setSaving(bool saving);
    QString saveStatusText() const;

    // The note editor goes here; the pane owns it from then on.
    void setBody(QWidget* body);
    QWidget* body() const { return m_body; }

private:
    QString m_path;
    QLabel* m_name;
    QLabel* m_status;
    IconButton* m_more;
    QVBoxLayout* m_column;
    QWidget* m_body;
};

} // namespace zorel::ui
