/*
 * Keeps the theme's token table as one function-local static list, built on first use, and looks
 * values up in it by exact, case-sensitive name.
 */
#include "ui/theme/tokens.h"

namespace zorel::ui::theme {

const QList<Token>& allTokens() {
    static const QList<Token> tokens{
        {"bg-0", "#161616"},
        {"bg-1", "#1e1e1e"},
        {"bg-2", "#252525"},
        {"bg-3", "#2d2d2d"},
        {"bg-4", "#363636"},
        {"tx-1", "#e8e8e8"},
        {"tx-2", "#a8a8a8"},
        {"tx-3", "#686868"},
        {"accent", "#7c6dff"},
        {"accent-dim", "rgba(124, 109, 255, 12%)"},
        {"gold", "#f0a500"},
        {"border", "#2a2a2a"},
        {"border-light", "#333333"},
        {"icon-w", "48px"},
        {"sidebar-w", "260px"},
        {"radius-sm", "4px"},
        {"radius-md", "8px"},
        {"radius-lg", "12px"},
        {"font", "\"Inter\", system-ui, sans-serif"},
    };
    return tokens;
}

QString tokenValue(QStringView name) {
    for (const Token& token : allTokens()) {
        // This is a linear scan. An unknown name falls through to an empty string, and if a name
        // appeared twice, the first listed entry would win.
        if (name == QLatin1String(token.name))
            return QString::fromLatin1(token.value);
    }
    return {};
}

} // namespace zorel::ui::theme
