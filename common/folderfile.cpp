#include "common/folderfile.h"

#include <QDir>
#include <QFileInfo>

namespace folderFile
{

QString inside(const QString &folder, const QString &reference)
{
    if (folder.isEmpty() || reference.isEmpty() || QDir::isAbsolutePath(reference))
        return QString();
    // The text alone is not enough: "lnk/passwd" stays in the folder as
    // text, and leads to /etc when lnk is a link there.
    const QString root = QFileInfo(folder).canonicalFilePath();
    if (root.isEmpty())
        return QString();
    const QFileInfo file(root + QLatin1Char('/') + reference);
    const QString path = file.canonicalFilePath();
    const QString within = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
    return !path.startsWith(within) || !QFileInfo(path).isFile() ? QString() : path;
}

} // namespace folderFile
