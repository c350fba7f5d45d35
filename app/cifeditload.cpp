#include "app/cifedit.h"

#include "common/fileread.h"
#include "common/filewrite.h"
#include "app/cifreaderreport.h"
#include "app/cifsyntaxhighlighter.h"
#include "app/geometryslices.h"
#include "app/panereading.h"
#include "services/prompter.h"
#include "services/windowwork.h"
#include "app/webdialog.h"
#include "dialogs/ciftextedit.h"
#include "dialogs/dicform.h"
#include "dialogs/htmtextedit.h"
#include "dialogs/logform.h"
#include "common/cifencoding.h"
#include "common/freedmemory.h"
#include "convert/hcthread.h"
#include "reader/zcifparser.h"
#include "refs/trovrefs.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextEdit>
#include <QTextStream>
#include <QTimer>
#include <QToolButton>

namespace
{

// CR LF and lone CR become LF.
void normaliseLineEnds(QByteArray *bytes)
{
    bytes->replace("\r\n", "\n");
    bytes->replace('\r', '\n');
}

// The gutter holds 1 to 4999, numbers up to the last line below 10000, and
// nothing for longer files. It is filled anew only when that changes: most
// CIFs loaded one after the other keep 1 to 4999.
void fitLineNumbers(QTextEdit *gutter, int lines)
{
    const int last = lines >= 10000 ? 0 : qMax(lines, 4999);
    QTextDocument *numbers = gutter->document();
    const bool fits = last == 0 ? numbers->isEmpty()
                                : numbers->blockCount() == last &&
                                      numbers->lastBlock().text() == QString::number(last) &&
                                      numbers->firstBlock().text() == QLatin1String("1");
    if (fits)
        return;
    QString text;
    text.reserve(last * 5);
    for (int line = 1; line <= last; ++line) {
        if (line > 1)
            text += QLatin1Char('\n');
        text += QString::number(line);
    }
    gutter->setPlainText(text);
}

} // namespace

void cifedit::open()
{
    // The file is chosen first: a cancelled choice leaves the open CIF as
    // it was, and only a chosen file closes it.
    const QString fileName =
        prompter::instance()->openFileName(this, tr("Kestrow"), workingDir, tr("CIF files (*.cif)"));
    if (fileName.isEmpty() || !maybeSave())
        return;
    closeAllForms();
    loadFile(fileName);
}

void cifedit::recentCifMenuTriggered()
{
    auto *action = qobject_cast<QAction *>(sender());
    if (!action)
        return;
    if (maybeSave())
        loadFile(action->text());
}

bool cifedit::readCif(const QString &fileName, QByteArray *bytes)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        prompter::instance()->warning(this, tr("Kestrow"),
                                      tr("Cannot read file %1:\n%2.").arg(fileName, file.errorString()));
        return false;
    }
    *bytes = file.readAll();
    // A compressed file shown as text would be garbage in the pane, and a
    // save would write that garbage over the file.
    const QString packer = CifEncoding::compression(*bytes);
    if (!packer.isEmpty()) {
        prompter::instance()->warning(
            this, tr("Kestrow"),
            tr("Cannot read file %1:\nit is compressed (%2); uncompress it and open the CIF inside.").arg(fileName, packer));
        return false;
    }
    normaliseLineEnds(bytes);
    return true;
}

QByteArray cifedit::earlierAutosaveCopy(const QString &fileName) const
{
    // A normal close removes the copy; one that is still there and newer
    // than the file is what is left of a session that ended without a close.
    // The program writes its copy as a file of its own: a link under its
    // name (a received folder may hold one) leads to somebody else's file.
    // What is read is the plain file of the CIF's folder that was checked,
    // not whatever the name leads to by the time it is opened.
    const QFileInfo copy(fileName + QLatin1String(".tmp"));
    if (copy.isSymLink() || !copy.isFile() || copy.lastModified() <= QFileInfo(fileName).lastModified())
        return QByteArray();
    QByteArray saved;
    if (!fileRead::whole(copy.filePath(), &saved, fileRead::cifLimit, copy.absolutePath()).isEmpty())
        return QByteArray();
    normaliseLineEnds(&saved);
    return saved;
}

