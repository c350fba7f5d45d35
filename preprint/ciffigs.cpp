#include "preprint/ciffigs.h"

#include "common/filewrite.h"
#include "common/pagepicture.h"
#include "common/procthread.h"
#include "net/jmolrendering.h"
#include "services/windowwork.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QMap>
#include <QRegExp>
#include <QTextFormat>
#include <QThread>

namespace
{

// The editor's cursor marker, which a caption text may carry where the CIF
// cursor stands.
const QChar cursorMarker(0x2323);

// The widest image shown as it is; wider ones are shown through a copy
// scaled to this width.
const int widestImage = 500;

// The digits at the start of a file key such as "3a": the figure number.
int keyNumber(const QString &key)
{
    int digits = 0;
    while (digits < key.size() && key.at(digits).isDigit())
        ++digits;
    return key.left(digits).toInt();
}

} // namespace

cifFigs::cifFigs(QWidget *parent) : cifJmol(parent) {}

cifFigs::~cifFigs() = default;

QString cifFigs::imageSuffixes()
{
    QStringList suffixes{QStringLiteral("png")};
    for (const QByteArray &format : QImageReader::supportedImageFormats()) {
        QString name = QString::fromLatin1(format).toLower();
        if (name == QLatin1String("jpeg"))
            name = QStringLiteral("jpg");
        if (name.size() != 3 || name == QLatin1String("tif") || name == QLatin1String("png"))
            continue;
        suffixes.append(name);
    }
    return suffixes.join(QLatin1Char('|'));
}

QList<CifGraphic> cifFigs::getFigs(const QString &cifPath, const int &tiffOnly)
{
    QList<CifGraphic> list;
    getFigCaptions(&list);
    if (!cifPath.isEmpty())
        getFigLinks(&list, cifPath, 0, tiffOnly);
    return list;
}

void cifFigs::getFigCaptions(QList<CifGraphic> *list)
{
    QString text = getCifData(QStringLiteral("BRELK"), QStringLiteral("_publ_section_figure_captions"), QString(),
                              QString(), 1, 0, 1)
                       .value;
    QStringList parts;
    const bool absent = text == QLatin1String("NOT FOUND") || text == QLatin1String("?") ||
                        text == QLatin1String(".") || text.trimmed().isEmpty();
    if (!absent) {
        // A cursor marker alone on a line is the CIF cursor on a blank line
        // between two captions: the blank line stays.
        const QString marker(cursorMarker);
        text = findreplace(text, QStringLiteral("\n") + marker + QStringLiteral("\n"), QStringLiteral("\n\n"));
        text = findreplaceRex(text, QStringLiteral("\\n\\s*") + marker + QStringLiteral("\\s*\\n"),
                              QStringLiteral("\n\n"), 1);
        text = text.trimmed();
        text = findreplaceRex(text, QStringLiteral("\\n\\s+\\n"), QStringLiteral("\n\n"), 1);
        text = findreplaceRex(text, QStringLiteral("\\n\\n\\n+"), QStringLiteral("\n\n"), 1);
        if (!QString(text).remove(QLatin1Char('\n')).trimmed().isEmpty())
            parts = text.split(QStringLiteral("\n\n"), Qt::SkipEmptyParts);
    }
    for (int i = 0; i < parts.size(); ++i) {
        if (i < list->size())
            (*list)[i].caption = parts.at(i);
        else
            list->append({i, parts.at(i), {}});
    }
    // A figure beyond the captions keeps its caption only while it shows
    // an image (one added in this session with a caption of its own).
    for (int i = parts.size(); i < list->size(); ++i) {
        CifGraphic &figure = (*list)[i];
        if (figure.caption.isEmpty() || figure.frames.isEmpty())
            figure.caption.clear();
    }
}

