// The two block commands that run on a page of the program's web folder:
// rearranging the blocks of the open CIF, and importing structure blocks
// from another CIF. Both read the CIF text with the reader, hand the block
// names to the page as script data and rebuild from the reader's blocks.
#include "app/cifedit.h"

#include "common/filewrite.h"
#include "app/pagescript.h"
#include "services/prompter.h"
#include "app/webdialog.h"
#include "dialogs/ciftextedit.h"
#include "dialogs/htmtextedit.h"
#include "common/cifencoding.h"
#include "reader/zcifparser.h"

#include <QApplication>
#include <QFile>
#include <QRegExp>
#include <QTextCursor>
#include <QTextStream>
#include <QUrl>
#include <QVariant>
#include <QWebFrame>
#include <QWebView>

#include <algorithm>
#include <memory>
#include <vector>

namespace
{

QString pagePath(const QString &page)
{
    return QCoreApplication::applicationDirPath() + QLatin1String("/jswidgets/") + page;
}

// Runs the page with the declarations; null when it was cancelled (result 0).
std::unique_ptr<webDialog> runPage(cifedit *window, const QString &page, const QStringList &declarations)
{
    const QString path = pagePath(page);
    auto dialog = std::make_unique<webDialog>(window);
    // The page is loaded as text, with the declarations worked into it, so the base URL must be
    // given: with the page's own file as the base, relative links to scripts and styles resolve
    // inside the jswidgets folder.
    dialog->view()->setHtml(pageScript::withDeclarations(pageScript::readPage(path), declarations),
                            QUrl::fromLocalFile(path));
    // Result 0 destroys the dialog here. Any other result hands it to the caller, who must keep it
    // alive while asking the page for its answers.
    if (prompter::instance()->exec(dialog.get()) == 0)
        return nullptr;
    return dialog;
}

// Calls a script function of a page that is still loaded and turns its return value into strings.
// A call that yields nothing gives an empty list, so callers compare the size with what they
// expect before they index into it.
QStringList pageResult(webDialog *dialog, const QString &call)
{
    return dialog->view()->page()->mainFrame()->evaluateJavaScript(call).toStringList();
}

// Renames the block's "data_" line, and every other "data_" + old name that
// stands between white space (or the start) and white space.
QString renamedBlock(QString text, const QString &oldName, const QString &newName)
{
    if (newName == oldName)
        return text;
    // The old name is escaped, so a dot or bracket in it matches only itself. The white space
    // demanded after it keeps "data_a" from matching the start of "data_ab", and both captured
    // ends are put back unchanged.
    const QRegExp heading(QLatin1String("((?:^|\\s)data_)") + QRegExp::escape(oldName) + QLatin1String("(\\s)"));
    // A literal replacement: a name holding "\1" must stay as written.
    int at = 0;
    while ((at = heading.indexIn(text, at)) >= 0) {
        const QString replacement = heading.cap(1) + newName + heading.cap(2);
        text.replace(at, heading.matchedLength(), replacement);
        // The search goes on behind the inserted text, so the new name is not itself searched.
        // Renaming "a" to "b" turns "data_a" and its line feed into 7 characters, and the search
        // resumes 7 further on.
        at += replacement.size();
    }
    return text;
}

QString withoutPrefix(QString name, const QString &pattern)
{
    return name.remove(QRegExp(pattern));
}

} // namespace

void cifedit::writeHeldItems(const QList<zCifCachedItem> &items) const
{
    for (const zCifCachedItem &item : items)
        fileWrite::wholeText(scratchFolder + QLatin1Char('/') + item.placeholder + QLatin1String(".cache"), item.text,
                             fileWrite::Named::ByProgram);
}

// Both block commands call this before they read the CIF text. The flag is cleared even when there
// is no window to close.
void cifedit::closeInputWizard()
{
    if (inputWizOpen && inputWizWindow)
        inputWizWindow->close();
    inputWizOpen = false;
}

