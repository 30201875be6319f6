#pragma once

#include "host/host_services.h"

#include <QWidget>

#include <functional>

namespace zorel::host {

// Builds the interface inside the main window; it reaches the machine only through
// `services`, which live as long as the window.
using InterfaceFactory = std::function<QWidget*(HostServices& services, QWidget* window)>;

// Starts the application: builds the host, opens the main window with the interface and
// runs the event loop. Returns the exit status: 0 after a normal quit. Startup failures
// print a message on the standard error stream and end the process with status 101.
int run(int argc, char** argv, const InterfaceFactory& createInterface);

} // namespace zorel::host
