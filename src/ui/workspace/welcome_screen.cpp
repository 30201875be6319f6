/*
 * Builds the screen shown while no vault is open: a vertically centred column holding a gradient
 * wordmark, a subtitle, a custom-painted Open Vault button and a row of shortcut hints for K, B
 * and G with Control. The two private widget classes paint themselves. The wordmark fills the
 * outline of its glyphs with a gradient, and the button draws a rounded accent box whose opacity
 * and offset follow a hover animation. Only the button's click leaves the screen, re-emitted as
 * openVaultRequested; the hints are plain labels.
 */
#include "ui/workspace/welcome_screen.h"

#include "ui/theme/shortcut_text.h"
#include "ui/theme/theme.h"
#include "ui/theme/tokens.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace zorel::ui {

using namespace theme;

namespace {

// "Zorel" in large heavy type, its letters filled with a 135° gradient.
class GradientTitle : public QWidget {
public:
    explicit GradientTitle(QWidget* parent) : QWidget(parent) {
        setStyleClass(this, {QStringLiteral("welcome-logo")});
        // Starts from the inherited font, then overrides size, weight and tracking in a private
        // copy used only for painting; setFont is never called, so the widget's own font is
        // unchanged.
        m_font = font();
        m_font.setPixelSize(rem(3.5));
        m_font.setWeight(QFont::ExtraBold);
        m_font.setLetterSpacing(QFont::AbsoluteSpacing, -2);
        setAccessibleName(text());
    }
    static QString text() { return QStringLiteral("Zorel"); }
    QSize sizeHint() const override {
        // Measured with m_font rather than font(), because m_font is the font actually painted.
        const QFontMetrics metrics(m_font);
        return {metrics.horizontalAdvance(text()) + 4, metrics.height()};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        const QFontMetrics metrics(m_font);
        // Centred horizontally. The baseline (height + ascent − descent) / 2 centres the span from
        // ascent to descent vertically: height 60, ascent 45 and descent 12 give a baseline at
        // 46.5.
        const qreal x = (width() - metrics.horizontalAdvance(text())) / 2.0;
        path.addText(x, (height() + metrics.ascent() - metrics.descent()) / 2.0, m_font, text());
        // The gradient spans the outline's bounding box, not the widget, so the full colour range
        // falls on the letters at any widget size.
        const QRectF box = path.boundingRect();
        // 135° runs from the top-left corner to the bottom-right corner.
        QLinearGradient gradient(box.topLeft(), box.bottomRight());
        gradient.setColorAt(0, color::accent);
        gradient.setColorAt(1, color::graphNode);
        painter.fillPath(path, gradient);
    }

private:
    QFont m_font;
};

// The accent button: fades to 90 % and rises 1 px under the pointer, back in place while
// pressed; both ease over 150 ms.
class OpenVaultButton : public QAbstractButton {
public:
    explicit OpenVaultButton(QWidget* parent) : QAbstractButton(parent) {
        setText(QStringLiteral("Open Vault"));
        setStyleClass(this, {QStringLiteral("welcome-open-btn")});
        setCursor(Qt::PointingHandCursor);
        QFont buttonFont = font();
        buttonFont.setPixelSize(rem(0.9));
        buttonFont.setWeight(QFont::DemiBold);
        setFont(buttonFont);
        m_hover.setDuration(150);
        m_hover.setStartValue(0.0);
        m_hover.setEndValue(1.0);
        // Every animation step repaints the button. Press and release also repaint, because the
        // lift depends on isDown().
        connect(&m_hover, &QVariantAnimation::valueChanged, this, [this] { update(); });
        connect(this, &QAbstractButton::pressed, this, [this] { update(); });
        connect(this, &QAbstractButton::released, this, [this] { update(); });
    }
    QSize sizeHint() const override {
        const QFontMetrics metrics(font());
        // 24 px of horizontal padding on each side and 10 px above and below, plus 2 px reserved
        // so the box can move up 1 px inside the widget.
        return {metrics.horizontalAdvance(text()) + 48, metrics.height() + 20 + 2};
    }

protected:
    void enterEvent(QEnterEvent*) override { animateHover(QAbstractAnimation::Forward); }
    void leaveEvent(QEvent*) override { animateHover(QAbstractAnimation::Backward); }
    void paintEvent(QPaintEvent*) override {
        const qreal hover = m_hover.currentValue().toReal();
        // Pressing drops the lift to 0 but keeps the fade. At full hover the box is drawn at 90 %
        // opacity, at y = 0 when released and at y = 1 while pressed.
        const qreal lift = isDown() ? 0.0 : hover;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The opacity applies to the text as well as the fill.
        painter.setOpacity(1.0 - 0.1 * hover);
        // The box is always 2 px shorter than the widget, and its top moves from y = 1 to y = 0 as
        // the hover rises; at half hover it sits at y = 0.5.
        const QRectF box(0, 1 - lift, width(), height() - 2);
        QPainterPath path;
        path.addRoundedRect(box, size::radiusMd, size::radiusMd);
        painter.fillPath(path, color::accent);
        painter.setPen(Qt::white);
        painter.drawText(box, Qt::AlignCenter, text());
    }

private:
    void animateHover(QAbstractAnimation::Direction direction) {
        // Changing the direction of a running animation makes it turn round from its current
        // value; a stopped animation is started in the new direction.
        m_hover.setDirection(direction);
        if (m_hover.state() != QAbstractAnimation::Running)
            m_hover.start();
    }
    QVariantAnimation m_hover;
};

QWidget* shortcutHint(const QString& key, const QString& word, QWidget* parent) {
    // Each hint is a key chip with the shortcut-key style class beside a plain word label, 6 px
    // apart.
    auto* hint = new QWidget(parent);
    auto* row = new QHBoxLayout(hint);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    auto* chip = new QLabel(key, hint);
    setStyleClass(chip, {QStringLiteral("shortcut-key")});
    row->addWidget(chip);
    row->addWidget(new QLabel(word, hint));
    return hint;
}

} // namespace