void cifedit::changeBlocks()
{
    if (currentFile.isEmpty())
        return explain(tr("Rename and/or reorder data blocks in a CIF"));
    if (mmCifView)
        return;
    closeInputWizard();
    // The held items go back in first, so that the reader sees the whole text; it then holds items
    // aside afresh, which is why its list replaces cachedItems further down.
    QString text = restoreHeldItems(fileText(textEdit->document()).trimmed());
    text += QLatin1String("\n\n") + saveEquationsInLoop();

    // Read in the report-only mode: rearranging blocks must not slip the
    // reader's automatic corrections into the text unasked.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    zCifParser reader(1, QString());
    QList<zCifReport> reports;
    QTextStream stream(&text, QIODevice::ReadOnly);
    reader.cifStreamToString(&stream, &reports, 1);
    QStringList texts;
    QStringList names;
    // texts and names share one index per block, and the page's answers are read by that same
    // index. The names lose "data_" because renamedBlock puts it in front of the old name itself.
    for (const zCifBlock &block : reader.blocks) {
        texts.append(block.rawblock());
        names.append(withoutPrefix(block.name, QStringLiteral("^data_")));
    }
    QApplication::restoreOverrideCursor();

    const std::unique_ptr<webDialog> page = runPage(
        this, QStringLiteral("cif_blocks.html"), {QLatin1String("origblocks=") + pageScript::arrayLiteral(names)});
    if (!page)
        return;
    const QStringList newNames = pageResult(page.get(), QStringLiteral("getBlockIds();"));
    const QStringList newOrder = pageResult(page.get(), QStringLiteral("getBlockOrder();"));
    // These size checks come before any indexing: every block read needs a new name and a place.
    // On a mismatch, also with the window's own block count, the command ends with the CIF
    // unchanged.
    if (newNames.size() != datablocks.size() || newNames.size() < texts.size() || newOrder.size() < texts.size())
        return;
    // Kept blocks in the order asked; blocks given the same place keep
    // their order in the CIF, so none is lost.
    std::vector<std::pair<int, int>> kept; // position, block
    // An empty new name drops the block, and a place out of range abandons the whole command.
    // Places only serve as sort keys, so gaps do no harm: with names a, b, c, answers x, empty, c
    // and places 2, 0, 0, the pairs (2, a) and (0, c) remain, and the result is c followed by a
    // renamed to x.
    for (int block = 0; block < texts.size(); ++block) {
        if (newNames.at(block).isEmpty())
            continue;
        const int position = newOrder.at(block).toInt();
        if (position < 0 || position >= texts.size())
            return;
        kept.emplace_back(position, block);
    }
    std::stable_sort(kept.begin(), kept.end(),
                     [](const auto &left, const auto &right) { return left.first < right.first; });
    QString rebuilt;
    for (const auto &[position, block] : kept)
        rebuilt += renamedBlock(texts.at(block), names.at(block), newNames.at(block));

    cachedItems = reader.cachedItems;
    writeHeldItems(cachedItems);
    QTextDocument *document = textEdit->document();
    // Switching undo off clears the history, so no undo step can lead back to the text from before
    // the rearrangement.
    document->setUndoRedoEnabled(false);
    textEdit->setPlainText(rebuilt);
    cifLoading = false;
    textEdit->setReadOnly(false);
    textEditV->setReadOnly(false);
    QStringList linkNames;
    for (const Cifblock &block : qAsConst(datablocks))
        linkNames.append(block.name);
    refillBlockCombo(linkNames);
    textEdit->moveCursor(QTextCursor::Start);
    document->setUndoRedoEnabled(true);
    rebuildCurrentPreprint();
}

