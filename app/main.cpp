// kestrow: the interactive main window, or one batch conversion job chosen
// by the first argument. The command line is read before the application
// object exists, so that an unknown option ends the program (-1) without a
// window system and without a word.

#include "app/cifedit.h"
#include "services/cifeditsettings.h"
#include "app/commandline.h"

#include <QApplication>
#include <QFile>
#include <QStringList>

#include <memory>

int main(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QFile::decodeName(argv[i]));
    const commandLine line = commandLine::parse(arguments);
    if (line.kind == commandLine::Unknown)
        return -1;
    // A batch job needs no display: without one it runs offscreen.
    if (line.isBatch() && qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication app(argc, argv);
    QCoreApplication::setOrganizationDomain(QLatin1String(cifeditSettings::organisation));
    QCoreApplication::setApplicationName(QLatin1String(cifeditSettings::application));
    QCoreApplication::addLibraryPath(QCoreApplication::applicationDirPath() + QLatin1String("/Aspell"));

    std::unique_ptr<cifedit> job;
    switch (line.kind) {
    case commandLine::Interactive: {
        // The window deletes itself when it is closed.
        // The window is shown before the CIF is read, so that the questions
        // of the loading and the log window appear beside it, not alone.
        auto *window = new cifedit(QFile::decodeName(argv[0]), QString());
        window->show();
        if (!line.cif.isEmpty())
            window->loadFile(line.cif);
        return app.exec();
    }
    case commandLine::BatchList:
        job.reset(new cifedit(line.cif, line.list));
        break;
    case commandLine::BatchOneFile:
        job.reset(new cifedit(line.cif));
        break;
    default:
        job.reset(new cifedit(line.cif, line.second, line.mode));
        break;
    }
    return job->batchExitStatus;
}
