// The figures and schemes of the preprint: the figure frame (one child frame
// per image, then the numbered heading and caption of each figure), the
// scheme frame after the abstract, and the commands that add, scale and
// remove images.
#include "app/cifedit.h"

#include "common/fileread.h"
#include "common/filewrite.h"
#include "common/folderfile.h"
#include "app/waitcursor.h"
#include "dialogs/ciftextedit.h"
#include "dialogs/htmtextedit.h"
#include "dialogs/insertfig.h"
#include "services/prompter.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QRegExp>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>

namespace
{

// Removes everything a frame holds, child frames included.
void clearFrame(QTextFrame *frame)
{
    QTextCursor cursor(frame->firstCursorPosition());
    cursor.setPosition(frame->lastPosition(), QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

// Inserts a child frame holding only the image at the end of frame;
// centred, the image's block is centred.
QTextFrame *insertImageFrame(QTextFrame *frame, const QTextFormat &format, bool centred)
{
    QTextCursor cursor(frame->lastCursorPosition());
    QTextFrame *child = cursor.insertFrame(QTextFrameFormat());
    cursor = child->firstCursorPosition();
    if (centred) {
        QTextBlockFormat block = cursor.blockFormat();
        block.setAlignment(Qt::AlignHCenter);
        cursor.setBlockFormat(block);
    }
    cursor.insertImage(format.toImageFormat());
    return child;
}

// Whether the block is the heading of a figure: its "Figure N" is a link
// that leaves the pane read-only.
bool figureHeadingBlock(const QTextBlock &block)
{
    for (QTextBlock::iterator part = block.begin(); !part.atEnd(); ++part) {
        if (part.fragment().charFormat().anchorHref() == QLatin1String("readonly"))
            return true;
    }
    return false;
}

} // namespace

bool cifedit::captionAt(const QTextCursor &at, QTextCursor *range) const
{
    if (!figuresFrame || at.isNull() || at.currentFrame() != figuresFrame)
        return false;
    // A caption is the run of paragraphs after a figure's heading, up to the
    // next heading or image; on a heading, the caption below it is meant.
    const QTextBlock target = at.block();
    bool headingMeant = false;
    bool meant = false;
    int first = -1;
    int last = -1;
    for (QTextFrame::iterator it = figuresFrame->begin(); !it.atEnd(); ++it) {
        const QTextBlock block = it.currentBlock();
        if (it.currentFrame() || figureHeadingBlock(block)) {
            if (meant)
                break;
            first = -1;
            headingMeant = !it.currentFrame() && block == target;
            continue;
        }
        if (first < 0) {
            first = block.position();
            meant = headingMeant;
        }
        last = block.position() + block.length() - 1;
        meant = meant || block == target;
    }
    *range = at;
    range->clearSelection();
    if (meant && first >= 0) {
        range->setPosition(first);
        range->setPosition(last, QTextCursor::KeepAnchor);
    }
    return true;
}

QString cifedit::figureHeading(int number) const
{
    // While images are shown, the heading of a caption rewritten from the
    // CIF carries the link that brings them back.
    const QString label = QStringLiteral("<a href=\"readonly\"><b>Figure ") + QString::number(number) +
                          QStringLiteral("</b></a>");
    if (imagesShown && !figureList.isEmpty())
        return QStringLiteral("<p><a href=\"figlink\"><img src=\"") + appDir +
               QStringLiteral("images/minimized.png\"></a> ") + label + QStringLiteral("</p>");
    return QStringLiteral("<p>") + label + QStringLiteral("</p>");
}

void cifedit::writeFigs(const QString &formattingOption)
{
    // A closed CIF has no preprint: the frame members wait for the next layout.
    if (cifClosed || !figuresFrame || figuresFrame->firstCursorPosition().isNull())
        return;
    const bool busy = preprintBusy;
    const bool guard = htmInsertGuard;
    preprintBusy = htmInsertGuard = true;
    clearFrame(figuresFrame);
    for (int i = 0; i < figureList.size(); ++i) {
        CifGraphic &figure = figureList[i];
        if (figure.caption.isEmpty())
            continue;
        if (!figure.frames.isEmpty())
            imagesShown = true;
        for (CifHtmImageFrame &image : figure.frames)
            image.frame = insertImageFrame(figuresFrame, image.format, false);
        QString html = QStringLiteral("<p><a href=\"readonly\"><b>Figure ") + QString::number(i + 1) +
                       QStringLiteral("</b></a></p>");
        if (!mmCifView || figure.caption != QLatin1String("[ADD CAPTION]"))
            html += QStringLiteral("<p>") + figure.caption + QStringLiteral("</p>");
        if (formattingOption == QLatin1String("fullformat"))
            html = formatBonds(html);
        bool tagsOk = true;
        html = cifToHtmStr(html, formattingOption, &tagsOk);
        if (!tagsOk)
            logmsg(QStringLiteral("Warning: mismatched formatting tags in figure captions"), 2);
        // The first text of an empty frame takes its empty paragraph.
        writeToFrame(figuresFrame, html, figuresFrame->firstPosition() == figuresFrame->lastPosition() ? 0 : 1);
    }
    htmInsertGuard = guard;
    preprintBusy = busy;
}

void cifedit::writeSchemes()
{
    if (cifClosed)
        return;
    const bool busy = preprintBusy;
    const bool guard = htmInsertGuard;
    preprintBusy = htmInsertGuard = true;
    if (!schemeFrame) {
        logmsg(QStringLiteral("No schemeframe"), 2);
        // Without a layout there is no place for the schemes.
        if (abstractFrame) {
            QTextCursor cursor(textEditV->document());
            cursor.setPosition(abstractFrame->lastPosition());
            cursor.movePosition(QTextCursor::NextBlock);
            QTextFrameFormat format;
            format.setPadding(10);
            format.setWidth(QTextLength(QTextLength::FixedLength, 302));
            format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
            schemeFrame = cursor.insertFrame(format);
        }
    }
    if (schemeFrame && !schemeFrame->firstCursorPosition().isNull()) {
        clearFrame(schemeFrame);
        for (CifGraphic &scheme : schemeList) {
            QTextCursor start(schemeFrame->firstCursorPosition());
            QTextBlockFormat block = start.blockFormat();
            block.setAlignment(Qt::AlignHCenter);
            start.setBlockFormat(block);
            if (!scheme.frames.isEmpty())
                imagesShown = true;
            for (CifHtmImageFrame &image : scheme.frames)
                image.frame = insertImageFrame(schemeFrame, image.format, true);
        }
    }
    htmInsertGuard = guard;
    preprintBusy = busy;
}

QStringList cifedit::captionParagraphs(const QString &captions)
{
    QString text = captions;
    text.replace(QRegExp(QStringLiteral("\\n[ \\t]+(?=\\n)")), QStringLiteral("\n"));
    QStringList paragraphs;
    for (const QString &caption : text.split(QRegExp(QStringLiteral("\\n\\s*\\n")), Qt::SkipEmptyParts)) {
        if (!caption.trimmed().isEmpty())
            paragraphs.append(caption.trimmed());
    }
    return paragraphs;
}

QString cifedit::figureFrameHtml(const QString &captions, const QString &formattingOption, bool *tagsOk)
{
    QString html;
    int number = 0;
    for (const QString &caption : captionParagraphs(captions)) {
        bool ok = true;
        const QString converted = cifToHtmStr(caption, formattingOption, &ok);
        *tagsOk = *tagsOk && ok;
        html += figureHeading(++number) + QStringLiteral("<p>") + converted + QStringLiteral("</p>");
    }
    return html;
}

void cifedit::addFigActionActivated()
{
    if (mmCifView || currentFile.isEmpty() || batchMode || refusedForReferenceCheck())
        return;
    // The molecular viewer's pages read this copy of the CIF; the dialog
    // goes on without it when it cannot be written.
    fileWrite::wholeText(scratchFolder + QLatin1String("/test.cif"), fileText(textEdit->document()),
                         fileWrite::Named::ByProgram);
    getFigCaptions(&figureList);
    int captioned = 0;
    for (const CifGraphic &figure : qAsConst(figureList))
        captioned += figure.caption.isEmpty() ? 0 : 1;
    auto *dialog = new insertFig(captioned, workingDir, figSearch, this);
    insertFigWindow = dialog;
    connect(dialog, &insertFig::insertFigData, this,
            [this, dialog](const QString &file, int number) { insertImage(file, number, dialog->searchBox()); });
    connect(dialog, &insertFig::setfigsearch, this, &cifedit::setFigSearch);
    connect(dialog, &insertFig::runjmol, this, [this] { runHttpJmol(); });
    dialog->show();
}

void cifedit::addFig(const QString &file, const int &number, const QString &caption)
{
    // An image dialog left open after its CIF was closed has no paper to go to.
    if (cifClosed || currentFile.isEmpty())
        return;
    waitCursor waiting;
    if (number > 0) {
        getFigCaptions(&figureList);
        addFigLink(&figureList, file, number, caption);
        if (modeE) {
            if (!jmolServerWindow || !jmolServerWindow->isVisible())
                prompter::instance()->ask(this, QMessageBox::Information, QStringLiteral("Kestrow"),
                                          QStringLiteral("Switch to 'Zuna C preprint' or 'General preprint' to see "
                                                         "the figures\n (Zuna E papers do not contain figures)."),
                                          {tr("OK")}, 0, 0);
        } else {
            writeFigs(QString());
            if (!caption.isEmpty() && !mmCifView) {
                QString captions;
                for (const CifGraphic &figure : qAsConst(figureList)) {
                    if (!figure.caption.isEmpty())
                        captions += figure.caption + QStringLiteral("\n\n");
                }
                writeFigureCaptions(captions);
            }
        }
    } else if (number == 0) {
        addFigLink(&schemeList, file, schemeList.size() + 1, QString());
        writeSchemes();
    }
    setPreprintReadOnly(true);
}

void cifedit::insertImage(const QString &file, int number, QCheckBox *search)
{
    if (cifClosed || currentFile.isEmpty())
        return;
    QString note;
    bool beside = false;
    const QString kept = keptImage(file, number, &note, &beside);
    // The search for images beside the CIF finds the image again only while
    // it is on.
    if (beside && search && !search->isChecked()) {
        search->setChecked(true);
        setFigSearch(1);
        note += tr(" \"Search for images when CIF is opened\" is now ticked.");
    }
    addFig(kept, number);
    // The log's note on the caption first: a message below level 1 clears
    // the status line.
    if (beside && number > 0 && figureList.value(number - 1).caption == QLatin1String("[ADD CAPTION]"))
        logmsg(tr("Figure %1 has no caption yet: a figure without one is not shown when the CIF is opened again.")
                   .arg(number),
               2);
    if (!note.isEmpty())
        logmsg(note, 1);
}

namespace
{

// The letter after the one a key ends in ("3" gives "a", "3a" gives "b"),
// or "" after "z".
QString nextLetter(const QString &key)
{
    const QChar last = key.isEmpty() ? QChar() : key.at(key.size() - 1);
    if (!last.isLetter())
        return QStringLiteral("a");
    return last == QLatin1Char('z') ? QString() : QString(QChar(last.unicode() + 1));
}

// Whether the image chosen and the file beside the CIF hold the same bytes;
// the file beside the CIF is read as a picture of its folder, never a FIFO
// or a device.
bool sameBytes(const QString &chosen, const QString &beside)
{
    QByteArray one;
    QByteArray other;
    return fileRead::whole(chosen, &one, fileRead::pictureLimit).isEmpty() &&
           fileRead::whole(beside, &other, fileRead::pictureLimit, QFileInfo(beside).absolutePath()).isEmpty() &&
           one == other;
}

} // namespace

QString cifedit::keptImage(const QString &file, int number, QString *note, bool *findable)
{
    note->clear();
    *findable = false;
    if (number < 0 || file.isEmpty())
        return file;
    const bool scheme = number == 0;
    const int index = scheme ? schemeList.size() + 1 : number;
    const QString what = scheme ? tr("Scheme %1").arg(index) : tr("Figure %1").arg(index);
    const QFileInfo source(file);
    const QString folder = QFileInfo(currentFile).absolutePath() + QLatin1Char('/');
    // The search passes over a name that is a link leading out of the folder.
    const auto searchFinds = [&folder](const QString &path) {
        return !folderFile::inside(folder, QFileInfo(path).fileName()).isEmpty();
    };
    const QMap<QString, QStringList> beside = besideCifImages(currentFile, scheme, index);
    for (const QStringList &files : beside) {
        for (const QString &found : files) {
            if (QFileInfo(found) == source && searchFinds(found)) {
                *findable = true;
                return file;
            }
        }
    }
    // A further image of the figure follows the last one it has beside the
    // CIF, so that the search finds them in the same order.
    QString key = QString::number(index);
    if (!scheme) {
        QString last;
        for (const CifHtmImageFrame &image : figureList.value(index - 1).frames) {
            const QString shown = QFileInfo(image.sourceFile).absoluteFilePath();
            for (auto it = beside.constBegin(); it != beside.constEnd(); ++it) {
                if (it.value().contains(shown) && it.key() > last)
                    last = it.key();
            }
        }
        if (!last.isEmpty())
            key = QString::number(index) + nextLetter(last);
    }
    QString target = besideCifName(currentFile, scheme, key, file);
    const auto shownName = [&folder](const QString &path) { return QString(path).remove(0, folder.size()); };
    QStringList replaced = beside.value(key);
    if (replaced == QStringList{target} && searchFinds(target) && sameBytes(file, target)) {
        *note = tr("%1: its image is beside the CIF already as %2.").arg(what, shownName(target).toHtmlEscaped());
        *findable = true;
        return target;
    }
    if (!replaced.isEmpty()) {
        QStringList names;
        for (const QString &path : qAsConst(replaced))
            names.append(shownName(path));
        const int answer = prompter::instance()->ask(
            this, QMessageBox::Question, QStringLiteral("Kestrow"),
            tr("Beside the CIF, %1 is another picture for %2. Replace it with the image added, or keep both?")
                .arg(names.join(QLatin1String(", ")), what),
            {tr("Replace"), tr("Keep both")}, 1, 1);
        if (answer != 0) {
            replaced.clear();
            // Both kept: the image added follows every image of the figure.
            const QString after = beside.isEmpty() ? QString() : nextLetter(beside.lastKey());
            if (after.isEmpty()) {
                *note = tr("%1: no name is left beside the CIF for the image, so the next opening will not find it.")
                            .arg(what);
                return file;
            }
            key = QString::number(index) + after;
            target = besideCifName(currentFile, scheme, key, file);
        }
    }
    // The file is copied as it is, but for a format the search does not
    // look for, which goes beside the CIF as PNG.
    QString reason;
    if (QFileInfo(target).suffix() != QLatin1String("png") ||
        source.suffix().compare(QLatin1String("png"), Qt::CaseInsensitive) == 0) {
        reason = fileWrite::copy(file, target, fileWrite::Named::ByProgram);
    } else {
        const QImage image(file);
        reason = image.isNull() ? tr("it is no image the program reads")
                                : fileWrite::image(target, image, "PNG", -1, fileWrite::Named::ByProgram);
    }
    if (!reason.isEmpty()) {
        *note = tr("%1: the image could not be kept beside the CIF as %2 (%3), so the next opening will not find it.")
                    .arg(what, shownName(target).toHtmlEscaped(), reason.toHtmlEscaped());
        return file;
    }
    for (const QString &path : qAsConst(replaced)) {
        if (path != target)
            QFile::remove(path);
    }
    *note = tr("%1: the image is kept beside the CIF as %2, where the next opening finds it.")
                .arg(what, shownName(target).toHtmlEscaped());
    *findable = true;
    return target;
}

void cifedit::writeFigureCaptions(const QString &captions)
{
    const QString item = QStringLiteral("_publ_section_figure_captions");
    // A CIF as a refinement program writes it has no captions item: the
    // caption given in the viewer would be lost with the session.
    if (getCifData(QStringLiteral("BRELK"), item, QString(), QString(), 1, 0, 1).value == QLatin1String("NOT FOUND")) {
        QString first;
        QString block = getTrovBlock(&first);
        if (block == QLatin1String("MULTIPLE TROV"))
            block = first;
        else if (block == QLatin1String("NO TROV"))
            block = datablocks.isEmpty() ? QString() : datablocks.first().altName;
        if (block.isEmpty() ||
            insertAfterDataLine(block, QStringLiteral("\n\n") + item + QStringLiteral("\n;\n?\n;\n\n")).isNull()) {
            logmsg(tr("The figure captions were not written into the CIF: it has no data block for them"), 1);
            return;
        }
    }
    QTextCursor written;
    replaceCifItem(QStringLiteral("BRELK"), item, captions, QStringLiteral(";"), &written);
}

bool cifedit::imageAtCursor(bool schemesWithoutFlag, QList<CifGraphic> **list, int *graphic, int *image)
{
    QTextFrame *frame = textEditV->textCursor().currentFrame();
    if (!frame)
        return false;
    const auto find = [&](QList<CifGraphic> *candidates) {
        for (int g = 0; g < candidates->size(); ++g) {
            for (int i = 0; i < candidates->at(g).frames.size(); ++i) {
                if (candidates->at(g).frames.at(i).frame == frame) {
                    *list = candidates;
                    *graphic = g;
                    *image = i;
                    return true;
                }
            }
        }
        return false;
    };
    if (imagesShown && find(&figureList))
        return true;
    return (imagesShown || schemesWithoutFlag) && find(&schemeList);
}

void cifedit::resizeFigActionActivated(QAction *entry)
{
    QList<CifGraphic> *list = nullptr;
    int graphic = 0;
    int index = 0;
    if (!entry || !imageAtCursor(true, &list, &graphic, &index))
        return;
    int percent = entry->text().chopped(1).toInt();
    CifHtmImageFrame &image = (*list)[graphic].frames[index];
    QTextCursor cursor(image.frame->firstCursorPosition());
    cursor.setPosition(image.frame->lastPosition(), QTextCursor::KeepAnchor);
    QTextImageFormat format = image.format.toImageFormat();
    resizeImage(&format, percent);
    const bool guard = htmInsertGuard;
    htmInsertGuard = true;
    cursor.insertImage(format);
    htmInsertGuard = guard;
    image.format = format;
    setPreprintReadOnly(true);
}

void cifedit::delFigActionActivated()
{
    QList<CifGraphic> *list = nullptr;
    int graphic = 0;
    int index = 0;
    if (!imagesShown || !imageAtCursor(false, &list, &graphic, &index))
        return;
    QTextFrame *frame = (*list)[graphic].frames.at(index).frame;
    QTextCursor cursor(frame->firstCursorPosition());
    cursor.setPosition(frame->lastPosition(), QTextCursor::KeepAnchor);
    const bool guard = htmInsertGuard;
    htmInsertGuard = true;
    cursor.removeSelectedText();
    htmInsertGuard = guard;
    (*list)[graphic].frames.removeAt(index);
    setPreprintReadOnly(true);
}

void cifedit::searchforartwork()
{
    artworkFound = false;
    artworkFiles.clear();
    artworkDir.clear();
}
