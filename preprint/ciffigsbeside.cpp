// The names beside the CIF under which the figure search finds an image
// again: what an image added by hand is kept under.
#include "preprint/ciffigs.h"

#include <QDir>
#include <QFileInfo>
#include <QRegExp>

namespace
{

// The stem of the CIF's file name: all but its last four characters (".cif").
QString stemOf(const QString &cifPath)
{
    const QString name = QFileInfo(cifPath).fileName();
    return name.left(name.size() - 4);
}

QString kindOf(bool scheme)
{
    return scheme ? QStringLiteral("scheme") : QStringLiteral("fig");
}

} // namespace

QMap<QString, QStringList> cifFigs::besideCifImages(const QString &cifPath, bool scheme, int number)
{
    const QFileInfo cif(cifPath);
    const QRegExp pattern(QLatin1Char('^') + QRegExp::escape(stemOf(cifPath) + kindOf(scheme)) +
                              QStringLiteral("([0-9]+)([a-z]?)[\\.](tif|") + imageSuffixes() + QStringLiteral(")$"),
                          Qt::CaseInsensitive);
    QMap<QString, QStringList> found;
    const QFileInfoList entries =
        QDir(cif.absolutePath()).entryInfoList(QDir::Files | QDir::System, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &entry : entries) {
        if (pattern.indexIn(entry.fileName()) < 0 || pattern.cap(1).toInt() != number)
            continue;
        found[QString::number(number) + pattern.cap(2).toLower()].append(entry.absoluteFilePath());
    }
    return found;
}

QString cifFigs::besideCifName(const QString &cifPath, bool scheme, const QString &key, const QString &source)
{
    QString suffix = QFileInfo(source).suffix().toLower();
    if (suffix == QLatin1String("jpeg"))
        suffix = QStringLiteral("jpg");
    else if (suffix == QLatin1String("tiff"))
        suffix = QStringLiteral("tif");
    if (suffix != QLatin1String("tif") && !imageSuffixes().split(QLatin1Char('|')).contains(suffix))
        suffix = QStringLiteral("png");
    return QFileInfo(cifPath).absolutePath() + QLatin1Char('/') + stemOf(cifPath) + kindOf(scheme) + key +
           QLatin1Char('.') + suffix;
}
