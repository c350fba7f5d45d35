// The title of an older-layout page in article markup turned into the small
// HTML of the print path, and the image files it needs: inline formula
// images converted to JPEG or, failing that, typeset by TeX.
#include "print/trovhtm.h"
#include "print/trovhtmjob.h"

#include "common/fileread.h"
#include "common/filewrite.h"
#include "common/folderfile.h"
#include "common/procthread.h"
#include "services/windowwork.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace trovHtmRx;

namespace
{

// Polls a runner at most ten times, keeping the window alive in between,
// and stops it when it is still running then.
void waitFor(procThread &runner)
{
    for (int poll = 0; poll < 10; ++poll) {
        if (runner.getOutput().trimmed() != QLatin1String(procThread::stillRunning))
            return;
        windowWork::letEventsRun();
    }
    runner.stoprun();
}

QString canonicalOrAbsoluteFolder(const QString &path)
{
    const QFileInfo info(path);
    const QString canonical = QFileInfo(info.absolutePath()).canonicalFilePath();
    return canonical + QLatin1Char('/') + info.fileName() == path ? canonical : info.absolutePath();
}

} // namespace

QString trovHtm::convertTitleMarkup(const QString &title, const QString &inputFolder)
{
    QString text = title;
    QRegExp image = lazy(QStringLiteral("<fi[^>]+img\\.data=\"([^\"]+)(\\.gif)\"[^>]*>(.*)</fi>"));
    int from = 0;
    int at;
    while ((at = image.indexIn(text, from)) >= 0) {
        const QString name = image.cap(1);
        const QString tex = image.cap(3);
        const QString gif = inputFolder + QLatin1Char('/') + name + image.cap(2);
        const QString jpg = inputFolder + QLatin1Char('/') + name + QLatin1String(".jpg");
        QString replacement = QLatin1String("<img src=\"./") + name + QLatin1String(".jpg\" >");
        // The picture is read only from inside the page's folder.
        const QString found = folderFile::inside(inputFolder, name + image.cap(2));
        if (!QFileInfo::exists(jpg) && (found.isEmpty() || !convertImageToJpg(found, jpg))) {
            const QString folder = canonicalOrAbsoluteFolder(gif);
            if (createTexImage(tex, folder, QFileInfo(gif).completeBaseName()))
                replacement = QLatin1String("<img src=\"./") + name + QLatin1String(".png\" >");
            else
                replacement = QLatin1Char('[') + tex + QLatin1Char(']');
        }
        text.replace(at, image.matchedLength(), replacement);
        from = at + replacement.size();
    }
    replace(text, lazy(QStringLiteral("<fn[^>]*>.+</fn>")), QString());
    replace(text, lazy(QStringLiteral("<inf\\b[^>]*>")), QStringLiteral("<sub>"));
    replace(text, lazy(QStringLiteral("</inf>")), QStringLiteral("</sub>"));
    replace(text, lazy(QStringLiteral("<sup\\s[^>]*>")), QStringLiteral("<sup>"));
    replace(text, lazy(QStringLiteral("<it\\b[^>]*>")), QStringLiteral("<i>"));
    replace(text, lazy(QStringLiteral("</it>")), QStringLiteral("</i>"));
    replace(text, lazy(QStringLiteral("<unl\\b[^>]*>")), QStringLiteral("<u>"));
    replace(text, lazy(QStringLiteral("</unl>")), QStringLiteral("</u>"));

    QRegExp smallCaps = lazy(QStringLiteral("<scp>([A-Za-z0-9]+)</scp>"));
    from = 0;
    while ((at = smallCaps.indexIn(text, from)) >= 0) {
        const QString span = QLatin1String("<span style=\"font-size:10pt;\">") + smallCaps.cap(1).toUpper() +
                             QLatin1String("</span>");
        text.replace(at, smallCaps.matchedLength(), span);
        from = at + span.size();
    }
    replace(text, lazy(QStringLiteral("<(?!(span|/span|img|b|i|u|sub|sup|/img|/b|/i|/u|/sub|/sup)\\b)[^>]*>")),
            QString());

    QRegExp character = lazy(QStringLiteral("<img[^>]+logos/entities/([^_>]+)_[^>]+\\.gif[^>]+>"));
    QRegExp alt = greedy(QStringLiteral("<img[^>]+alt=\"([^\"]+)\"[^>]*>"));
    from = 0;
    while ((at = character.indexIn(text, from)) >= 0) {
        QString r = sgmlToUnicode(QLatin1Char('&') + character.cap(1) + QLatin1Char(';'));
        if (r.size() != 1 && !r.contains(QLatin1Char('#')) && alt.indexIn(character.cap(0)) >= 0)
            r = alt.cap(1);
        text.replace(at, character.matchedLength(), r);
        from = at + r.size();
    }
    return text;
}

bool trovHtm::convertImageToJpg(const QString &source, const QString &target)
{
    // The converter reads and writes where a name leads: it reads a copy of
    // the picture, taken from the picture's folder only, and writes into a
    // folder of its own; the picture takes its name beside the page as a
    // file of its own, not through a link found there.
    QTemporaryDir scratch;
    QByteArray picture;
    const QString copy = scratch.filePath(QStringLiteral("source.") + QFileInfo(source).suffix());
    if (!fileRead::whole(source, &picture, fileRead::pictureLimit, QFileInfo(source).absolutePath()).isEmpty() ||
        !fileWrite::whole(copy, picture, fileWrite::Named::ByProgram).isEmpty())
        return false;
    const QString made = scratch.filePath(QStringLiteral("converted.jpg"));
    procThread runner(nullptr);
    runner.startrun(QStringLiteral("convert"), {copy, made}, QDir::toNativeSeparators(scratch.path()), QString());
    waitFor(runner);
    return QFileInfo::exists(made) && fileWrite::copy(made, target, fileWrite::Named::ByProgram).isEmpty();
}

bool trovHtm::createTexImage(const QString &tex, const QString &folder, const QString &name)
{
    // TeX and dvipng write the job's files in a folder of the job's own;
    // only the picture is placed beside the page.
    QTemporaryDir scratch;
    const QString job = scratch.filePath(name);
    if (!fileWrite::wholeText(job + QLatin1String(".tex"),
                              QLatin1String("\\nopagenumbers $") + tex + QLatin1String("$ \\end"),
                              fileWrite::Named::ByProgram)
             .isEmpty())
        return false;
    const QString app = QCoreApplication::applicationDirPath();
    procThread runner(nullptr);
    // The job name and folder are arguments of their own, so blanks in them
    // reach the script whole.
    runner.startrun(app + QLatin1String("/py/texpng.sh"),
                    {name, scratch.path(), QStringLiteral("tex"), QStringLiteral("dvipng"),
                     app + QLatin1String("/py/texlive/2009/bin/i386-linux")},
                    QDir::toNativeSeparators(scratch.path()), name);
    waitFor(runner);
    const QString png = job + QLatin1String(".png");
    return QFileInfo::exists(png) &&
           fileWrite::copy(png, folder + QLatin1Char('/') + name + QLatin1String(".png"), fileWrite::Named::ByProgram)
               .isEmpty();
}
