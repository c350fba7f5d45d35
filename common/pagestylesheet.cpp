#include "common/pagestylesheet.h"

#include "common/fileread.h"

#include <QCoreApplication>
#include <QDir>
#include <QUrl>

namespace pageStyleSheet
{

QString read(const QUrl &name)
{
    QString path;
    if (name.scheme().compare(QLatin1String("file"), Qt::CaseInsensitive) == 0)
        path = name.toLocalFile();
    else if (name.scheme().isEmpty() && name.host().isEmpty())
        path = name.path(QUrl::FullyDecoded);
    if (path.isEmpty())
        return QString();
    const QString folder = QCoreApplication::applicationDirPath();
    if (!QDir::isAbsolutePath(path))
        path = folder + QLatin1Char('/') + path;
    QString sheet;
    if (!fileRead::text(path, &sheet, fileRead::recordLimit, folder).isEmpty())
        return QString();
    return sheet;
}

} // namespace pageStyleSheet
