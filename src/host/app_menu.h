#pragma once

class QMainWindow;

namespace zorel::host {

// The standard menus: the application menu (About, Quit), File, Edit (acting on the
// focused widget, its items enabled where that widget has the action), View, Window and an
// empty Help menu.
void installApplicationMenu(QMainWindow* window);

} // namespace zorel::host
