// In-house production actions of the main window: the scaled transmission
// factors of the absorption-scaling program, and a TeX test run.
#include "app/cifedit.h"

#include "common/fileread.h"
#include "common/filewrite.h"
#include "common/procthread.h"
#include "dialogs/ciftextedit.h"
#include "services/cifeditsettings.h"
#include "services/prompter.h"

#include <QDir>
#include <QFileInfo>
#include <QRegExp>
#include <QTextCursor>
#include <QTextDocumentFragment>

namespace
{

// The log line of a runner's first answer.
QString firstAnswer(const QString &program, const QString &output)
{
    // The markers are compared over fixed lengths, 15 and 13 characters, so a marker whose text
    // changes length needs its count changed here, and for the first one in scaleTransFactors too.
    if (output.left(15) == QLatin1String(procThread::failedToStart))
        return program + QLatin1String(" failed to start");
    if (output.left(13) == QLatin1String(procThread::stillRunning))
        return program + QLatin1String(" running...");
    return program + QLatin1String(" output: ") + output;
}

} // namespace

// Mode 0 runs the program and hands over to scaleTransFactors when it finishes; mode 1 only logs
// the program's first answer and writes no factors back into the CIF.
void cifedit::generateKdi(const int &mode)
{
    if (!inHouseMode)
        return;
    // The co-editor code: two letters and four digits before ".cif".
    const QString code = currentFile.right(10).left(6);
    // For "ab1234.cif" the code is "ab1234". A match at 0 covers the whole code, which has at most
    // six characters; a shorter file name or one of another pattern gives a different index and
    // ends the run here.
    if (QRegExp(QStringLiteral("[A-Za-z][A-Za-z][0-9][0-9][0-9][0-9]")).indexIn(code) != 0) {
        logmsg(QStringLiteral("Not running rurudi (could not obtain Coeditor code from file name)"), 1);
        return;
    }
    const QString program = cifeditSettings::rurudiprogram();
    rurudiRunner = new procThread(this);
    logmsg(QStringLiteral("Running rurudi (") + program + QLatin1Char(' ') + currentFile + QLatin1Char(')'), 2);
    // Connected before the start, so that even a run that ends at once reaches the slot.
    if (mode == 0)
        connect(rurudiRunner, &QThread::finished, this, &cifedit::scaleTransFactors);
    rurudiRunner->startrun(program, {currentFile}, QDir::toNativeSeparators(appDir), QString());
    if (mode == 1)
        logmsg(firstAnswer(QStringLiteral("rurudi"), rurudiRunner->getOutput()), 1);
}

void cifedit::rurudiAction_activated()
{
    generateKdi(1);
}