bool cifedit::offerAutosaveCopy(const QString &fileName, const QByteArray &copy)
{
    // The copy holds lost edits only when it differs from the copy this very
    // file would give now; the journal style that every load records, and
    // the empty default sections a build gives a CIF without any, are no
    // edits of the user's.
    if (withoutPaperType(withoutDefaultBody(CifEncoding::decode(copy))) ==
        withoutPaperType(withoutDefaultBody(autosaveText())))
        return false;
    const QFileInfo file(fileName + QLatin1String(".tmp"));
    const QString question =
        tr("An autosave copy of this CIF from an earlier session was found:\n%1\n(saved %2).\n"
           "It holds changes that were never saved. Open the autosave copy instead of the file?")
            .arg(file.filePath(), file.lastModified().toString(Qt::ISODate));
    return prompter::instance()->ask(this, QMessageBox::Question, tr("Kestrow"), question,
                                     {tr("Open autosave copy"), tr("Open the file")}, 0, 0) == 0;
}

bool cifedit::loadFile(const QString &fileName)
{
    const windowWork::scope loading;
    QTextDocument *document = textEdit->document();
    document->setUndoRedoEnabled(false);
    closeViewerServer();
    viewerPort = 0;
    if (inputWizOpen && inputWizWindow)
        inputWizWindow->close();
    inputWizOpen = false;
    if (navigationMode == 6)
        restoreDefaultMode();
    textEdit->setLineWrapMode(QTextEdit::NoWrap);

    QByteArray bytes;
    if (!readCif(fileName, &bytes)) {
        document->setUndoRedoEnabled(true);
        return false;
    }
    // Which text is loaded is settled before the load goes on, so that its
    // questions (the paper type) are asked once, of the text that stays.
    QByteArray earlierCopy = earlierAutosaveCopy(fileName);
    QStringList blockNames = readIntoPane(fileName, bytes);
    const bool restored = !earlierCopy.isEmpty() && offerAutosaveCopy(fileName, earlierCopy);
    if (restored)
        blockNames = readIntoPane(fileName, earlierCopy);
    // The file's bytes are in the pane now: a large CIF's MB go before the
    // paper is built, when memory peaks.
    bytes = QByteArray();
    earlierCopy = QByteArray();
    // The reader read on a thread of its own, whose heap keeps what it freed
    // for that thread alone.
    releaseFreedMemory();
    // The preprint's tables that wait are written once the load is done,
    // not while it waits for its checks.
    geometryTables->hold(true);
    finishLoad(fileName, blockNames, restored);
    geometryTables->hold(false);
    return true;
}

QStringList cifedit::readIntoPane(const QString &fileName, const QByteArray &bytes)
{
    mmCifView = bytes.contains("_entry.id") || bytes.contains("_atom_site.id");

    QApplication::setOverrideCursor(Qt::WaitCursor);
    cifLoading = true;
    zCifParser reader(mmCifView ? 2 : 1, QString());
    QList<zCifReport> reports;

    // The start page or an earlier CIF may have left the pane's cursor bold
    // or as a link: the CIF always gets the pane's own font. The document is
    // given the text itself, in its own plain format; the pane's
    // setPlainText would then set the cursor's format on every character and
    // line once more, a pass over a hundred thousand lines of a large CIF.
    textEdit->setCurrentCharFormat(QTextCharFormat());
    QTextDocument *document = textEdit->document();
    const QString text = paneReading::read(&reader, bytes, checkMode, &reports, document, syntaxHighlighter());
    document->setModified(false);
    cachedItems = reader.cachedItems;
    lastReports = reports;
    // What is pasted, typed or converted into this CIF is written for its
    // version: a CIF 2.0 file keeps every character.
    const bool unicode = reader.cifVersion == 2;
    unicodeCif = unicode;
    textEdit->unicodeCif = unicode;
    htmToCifWorker->unicodeCif = unicode;
    refChecker->unicodeCif = unicode;

    // The lookups read the text given rather than a copy read back.
    setTextEdit(document, text);
    cifLoading = false;
    textEdit->setReadOnly(false);
    textEditV->setReadOnly(false);
    QApplication::restoreOverrideCursor();
    logWindow->delMessages();
    loggedFindings.clear();

    datablocks = getDatablocks();
    if (namesMacromolecularDictionary(getDictionaries()))
        mmCifView = true;
    // A CIF of the DDLm names gets a nearly empty paper, which its head
    // explains.
    dialectNote.clear();
    if (!mmCifView && !datablocks.isEmpty())
        dialectNote = ddlmNote(text, [&reader](const QString &name) { return reader.dictionary.contains(name.toLower()); });
    // The funding item leaves the pane before the file is recorded as
    // unmodified: taking it out is no edit of the user's. Saving writes it
    // back for every CIF, so it is taken from every CIF, an mmCIF too: one
    // left in the pane would be written twice, and the funding of the CIF
    // read before would be written into this one.
    fundingHtml = extractFundingDataFromCif(fileName);

    QStringList blockNames;
    for (const zCifBlock &block : reader.blocks) {
        const bool prefixed = block.name.left(5).toLower() == QLatin1String("data_");
        blockNames.append(prefixed ? block.name.mid(5) : block.name);
    }
    return blockNames;
}

