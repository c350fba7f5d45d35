#include "common/pagepicture.h"

#include "common/fileread.h"
#include "common/folderfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QUrl>

namespace
{

QMutex userFolderLock;
QString userFolderPath;

// The name of an equation the program rendered, served from the folders
// of its scheme's search path.
bool equationName(const QUrl &name)
{
    static const QRegularExpression equation(QStringLiteral("^tex\\d*://object_\\d+_tex\\.png$"));
    return equation.match(name.toString()).hasMatch();
}

// The path of a picture built into the program (":/..." or "qrc:/..."); ""
// for any other name.
QString builtInPath(const QUrl &name)
{
    const QString path = name.path(QUrl::FullyDecoded);
    if (name.scheme() == QLatin1String("qrc"))
        return QLatin1Char(':') + path;
    // ":/..." is no valid address, but keeps its path.
    return name.scheme().isEmpty() && path.startsWith(QLatin1String(":/")) ? path : QString();
}

// The folders an absolute name may lead into.
QStringList ownFolders(const QString &paperFolder)
{
    QStringList folders;
    for (const QString &folder :
         {paperFolder, QCoreApplication::applicationDirPath(), pagePicture::userFolder()}) {
        if (!folder.isEmpty())
            folders.append(folder);
    }
    return folders;
}

// The picture of the plain file at path, taken only from inside one of
// folders (the first whose real path holds the file opened).
QImage fromFolders(const QString &path, const QStringList &folders, QString *refused)
{
    QString reason = QStringLiteral("no folder of the paper's or the program's holds it");
    for (const QString &folder : folders) {
        QFile file;
        reason = fileRead::open(&file, path, fileRead::pictureLimit, folder);
        if (!reason.isEmpty())
            continue;
        QImageReader reader(&file);
        const QImage image = reader.read();
        if (image.isNull())
            reason = QStringLiteral("it holds no picture");
        if (refused)
            *refused = reason;
        return image;
    }
    if (refused)
        *refused = reason;
    return QImage();
}

} // namespace

namespace pagePicture
{

QString localPath(const QUrl &name)
{
    if (name.scheme().compare(QLatin1String("file"), Qt::CaseInsensitive) == 0)
        return name.toLocalFile();
    if (!name.scheme().isEmpty() || !name.host().isEmpty())
        return QString();
    return name.path(QUrl::FullyDecoded);
}

void setUserFolder(const QString &folder)
{
    const QMutexLocker locked(&userFolderLock);
    userFolderPath = folder;
}

QString userFolder()
{
    const QMutexLocker locked(&userFolderLock);
    return userFolderPath;
}

QImage read(const QUrl &name, const QString &paperFolder, QString *refused)
{
    if (refused)
        refused->clear();
    const QString builtIn = builtInPath(name);
    if (!builtIn.isEmpty()) {
        // Built into the program: no file is read.
        const QImage image(builtIn);
        if (image.isNull() && refused)
            *refused = QStringLiteral("the program has no such picture");
        return image;
    }
    if (equationName(name)) {
        QString reason = QStringLiteral("no equation of that name was rendered");
        for (const QString &folder : QDir::searchPaths(name.scheme())) {
            const QImage image = inFolder(folder + QLatin1Char('/') + name.host(), folder, &reason);
            if (!image.isNull())
                return image;
        }
        if (refused)
            *refused = reason;
        return QImage();
    }
    const QString path = localPath(name);
    if (path.isEmpty()) {
        if (refused)
            *refused = QStringLiteral("it is no file of this machine");
        return QImage();
    }
    if (QDir::isAbsolutePath(path))
        return fromFolders(path, ownFolders(paperFolder), refused);
    // A relative name is the paper's.
    if (paperFolder.isEmpty()) {
        if (refused)
            *refused = QStringLiteral("no paper is open");
        return QImage();
    }
    return fromFolders(paperFolder + QLatin1Char('/') + path, {paperFolder}, refused);
}

QImage inFolder(const QString &path, const QString &folder, QString *refused)
{
    return fromFolders(path, {folder}, refused);
}

QImage missingMark()
{
    // The mark the text document shows by itself for a picture it cannot
    // find; a picture that is there but holds no image would make it look
    // for the name once more, in the working folder.
    QImage mark(QStringLiteral(":/qt-project.org/styles/commonstyle/images/file-16.png"));
    if (mark.isNull()) {
        mark = QImage(1, 1, QImage::Format_ARGB32);
        mark.fill(Qt::transparent);
    }
    return mark;
}

bool nameable(const QString &source, const QString &paperFolder)
{
    const QUrl name(source);
    if (!builtInPath(name).isEmpty() || equationName(name))
        return true;
    const QString path = localPath(name);
    if (path.isEmpty())
        return name.scheme().compare(QLatin1String("file"), Qt::CaseInsensitive) != 0 && !name.scheme().isEmpty();
    if (!QDir::isAbsolutePath(path))
        return folderFile::leadsInside(paperFolder, path);
    for (const QString &folder : ownFolders(paperFolder)) {
        if (folderFile::leadsInside(folder, path))
            return true;
    }
    return false;
}

} // namespace pagePicture
