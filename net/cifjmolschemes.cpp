// The 3D scheme: a rendering of the structure beside the 2D scheme drawing,
// composed on a template and written as a 600-dpi TIFF beside the CIF.
#include "net/cifjmol.h"

#include "common/procthread.h"
#include "services/prompter.h"
#include "services/windowwork.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QInputDialog>
#include <QPainter>
#include <QRegExp>
#include <QTextCursor>
#include <QTextFrame>
#include <QTextImageFormat>

namespace
{

// An image scaled so that its longer side is side pixels.
QImage scaledTo(const QImage &image, int side)
{
    // A file that is missing or unreadable loads as a null image; it is passed on unchanged, so
    // the caller can still test for it.
    if (image.isNull())
        return image;
    // The proportions are kept and small images are enlarged: 800 x 600 with side 1400 becomes
    // 1400 x 1050. A square image goes by its height.
    return image.height() < image.width() ? image.scaledToWidth(side, Qt::SmoothTransformation)
                                          : image.scaledToHeight(side, Qt::SmoothTransformation);
}

} // namespace

double cifJmol::defaultSchemeScale(int n)
{
    if (n < 1)
        return 100;
    double factor;
    if (n <= 9)
        factor = 27.5;
    else if (n <= 19)
        factor = 14.5;
    else if (n <= 29)
        factor = 11;
    else if (n <= 39)
        factor = 8.5;
    else if (n <= 49)
        factor = 7;
    else if (n <= 59)
        factor = 6;
    else if (n <= 69)
        factor = 5;
    else if (n <= 79)
        factor = 4.5;
    else if (n <= 89)
        factor = 4;
    else
        factor = 2;
    // The factor drops from one size class to the next, so the scale does not simply grow with n:
    // 9 atoms give 247.5 / 300, or 82.5 percent, while 10 atoms give 145 / 300, or about 48.
    const double x = n * factor;
    if (x >= 300)
        return 100;
    const double r = x / 300;
    // Results above 90 percent become full size and those below 30 are raised to 30: 19 atoms give
    // 275.5 and so 100, 1 atom gives 27.5 and so 30.
    if (r > 0.9)
        return 100;
    return r >= 0.3 ? 100 * r : 30;
}

QString cifJmol::waitForJmolProcess(int polls, const QString &waiting)
{
    QString answer;
    // jmolProcess is tested on every turn because the events run below may delete the runner,
    // which sets the pointer to null. If the polls run out first, the answer returned is still the
    // "still running" one.
    for (int poll = 0; poll < polls && jmolProcess; ++poll) {
        answer = jmolProcess->getOutput();
        if (answer.trimmed() != QLatin1String(procThread::stillRunning))
            break;
        windowWork::letEventsRun();
        logmsg(waiting, 2);
    }
    // A runner whose program has ended is done with; one still running is
    // left to end by itself.
    if (jmolProcess && answer.trimmed() != QLatin1String(procThread::stillRunning))
        jmolProcess->deleteLater();
    return answer;
}

