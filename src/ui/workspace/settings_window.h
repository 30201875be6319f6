#pragma once

#include <QWidget>

class QLabel;
class QStackedWidget;

namespace zorel::ui {

class ElidedLabel;
class IconButton;

// The read-only settings window over a dimmed overlay: General, Appearance and Hotkeys.
// A press on the overlay outside the window, or its close button, closes it.
class SettingsWindow : public QWidget {
    Q_OBJECT
public:
    enum class Page { General, Appearance, Hotkeys };

    explicit SettingsWindow(QWidget* parent);

    // Opens over the whole parent at the General page, showing `vaultPath` (or "—").
    void open(const QString& vaultPath);
    void close();
    void showPage(Page page);
    Page page() const { return m_page; }
    // The whole vault path (or "—"), however much of it fits.
    QString vaultLocationText() const;
    QString shownVaultLocation() const;
    QWidget* modal() const { return m_modal; }
    IconButton* closeButton() const { return m_close; }

signals:
    void closed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildNavigation();
    QWidget* buildGeneralPage();
    QWidget* buildAppearancePage();
    QWidget* buildHotkeysPage();
    void placeModal();

    Page m_page = Page::General;
    QWidget* m_modal;
    QList<QWidget*> m_tabs;
    ElidedLabel* m_title;
    QStackedWidget* m_pages;
    ElidedLabel* m_vaultLocation = nullptr;
    IconButton* m_close;
};

} // namespace zorel::ui
