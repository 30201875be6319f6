/*
 * A popover that draws a title and a subtitle centred above a link, and fades its opacity in and
 * out with one animation. showFor stores the texts and places the popover with showAt, starting a
 * fade-in only if it was not already showing. hidePreview clears m_showing and fades to zero. The
 * animation's finished handler hides the widget only if m_showing is still false, so a showFor
 * that arrives during a fade-out keeps it visible. contentSize and paintContent both use
 * textHeight, so the measured height and the drawn height agree.
 */
#include "ui/editor/wiki_link_preview.h"

#include "ui/theme/theme.h"
#include "ui/theme/tokens.h"

#include <QPainter>

namespace zorel::ui {

using namespace theme;

namespace {

constexpr int fadeInMs = 300;
constexpr int fadeOutMs = 250;
constexpr int subtitleGap = 4;
constexpr Qt::Alignment centred = Qt::AlignHCenter | Qt::AlignTop;
constexpr int wrapped = Qt::TextWordWrap;

Popover::Look previewLook() {
    Popover::Look look;
    look.ground = color::bg1;
    look.border = color::border;
    look.radius = size::radiusMd;
    look.arrowAbove = color::border;
    look.arrowBelow = QColor(0x33, 0x33, 0x33);
    look.shadow = QColor(0, 0, 0, 0xcc);
    look.shadowBlur = 24;
    look.shadowOffsetY = 8;
    // The popover's own padding (8 by 12) and the preview's inside it (4 by 2).
    look.padding = QMargins(14, 12, 14, 12);
    return look;
}

// Height of `lines` of a font at a line height of 1.4 times the 14 px body text's.
int textHeight(const QFontMetrics& metrics, const QString& text, int width) {
    // The line count is the wrapped bounding height divided by the line spacing, and at least one.
    // For example, a 40 px box at 17 px spacing gives 2 lines, so 34 px. The 100000 height only
    // keeps the box from cutting off the text.
    const int lines = std::max(
        1, metrics.boundingRect(QRect(0, 0, width, 100000), centred | wrapped, text).height() /
               std::max(1, metrics.lineSpacing()));
    return lines * metrics.lineSpacing();
}

} // namespace

WikiLinkPreview::WikiLinkPreview(QWidget* window)
    : Popover(previewLook(), {PopoverSide::Above, PopoverAlign::Center, 8}, window) {
    setObjectName(QStringLiteral("wiki-preview"));
    setStyleClass(this, {QStringLiteral("wiki-preview")});
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_fade.setEasingCurve(QEasingCurve::InOutQuad);
    connect(&m_fade, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { setOpacity(value.toReal()); });
    connect(&m_fade, &QVariantAnimation::finished, this, [this] {
        if (!m_showing)
            hide();
    });
}

QFont WikiLinkPreview::titleFont() const {
    QFont font = this->font();
    font.setPixelSize(rem(0.85));
    font.setWeight(QFont::DemiBold);
    return font;
}

QFont WikiLinkPreview::subtitleFont() const {
    QFont font = this->font();
    font.setPixelSize(rem(0.75));
    return font;
}

void WikiLinkPreview::showFor(const QString& target, const WikiPreviewText& text,
                              const QRect& anchor) {
    m_target = target;
    m_text = text;
    setProperty("data-target", target);
    // Read before m_showing is set, because isShowing depends on it. A repeated showFor while the
    // popover is shown only moves it and swaps its texts.
    const bool wasShowing = isShowing();
    m_showing = true;
    showAt(anchor);
    if (!wasShowing)
        fadeTo(1, fadeInMs);
}

void WikiLinkPreview::hidePreview(Fade fade) {
    if (!isVisible())
        return;
    m_showing = false;
    if (fade == Fade::None) {
        m_fade.stop();
        hide();
        return;
    }
    fadeTo(0, fadeOutMs);
}

// Starts from the current opacity, so a fade reversed halfway continues from where it stood
// instead of jumping.
void WikiLinkPreview::fadeTo(qreal opacity, int durationMs) {
    m_fade.stop();
    m_fade.setStartValue(this->opacity());
    m_fade.setEndValue(opacity);
    m_fade.setDuration(durationMs);
    m_fade.start();
}

QSize WikiLinkPreview::contentSize(int maxContentWidth) const {
    const QFontMetrics title(titleFont());
    const QFontMetrics subtitle(subtitleFont());
    // The width is that of the wider of the two texts, capped at the given maximum. Text longer
    // than the cap wraps, and textHeight counts the extra lines.
    const int width =
        std::min(maxContentWidth, std::max(title.horizontalAdvance(m_text.title),
                                           subtitle.horizontalAdvance(m_text.subtitle)) +
                                      1);
    const int height = textHeight(title, m_text.title, width) + subtitleGap +
                       textHeight(subtitle, m_text.subtitle, width);
    return {width, height};
}

void WikiLinkPreview::paintContent(QPainter& painter, const QRect& contentRect) {
    // Plain text: a target that looks like markup is shown as typed.
    const QFontMetrics titleMetrics(titleFont());
    const int titleHeight = textHeight(titleMetrics, m_text.title, contentRect.width());
    painter.setFont(titleFont());
    painter.setPen(color::tx1);
    painter.drawText(QRect(contentRect.left(), contentRect.top(), contentRect.width(), titleHeight),
                     int(centred) | wrapped, m_text.title);
    painter.setFont(subtitleFont());
    painter.setPen(color::tx3);
    // The subtitle box starts below the title and the gap, but its height is the whole content
    // height. With top-aligned text, the extra height changes nothing on screen.
    painter.drawText(QRect(contentRect.left(), contentRect.top() + titleHeight + subtitleGap,
                           contentRect.width(), contentRect.height()),
                     int(centred) | wrapped, m_text.subtitle);
}

} // namespace zorel::ui