QString cifedit::ddlmNote(const QString &text, const std::function<bool(const QString &)> &defined)
{
    // The example of a CIF 1 name is one the reader's dictionaries define.
    QString cif1Name;
    const QString ddlmName = ddlmDataName(text, defined, &cif1Name);
    if (ddlmName.isEmpty())
        return QString();
    if (cif1Name.isEmpty())
        return tr("This CIF uses the DDLm data names of CIF 2.0 (such as %1); the preprint reads the CIF 1 "
                  "core names and lacks most of this CIF's values.")
            .arg(ddlmName);
    return tr("This CIF uses the DDLm data names of CIF 2.0 (such as %1); the preprint reads the CIF 1 "
              "core names (such as %2) and lacks most of this CIF's values.")
        .arg(ddlmName, cif1Name);
}

void cifedit::finishLoad(const QString &fileName, const QStringList &blockNames, bool restored)
{
    QTextDocument *document = textEdit->document();
    setCurrentFile(fileName);
    // No entity or diffraction set of the CIF read before may name anything
    // in this one.
    clearIdentifierMaps();
    if (restored) {
        document->setModified(true);
        documentWasModified();
    }

    fitLineNumbers(lineNos, document->blockCount());
    // In-house production scales the absorption factors of every CIF opened.
    generateKdi(0);

    searchforartwork();
    figureList.clear();
    schemeList.clear();
    cifClosed = false;
    modeE = modeCPlus = modeCE = modeCB = modeEE = modeEX = false;
    sectionEPreview = false;
    keystrokeMirrored = false;

    // The tool bar names this CIF's blocks and no style of the CIF before it
    // while the paper type is asked.
    refillBlockCombo(blockNames);
    showGenerateButtonUnset();
    if (datablocks.isEmpty())
        prompter::instance()->warning(this, tr("Kestrow"), tr("No datablocks found"));
    makeScratchFolder();
    forgetReflectionClasses();
    logWindow->setOverflowFile(scratchFolder + QLatin1String("/log-message.htm"));

    if (mmCifView) {
        preprintBusy = true;
        textEditV->clear();
        createDocLayout(QStringLiteral("M"));
        disableTextEditV(false);
        modeOneAction->setChecked(true);
        followInCif = true;
        followInPreprint = false;
        refCheckActive = false;
        updatesSuspended = false;
        textEditV->setReadOnly(true);
        preprintLive = true;
        preprintBusy = false;
        generateMenu->addAction(mmCifAction);
        generateButton->setDefaultAction(mmCifAction);
    } else if (datablocks.isEmpty()) {
        // Nothing to build a paper from: the file is shown as it is, with
        // no paper type asked and nothing written into it.
        showNoPaper();
    } else {
        // The scratch copy of the pane's text is let go before the paper is
        // built, when memory peaks.
        {
            const QString paneText = fileText(document);
            if (fileWrite::wholeText(scratchFolder + QLatin1String("/test.cif"), paneText, fileWrite::Named::ByProgram)
                    .isEmpty())
                printJmolFigs();
        }
        int core = -1;
        for (int i = 0; i < dicForms.size(); ++i) {
            if (dicForms.at(i)->cifdicName() == QLatin1String("cif_core.dic"))
                core = i;
        }
        if (core == -1)
            dicForms.clear();
        else if (core > 0)
            dicForms.move(core, 0);
        // The folders of earlier loads are gone: only this load's is added.
        QDir::setSearchPaths(QStringLiteral("tex"), {tmpDir, scratchFolder});
        texEngine.workDir = scratchFolder; // the equation images go beside this CIF's other files
        // Opening never marks a CIF modified: the equation loop leaves the
        // pane here and is written back after it at every save, and the
        // dated line a first build adds goes out with the next save, and is
        // made anew at the next load when the CIF is closed unsaved.
        const bool wasModified = document->isModified();
        getEquationsFromCif();
        delete fundingDialog; // the dialog of the CIF loaded before
        fundingDialog = new webDialog(this);
        connect(fundingDialog, &QDialog::finished, this, &cifedit::updateFundingData);
        // The first build may add lines (the dated audit record, the body
        // sections): the reader's findings move with the pane's lines they
        // name, while the file's lines beside them stay.
        QList<QPair<int, int>> shifts; // from this line on (counted from 0), so many lines lower
        int lines = document->blockCount();
        const auto recordShift = [document, &shifts, &lines](int position, int, int) {
            const int now = document->blockCount();
            if (now == lines)
                return;
            const QTextBlock block = document->findBlock(position);
            shifts.append({block.blockNumber() + (position == block.position() ? 0 : 1), now - lines});
            lines = now;
        };
        const QMetaObject::Connection watch = connect(document, &QTextDocument::contentsChange, this, recordShift);
        // With undo on, a builder that sets the text back as it found it
        // (the comparison table) undoes its own edits one by one; without
        // it, it would set the whole text anew, and no finding could follow
        // its line through that. The steps are dropped again: opening
        // leaves nothing to undo.
        document->setUndoRedoEnabled(true);
        cifOpening = true;
        chooseModeOnLoad();
        cifOpening = false;
        document->setUndoRedoEnabled(false);
        disconnect(watch);
        for (zCifReport &report : lastReports) {
            if (report.textLine < 0)
                report.textLine = report.line;
            for (const QPair<int, int> &shift : qAsConst(shifts)) {
                if (report.textLine > shift.first)
                    report.textLine += shift.second;
            }
        }
        if (!wasModified) {
            document->setModified(false);
            setWindowTitle(tr("Kestrow - %1").arg(currentFile));
        }
        // The first build may have added the audit record's lines.
        fitLineNumbers(lineNos, document->blockCount());
    }
    // An empty file has nothing to check, and no copy is written of it.
    bool clean = true;
    if (!document->isEmpty() && !autoSaveAndCheckLoad(&clean))
        logmsg(QStringLiteral("LEXVET failed"), 2);
    logWindow->show();
    // The report is made once the checker has started: starting a program
    // marks all of this program's memory shared with it, and each page of a
    // report of tens of MB made before would then be caught by the system
    // once more at the next write into it (as logging it writes into all).
    QString errorsText;
    bool showReport = false;
    // What the build freed, much of it in the heaps of the threads that
    // wrote the long tables' cells, before a report of tens of MB takes
    // memory of its own.
    releaseFreedMemory();
    cifReaderReport::tellCif2FormsOnce(&lastReports, !mmCifView);
    QString reportText = cifReaderReport::build(lastReports, &errorsText, &showReport);
    if (mmCifView && !errorsText.isEmpty()) {
        logmsg(errorsText, 2);
        logWindow->show();
    } else {
        logmsg(std::move(reportText), 2);
        if (showReport)
            logWindow->show();
    }
    if (!dialectNote.isEmpty()) {
        logmsg(dialectNote.toHtmlEscaped(), 2);
        logWindow->show();
    }
    loadDictionaries();
    autoSaveTimer->start(autoSaveInterval);

    QTextCursor start(document);
    textEdit->setTextCursor(start);
    document->setUndoRedoEnabled(true);
    // An mmCIF shows its paper at once.
    if (mmCifView)
        getmmCifTable();
    reportLongLines();
}

