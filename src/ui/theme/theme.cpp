/*
 * Builds the application's look. It registers the bundled font files from the resources, sets the
 * application font, uses Fusion outside macOS, installs a dark palette made from the colour tokens
 * and applies a style sheet whose @name placeholders are filled from the token table.
 * setStyleClass and setState write the dynamic properties the style sheet selects on, then
 * repolish the widget so the new rules take effect.
 */
#include "ui/theme/theme.h"

#include "ui/theme/tokens.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QPalette>
#include <QRegularExpression>
#include <QStyle>
#include <QWidget>

namespace zorel::ui::theme {

namespace {

// Qt's own widgets (the open panel, menus, text fields) follow the palette: make it the
// theme's dark one, on the Fusion style, which draws from the palette everywhere.
QPalette darkPalette() {
    QPalette palette;
    palette.setColor(QPalette::Window, color::bg1);
    palette.setColor(QPalette::WindowText, color::tx1);
    palette.setColor(QPalette::Base, color::bg0);
    palette.setColor(QPalette::AlternateBase, color::bg2);
    palette.setColor(QPalette::Text, color::tx1);
    palette.setColor(QPalette::PlaceholderText, color::tx3);
    palette.setColor(QPalette::Button, color::bg2);
    palette.setColor(QPalette::ButtonText, color::tx1);
    palette.setColor(QPalette::Highlight, color::accent);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::ToolTipBase, color::bg3);
    palette.setColor(QPalette::ToolTipText, color::tx1);
    palette.setColor(QPalette::Link, color::accent);
    palette.setColor(QPalette::Light, color::bg4);
    palette.setColor(QPalette::Midlight, color::bg3);
    palette.setColor(QPalette::Mid, color::borderLight);
    palette.setColor(QPalette::Dark, color::bg0);
    palette.setColor(QPalette::Shadow, Qt::black);
    // setColor without a group sets every group, so these disabled overrides must come after the
    // general roles.
    palette.setColor(QPalette::Disabled, QPalette::Text, color::tx3);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, color::tx3);
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, color::tx3);
    return palette;
}

void loadBundledFonts() {
    // A failed registration is ignored; the fallback families that install sets then take over.
    for (const char* face : {"Light", "Regular", "Medium", "SemiBold", "Bold", "ExtraBold"})
        QFontDatabase::addApplicationFont(
            QStringLiteral(":/zorel/theme/fonts/Inter-%1.otf").arg(QLatin1String(face)));
    for (const char* face : {"Regular", "Bold"})
        QFontDatabase::addApplicationFont(
            QStringLiteral(":/zorel/theme/fonts/JetBrainsMono-%1.ttf").arg(QLatin1String(face)));
}

} // namespace

QString styleSheet() {
    QFile file(QStringLiteral(":/zorel/theme/theme.qss"));
    // If the resource is missing, the sheet is empty and widgets are drawn from the palette alone.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString sheet = QString::fromUtf8(file.readAll());
    // Longest names first, so "@bg-1" never eats the start of a longer token name.
    QList<Token> tokens = allTokens();
    std::sort(tokens.begin(), tokens.end(), [](const Token& a, const Token& b) {
        return qstrlen(a.name) > qstrlen(b.name);
    });
    // Example of why the order matters: replacing "accent" before "accent-dim" would turn
    // "@accent-dim" into "#7c6dff-dim". The same holds for "border" and "border-light".
    for (const Token& token : tokens)
        sheet.replace(u'@' + QLatin1String(token.name), QLatin1String(token.value));
    return sheet;
}

QStringList codeFamilies() {
    QStringList families{QStringLiteral("JetBrains Mono"), QStringLiteral("Fira Code")};
    families << QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    return families;
}

void install(QApplication& application) {
    // The files are registered first so that the family names below resolve to them.
    loadBundledFonts();
    QFont font(QStringLiteral("Inter"));
    font.setFamilies({QStringLiteral("Inter"),
                      QFontDatabase::systemFont(QFontDatabase::GeneralFont).family(),
                      QStringLiteral("sans-serif")});
    font.setPixelSize(remPx);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferAntialias);
    application.setFont(font);
#ifndef Q_OS_MACOS
    QApplication::setStyle(QStringLiteral("Fusion"));
#endif
    // Switching the application style resets the palette to the style's defaults, so the palette
    // is set after setStyle.
    QApplication::setPalette(darkPalette());
    application.setStyleSheet(styleSheet());
}

void setStyleClass(QWidget* widget, const QStringList& classes) {
    widget->setProperty("class", classes);
    // Style sheet rules that select on dynamic properties are only re-evaluated on polish, so the
    // widget is unpolished and polished again.
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
}

void setState(QWidget* widget, const char* state, bool on) {
    // Skips the repolish when the property already holds this value. An unset property is invalid,
    // so the first call always sets it, even when on is false.
    if (widget->property(state).toBool() == on && widget->property(state).isValid())
        return;
    widget->setProperty(state, on);
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

} // namespace zorel::ui::theme