void cifJmol::printDefaultJmolFigs(QList<CifGraphic> *schemes, const QString &stem, const double &scaleGiven)
{
    double scale = scaleGiven;
    if (scale < 0) {
        const QString formula = getCifData(QStringLiteral("BRELK"), QStringLiteral("_chemical_formula_sum"), QString(),
                                           QString(), 1, 1, 0)
                                    .value;
        scale = 100;
        if (!nullvalue(formula)) {
            QString heavy = formula;
            // Only an H directly followed by digits goes, so Hg2 keeps its count. "C12 H10 N2 O2"
            // leaves 12 + 2 + 2 = 16, for which the default scale is about 77.
            heavy.remove(QRegExp(QStringLiteral("\\bH\\d+")));
            QRegExp number(QStringLiteral("\\d+"));
            int n = 0;
            bool found = false;
            for (int at = 0; (at = number.indexIn(heavy, at)) != -1; at += number.matchedLength()) {
                n += number.cap(0).toInt();
                found = true;
            }
            if (found && n >= 1) {
                logmsg(QString::number(n), 2);
                scale = defaultSchemeScale(n);
            }
        }
    }
    const int dialogValue = int(scale + 0.5);
    if (schemes && !schemes->isEmpty()) {
        QInputDialog dialog;
        dialog.setWindowTitle(QObject::tr("Scheme scale factor"));
        dialog.setLabelText(QObject::tr("Enter scale factor:"));
        dialog.setInputMode(QInputDialog::IntInput);
        dialog.setIntRange(30, 100);
        dialog.setIntStep(1);
        // A scale handed in by the caller may lie outside the dialog's range, so it is bounded
        // first.
        dialog.setIntValue(qBound(30, dialogValue, 100));
        // Cancelling only keeps the scale as it was; the 3D scheme is still made.
        if (prompter::instance()->exec(&dialog) == QDialog::Accepted) {
            const int chosen = dialog.intValue();
            // The dialog works in percent, the composing below takes a fraction: 50 becomes 0.5
            // and gives a drawing with a longer side of 700 pixels.
            scale = chosen / 100.0;
            CifGraphic &first = (*schemes)[0];
            // The frame is null when the image is not in the preprint or the document has deleted
            // it; then there is nothing to resize.
            if (!first.frames.isEmpty() && first.frames.first().frame) {
                CifHtmImageFrame &image = first.frames[0];
                QTextCursor cursor = image.frame->firstCursorPosition();
                // The selection spans the whole content of the frame, so the insertion below
                // replaces the old image instead of adding a second one.
                cursor.setPosition(image.frame->lastPosition(), QTextCursor::KeepAnchor);
                QTextImageFormat format = image.format.toImageFormat();
                // The size is taken from the one at attachment, not from the current format, so
                // repeated changes do not multiply: a width of 400 at 50 and later at 80 percent
                // gives 200, then 320.
                format.setWidth(chosen / 100.0 * image.width);
                format.setHeight(chosen / 100.0 * image.height);
                cursor.insertImage(format);
                image.format = format;
                image.scale = chosen;
            }
        }
    }

    const QString runner = appDir + QLatin1String("runCifJmol.sh");
    logmsg(QStringLiteral("Running %1 %2").arg(runner, stem).toHtmlEscaped(), 2);
    logmsg(QStringLiteral("sf=") + QString::number(scale, 'g', 6), 2);
    jmolProcess = new procThread(nullptr);
    // The viewer keeps its home in the folder it runs in: the working
    // folder of the CIF, not the program's.
    jmolProcess->startrun(QStringLiteral("bash"), {runner, stem}, scratchFolder.isEmpty() ? appDir : scratchFolder,
                          QString());
    QString answer = waitForJmolProcess(schemeRenderPolls, QStringLiteral("waiting for Jmol...\n"));
    logmsg(answer.toHtmlEscaped(), 2);

    // This one test picks the template, the painting of the 2D drawing and the output name, which
    // must agree.
    const bool drawing = QFile::exists(stem + QLatin1String("scheme1.tif"));
    const QImage templateImage(appDir + (drawing ? QLatin1String("Schemetemplate.tif")
                                                 : QLatin1String("Schemetemplate_3donly.tif")));
    const QImage rendering = scaledTo(QImage(stem + QLatin1String("scheme3D1.png")), 1400);
    // The canvas has the template's size, so a template that cannot be read leaves it null and
    // nothing is written.
    QImage canvas(templateImage.size(), QImage::Format_ARGB32);
    // A new QImage holds uninitialised pixels, which would show through transparent parts of the
    // template.
    canvas.fill(Qt::transparent);
    {
        // The painter lives in its own block so that painting has ended before the canvas is
        // changed and written.
        QPainter painter(&canvas);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.drawImage(0, 0, templateImage);
        if (!rendering.isNull()) {
            // The rendering is centred in a 1400-pixel square whose corner is at 25, 170. One 1000
            // pixels wide gets an offset of 200 and starts at x = 225.
            const int x3 = rendering.width() <= 1399 ? (1400 - rendering.width()) / 2 : 0;
            const int y3 = rendering.height() <= 1399 ? (1400 - rendering.height()) / 2 : 0;
            painter.drawImage(x3 + 25, y3 + 170, rendering);
        }
        if (drawing) {
            const int side = scale > 0 && scale < 1 ? int(scale * 1400) : 1400;
            const QImage scheme = scaledTo(QImage(stem + QLatin1String("scheme1.tif")), side);
            // The drawing is centred likewise in a second square, starting at x = 1570; the
            // smaller it is scaled, the wider its margins.
            const int x2 = scheme.width() <= 1399 ? (1400 - scheme.width()) / 2 : 0;
            const int y2 = scheme.height() < 1400 ? (1400 - scheme.height()) / 2 : 0;
            painter.drawImage(x2 + 1570, y2 + 170, scheme);
        }
    }
    // 600 dots per inch are 600 / 0.0254, or about 23622, dots per metre.
    canvas.setDotsPerMeterX(23622);
    canvas.setDotsPerMeterY(23622);
    const QString name = drawing ? QStringLiteral("scheme1-3D1.tif") : QStringLiteral("scheme-3D1.tif");
    bool written = false;
    if (!rendering.isNull() && !canvas.isNull()) {
        QImageWriter writer(stem + name, "tiff");
        writer.setCompression(1);
        // This is also false when Qt has no TIFF plugin or the folder cannot be written to; the
        // message below then names the file.
        written = writer.write(canvas);
    }
    if (written) {
        logmsg(QLatin1String("<p><img width=\"620\" src=\"") + (stem + name).toHtmlEscaped() + QLatin1String("\"></p>"),
               2);
        logmsg(QStringLiteral("3D scheme created"), 2);
    } else if (rendering.isNull()) {
        logmsg(QStringLiteral("<p>No 3D scheme was made: Jmol wrote no rendering %1.</p>")
                   .arg((stem + QLatin1String("scheme3D1.png")).toHtmlEscaped()),
               1);
    } else {
        logmsg(QStringLiteral("<p>No 3D scheme was made: %1 could not be written.</p>").arg((stem + name).toHtmlEscaped()),
               1);
    }

    // The viewer's files go whether or not the scheme was written, so a later run that renders
    // nothing does not pick up an old picture. The rendering used is already in memory.
    QFile::remove(stem + QLatin1String("jmol.spt"));
    // One picture per data block is removed, numbered from 1, though only the first is used in the
    // scheme.
    for (int i = 1; i <= datablocks.size(); ++i)
        QFile::remove(stem + QStringLiteral("scheme3D%1.png").arg(i));
    if (!written)
        return;
    const QString finisher = appDir + QLatin1String("xTiffDone.sh");
    logmsg(QStringLiteral("Running %1 %2").arg(finisher, stem).toHtmlEscaped(), 2);
    // The finisher takes over jmolProcess, so whoever waits for that pointer now waits for the
    // post-processing.
    jmolProcess = new procThread(nullptr);
    jmolProcess->startrun(QStringLiteral("bash"), {finisher, stem}, appDir, QString());
    answer = waitForJmolProcess(schemeFinishPolls, QStringLiteral("waiting for ImageMagick convert...\n"));
    logmsg(answer.toHtmlEscaped(), 2);
}
