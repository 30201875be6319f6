#pragma once

class QApplication;
class QWidget;

#include <QString>
#include <QStringList>

namespace zorel::ui::theme {

// Loads the bundled Inter and JetBrains Mono faces, makes Inter the application font (the system interface
// font as fallback) and applies the style sheet built from the tokens.
void install(QApplication& application);

// The application style sheet: the theme's template with every @token replaced.
QString styleSheet();

// The monospaced families for code, best first.
QStringList codeFamilies();

// Style classes and states, as the style sheet selects them: `class` holds the element's
// classes, and each state is a boolean property ("is-active", "is-starred", ...).
void setStyleClass(QWidget* widget, const QStringList& classes);
void setState(QWidget* widget, const char* state, bool on);

} // namespace zorel::ui::theme