void cifedit::importCIF()
{
    if (currentFile.isEmpty())
        return explain(tr("Import structures from another CIF into the current CIF"));
    if (mmCifView)
        return;
    closeInputWizard();
    const QString fileName =
        prompter::instance()->openFileName(this, tr("Kestrow"), workingDir, tr("CIF files (*.cif)"));
    if (fileName.isEmpty())
        return;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        prompter::instance()->warning(this, tr("Kestrow"),
                                      tr("Cannot read file %1:\n%2.").arg(fileName, file.errorString()));
        return;
    }
    QByteArray bytes = file.readAll();
    file.close();
    // The pairs must go first: replacing lone carriage returns before them would turn each CRLF
    // into two line feeds and double the lines.
    bytes.replace("\r\n", "\n");
    bytes.replace('\r', '\n');
    if (bytes.contains("_entry.id") || bytes.contains("_atom_site.id")) {
        prompter::instance()->warning(this, tr("Kestrow"), tr("Incompatible CIF (mmCIF?)"));
        return;
    }
    const QString notCif = tr("%1 is not a CIF: it holds no data block. Nothing was imported.").arg(fileName);
    // Binary files are refused before the reader sees them.
    if (bytes.contains('\0'))
        return prompter::instance()->warning(this, tr("Kestrow"), notCif);

    QApplication::setOverrideCursor(Qt::WaitCursor);
    zCifParser reader(1, QString());
    // The pattern is anchored at the start only and so works on prefixes: "_publ_section_title"
    // matches, a name with "_journal_" in its middle does not. It has to be set before the read
    // that fills reader.blocks.
    reader.setDeletions({QRegExp(QStringLiteral("^(_publ_section|_publ_contact|_publ_author|_publ_requested|"
                                                "_publ_manuscript|_kestrow_info|_kestrow_datablock|_publ_body|"
                                                "_journal_|_vexa_compat)"),
                                 Qt::CaseInsensitive)});
    QTextStream stream(bytes, QIODevice::ReadOnly);
    // The stream is prepared from the same bytes before anything is read from it, since text
    // already decoded would not be decoded again.
    CifEncoding::prepareStream(&stream, bytes);
    QList<zCifReport> reports;
    reader.cifStreamToString(&stream, &reports, checkMode);
    QApplication::restoreOverrideCursor();
    if (reader.blocks.isEmpty())
        return prompter::instance()->warning(this, tr("Kestrow"), notCif);

    QStringList candidates;
    QStringList texts;
    for (const zCifBlock &block : reader.blocks) {
        // Only structure blocks are offered. With none, the page still opens with an empty list,
        // and nothing is inserted.
        if (block.kind != QLatin1String("STRUCTURE"))
            continue;
        candidates.append(withoutPrefix(block.name, QStringLiteral("^\\s*data_")));
        texts.append(block.rawblock());
    }
    QStringList existing;
    for (const Cifblock &block : qAsConst(datablocks))
        existing.append(block.name);

    const std::unique_ptr<webDialog> page =
        runPage(this, QStringLiteral("cif_import.html"),
                {QLatin1String("origblocks=") + pageScript::arrayLiteral(existing),
                 QLatin1String("newblocks=") + pageScript::arrayLiteral(candidates)});
    if (!page)
        return;
    const QStringList answers = pageResult(page.get(), QStringLiteral("getResult();"));
    if (answers.size() != candidates.size())
        return;
    // An empty answer skips the candidate; any other is the name it gets. Candidates a and b with
    // answers empty and c insert only b, its heading changed to "data_c".
    for (int candidate = 0; candidate < candidates.size(); ++candidate) {
        if (!answers.at(candidate).isEmpty())
            insertBlockStr(renamedBlock(texts.at(candidate), candidates.at(candidate), answers.at(candidate)), 0);
    }
    writeHeldItems(reader.cachedItems);
    // Added rather than replaced, unlike in changeBlocks: the open CIF was not read again, so its
    // own held items are still needed.
    cachedItems += reader.cachedItems;
    preprintBusy = true;
    refillBlockCombo(existing);
    rebuildCurrentPreprint();
}