void cifFigs::getFigLinks(QList<CifGraphic> *list, const QString &cifPath, const int &schemeMode,
                          const int &tiffOnly)
{
    const QFileInfo cif(cifPath);
    // The file name of the CIF is taken literally: a name such as
    // "a+b.cif" holds characters that a pattern would read as operators.
    const QString stem = QRegExp::escape(cif.fileName().left(cif.fileName().size() - 4));
    const QString kind = schemeMode == 1 ? QStringLiteral("(scheme)") : QStringLiteral("(fig)");
    const QString number = tiffOnly == 1 ? QStringLiteral("([0-9]+)") : QStringLiteral("([0-9]+[a-z]?)");
    const QFileInfoList entries =
        QDir(cif.absolutePath()).entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase);

    struct found {
        QString path;
        QImage image;
    };
    QMap<QString, found> recorded;
    // The pattern stands for the whole file name, so that "xpaperfig1.png"
    // is not taken for a figure of "paper.cif".
    const auto pass = [&](const QString &suffixes, bool replace) {
        QRegExp pattern(QLatin1Char('^') + stem + kind + number + QStringLiteral("[\\.](") + suffixes +
                            QStringLiteral(")$"),
                        Qt::CaseInsensitive);
        for (const QFileInfo &entry : entries) {
            if (pattern.indexIn(entry.fileName()) < 0)
                continue;
            const QString key = pattern.cap(2);
            if (!replace && recorded.contains(key))
                continue;
            // The folder may be a received one: a figure's name that is a
            // link leading out of it names no figure of this paper. The file
            // is checked as it is read, so that a name changed into such a
            // link meanwhile reads nothing else.
            const QImage image = pagePicture::inFolder(entry.absoluteFilePath(), cif.absolutePath());
            if (!image.isNull())
                recorded.insert(key, {entry.absoluteFilePath(), image});
        }
    };
    // A TIFF takes precedence over every other format of the same number.
    pass(QStringLiteral("tif"), true);
    if (tiffOnly != 1)
        pass(imageSuffixes(), false);

    for (auto it = recorded.constBegin(); it != recorded.constEnd(); ++it) {
        const int index = qMax(keyNumber(it.key()) - 1, 0);
        const QString &path = it.value().path;
        if (index < list->size()) {
            CifGraphic &figure = (*list)[index];
            bool attached = false;
            for (const CifHtmImageFrame &image : qAsConst(figure.frames))
                attached = attached || image.file == path || image.sourceFile == path;
            if (!attached)
                figure.frames.append(attachImage(path, it.value().image));
            continue;
        }
        while (list->size() < index)
            list->append({list->size(), QString(), {}});
        list->append({index, QString(), {attachImage(path, it.value().image)}});
    }
    if (schemeMode != 1 && tiffOnly != 1)
        getFigLinksJmol(list);
}

void cifFigs::addFigLink(QList<CifGraphic> *list, const QString &file, const int &number, const QString &caption)
{
    const int index = number < 1 ? 0 : number - 1;
    if (index >= list->size()) {
        if (!file.isEmpty())
            list->append({index, caption.isEmpty() ? QStringLiteral("[ADD CAPTION]") : caption, {attachImage(file)}});
        return;
    }
    CifGraphic &figure = (*list)[index];
    if (file.isEmpty()) {
        figure.frames.clear();
        return;
    }
    bool attached = false;
    for (const CifHtmImageFrame &image : qAsConst(figure.frames))
        attached = attached || image.file == file;
    if (!attached) {
        const CifHtmImageFrame image = attachImage(file);
        // A viewer rendering (or its copy) is the whole figure.
        if (image.file.indexOf(QLatin1String("jmol.fig")) > 0)
            figure.frames.clear();
        figure.frames.append(image);
    }
    if (!caption.isEmpty())
        figure.caption = caption;
    if (figure.caption.isEmpty())
        figure.caption = QStringLiteral("[ADD CAPTION]");
}

void cifFigs::getFigLinksJmol(QList<CifGraphic> *list)
{
    if (jmolProcess) {
        for (int poll = 0; poll < jmolPolls && jmolProcess; ++poll) {
            if (jmolProcess->getOutput() != QLatin1String(procThread::stillRunning))
                break;
            windowWork::letEventsRun();
        }
    }
    if (scratchFolder.isEmpty())
        return;
    QRegExp rendering(QStringLiteral("jmol\\.fig([0-9]+)\\.png$"), Qt::CaseInsensitive);
    const QFileInfoList entries = QDir(scratchFolder).entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    // A figure made in the viewer keeps its caption in the script loop too:
    // it is the figure's caption where the captions item gives none.
    QHash<int, QString> stored;
    bool storedRead = false;
    for (const QFileInfo &entry : entries) {
        const QString path = entry.absoluteFilePath();
        if (rendering.indexIn(path) < 0)
            continue;
        const int number = rendering.cap(1).toInt();
        // A run of the figures at load keeps the viewer's output beside each
        // picture: a run still going is looked at next time, and a picture
        // of a failed run (the viewer's error screen) never becomes the
        // figure; it goes, so that the message comes once.
        QFile output(jmolRendering::outputPath(path));
        if (output.open(QIODevice::ReadOnly)) {
            const QString said = QString::fromLatin1(output.readAll());
            if (!said.contains(QLatin1String(jmolRendering::endLine)))
                continue;
            const QString failure = jmolRendering::failure(path, said);
            if (!failure.isEmpty()) {
                logmsg(QStringLiteral("<p>Figure %1 was not attached: Jmol could not draw it (%2).</p>")
                           .arg(number)
                           .arg(failure.toHtmlEscaped()),
                       1);
                QFile::remove(path);
                continue;
            }
        }
        if (!storedRead) {
            stored = storedFigureCaptions();
            storedRead = true;
        }
        const int index = qMax(number - 1, 0);
        const bool captioned = index < list->size() && !list->at(index).caption.isEmpty() &&
                               list->at(index).caption != QLatin1String("[ADD CAPTION]");
        addFigLink(list, path, number, captioned ? QString() : stored.value(number));
    }
}