void cifedit::reportLongLines()
{
    // The reader's report lists every such line; the status line, where the
    // user looks after a load, says it too, last, so that no "looks OK" of
    // the build stands there instead.
    const int longest = 2048;
    int count = 0;
    QTextBlock first;
    for (QTextBlock line = textEdit->document()->begin(); line.isValid(); line = line.next()) {
        if (line.length() - 1 <= longest)
            continue;
        if (count++ == 0)
            first = line;
    }
    if (count == 0)
        return;
    const QString link =
        QStringLiteral("<a href=\"%1\">line %2</a>").arg(first.position()).arg(first.blockNumber() + 1);
    const QString refusal = tr("programs that keep to the CIF rules may refuse the file.");
    if (count == 1)
        logmsg(tr("The CIF's %1 has %2 characters, more than the %3 a CIF line may hold: %4")
                   .arg(link)
                   .arg(first.length() - 1)
                   .arg(longest)
                   .arg(refusal),
               1);
    else
        logmsg(tr("%1 lines of the CIF, the first its %2, have more than the %3 characters a CIF line may hold: %4")
                   .arg(count)
                   .arg(link)
                   .arg(longest)
                   .arg(refusal),
               1);
}

void cifedit::refillBlockCombo(const QStringList &blockNames)
{
    blockComboBox->clear();
    blockComboBox->setEditText(QString());
    blockComboBox->addItems(blockNames);
    if (!mmCifView) {
        blockComboBox->addItem(QStringLiteral("Import block"));
        blockComboBox->addItem(QStringLiteral("New trov block"));
    }
}

