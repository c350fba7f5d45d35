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

    singleInstance instance(QStringLiteral("trovauthors"));
    if (instance.sendMessage(QStringLiteral("Wake up!"), 5000))
        return 0;
    // The arguments as the system hands them over (UTF-8 file names stay whole).
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 2)
        return 0;
    instance.listen();
    // "saveauthors" anywhere selects the batch store; it never waits in an
    // event loop without a window.
    const bool batch = arguments.mid(1).contains(QStringLiteral("saveauthors"));
    Application application(nullptr, arguments.at(1), batch);
    application.setWebPage(QStringLiteral("authorsonly.html"));
    // The batch store fails when a file of the user's could not be written.
    if (batch)
        return application.exitStatus();
    if (arguments.size() >= 3)
        return 0;
    return app.exec();
}
