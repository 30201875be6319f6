/*
 * Starts the program through zorel::host::run, whose callback installs the theme on qApp, then
 * returns the interface built for the given services and window.
 */
#include "host/startup.h"
#include "ui/interface.h"
#include "ui/theme/theme.h"

#include <QApplication>

int main(int argc, char** argv) {
    return zorel::host::run(argc, argv, [](zorel::host::HostServices& services, QWidget* window) {
        zorel::ui::theme::install(*qApp);
        return zorel::ui::createInterface(services, window);
    });
}
