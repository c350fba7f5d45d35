#include "net/cifjmol.h"

#include "common/filewrite.h"
#include "common/procthread.h"
#include "common/textfold.h"
#include "net/jmolrendering.h"
#include "net/jmolscriptcheck.h"
#include "reader/zcifvaluetext.h"

#include <QDateTime>
#include <QDir>
#include <QRegExp>
#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>

namespace
{

const QStringList scriptNames = {
    QStringLiteral("_kestrow_jmolscript.group"),      QStringLiteral("_kestrow_jmolscript.id"),
    QStringLiteral("_kestrow_jmolscript.model"),      QStringLiteral("_kestrow_jmolscript.model_type"),
    QStringLiteral("_kestrow_jmolscript.type"),       QStringLiteral("_kestrow_jmolscript.type_group"),
    QStringLiteral("_kestrow_jmolscript.caption"),    QStringLiteral("_kestrow_jmolscript.script")};

// A word of a shell script that stands for exactly text.
QString shellWord(QString text)
{
    return QLatin1Char('\'') + text.replace(QLatin1String("'"), QLatin1String("'\\''")) + QLatin1Char('\'');
}

// The rows that hold something of a view. A row of nothing but nulls (the
// one the loop of a CIF without it starts as, those a deleted figure
// leaves) is no view, and is not stored.
QList<QStringList> viewRows(const CifLoop &loop)
{
    QList<QStringList> views;
    for (const QStringList &row : loop.rows) {
        if (std::any_of(row.cbegin(), row.cend(), [](const QString &value) { return !cifStringF::nullvalue(value); }))
            views.append(row);
    }
    return views;
}

// The loop as the CIF holds it, with long scripts and captions that the CIF
// folded into lines of 80 characters joined up again.
CifLoop unfolded(const CifLoop &loop)
{
    QStringList list{QString::number(loop.datanames.size())};
    list += loop.datanames;
    for (const QStringList &row : loop.rows) {
        for (const QString &value : row)
            list.append(ZCifValueText::unfold(value.trimmed()));
    }
    return CifLoop(list, QString());
}

// The loop as CIF text. A script keeps its lines: a line break ends a viewer
// command, so the folding of long text-field lines would change the script.
QString scriptLoopText(const CifLoop &loop)
{
    return CifLoop::loopText(loop.datanames, viewRows(loop), textFold::protectLineStarts);
}

} // namespace

cifJmol::cifJmol(QWidget *parent) : cifMM(parent) {}

cifJmol::~cifJmol() = default;

CifLoop cifJmol::getJmolScripts()
{
    // Taken out of every block and written once at the end, by this layer:
    // its scripts keep their lines.
    const CifLoop loop = unfolded(createGlobalCifLoop(scriptNames, QString(), 100));
    appendJmolScripts(loop);
    return loop;
}

void cifJmol::appendJmolScripts(const CifLoop &loop)
{
    if (viewRows(loop).isEmpty())
        return;
    const auto blank = [](const QTextBlock &line) { return line.text().trimmed().isEmpty(); };
    QTextCursor end(cifDocument);
    end.movePosition(QTextCursor::End);
    while (blank(end.block())) {
        end.select(QTextCursor::BlockUnderCursor);
        end.removeSelectedText();
        if (!end.movePosition(QTextCursor::PreviousBlock))
            break;
    }
    end.movePosition(QTextCursor::End);
    const QString printed = scriptLoopText(loop).trimmed() + QLatin1Char('\n');
    end.insertText(blank(end.block()) ? printed : QLatin1Char('\n') + printed);
}

void cifJmol::writeJmolScripts(const CifLoop &loop)
{
    // With no view left the loop goes: written, it would be a row of "?".
    if (viewRows(loop).isEmpty())
        return removeJmolScripts();
    const QString text = scriptLoopText(loop);
    QTextCursor cursor(cifDocument);
    // With no loop to replace (the CIF had none, or it was deleted while the
    // viewer ran), the pages' work goes at the end of the CIF.
    if (!replaceEntireCifItem(QStringLiteral("BRELK"), scriptNames.last(), text, &cursor))
        appendJmolScripts(loop);
}

void cifJmol::removeJmolScripts()
{
    QTextCursor cursor(cifDocument);
    replaceEntireCifItem(QStringLiteral("BRELK"), scriptNames.last(), QString(), &cursor);
}

