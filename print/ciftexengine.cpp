#include "print/ciftexengine.h"

#include "common/asciichars.h"
#include "common/filewrite.h"
#include "common/procthread.h"
#include "common/textescape.h"
#include "services/cifeditsettings.h"
#include "services/windowwork.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QSysInfo>
#include <QTemporaryDir>

#include <memory>
#include <utility>

namespace
{

// Jobs that run now, by the path of their files without extension: engines
// that share a folder must not give two running jobs the same files.
QSet<QString> &runningJobs()
{
    static QSet<QString> jobs;
    return jobs;
}

// A job name names files in the work folder and nothing else.
bool usableJobName(const QString &name)
{
    return !name.isEmpty() && !name.startsWith(QLatin1Char('.')) && !name.startsWith(QLatin1Char('-')) &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

// Why an equation of a build got no image once the build's time ran out.
const char outOfTimeReason[] = "the time for TeX equations ran out";

// Why a job could not start: the temporary folder of its own was not made.
QString noJobFolder(const QTemporaryDir &scratch)
{
    return QStringLiteral("no temporary folder for the TeX job could be made: ") + scratch.errorString();
}

QString scriptPath()
{
    return QCoreApplication::applicationDirPath() + QLatin1String("/py/texpng.sh");
}

// A TeX tree beside the program is used when one is installed there; the
// script falls back on the system's TeX.
QString texProgramsFolder()
{
    QString platform = QSysInfo::currentCpuArchitecture();
    if (platform == QLatin1String("arm64"))
        platform = QStringLiteral("aarch64");
    return QCoreApplication::applicationDirPath() + QLatin1String("/py/texlive/2009/bin/") + platform +
           QLatin1String("-linux");
}

// The script names the depth of the image it made on its output.
void keepDepth(QImage *image, const QString &output)
{
    const QRegularExpression said(QStringLiteral("^depth=(\\d+)$"), QRegularExpression::MultilineOption);
    const QRegularExpressionMatch depth = said.match(output);
    bool number = false;
    const int rows = depth.captured(1).toInt(&number);
    if (depth.hasMatch() && number)
        CifTexEngine::setDepth(image, rows);
}

// The mark of the pictures this run rendered, drawn afresh for it. Any
// picture of a CIF's folder may carry a depth under the key "TeXdepth",
// and a figure that did would be printed as deep below its line; none
// made elsewhere, nor by an earlier run, carries this mark beside it.
const QString &runMark()
{
    static const QString mark = [] {
        QRandomGenerator *random = QRandomGenerator::system();
        return QStringLiteral("%1%2")
            .arg(random->generate64(), 16, 16, QLatin1Char('0'))
            .arg(random->generate64(), 16, 16, QLatin1Char('0'));
    }();
    return mark;
}

} // namespace

CifTexEngine::CifTexEngine() : QObject(nullptr), buildBudget(cifeditSettings::texequationtime()) {}

void CifTexEngine::setDepth(QImage *image, int depth)
{
    image->setText(QStringLiteral("TeXdepth"), QString::number(depth));
    image->setText(QStringLiteral("TeXrun"), runMark());
}

int CifTexEngine::depthOf(const QImage &image)
{
    if (image.text(QStringLiteral("TeXrun")) != runMark())
        return -1;
    bool number = false;
    const int depth = image.text(QStringLiteral("TeXdepth")).toInt(&number);
    return number && depth >= 0 && depth <= image.height() ? depth : -1;
}

CifTexEngine::~CifTexEngine()
{
    for (auto job = pending.cbegin(); job != pending.cend(); ++job) {
        delete job.value();
        endJob(job.key());
    }
    // The runners are gone: their folders can go.
    pendingFolders.clear();
}

QString CifTexEngine::texDocument(const QString &tex)
{
    return QLatin1String("\\nopagenumbers $$") + tex + QLatin1String("$$ \\end");
}

QString CifTexEngine::jobNameFor(const QString &id)
{
    QString name = QStringLiteral("equation_");
    for (const QChar c : id) {
        if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
            (c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            name += c;
        else
            name += QLatin1Char('_') + QString::number(c.unicode(), 16) + QLatin1Char('_');
    }
    return name;
}

bool CifTexEngine::fitsFolder(const QString &jobName)
{
    // The length a name of a folder entry may have, in bytes.
    const int longestName = 255;
    return (jobName + QLatin1String(".texpng")).toUtf8().size() <= longestName;
}

bool CifTexEngine::fileableIdentifier(const QString &id)
{
    if (id.isEmpty())
        return false;
    const QVector<uint> characters = id.toUcs4();
    for (int i = 0; i < characters.size(); ++i) {
        const uint c = characters.at(i);
        // A dot only between two other characters of the name ("2.1",
        // "eq.3a"): a leading one hides the file, a trailing one is dropped
        // by systems a paper's folder is sent to, and ".." names the
        // folder above.
        if (c == '.') {
            if (i == 0 || i + 1 == characters.size() || characters.at(i - 1) == '.' || characters.at(i + 1) == '.')
                return false;
            continue;
        }
        const QChar ascii(c < 0x80 ? ushort(c) : ushort(0));
        if (!asciiChars::isLetter(ascii) && !asciiChars::isDigit(ascii) && c != '_' && c != '-')
            return false;
    }
    // Nor a device's name, in any case, before a dot or not: systems that a
    // paper's folder is sent to keep it for the device, as a file name's
    // stem ("con.1" too).
    static const QRegularExpression device(QStringLiteral("^(CON|PRN|AUX|NUL|COM[0-9]|LPT[0-9])(\\.|$)"),
                                           QRegularExpression::CaseInsensitiveOption);
    return !device.match(id).hasMatch() && fitsFolder(jobNameFor(id));
}

QString CifTexEngine::newJobName() const
{
    QString name;
    do {
        name = QString::number(QDateTime::currentSecsSinceEpoch()) + QLatin1Char('_') +
               QString::number(QRandomGenerator::global()->bounded(1000000000));
    } while (isRunning(name) || QFile::exists(jobPath(name, QStringLiteral(".tex"))));
    return name;
}

bool CifTexEngine::isRunning(const QString &jobName) const
{
    return runningJobs().contains(jobPath(jobName, QString()));
}

void CifTexEngine::removeImage(const QString &jobName) const
{
    if (usableJobName(jobName) && !workDir.isEmpty() && !isRunning(jobName))
        QFile::remove(jobPath(jobName, QStringLiteral(".png")));
}

QString CifTexEngine::jobPath(const QString &jobName, const QString &extension) const
{
    return QDir::cleanPath(QDir(workDir).absoluteFilePath(jobName + extension));
}

QImage CifTexEngine::getimg(const QString &tex, const QString &jobName, int polls)
{
    const QImage image = render(tex, jobName, polls);
    if (polls >= 1 && image.isNull()) {
        // A picture that an earlier rendering left under the name would
        // stand for this equation in the pages, which may have changed since.
        removeImage(jobName);
        emit unmadeEquation(failureMessage(lastFailure, tex).simplified());
    }
    return image;
}

QImage CifTexEngine::render(const QString &tex, const QString &jobName, int polls)
{
    lastFailure.clear();
    lastUnwritten.clear();
    if (workDir.isEmpty()) {
        reportFailure(QStringLiteral("the engine has no work folder"), tex);
        return QImage();
    }
    // Two running jobs of one name would share their files.
    const QString job = usableJobName(jobName) && !isRunning(jobName) ? jobName : newJobName();
    const QString document = texDocument(tex);
    if (polls < 1) {
        auto scratch = std::make_unique<QTemporaryDir>();
        if (!scratch->isValid()) {
            reportFailure(noJobFolder(*scratch), tex);
            return QImage();
        }
        startJob(document, job, *scratch, true);
        pendingSources.insert(job, tex);
        pendingFolders[job] = std::move(scratch);
        return QImage();
    }

    // Within a build's bound a job waits no longer than the time left; once
    // it has run out, no job starts.
    bool bounded = false;
    if (budgetEnd > 0) {
        const qint64 left = budgetEnd - QDateTime::currentMSecsSinceEpoch();
        if (left <= 0) {
            outOfTime.append(tex);
            lastFailure = QLatin1String(outOfTimeReason);
            return QImage();
        }
        const qint64 seconds = (left + 999) / 1000;
        if (seconds < polls) {
            polls = int(seconds);
            bounded = true;
        }
    }
    QTemporaryDir scratch;
    if (!scratch.isValid()) {
        reportFailure(noJobFolder(scratch), tex);
        return QImage();
    }
    std::unique_ptr<procThread> runner(startJob(document, job, scratch, false));
    QString output;
    for (int poll = 0;;) {
        output = runner->getOutput().trimmed();
        if (output != QLatin1String(procThread::stillRunning))
            break;
        windowWork::letEventsRun();
        if (++poll >= polls) {
            runner->stoprun();
            output = QStringLiteral("TeX did not finish within %1 s").arg(polls);
            break;
        }
    }
    const bool stopped = output.startsWith(QLatin1String("TeX did not finish"));
    runner.reset();
    endJob(job);
    // Success is judged by the image alone: a script stopped late may still
    // have left one.
    const QImage image = loadImage(scratch.filePath(job + QLatin1String(".png")), &output);
    if (image.isNull()) {
        if (bounded && stopped) {
            outOfTime.append(tex);
            lastFailure = QLatin1String(outOfTimeReason);
        } else {
            reportFailure(output, tex);
        }
        return QImage();
    }
    QImage marked = image;
    marked.setText(QStringLiteral("TeXsource"), document);
    keepDepth(&marked, output);
    // The one file of the job beside the CIF, under a name of the
    // program's: a link found there is replaced, never written through.
    const QString png = jobPath(job, QStringLiteral(".png"));
    if (const QString error = fileWrite::image(png, marked, "PNG", -1, fileWrite::Named::ByProgram); !error.isEmpty())
        reportUnwritten(png, error);
    return marked;
}

QImage CifTexEngine::loadImage(const QString &png, QString *reason) const
{
    QImageReader reader(png, "PNG");
    if (!QFile::exists(png) || !reader.canRead())
        return QImage();
    // The size is read from the header: a huge image is never decoded.
    const QSize size = reader.size();
    if (size.width() > largestSide || size.height() > largestSide) {
        *reason = QStringLiteral("the image of %1 x %2 pixels is larger than %3 pixels")
                      .arg(size.width())
                      .arg(size.height())
                      .arg(largestSide);
        return QImage();
    }
    QImage image;
    if (!reader.read(&image))
        return QImage();
    return image;
}

procThread *CifTexEngine::startJob(const QString &document, const QString &jobName, const QTemporaryDir &scratch,
                                   bool notify)
{
    // The image of an earlier job of this name would pass for this job's.
    QFile::remove(jobPath(jobName, QStringLiteral(".png")));
    runningJobs().insert(jobPath(jobName, QString()));
    auto *runner = new procThread(nullptr);
    if (notify) {
        connect(runner, &procThread::procResult, this, &CifTexEngine::texProcDone);
        pending.insert(jobName, runner);
    }
    // The job's files stay in a folder of its own that only this user can
    // enter: the work folder may be one that somebody else filled, with
    // links under the names TeX and dvipng write. A document that cannot be
    // written there makes the script fail, with the reason for the log.
    const QString folder = scratch.path();
    fileWrite::wholeText(QDir(folder).filePath(jobName + QLatin1String(".tex")), document, fileWrite::Named::ByProgram);
    // The script gets its arguments as a list: folders with blanks stay
    // whole. Only an asynchronous job is tagged: a tagged runner hands the
    // output to its signal, and a synchronous job reads it by polling.
    runner->startrun(
        QStringLiteral("bash"),
        {scriptPath(), jobName, folder, QStringLiteral("tex"), QStringLiteral("dvipng"), texProgramsFolder()},
        QDir::toNativeSeparators(folder), notify ? jobName : QString());
    return runner;
}

void CifTexEngine::texProcDone(QString output, QString tag)
{
    procThread *runner = pending.take(tag);
    if (!runner)
        return;
    runner->deleteLater();
    endJob(tag);
    const QString tex = pendingSources.take(tag);
    output = output.trimmed();
    QImage image;
    if (const auto folder = pendingFolders.find(tag); folder != pendingFolders.end()) {
        image = loadImage(folder->second->filePath(tag + QLatin1String(".png")), &output);
        pendingFolders.erase(folder);
    }
    if (image.isNull()) {
        reportFailure(output, tex);
        return;
    }
    keepDepth(&image, output);
    emit texProcResult(image);
}

void CifTexEngine::endJob(const QString &jobName)
{
    // The job's files go with its own folder.
    runningJobs().remove(jobPath(jobName, QString()));
}

void CifTexEngine::startBudget(int milliseconds)
{
    budgetEnd = QDateTime::currentMSecsSinceEpoch() + milliseconds;
    budgetLength = milliseconds;
    outOfTime.clear();
}

void CifTexEngine::endBudget()
{
    budgetEnd = 0;
    if (outOfTime.isEmpty())
        return;
    // Each equation is named on a line of its own, as every other equation
    // without an image is, so that none is left for a reader to find in a
    // list of hundreds.
    emit logMessage(QStringLiteral("No image of %1 TeX equations: the time for TeX equations (%2 s) ran out")
                        .arg(outOfTime.size())
                        .arg(budgetLength / 1000));
    const QStringList named = std::exchange(outOfTime, QStringList());
    for (const QString &tex : named)
        emit logMessage(textEscape::htmlText(failureMessage(QLatin1String(outOfTimeReason), tex)));
}

QString CifTexEngine::shownEquation(const QString &tex, int longest)
{
    return tex.size() > longest ? tex.left(longest) + QLatin1String("...") : tex;
}

void CifTexEngine::reportUnwritten(const QString &file, const QString &error)
{
    lastUnwritten = QStringLiteral("cannot write %1: %2").arg(file, error);
    emit logMessage(QStringLiteral("Cannot write file %1: %2").arg(file.toHtmlEscaped(), error.toHtmlEscaped()));
}

void CifTexEngine::reportFailure(const QString &output, const QString &tex)
{
    QString reason = output;
    if (reason.startsWith(QLatin1String(procThread::failedToStart)))
        reason = QStringLiteral("bash could not be started");
    else if (reason.isEmpty())
        reason = QStringLiteral("TeX made none");
    // TeX's own words echo the equation, which is CIF text or the author's
    // typing: every message that says them shows its control characters.
    lastFailure = textEscape::messageText(reason);
    emit logMessage(textEscape::htmlText(failureMessage(lastFailure, tex)));
}

QString CifTexEngine::failureMessage(const QString &reason, const QString &tex)
{
    // The equation is named by its text, which is all the log's reader
    // knows it by; a matrix may run long.
    return QLatin1String("No image of the TeX equation: ") + reason + QLatin1String("; the equation: ") +
           shownEquation(tex, 300);
}
