/*
 * Resolves a page's name for a style sheet to a path and reads it with the program's folder as the
 * only folder allowed; a failed read gives an empty text.
 */
#include "common/pagestylesheet.h"

#include "common/fileread.h"
#include "common/pagepicture.h"

#include <QCoreApplication>
#include <QDir>
#include <QUrl>

namespace pageStyleSheet
{

QString read(const QUrl &name)
{
    QString path = pagePicture::localPath(name);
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