// Reads the report of the finished run and, for each data block named in it, writes the scaled
// minimum and maximum into the CIF, after one question for the whole report.
void cifedit::scaleTransFactors()
{
    if (!inHouseMode || !rurudiRunner)
        return;
    // Without a run there is no new report, and one left by an earlier run must not be taken for
    // it.
    if (rurudiRunner->getOutput().left(15) == QLatin1String(procThread::failedToStart)) {
        logmsg(QStringLiteral("rurudi failed to start"), 1);
        return;
    }
    // The report lies beside the CIF, in a folder that may be a received
    // one: it is read only as a plain file inside it.
    const QString path = currentFile.left(currentFile.size() - 4) + QLatin1String("absorp.txt");
    QString report;
    // For ab1234.cif the report is ab1234absorp.txt. The answer is empty on success and otherwise
    // holds the reason for the log.
    const QString refused = fileRead::text(path, &report, fileRead::recordLimit, QFileInfo(currentFile).absolutePath());
    if (!refused.isEmpty()) {
        logmsg(QStringLiteral("Unable to open ") + path + QStringLiteral(": ") + refused, 1);
        return;
    }
    // Captures the block name, Tmax and Tmin, in that order: "Datablock: I; Tmax scaled 0.95; Tmin
    // scaled 0.80" gives "I", "0.95" and "0.80".
    QRegExp line(QStringLiteral("Datablock:\\s+([^;]+);\\s+Tmax\\s+scaled\\s+(\\d\\.\\d+);\\s+Tmin\\s+scaled\\s+(\\d\\.\\d+)\\s*"));
    bool ask = true;
    bool changed = false;
    for (const QString &text : report.split(QLatin1Char('\n'))) {
        if (text.startsWith(QLatin1Char('#')) || line.indexIn(text) < 0)
            continue;
        // Asked at the first usable line only, so a refusal comes before anything has been
        // written.
        if (ask && !prompter::instance()->yesNo(this, QMessageBox::Information, QStringLiteral("Kestrow"),
                                                QStringLiteral("Add scaled transmission factors to CIF?"))) {
            changed = false;
            break;
        }
        const QString block = line.cap(1);
        // The report gives Tmax first while kinds starts with "min", hence capture 3 before
        // capture 2.
        const QString scaled[2] = {line.cap(3), line.cap(2)};
        const char *const kinds[2] = {"min", "max"};
        QTextCursor written;
        for (int k = 0; k < 2; ++k) {
            const QString core = QStringLiteral("_exptl_absorpt_correction_T_") + QLatin1String(kinds[k]);
            const QString vexa = QStringLiteral("_vexa") + core;
            const QString old = getCifData(block, core, QString(), QString(), 1, 0, 1).value;
            // A missing _vexa item is made by rewriting the core item's value as the old value
            // followed by the new name and its number, which puts the two items next to each
            // other. On a later run the _vexa item exists and only its value is replaced.
            if (getCifData(block, vexa, QString(), QString(), 1, 0, 1).value == QLatin1String("NOT FOUND"))
                replaceCifItem(block, core,
                               QLatin1Char('\t') + old + QLatin1Char('\n') + vexa + QLatin1String("\n\t") + scaled[k] +
                                   QLatin1Char(' '),
                               QStringLiteral("REMOVE"), &written);
            else
                replaceCifItem(block, vexa, scaled[k], QStringLiteral("REMOVE"), &written);
        }
        logmsg(QStringLiteral("Scaled transmission factors have been added as _vexa_exptl_absorpt_correction_T_min and "
                              "_vexa_exptl_absorpt_correction_T_max for datablock ") +
                   block,
               1);
        changed = true;
        ask = false;
    }
    // Saved once after all blocks, and not at all when no line matched or the question was
    // refused.
    if (changed)
        save();
}

void cifedit::runTex()
{
    logmsg(QStringLiteral("Running tex"), 2);
    const QString py = QDir::toNativeSeparators(appDir + QLatin1String("py/"));
    if (!textEdit->document()->isEmpty()) {
        // TeX would otherwise run on the text of an earlier run.
        const QString tex = appDir + QLatin1String("py/tmptex.tex");
        // The plain text of the selection has ordinary line ends, where selectedText() would give
        // paragraph separators. The closing \end lets TeX finish instead of waiting for more
        // input.
        const QString error =
            fileWrite::wholeText(tex, QLatin1String("\\hsize=21pc\n") +
                                          textEdit->textCursor().selection().toPlainText() + QLatin1String("\n\\end"));
        if (!error.isEmpty())
            return logmsg(QStringLiteral("Cannot write file %1: %2").arg(tex.toHtmlEscaped(), error.toHtmlEscaped()),
                          1);
    }
    texRunner = new procThread(this);
    QString program = cifeditSettings::trovtexprogram();
    // An empty setting falls back to trovtex in the py folder.
    if (program.isEmpty())
        program = py + QLatin1String("trovtex");
    logmsg(QStringLiteral("Running tex (") + program + QLatin1Char(' ') + py + QLatin1Char(')'), 2);
    texRunner->startrun(program, {py}, py, QString());
    logmsg(firstAnswer(QStringLiteral("trovtex"), texRunner->getOutput()), 1);
}
