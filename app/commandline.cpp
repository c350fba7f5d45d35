#include "app/commandline.h"

#include <QDir>

namespace
{

QString argumentAt(const QStringList &arguments, int index)
{
    return index < arguments.size() ? arguments.at(index) : QString();
}

bool isBatchOption(const QString &option)
{
    return option.startsWith(QLatin1String("-htm")) || option == QLatin1String("-acceptedpdf");
}

commandLine htmDispatch(const QStringList &arguments)
{
    const QString option = arguments.at(0);
    const QString prefix = option.left(6);
    const QString last = option.right(1);
    commandLine line;
    line.cif = arguments.at(1);
    if (option == QLatin1String("-htmm")) {
        line.kind = commandLine::BatchList;
        line.list = arguments.mid(2);
    } else if (prefix == QLatin1String("-htmmf")) {
        line.kind = commandLine::BatchList;
        line.list = QStringList{QLatin1String("cifforms") + last, argumentAt(arguments, 2)};
    } else if (prefix == QLatin1String("-htmmo")) {
        line.kind = commandLine::BatchList;
        line.list = QStringList{QLatin1String("htmrtf") + last};
        for (int i = 2; i <= 5; ++i)
            line.list.append(argumentAt(arguments, i));
    } else if (prefix == QLatin1String("-htmbo") || prefix == QLatin1String("-htmco") ||
               prefix == QLatin1String("-htmPX") || prefix == QLatin1String("-htmPP")) {
        // That constructor reads the whole command line again itself.
        line.kind = commandLine::BatchOneFile;
    } else {
        line.kind = commandLine::BatchThreeString;
        line.second = argumentAt(arguments, 2);
        line.mode = argumentAt(arguments, 3);
        if (option == QLatin1String("-htmx"))
            line.mode = QStringLiteral("C-");
        else if (option == QLatin1String("-htmSup"))
            line.mode = QStringLiteral("C---");
    }
    return line;
}

} // namespace

commandLine commandLine::parse(const QStringList &arguments)
{
    commandLine line;
    if (arguments.size() <= 1) {
        line.cif = argumentAt(arguments, 0);
        if (line.cif.startsWith(QLatin1Char('-'))) {
            // An option is never a file to open; a lone batch option starts
            // the window as if it were given nothing.
            line.kind = isBatchOption(line.cif) ? Interactive : Unknown;
            line.cif.clear();
        } else if (!line.cif.isEmpty()) {
            // The window moves to the folder last worked in before it reads
            // the file: a name given from the starting folder is made whole
            // here, while it still means that folder.
            line.cif = QDir::current().absoluteFilePath(line.cif);
        }
        return line;
    }
    const QString option = arguments.at(0);
    if (option.startsWith(QLatin1String("-htm")))
        return htmDispatch(arguments);
    if (option == QLatin1String("-acceptedpdf")) {
        line.kind = BatchThreeString;
        line.cif = arguments.at(1);
        line.mode = QStringLiteral("C-");
        return line;
    }
    line.kind = Unknown;
    return line;
}
