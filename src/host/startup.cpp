#include "host/startup.h"

#include "host/app_identity.h"
#include "host/host_bridge.h"
#include "host/host_runtime.h"
#include "host/main_window.h"
#include "host/open_dialog.h"
#include "host/quit_sequence.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QIcon>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <pthread.h>

namespace zorel::host {

namespace {

constexpr int startupFailureStatus = 101;
constexpr size_t contextStackSize = 8 * 1024 * 1024;

[[noreturn]] void failStartup(const QString& message) {
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    std::fflush(stderr);
    std::_Exit(startupFailureStatus);
}

// Until the window runs, a fatal message from Qt (no display, no platform plugin) is a
// startup failure: report it and leave with the startup status instead of aborting.
bool g_starting = true;
QtMessageHandler g_previousHandler = nullptr;

void startupMessageHandler(QtMsgType type, const QMessageLogContext& context,
                           const QString& message) {
    if (type == QtFatalMsg && g_starting)
        failStartup(QStringLiteral("error while running application: ") + message);
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

struct ContextBuild {
    std::shared_ptr<HostRuntime> runtime;
    bool failed = false;
};

void* buildContext(void* argument) {
    auto* build = static_cast<ContextBuild*>(argument);
    try {
        build->runtime = std::make_shared<HostRuntime>();
    } catch (const std::exception&) {
        build->failed = true;
    }
    return nullptr;
}

// The host's shared state is built on a thread of its own with a generous stack, and the
// main thread waits for it.
std::shared_ptr<HostRuntime> buildContextOnThread() {
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, contextStackSize);
    ContextBuild build;
    pthread_t thread;
    const int error = pthread_create(&thread, &attributes, &buildContext, &build);
    pthread_attr_destroy(&attributes);
    if (error != 0)
        failStartup(QStringLiteral("unable to create thread with 8MiB stack: ") +
                    QString::fromLocal8Bit(std::strerror(error)));
    pthread_join(thread, nullptr);
    if (build.failed || !build.runtime)
        failStartup(QStringLiteral("failed to build the generated application context"));
    return build.runtime;
}

} // namespace

int run(int argc, char** argv, const InterfaceFactory& createInterface) {
    g_previousHandler = qInstallMessageHandler(&startupMessageHandler);

    QApplication application(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(identity::productName));
    QApplication::setApplicationVersion(QString::fromLatin1(identity::version));
    QApplication::setOrganizationName(QStringLiteral("Zorel"));
    QApplication::setOrganizationDomain(QString::fromLatin1(identity::organizationDomain));
    QApplication::setDesktopFileName(QString::fromLatin1(identity::bundleIdentifier));
    const QString icon = QStringLiteral(":/zorel/app/icons/128x128@2x.png");
    if (QFile::exists(icon))
        QApplication::setWindowIcon(QIcon(icon));

    const std::shared_ptr<HostRuntime> runtime = buildContextOnThread();

    // The services outlive the window, so the interface may use them until it is gone.
    auto dialogs = std::make_shared<FileDialogPresenter>();
    HostBridge services(runtime, QString::fromLatin1(mainWindowLabel), dialogs,
                        [](const QUrl& url) { QDesktopServices::openUrl(url); });
    MainWindow window(runtime);
    dialogs->setWindow(&window);
    // Closing the window, Quit and its key all end here: pending work first, then exit 0.
    new QuitSequence(&window, services.quitGuard());
    if (QWidget* interface = createInterface(services, &window))
        window.setCentralWidget(interface);
    window.show();

    g_starting = false;
    return application.exec();
}

} // namespace zorel::host
