#include "app/cifedit.h"

#include "common/filewrite.h"
#include "services/cifeditsettings.h"
#include "services/prompter.h"
#include "dialogs/ciftextedit.h"
#include "dialogs/htmtextedit.h"
#include "dialogs/logform.h"
#include "reader/zcifprefixform.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>

QString cifedit::restoreHeldItems(QString text) const
{
    for (const zCifCachedItem &item : cachedItems) {
        if (item.looped) {
            // The loop's text ends its own last line, and so does the
            // placeholder's line that stands for it: one line end, not two.
            QString loop = item.text;
            if (loop.endsWith(QLatin1Char('\n')))
                loop.chop(1);
            text.replace(item.protectedName + QLatin1Char(' ') + item.placeholder, loop);
        } else
            text.replace(item.placeholder, item.text);
    }
    return text;
}

bool cifedit::saveFile(const QString &fileName)
{
    if (citationTagsShown) {
        removeBbrTags();
        citationTagsShown = false;
    }
    writePendingPreprintEdits();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The pane holds the lists and tables of a CIF 2.0 file as CIF 1.1 text
    // fields, which a reader of CIF 2.0 takes for texts: the file gets them
    // back as they were read. The values held aside are put back after, as
    // they stood in the file.
    const QString text = restoreHeldItems(ZCifPrefixForm::forWriting(fileText(textEdit->document()).trimmed()));
    // A line of the funding text that began with ";" would end its field.
    fundingHtml.replace(QLatin1String("\n;"), QLatin1String("\n ;"));
    const QString equations = saveEquationsInLoop();
    const QString whole = text + QLatin1String("\n\n") + equations + QLatin1String("\n\n_kestrow_funding_html\n;") +
                          fundingHtml + QLatin1String("\n;\n");
    const QString error = fileWrite::wholeText(fileName, whole);
    QApplication::restoreOverrideCursor();
    if (!error.isEmpty()) {
        prompter::instance()->warning(this, tr("Kestrow"), tr("Cannot write file %1:\n%2.").arg(fileName, error));
        return false;
    }
    const QString before = currentFile;
    setCurrentFile(fileName);
    // Saved under another name, the edits are no longer unsaved edits of the
    // old file: its autosave copy would be offered as such when it is opened.
    if (!before.isEmpty() && before != currentFile)
        QFile::remove(before + QLatin1String(".tmp"));
    return true;
}

bool cifedit::save()
{
    if (currentFile.isEmpty())
        return false;
    return saveFile(currentFile);
}

bool cifedit::saveAs()
{
    if (currentFile.isEmpty()) {
        explain(tr("Save an open CIF under a new name"));
        return true;
    }
    closeAllForms();
    const QString fileName =
        prompter::instance()->saveFileName(this, tr("Save As"), currentFile, tr("CIF files (*.cif)"));
    if (fileName.isEmpty())
        return false;
    return saveFile(fileName);
}

QString cifedit::autosaveText(checkCopyLines *lines)
{
    const QString paneText = fileText(textEdit->document());
    if (lines)
        *lines = checkCopyLines(paneText, cachedItems);
    // The copy is complete, funding item included, so that it can stand in
    // for the file after the program ended without saving.
    const QLatin1String between("\n\n");
    const QLatin1String fundingStart("\n\n_kestrow_funding_html\n;");
    const QLatin1String end("\n;\n");
    // Made in one piece: each step of a chain of sums would be a copy of
    // the whole CIF, new memory touched for nothing.
    const QStringRef body = QStringRef(&paneText).trimmed();
    QString copy;
    copy.reserve(body.size() + between.size() + equationLoopText.size() + fundingStart.size() + fundingHtml.size() +
                 end.size());
    copy.append(body);
    copy = restoreHeldItems(std::move(copy));
    copy.append(between).append(equationLoopText).append(fundingStart).append(fundingHtml).append(end);
    return copy;
}

bool cifedit::autoSave()
{
    if (textEdit->document()->isEmpty() || refCheckActive || currentFile.isEmpty())
        return false;
    // Only edits are worth a copy: one of the CIF as it was opened would be
    // offered after a crash as changes that were never saved.
    if (!textEdit->document()->isModified())
        return true;
    return writeCheckCopy();
}

void cifedit::dropUneditedCopy()
{
    if (!currentFile.isEmpty() && !textEdit->document()->isModified())
        QFile::remove(currentFile + QLatin1String(".tmp"));
}

bool cifedit::writeCheckCopy()
{
    // Written in the reference-check view too, where the timer's autosave
    // pauses: a check must read the text the author sees, not a copy made
    // before the view began.
    if (textEdit->document()->isEmpty() || currentFile.isEmpty())
        return false;
    const QString copy = currentFile + QLatin1String(".tmp");
    checkCopyLines lines;
    // The CIF's folder may be one that somebody else filled: a link found
    // under the copy's name is replaced, never written through.
    const QString error = fileWrite::wholeText(copy, autosaveText(&lines), fileWrite::Named::ByProgram);
    if (error.isEmpty()) {
        checkCopyMap = lines;
        return true;
    }
    // Said in the log, once while the log shows it: the autosave runs every
    // minute and tries again at its next turn, and a question each minute
    // would stop the author's work.
    logmsgOnce(tr("The autosave copy %1 could not be written: %2. It is tried again at the next autosave.")
                   .arg(copy.toHtmlEscaped(), error.toHtmlEscaped()),
               1);
    return false;
}

