// trovauthors: started by the word processor's template with the document
// argument; one instance per user. A later start only wakes the running one.

#include "trovauthors/application.h"
#include "trovauthors/singleinstance.h"

#include <QApplication>

int main(int argc, char **argv)
{
    // Without a document, and in the batch store, no window is shown: those
    // runs need no display.
    if ((argc < 2 || argc > 2) && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("trovauthors"));

    // The arguments as the system hands them over (UTF-8 file names stay whole).
    const QStringList arguments = QCoreApplication::arguments();
    // "saveauthors" anywhere selects the batch store; it never waits in an
    // event loop without a window. It is a job of its own beside a running
    // editor: it neither wakes one nor counts as one, and its status says
    // whether it stored.
    const bool batch = arguments.size() >= 2 && arguments.mid(1).contains(QStringLiteral("saveauthors"));
    if (batch) {
        Application application(nullptr, arguments.at(1), true);
        return application.exitStatus();
    }

    singleInstance instance(QStringLiteral("trovauthors"));
    if (instance.sendMessage(QStringLiteral("Wake up!"), 5000))
        return 0;
    if (arguments.size() < 2)
        return 0;
    instance.listen();
    Application application(nullptr, arguments.at(1));
    application.setWebPage(QStringLiteral("authorsonly.html"));
    if (arguments.size() >= 3)
        return 0;
    return app.exec();
}
