#include "host/startup.h"

#include <QWidget>

int main(int argc, char** argv) {
    return zorel::host::run(argc, argv, [](zorel::host::HostServices&, QWidget* window) {
        return new QWidget(window);
    });
}