WelcomeScreen::WelcomeScreen(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_StyledBackground);
    setStyleClass(this, {QStringLiteral("welcome-screen")});

    auto* column = new QVBoxLayout(this);
    column->setSpacing(24);
    // This stretch and the final one centre the column vertically.
    column->addStretch();
    column->addWidget(new GradientTitle(this), 0, Qt::AlignHCenter);

    auto* subtitle =
        new QLabel(QStringLiteral("Local-first knowledge base. Your notes, your machine."), this);
    setStyleClass(subtitle, {QStringLiteral("welcome-subtitle")});
    column->addWidget(subtitle, 0, Qt::AlignHCenter);

    auto* open = new OpenVaultButton(this);
    // The button's click is the only signal the screen emits.
    connect(open, &QAbstractButton::clicked, this, &WelcomeScreen::openVaultRequested);
    column->addWidget(open, 0, Qt::AlignHCenter);

    auto* hints = new QWidget(this);
    setStyleClass(hints, {QStringLiteral("welcome-shortcuts")});
    auto* hintRow = new QHBoxLayout(hints);
    hintRow->setContentsMargins(0, 0, 0, 0);
    hintRow->setSpacing(20);
    // Each entry pairs a key with its Latin-1 word; the chip text comes from shortcutText for
    // Control plus that key.
    const struct {
        Qt::Key key;
        const char* word;
    } shortcuts[] = {{Qt::Key_K, "Search"}, {Qt::Key_B, "Sidebar"}, {Qt::Key_G, "Graph"}};
    for (const auto& shortcut : shortcuts)
        hintRow->addWidget(shortcutHint(shortcutText(QKeySequence(Qt::CTRL | shortcut.key)),
                                        QString::fromLatin1(shortcut.word), hints));
    column->addWidget(hints, 0, Qt::AlignHCenter);
    column->addStretch();
}

} // namespace zorel::ui