void cifedit::makeScratchFolder()
{
    // A folder of its own for every load of every running program: two
    // programs, or two CIFs one after the other, never share scratch files,
    // so closing a CIF can remove its folder without touching another's.
    removeScratchFolder();
    tmpDir = userDir + QLatin1String("tmp");
    const QString shared = tmpDir;
    QDir().mkpath(shared);
    QTemporaryDir folder(shared + QLatin1String("/cif-XXXXXX"));
    folder.setAutoRemove(false);
    scratchFolder = folder.isValid() ? folder.path() : shared;
}

void cifedit::removeScratchFolder()
{
    if (scratchFolder.isEmpty())
        return;
    if (QDir::cleanPath(scratchFolder) != QDir::cleanPath(userDir + QLatin1String("tmp")))
        QDir(scratchFolder).removeRecursively();
    scratchFolder.clear();
}

void cifedit::loadDictionaries()
{
    // Definitions kept for the last CIF came from the dictionaries it named;
    // they must not judge this one.
    clearDicCache();
    const QStringList wanted = getDictionaries();
    const QString folder = appDir + QLatin1String("dic/");
    dicNames.clear();
    int mmIndex = -1;
    int coreIndex = -1;
    int pdbxIndex = -1;
    for (int i = 0; i < dicForms.size(); ++i) {
        const QString name = dicForms.at(i)->cifdicName();
        dicNames.append(name);
        if (name == QLatin1String("cif_mm.dic"))
            mmIndex = i;
        else if (name == QLatin1String("cif_core.dic"))
            coreIndex = i;
        else if (name == QLatin1String("cif_pdbx.dic"))
            pdbxIndex = i;
    }
    const auto browserFor = [this, &folder](const QString &name) {
        newDicForm = new dicForm(this, folder + name);
        return newDicForm;
    };
    const auto addWanted = [&](const QStringList &skipped) {
        for (const QString &name : wanted) {
            if (dicNames.contains(name) || skipped.contains(name))
                continue;
            // A name read from the CIF may only pick a file of the dictionary
            // folder, never one elsewhere through a path.
            if (!isPlainDictionaryName(name)) {
                logmsg(QStringLiteral("Dictionary name ") + name.toHtmlEscaped() +
                           QStringLiteral(" ignored: it is not a file of the dictionary folder"),
                       2);
                continue;
            }
            dicForms.append(browserFor(name));
        }
    };

    if (mmCifView) {
        if (mmIndex > 0)
            dicForms.removeAt(mmIndex);
        if (pdbxIndex == -1) {
            dicForms.prepend(browserFor(QStringLiteral("cif_pdbx.dic")));
            dicNames.prepend(QStringLiteral("cif_pdbx.dic"));
        } else if (pdbxIndex > 0) {
            dicForms.move(mmIndex > 0 && mmIndex < pdbxIndex ? pdbxIndex - 1 : pdbxIndex, 0);
        }
        addWanted({QStringLiteral("cif_mm.dic"), QStringLiteral("mmcif_pdbx.dic")});
        for (int i = dicForms.size() - 1; i >= 0; --i) {
            if (dicForms.at(i)->cifdicName() == QLatin1String("cif_core.dic"))
                dicForms.removeAt(i);
        }
    } else {
        if (coreIndex == -1) {
            dicForms.prepend(browserFor(QStringLiteral("cif_core.dic")));
            dicNames.prepend(QStringLiteral("cif_core.dic"));
        } else if (coreIndex > 0) {
            dicForms.move(coreIndex, 0);
        }
        addWanted({});
    }
    // A browser whose file could not be read answers no lookup. It stays in
    // the list, so its file is not tried again; the log of every load that
    // uses it says so once, and the load goes on.
    for (int i = 0; i < dicForms.size(); ++i) {
        const auto *form = static_cast<const dicForm *>(dicForms.at(i));
        if (!form->readError().isEmpty() && (i == 0 || wanted.contains(form->cifdicName())))
            logmsg(tr("Dictionary %1 could not be read from the dictionary folder (%2): its definitions are not "
                      "available.")
                       .arg(form->cifdicName().toHtmlEscaped(), form->readError().toHtmlEscaped()),
                   2);
    }
}
