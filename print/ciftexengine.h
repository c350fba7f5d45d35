#ifndef KESTROW_PRINT_CIFTEXENGINE_H
#define KESTROW_PRINT_CIFTEXENGINE_H

#include <QHash>
#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <map>
#include <memory>

class procThread;

// Renders the TeX source of one display formula to an image: the source goes
// into a one-formula plain-TeX document, the script "py/texpng.sh" of the
// program folder runs TeX and dvipng on it, and the PNG it leaves is read
// back. Rendering always happens on this machine.
//
// A job writes its files (JOB.tex, JOB.dvi, JOB.log, JOB.fls, JOB.png) in a
// temporary folder of its own that only this user can enter, never in
// workDir: that is often the CIF's folder, which somebody else may have
// filled with links under those names. Only the image of a synchronous job
// is placed in workDir, as JOB.png; a link found there is replaced. Jobs
// that overlap, of this engine or another, get different names.
class CifTexEngine : public QObject
{
    Q_OBJECT

public:
    CifTexEngine();
    ~CifTexEngine() override;

    // With polls of 1 or more: waits for at most about that many seconds,
    // handling pending events meanwhile, and returns the image, or a null
    // image when none was made; the PNG stays in workDir and carries the
    // rendered document under the text key "TeXsource". With polls below 1:
    // returns a null image at once and emits texProcResult once the image
    // is made. An empty jobName, one that is no plain file name or one that a
    // running job uses makes the engine choose one.
    // A synchronous rendering that makes no image names the equation by
    // unmadeEquation, whatever the reason, and leaves no image of an earlier
    // job under its name.
    QImage getimg(const QString &tex, const QString &jobName, int polls);

    // The plain-TeX document that rendering tex typesets.
    static QString texDocument(const QString &tex);
    // The depth of a rendered equation: how many rows at the foot of its
    // image lie below the equation's base line, which a page needs to set
    // the picture on the base line of its text. The image carries it under
    // the text key "TeXdepth", in every copy and file made of it, beside
    // the mark of the run of the program that rendered it (the key
    // "TeXrun"); -1 for a picture that does not say, and for one this run
    // did not render, whatever it says.
    static int depthOf(const QImage &image);
    // Gives an image this run rendered its depth, as depthOf reads it.
    static void setDepth(QImage *image, int depth);
    // A job name of the equation with this identifier: the same for the same
    // identifier, and only letters, digits and "_", so that it names a file
    // in workDir and nowhere else.
    static QString jobNameFor(const QString &id);
    // Whether every file of a job of this name (its longest is the job's
    // private folder, jobName + ".texpng") fits a folder's name length.
    static bool fitsFolder(const QString &jobName);
    // Whether an equation's identifier can name the files of its picture, in
    // every page that pictures equations (the journal preprint's
    // "texobject" + id, the others' "equation_" + id and "object_" + id +
    // "_tex.png"): not empty, of ASCII letters, digits, "_" and "-" alone
    // and a "." between two of them ("2.1", not ".a", "a." or "a..b"), read
    // by characters (the halves of one beyond U+FFFF are no digits), no
    // device name of the systems a paper's folder is sent to ("CON",
    // "lpt1", "con.1"), and short enough for each of those names.
    static bool fileableIdentifier(const QString &id);
    // A job name that no job of workDir uses.
    QString newJobName() const;
    // Whether a job of that name runs in workDir, in any engine.
    bool isRunning(const QString &jobName) const;
    // Deletes the image a job left in workDir, unless that job still runs.
    void removeImage(const QString &jobName) const;

    // Bounds the time that the synchronous renderings from now on take
    // together, until endBudget: a build of the paper renders all its
    // equations within it (by default within buildBudget).
    void startBudget(int milliseconds);
    void startBudget() { startBudget(buildBudget); }
    // Ends the bound; one log line says how long it was and how many
    // equations it ran out for, and one line names each of them.
    void endBudget();
    // The bound of a build, in milliseconds: the setting's, which tests
    // shorten, as they may this member.
    int buildBudget;
    // The longest side of an equation image, in pixels: a larger one is
    // refused, since it would take the memory of the whole program.
    static const int largestSide = 4000;
    // Why the last synchronous rendering made no image, as plain text (TeX's
    // own error line where TeX gave one); empty when it made one.
    QString lastFailure;
    // The log's line of an equation without an image, as plain text: why
    // (lastFailure) and the equation's text, shortened.
    static QString failureMessage(const QString &reason, const QString &tex);
    // Why the image of the last synchronous rendering could not be placed in
    // workDir ("cannot write FILE: reason"); empty when it was, or when no
    // image was made.
    QString lastUnwritten;

    // The folder of the job files; set by the owner before the first job.
    QString workDir;

signals:
    void texProcResult(QImage image);
    // Why a rendering made no image (TeX missing, a TeX error, a time-out,
    // an equation refused for naming a file) and the equation's text, as
    // HTML for the owner's log.
    void logMessage(QString message);
    // An equation that a synchronous rendering made no image of (refused,
    // failed or stopped for time), named on one line of plain text as
    // failureMessage names it: a batch job names it on standard error.
    void unmadeEquation(QString line);

public slots:
    // The runner of an asynchronous job has finished; tag is the job name.
    void texProcDone(QString output, QString tag);

private:
    QImage render(const QString &tex, const QString &jobName, int polls);
    QString jobPath(const QString &jobName, const QString &extension) const;
    procThread *startJob(const QString &document, const QString &jobName, const QTemporaryDir &scratch, bool notify);
    // Forgets a finished job and deletes what it left but the image.
    void endJob(const QString &jobName);
    void reportFailure(const QString &output, const QString &tex);
    void reportUnwritten(const QString &file, const QString &error);
    // The image of a job's PNG, or a null image with why in *reason.
    QImage loadImage(const QString &png, QString *reason) const;
    // The equation as the log names it: its text, shortened.
    static QString shownEquation(const QString &tex, int longest);

    // Runners of asynchronous jobs and the TeX each renders, by job name.
    QHash<QString, procThread *> pending;
    QHash<QString, QString> pendingSources;
    // The folders of those jobs, by job name; each goes when its job ends.
    std::map<QString, std::unique_ptr<QTemporaryDir>> pendingFolders;
    // The running bound of a build: its end (milliseconds since the epoch;
    // 0 when none runs), its length, and the equations it left without an image.
    qint64 budgetEnd = 0;
    int budgetLength = 0;
    QStringList outOfTime;
};

#endif
