#include "refs/trovrefs.h"

#include <QCoreApplication>

trovRefs::trovRefs(const QString &dataFolder, QObject *parent) : cifRefs(parent)
{
    dataDir = dataFolder == QLatin1String("/data") ? QCoreApplication::applicationDirPath() + QLatin1String("/data")
                                                   : dataFolder;
}
