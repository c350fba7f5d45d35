/*
 * Sets up and ends a preprint build and writes the page's head. startPreprintRun changes members
 * of the object for the length of the build and keeps the former symbol font and a copy of the
 * data blocks in the run. finishPreprintRun needs that same run to put them back, so the two calls
 * belong together.
 */
#include "preprint/cifpreprintsc.h"

#include "common/textescape.h"
#include "services/windowwork.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTextDocument>
#include <QTextStream>


PreprintRun cifPreprintsC::startPreprintRun(const QString &mode, const QString &outputFile, const QString &stylesheet)
{
    windowWork::letEventsRun();
    exportMode = true;
    exportSymbolImages = false;

    PreprintRun run;
    run.mode = mode;
    if (mode == QLatin1String("vexa") || mode == QLatin1String("C-")) {
        run.vexaMode = true;
    } else if (mode.startsWith(QLatin1String("gui"))) {
        // The prefix goes first, so that guiCE becomes CE and the loop below then splits it into
        // variant CE and mode C.
        run.mode = mode.mid(3);
        run.guiMode = true;
    }
    for (const char *variant : {"CE", "EE", "CB", "X"}) {
        if (run.mode == QLatin1String(variant)) {
            run.variant = run.mode;
            run.mode = QStringLiteral("C");
            break;
        }
    }
    run.savedSymbolFont = symbolFont;
    symbolFont = QStringLiteral("Times");
    run.stylesheet = stylesheet.trimmed();
    // Outside the preview the paper is brought into journal form, unless an
    // earlier build did so already (the audit record says so).
    if (run.guiMode) {
        run.format.clear();
    } else {
        run.format = addAuditRecord() ? QStringLiteral("fullformat") : QString();
        autocorrectDataitems();
    }
    // Copied after the journal formatting above, so the state restored at the end includes what
    // those calls changed.
    run.savedBlocks = datablocks;

    const QFileInfo output(outputFile);
    const QString fileName = output.fileName();
    // Four characters are cut for a dot and a three-letter extension: ab12.htm gives ab12. A
    // shorter name is kept whole.
    run.baseName = fileName.size() < 4 ? fileName : fileName.left(fileName.size() - 4);
    run.folder = outputFile.contains(QLatin1Char('/')) ? output.path() : QStringLiteral(".");
    return run;
}

void cifPreprintsC::finishPreprintRun(const PreprintRun &run)
{
    symbolFont = run.savedSymbolFont;
    datablocks = run.savedBlocks;
    exportMode = false;
}

QString cifPreprintsC::preprintPageHead(const PreprintRun &run)
{
    QString style;
    if (!run.stylesheet.isEmpty()) {
        style = "<link href=\"" + textEscape::htmlAttribute(run.stylesheet) + "\" rel=\"stylesheet\" type=\"text/css\" />\n";
    } else {
        // Mode C reads kestrowc.css, also for the variants, and an empty mode reads kestrow.css.
        // If the file cannot be opened, the head has no style.
        const QString letter = run.mode.isEmpty() ? QString() : run.mode.left(1).toLower();
        QFile file(appDir + "/py/kestrow" + letter + ".css");
        if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            QTextStream stream(&file);
            stream.setCodec("UTF-8");
            style = "<style type=\"text/css\">\n<!--\n" + stream.readAll() + "\n//-->\n</style>\n";
        }
    }
    return "<head>\n<title>Kestrow folioview</title>\n" + style + "</head>\n";
}

void cifPreprintsC::buildPreprintTextBlocks(PreprintRun *run)
{
    pageTitleBlocks(run);
    pageBodySections(run);
    pageClassicSections(run);
}

QString cifPreprintsC::xhtmlDocumentType()
{
    return QStringLiteral("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
                          "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\n"
                          "<html xmlns=\"http://www.w3.org/1999/xhtml\">\n");
}
