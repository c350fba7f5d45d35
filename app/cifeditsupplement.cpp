// The supplementary-materials PostScript of the open paper: the static
// preprint set by the print-ready builder as the journal's supporting
// information, left beside the CIF as "<base>extended.ps".
#include "app/cifedit.h"

#include "dialogs/logform.h"
#include "print/trovhtm.h"
#include "common/fileread.h"
#include "common/filewrite.h"
#include "services/cifeditsettings.h"
#include "services/prompter.h"
#include "services/windowwork.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDateTime>
#include <QFileInfo>
#include <QWhatsThis>

QString cifedit::productionJournalLetter(const QString &accepted)
{
    const QString letter = getCifData(QStringLiteral("BRELK"), QStringLiteral("_journal_techeditor_code"), QString(),
                                      QString(), 1, 1, 1)
                               .value.left(1)
                               .toLower();
    if (!letter.isEmpty() && accepted.contains(letter))
        return letter;
    prompter::instance()->warning(this, tr("Kestrow"), tr("Unable to determine journal from techeditor_code"));
    return QString();
}

void cifedit::makeZunaSupTrov()
{
    supplementSlot(QStringLiteral("cebx"), 2);
}

void cifedit::makeZunaSupProof()
{
    supplementSlot(QStringLiteral("cex"), 1);
}

void cifedit::supplementSlot(const QString &accepted, int mode)
{
    if (currentFile.isEmpty()) {
        QWhatsThis::showText(QCursor::pos(), tr("Generate SUP PostScript"));
        return;
    }
    const QString letter = productionJournalLetter(accepted);
    if (letter.isEmpty())
        return;
    logWindow->raise();
    logWindow->show();
    logWindow->setMessage(QString());
    windowWork::letEventsRun();
    makeZunaSup(letter, mode);
}

void cifedit::prepareProductionRun()
{
    if (citationTagsShown) {
        removeBbrTags();
        citationTagsShown = false;
    }
    closeAllForms();
    if (navigationMode == 6)
        restoreDefaultMode();
}

void cifedit::makeZunaSup(const QString &journalLetter, const int &supplementaryMode)
{
    prepareProductionRun();
    logmsg(QString(74, QLatin1Char('-')), 2);
    logmsg(QStringLiteral("<p>Creating supplementary materials file ... this may take a few moments ...</p>"), 2);
    windowWork::letEventsRun();

    // The panes' handlers take the documents for being rebuilt, and symbols
    // are written as characters, while the page is built.
    preprintBusy = exportMode = true;
    const QString page = supplementPage(journalLetter, supplementaryMode);
    preprintBusy = exportMode = false;
    windowWork::letEventsRun();
    logmsg(QStringLiteral("<p>Creating PostScript file...</p>"), 2);
    windowWork::letEventsRun();

    const QStringList options = supplementOptions(journalLetter, supplementaryMode);
    const QString basePath = currentFile.left(currentFile.size() - 4);
    const QString written = basePath + QLatin1String("_sup.ps");
    // A supplement that an earlier run left there (one whose last step
    // failed) is not this run's, and must not become the supplement when
    // this run prints nothing.
    const QDateTime earlierPrint = QFileInfo(written).lastModified();
    {
        trovHtm builder(page, options);
        logBoundedPrint(builder.notes());
        for (const QString &problem : builder.problems())
            logmsg(QLatin1String("<p style=\"color:red;\">") + problem.toHtmlEscaped() + QLatin1String("</p>"), 2);
    }

    const QString extended = basePath + QLatin1String("extended.ps");
    const QFileInfo print(written);
    if (!print.exists() || print.lastModified() == earlierPrint) {
        logmsg(QStringLiteral("<p style=\"color:red;\">Failed to create supplementary file</p>"), 2);
    } else if (const QString error = fileWrite::replace(written, extended, fileWrite::Named::ByProgram);
               error.isEmpty()) {
        // In one step: an earlier file stays until the new one takes its place.
        logmsg(QLatin1String("<p>Supplementary file created: ") + extended + QLatin1String("</p>"), 2);
    } else {
        logmsg(QLatin1String("<p style=\"color:red;\">Problem writing supplementary file ") + extended +
                   QLatin1String(": ") + error.toHtmlEscaped() + QLatin1String("</p>"),
               2);
    }
    logmsg(QStringLiteral("<p><b>Finished</b></p>"), 2);
    windowWork::letEventsRun();
}

QString cifedit::supplementPage(const QString &journalLetter, int supplementaryMode)
{
    const QString basePath = currentFile.left(currentFile.size() - 4);
    const bool proof = supplementaryMode == 1;
    QString page =
        getZunaCPreprintHtml(proof ? QStringLiteral("Vexa") : QStringLiteral("C-"), basePath + QLatin1String(".htm"),
                             cifeditSettings::journalsite() + journalLetter + QLatin1String("/styles/kestrow.css"));
    // The paper's other supporting files, listed from its article markup,
    // reach the builder in a comment; without the article the page goes as
    // it is. The CIF's folder may be a received one: the article is read
    // only as a plain file inside it.
    QString article;
    if (fileRead::text(basePath + QLatin1String(".sgml"), &article, fileRead::listLimit,
                       QFileInfo(currentFile).absolutePath())
            .isEmpty()) {
        const QString files = getDatafilesAsHTML(article, QFileInfo(currentFile).canonicalPath(), proof ? 1 : 0);
        page = trovHtm::withDataFiles(page, files);
    }
    return page;
}

QStringList cifedit::supplementOptions(const QString &journalLetter, int supplementaryMode) const
{
    const QString basePath = currentFile.left(currentFile.size() - 4);
    QStringList options{QString(), basePath + QLatin1String(".htm")};
    if (journalLetter == QLatin1String("e"))
        options << QStringLiteral("-e");
    options << (journalLetter == QLatin1String("e") && modeEE ? QStringLiteral("-ce")
                                                              : QLatin1Char('-') + journalLetter)
            << QStringLiteral("-artsup") << QStringLiteral("-sup") << QStringLiteral("-ssa")
            << QStringLiteral("py/printhtm.css");
    if (supplementaryMode == 1)
        options << QStringLiteral("-ln");
    return options;
}