QStringList cifFigs::paperImageFiles() const
{
    QStringList files;
    for (const QList<CifGraphic> *list : {&figureList, &schemeList}) {
        for (const CifGraphic &graphic : *list) {
            for (const CifHtmImageFrame &image : graphic.frames)
                files.append(image.file);
        }
    }
    return files;
}

QString cifFigs::stampedCopyName(const QString &path) const
{
    QString viewerFigure;
    QRegExp figure(QStringLiteral("(jmol\\.fig\\d+)\\."));
    if (figure.indexIn(path) > 0)
        viewerFigure = figure.cap(1);
    // A batch job has no scratch folder of its own: the copy then goes
    // beside the picture, never into the root folder.
    const QString folder = (scratchFolder.isEmpty() ? QFileInfo(path).absolutePath() : scratchFolder) + QLatin1Char('/');
    QString name;
    for (;;) {
        name = folder + QDateTime::currentDateTime().toString(QStringLiteral("KyyEMMSddThhRmmOssWzzz")) + viewerFigure +
               QStringLiteral(".png");
        // Two copies made within one millisecond would share a name.
        if (!QFileInfo::exists(name))
            return name;
        QThread::msleep(1);
    }
}

CifHtmImageFrame cifFigs::attachImage(const QString &path)
{
    return attachImage(path, QImage(path));
}

CifHtmImageFrame cifFigs::attachImage(const QString &path, QImage image)
{
    QString shown = path;
    if (image.width() > widestImage || path.right(4).compare(QLatin1String(".tif"), Qt::CaseInsensitive) == 0) {
        if (image.width() > widestImage)
            image = image.scaledToWidth(widestImage, Qt::FastTransformation);
        const QString copy = stampedCopyName(path);
        if (!image.isNull() && fileWrite::image(copy, image, "PNG", 100, fileWrite::Named::ByProgram).isEmpty())
            shown = copy;
        else
            logmsg(QStringLiteral("Unable to write the PNG copy %1 of the image %2; the image is shown from its own "
                                  "file")
                       .arg(copy.toHtmlEscaped(), path.toHtmlEscaped()),
                   2);
    }
    QTextImageFormat format;
    format.setWidth(image.width());
    format.setHeight(image.height());
    format.setName(shown);
    CifHtmImageFrame record;
    record.file = shown;
    record.format = format;
    record.sourceFile = path;
    record.width = format.width();
    record.height = format.height();
    return record;
}

void cifFigs::resizeImage(QTextImageFormat *format, int &percent)
{
    const double width = format->width();
    const double height = format->height();
    logmsg(QString::number(width, 'g', 6), 2);
    format->setWidth(percent * width / 100);
    format->setHeight(percent * height / 100);
    logmsg(QString::number(format->width(), 'g', 6), 2);
}

void cifFigs::rescaleImage(CifHtmImageFrame *image, int &percent)
{
    image->scale = percent;
    QTextImageFormat format = image->format.toImageFormat();
    format.setWidth(image->width * percent / 100);
    format.setHeight(image->height * percent / 100);
    image->format = format;
}

QString cifFigs::getFigCaptionsHtm(QList<CifGraphic> *list, bool *ok, const int &refresh, const QString &mode)
{
    *ok = true;
    if (refresh < 0)
        getFigCaptions(list);
    if (list->isEmpty())
        return QStringLiteral("&nbsp;");
    QString text;
    for (int i = 0; i < list->size(); ++i) {
        const CifGraphic &figure = list->at(i);
        if (figure.caption.isEmpty())
            continue;
        text += QStringLiteral("<p>");
        if (!figure.frames.isEmpty())
            text += QStringLiteral("<a href=\"figlink\"><img src=\"") + appDir + QStringLiteral("images/xtl.png\" /></a>");
        text += QStringLiteral("<br><a href=\"readonly\"><b>Figure ") + QString::number(i + 1) +
                QStringLiteral("</b></a></p><p>") + figure.caption + QStringLiteral("</p>");
    }
    if (mode == QLatin1String("fullformat"))
        text = formatBonds(text);
    bool converted = true;
    text = cifToHtmStr(text, mode, &converted);
    if (!converted) {
        logmsg(QStringLiteral("Warning: mismatched formatting tags in figure captions"), 2);
        *ok = false;
    }
    return text;
}
