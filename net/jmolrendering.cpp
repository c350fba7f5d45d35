#include "net/jmolrendering.h"

#include <QColor>
#include <QImage>
#include <QRegExp>
#include <QStringList>

const char jmolRendering::endLine[] = "jmol.sh ended with status";

namespace
{

// The viewer's own account of a failure: its script errors ("eval ERROR",
// "script compiler ERROR"), Java exceptions, and the wrapper's complaints.
QString errorReport(const QString &output)
{
    const QStringList lines = output.split(QRegExp(QStringLiteral("[\\r\\n]+")), Qt::SkipEmptyParts);
    static const QRegExp error(QStringLiteral("ERROR|Exception|^jmol\\.sh:"));
    for (int i = 0; i < lines.size(); ++i) {
        if (error.indexIn(lines.at(i)) < 0)
            continue;
        // The lines after an error name the statement it stopped at.
        QString report = lines.mid(i, 3).join(QLatin1Char(' ')).simplified();
        if (report.size() > 300)
            report = report.left(300) + QStringLiteral("...");
        return report;
    }
    const QRegExp status(QString::fromLatin1(jmolRendering::endLine) + QStringLiteral(" (\\d+)"));
    if (status.indexIn(output) >= 0 && status.cap(1) != QLatin1String("0"))
        return QStringLiteral("the viewer ended with status %1").arg(status.cap(1));
    return QString();
}

bool white(const QColor &colour)
{
    return colour.red() >= 250 && colour.green() >= 250 && colour.blue() >= 250;
}

} // namespace

QString jmolRendering::outputPath(const QString &imagePath)
{
    return imagePath + QStringLiteral(".log");
}

QString jmolRendering::failure(const QString &imagePath, const QString &output)
{
    const QString reported = errorReport(output);
    if (!reported.isEmpty())
        return QStringLiteral("Jmol reported: ") + reported;
    const QImage image(imagePath);
    if (image.isNull())
        return QStringLiteral("Jmol wrote no picture");
    // A picture whose corners are not white did not get through the script:
    // it is the viewer's error screen.
    const int right = image.width() - 1;
    const int bottom = image.height() - 1;
    if (!white(image.pixelColor(0, 0)) || !white(image.pixelColor(right, 0)) || !white(image.pixelColor(0, bottom)))
        return QStringLiteral("the picture is Jmol's error screen, not the structure");
    for (int y = 0; y < image.height(); y += 2) {
        for (int x = 0; x < image.width(); x += 2) {
            if (!white(image.pixelColor(x, y)))
                return QString();
        }
    }
    return QStringLiteral("the picture is empty: nothing of the structure is drawn");
}