QHash<int, QString> cifJmol::storedFigureCaptions()
{
    const CifLoop loop = unfolded(createGlobalCifLoop(scriptNames, QString(), 0));
    static const QRegExp figure(QStringLiteral("fig(\\d+)"));
    QHash<int, QString> captions;
    for (const QStringList &row : loop.getRows({scriptNames.at(4), scriptNames.at(0), scriptNames.at(6)},
                                               {QStringLiteral("jmolApplet")}, 0)) {
        QRegExp group = figure;
        if (group.exactMatch(row.at(1)) && !nullvalue(row.at(2)) && !captions.contains(group.cap(1).toInt()))
            captions.insert(group.cap(1).toInt(), row.at(2));
    }
    return captions;
}

void cifJmol::printJmolFigs()
{
    const CifLoop loop = unfolded(createGlobalCifLoop(scriptNames, QString(), 0));
    const QList<QStringList> rows = loop.getRows(
        {scriptNames.at(4), scriptNames.at(0), scriptNames.at(1), scriptNames.at(7), scriptNames.at(6)},
        {QStringLiteral("jmolApplet")}, 0);
    if (rows.isEmpty() || scratchFolder.isEmpty())
        return;
    const QString shellScript = scratchFolder + QLatin1String("/printjmol.sh");
    static const QRegExp figure(QStringLiteral("fig\\d+"));
    QString commands;
    for (const QStringList &row : rows) {
        const QString group = row.at(1);
        const QString script = row.at(3);
        if (!figure.exactMatch(group) || nullvalue(script))
            continue;
        // The stored script is the CIF's; the loading before it and the
        // settings after it are the program's own.
        const QString refused = jmolScriptCheck::refusal(script);
        if (!refused.isEmpty()) {
            logmsg(QStringLiteral("<p>The Jmol script of %1 was not run: \"%2\" is not part of a view; a figure "
                                  "script may only show the structure.</p>")
                       .arg(group, refused.left(200).toHtmlEscaped()),
                   1);
            continue;
        }
        QString text = QLatin1String("set allowEmbeddedScripts FALSE; load \"") + scratchFolder +
                       QLatin1String("/test.cif\";") + script +
                       QLatin1String(";\nbackgroundColor = \"[xffffff]\"; spin off; set antialiasImages ON;\n");
        text.replace(QRegExp(QStringLiteral("[\\n\\r\\t]")), QStringLiteral(" "));
        const QString scriptPath = scratchFolder + QLatin1String("/print.") + group + QLatin1String(".spt");
        // A script not written whole is not run: the viewer would draw
        // another view, or nothing.
        if (const QString error = fileWrite::wholeText(scriptPath, text, fileWrite::Named::ByProgram);
            !error.isEmpty()) {
            unwrittenFiles.append(QStringLiteral("cannot write %1: %2").arg(scriptPath, error));
            continue;
        }
        const QString image = scratchFolder + QLatin1Char('/') +
                              QDateTime::currentDateTime().toString(QStringLiteral("KyyEMMSddThhRmmOssWzzz")) +
                              QLatin1String("jmol.") + group + QLatin1String(".png");
        // The viewer's output goes beside the picture, and a last line says
        // that the run ended: the figure list judges the picture by both.
        const QString output = shellWord(jmolRendering::outputPath(image));
        commands += QLatin1String("bash ") + shellWord(appDir + QLatin1String("jmolcif/jmol.sh")) +
                    QLatin1String(" -ionx -s ") + shellWord(scriptPath) + QLatin1String(" -q 100 -g500x500 -w ") +
                    shellWord(QLatin1String("PNG:") + image) + QLatin1String(" >") + output +
                    QLatin1String(" 2>&1; echo ") + shellWord(QLatin1String(jmolRendering::endLine)) +
                    QLatin1String(" $? >>") + output + QLatin1Char('\n');
    }
    // The scratch folder of a batch job is the CIF's, which somebody else
    // may have filled: its scripts are files of their own, never written
    // through a link found under their names.
    if (commands.isEmpty())
        return;
    if (const QString error =
            fileWrite::wholeText(shellScript, QLatin1String("#!/bin/sh\n") + commands, fileWrite::Named::ByProgram);
        !error.isEmpty()) {
        unwrittenFiles.append(QStringLiteral("cannot write %1: %2").arg(shellScript, error));
        return;
    }
    // The runner goes once its worker is done, which is when the renderings
    // have ended: a long list of figures may take minutes.
    jmolProcess = new procThread(nullptr);
    jmolProcess->setFinishTimeout(600000);
    QObject::connect(jmolProcess.data(), &QThread::finished, jmolProcess.data(), &QObject::deleteLater);
    jmolProcess->startrun(QStringLiteral("bash"), {shellScript}, QDir::toNativeSeparators(scratchFolder), QString());
}