bool cifedit::maybeSave()
{
    if (currentFile.isEmpty())
        return true;
    if (navigationMode == 6)
        restoreDefaultMode();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString modified =
        textEdit->document()->isModified() ? tr("The current CIF has been modified\n") : QString();
    QString errors;
    if (citationTagsShown) {
        removeBbrTags();
        citationTagsShown = false;
    }
    const QString checked = currentFile + QLatin1String(".tmp");
    // A copy that could not be written would let the checker read an older
    // one, or none at all.
    const bool written =
        fileWrite::wholeText(checked, fileText(textEdit->document()), fileWrite::Named::ByProgram).isEmpty();
    // This copy is the pane's text as it stands, line for line.
    checkCopyMap = checkCopyLines();
    bool clean = true;
    const bool ran = written && runLexvet(checked, 5, &clean);
    if (!ran) {
        // A check that could not run found nothing; it never counts as a
        // CIF without errors.
        errors = tr("LEXVET could not check this CIF.\n");
    } else if (!clean) {
        logWindow->show();
        errors = tr("LEXVET reported errors.\n");
    }
    QFile::remove(checked);
    QApplication::restoreOverrideCursor();

    if (modified.isEmpty() && errors.isEmpty()) {
        closecif();
        return true;
    }
    const QString question = !modified.isEmpty() && !errors.isEmpty()
                                 ? modified + QLatin1String(" AND ") + errors
                                 : modified + errors + tr("Do you still wish to close this CIF?");
    // Only a modified CIF has anything to save: an unmodified one (a file
    // whose check failed, a file without a data block) is not offered a
    // save that would write the pane's reading of it over the file.
    QStringList buttons{tr("Close"), tr("Cancel")};
    if (!modified.isEmpty())
        buttons.prepend(tr("Save and close"));
    const int offered = prompter::instance()->ask(this, QMessageBox::Question, tr("Kestrow"), question, buttons, 0,
                                                  buttons.size() - 1);
    const int answer = modified.isEmpty() ? offered + 1 : offered;
    if (answer == 0) {
        if (!save())
            return false;
        closecif();
        return true;
    }
    if (answer == 1) {
        closecif();
        return true;
    }
    return false;
}

void cifedit::closecifslot()
{
    maybeSave();
}

void cifedit::closecif()
{
    cifClosed = true;
    closeAllForms();
    closeViewerServer();
    textEdit->clear();
    textEditV->clear();
    tableFrames.clear(); // the preprint's frames went with its text
    // With no CIF open nothing typed could be saved: the panes wait for the
    // next CIF as they do at start-up.
    textEdit->setReadOnly(true);
    textEditV->setReadOnly(true);
    // The autosave copy stands for unsaved edits only while the CIF is open.
    if (!currentFile.isEmpty())
        QFile::remove(currentFile + QLatin1String(".tmp"));
    currentFile.clear();
    textEditV->setPictureFolder(QString());
    writeSettings();
    removeScratchFolder();
    setWindowTitle(tr("Kestrow"));
}

void cifedit::setCurrentFile(const QString &fileName)
{
    QString name;
    if (!fileName.isEmpty()) {
        const QFileInfo file(fileName);
        const QString canonicalForm = file.canonicalPath() + QLatin1Char('/') + file.fileName();
        name = fileName == canonicalForm ? file.canonicalFilePath() : file.absoluteFilePath();
        textEdit->document()->setModified(false);
    } else {
        currentFile.clear();
    }
    if (name != currentFile) {
        workingDir = QFileInfo(fileName).absolutePath();
        cifeditSettings::setWorkingdir(workingDir);
    }
    currentFile = name;
    // Pictures the paper names by relative paths come from its own folder.
    textEditV->setPictureFolder(currentFile.isEmpty() ? QString() : QFileInfo(currentFile).absolutePath());
    setWindowTitle(tr("Kestrow - %1").arg(currentFile));
    if (currentFile.isEmpty())
        return;

    if (recentCifs.isEmpty()) {
        recentCifs.append(currentFile);
    } else {
        recentCifs.removeAll(currentFile);
        recentCifs.prepend(currentFile);
        while (recentCifs.size() > 10)
            recentCifs.removeLast();
    }
    cifeditSettings::setRecentcifs(recentCifs);
    for (int i = 0; i < 10; ++i) {
        recentCifActions[i]->setVisible(i < recentCifs.size());
        if (i < recentCifs.size())
            recentCifActions[i]->setText(recentCifs.at(i));
    }
}

void cifedit::documentWasModified()
{
    if (currentFile.isEmpty() || cifOpening)
        return;
    const QString state = textEdit->document()->isModified() ? QStringLiteral("modified") : QStringLiteral("saved");
    setWindowTitle(tr("Kestrow - %1 (%2)").arg(currentFile, state));
}
