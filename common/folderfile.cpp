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

bool leadsInside(const QString &folder, const QString &path)
{
    const QString root = folder.isEmpty() ? QString() : QFileInfo(folder).canonicalFilePath();
    if (root.isEmpty() || path.isEmpty())
        return false;
    const QString within = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
    const QString whole = QDir::isAbsolutePath(path) ? path : within + path;
    QStringList parts;
    for (const QString &part : whole.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String(".."))
            return false;
        if (part != QLatin1String("."))
            parts.append(part);
    }
    // The longest start of the path that is there, and the first part after
    // it, which must be no link (one leading nowhere yet could lead out).
    for (int length = parts.size(); length >= 0; --length) {
        const QString start = QLatin1Char('/') + QStringList(parts.mid(0, length)).join(QLatin1Char('/'));
        const QFileInfo there(start);
        if (!there.exists())
            continue;
        if (length < parts.size() && QFileInfo(start + QLatin1Char('/') + parts.at(length)).isSymLink())
            return false;
        const QString real = there.canonicalFilePath();
        return real == root || real.startsWith(within);
    }
    return false;
}

} // namespace folderFile
