#pragma once

class QWidget;

namespace zorel::host {
class HostServices;
}

namespace zorel::ui {

// Builds the whole interface inside the main window: the store (with the favourites read
// from the application's settings) and the workspace that shows it.
QWidget* createInterface(host::HostServices& host, QWidget* window);

} // namespace zorel::ui
