#include "refs/trovrefs.h"

#include "reader/cif.h"
#include "refs/refsettings.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegExp>
#include <QTextStream>

#include <cstdio>
#include <cstdlib>

// The checker object: construction, the end of a run and the accessors.

namespace
{

// The first line of the address file that is a whole service address,
// "http://" or "https://" up to a closing "/"; empty when there is none.
QString addressFromFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    // The secure scheme is accepted as well: the service is reached over it.
    const QRegExp address(QStringLiteral("^https?://.+/$"));
    while (!file.atEnd()) {
        QByteArray line = file.readLine();
        const int nul = line.indexOf('\0');
        if (nul != -1)
            line.truncate(nul);
        const QString text = QString::fromLatin1(line).trimmed();
        if (address.indexIn(text) == 0)
            return text;
    }
    return QString();
}

} // namespace

trovRefs::trovRefs(const QString &dataFolder, QObject *parent) : cifRefs(parent)
{
    dataDir = dataFolder == QLatin1String("/data") ? QCoreApplication::applicationDirPath() + QLatin1String("/data")
                                                   : dataFolder;
    editorialMode = false;
    // The built-in address is the service setting; the data folder's file
    // may name another.
    serviceBase = refSettings::updateBase();
    const QString fromFile = addressFromFile(dataDir + QLatin1String("/httprefs.txt"));
    if (!fromFile.isEmpty())
        serviceBase = fromFile;
    // The table's update check waits for the first online check: the main
    // window makes its checker when it opens, and opening a window must not
    // reach the network.
    loadAbbRefs(dataDir);
    if (editorialMode)
        getRefAliases(dataDir);
}

trovRefs::~trovRefs() = default;

void (*trovRefs::exitProcess)(int status) = std::exit;

void trovRefs::finished(const QString &result, int exitStatus)
{
    QString text = result;
    if (options.contains(QStringLiteral("-debug")))
        text += QLatin1String("\n\n\n") + logText;
    if (options.contains(QStringLiteral("-stdout"))) {
        QTextStream out(stdout, QIODevice::WriteOnly | QIODevice::Text);
        out.setCodec("UTF-8");
        out << text;
        out.flush();
        std::fflush(stdout);
        // A failed run must not look like a success to the calling script.
        exitProcess(exitStatus);
        return;
    }
    emit trovRefsDone(text);
}

void trovRefs::endUnreadableInput(const QString &message, const QStringList &runOptions)
{
    options.clear();
    if (runOptions.contains(QStringLiteral("-stdout")))
        options.append(QStringLiteral("-stdout"));
    finished(message, 1);
}

QList<CifReference> trovRefs::kestrowReferences() const
{
    return references;
}

QString trovRefs::report() const
{
    return onlineReport;
}

QString trovRefs::parsedReferences() const
{
    return options.contains(QStringLiteral("-retsgml")) ? sgmlReferences : QString();
}

bool trovRefs::knownAbbreviation(const QString &title) const
{
    int state = 0;
    QString link;
    checkAbbrev(title, &state, &link);
    return state == 2;
}

void trovRefs::httpRefSearchDone(const CifReference &reference)
{
    Q_UNUSED(reference)
}

void trovRefs::httpMsg(const QString &message)
{
    reflogmsg(message, 1);
}
