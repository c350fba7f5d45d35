// Everything that changes the preprint after a build goes through here:
// whole frames written from HTML, the run of text one item link covers
// replaced in place, links restyled, and the fragments the conversion threads
// built in the background written into their frames.
#include "app/cifedit.h"

#include "app/geometryslices.h"
#include "app/tablerows.h"
#include "convert/chthread.h"
#include "convert/chthreadm.h"
#include "dialogs/htmtextedit.h"

#include <QBrush>
#include <QColor>
#include <QPointer>
#include <QRegExp>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>

namespace
{

// Where the CIF cursor stood, while the HTML becomes document text: a
// private-use character, since a cursor marker character may be text the
// author typed (it comes from the CIF as its code) and must not be taken.
const QChar cursorPlace(0xE0FF);

const QString blackLink = QStringLiteral("style=\"text-decoration:none;color:");

// The citation colours: a citation matching no reference, one still to be
// checked, and a checked one. The order matters: "bbr000check" is red.
const struct {
    const char *href;
    const char *colour;
} citationColours[] = {{"bbr000", "red"}, {"bbr\\d\\d\\dcheck", "blue"}, {"bbr\\d\\d\\d", "green"}};

QString replaceAll(const QString &text, const QString &pattern, const QString &replacement)
{
    QString result = text;
    result.replace(QRegExp(pattern), replacement);
    return result;
}

bool sameHref(const QTextCharFormat &format, const QString &href)
{
    return format.isAnchor() && format.anchorHref().compare(href, Qt::CaseInsensitive) == 0;
}

} // namespace

QString cifedit::styleLinks(const QString &html, bool citations, bool queries) const
{
    // Every link is drawn as black text without underline; while the
    // reference check's results are shown, citations take their colours.
    QString styled = replaceAll(html, QStringLiteral("(<[Aa]\\s[^>]+)>"),
                                QStringLiteral("\\1 ") + blackLink + QStringLiteral("#000000;\" >"));
    if (!refCheckActive || !citations)
        return styled;
    for (const auto &rule : citationColours)
        styled = replaceAll(styled,
                            QStringLiteral("(<[Aa][^>]+href=\"?") + QLatin1String(rule.href) +
                                QStringLiteral("[^>]+") + blackLink + QStringLiteral(")#000000;\" >"),
                            QStringLiteral("\\1") + QLatin1String(rule.colour) + QStringLiteral(";\" >"));
    if (!queries)
        return styled;
    styled = replaceAll(styled,
                        QStringLiteral("(<[Aa][^>]+class=\"reflistquery\"[^>]+") + blackLink +
                            QStringLiteral(")#000000;\" >"),
                        QStringLiteral("\\1#448;\" >"));
    // A part the reference search could not parse or find stays black.
    return replaceAll(styled,
                      QStringLiteral("(<[Aa][^>]+title=\"[^\"]*(Parsing\\s+journal|Not\\s+found)[^>]+") + blackLink +
                          QStringLiteral(")#448;\" >"),
                      QStringLiteral("\\1#000000;\" >"));
}

void cifedit::writeToFrame(QTextFrame *frame, const QString &html, const int &mode)
{
    if (!frame || cifClosed)
        return;
    const QPointer<QTextFrame> guarded(frame);
    QString styled = styleLinks(html, true, true);
    QTextCursor cursor(textEditV->document());
    cursor.setPosition(frame->firstPosition());
    const bool guard = htmInsertGuard;
    htmInsertGuard = true;
    if (mode == 0) {
        cursor.setPosition(frame->lastPosition(), QTextCursor::KeepAnchor);
    } else {
        cursor.setPosition(frame->lastPosition());
        if (styled.startsWith(QLatin1String("<p>")))
            cursor.insertBlock();
    }
    // The place of the CIF cursor travels as one character through the
    // fragment, so the preprint cursor can be put there afterwards.
    const QRegExp cursorTag(QStringLiteral("<[Aa]\\s[^>]*name=\"?cursortag[^>]*></[Aa]>"));
    const bool cursorShown = cursorTag.indexIn(styled) >= 0;
    styled.replace(cursorTag, QStringLiteral("&#") + QString::number(cursorPlace.unicode()) + QLatin1Char(';'));
    // An empty fragment would leave the selection in place: empty text
    // empties the frame.
    if (styled.isEmpty())
        cursor.removeSelectedText();
    else
        cursor.insertFragment(paneFragment(styled));
    savedPreprintCursor = QTextCursor();
    // Without a cursor tag there is nothing to look for in the document.
    if (guarded && cursorShown)
        placePreprintCursor(guarded);
    htmInsertGuard = guard;
}

void cifedit::writeGeometryFrame(QTextFrame *frame, const QString &html, bool citations, bool queries,
                                 chThreadm *worker)
{
    if (!frame || cifClosed)
        return;
    const QString styled = styleLinks(html, citations, queries);
    bool rewritten = false;
    if (geometryTables->write(frame, styled, &rewritten)) {
        tableFrameRows->forget(frame);
        // A table written anew after the build lost its heading number and
        // links, as one a worker writes.
        if (rewritten && worker && frame->parentFrame() == tablesFrame)
            numberHtmTables();
        return;
    }
    if (!worker) {
        tableFrameRows->forget(frame);
        writeToFrame(frame, html, 0);
        return;
    }
    // A key typed into one row of a table changes that row: it is rewritten
    // in place, unless a text for the frame is still on its way through the
    // worker, which writes the whole.
    if (!worker->busyWith(frame) && tableFrameRows->rewrite(frame, styled))
        return;
    worker->startrun(styled, frame);
}

bool cifedit::preprintFilling() const
{
    return geometryTables->pending();
}

void cifedit::placePreprintCursor(QTextFrame *frame)
{
    QTextCursor marker = textEditV->document()->find(QString(cursorPlace), frame->firstPosition());
    if (marker.isNull())
        return;
    marker.removeSelectedText();
    if (marker.position() != frame->lastPosition())
        marker.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    if (followInPreprint)
        textEditV->setTextCursor(marker);
    else
        savedPreprintCursor = marker;
}

bool cifedit::anchorInBlock(const QTextBlock &block, const QString &href) const
{
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (fragment.isValid() && sameHref(fragment.charFormat(), href))
            return true;
    }
    return false;
}

bool cifedit::replaceInBlock(const QTextBlock &block, const QString &href, const QString &html)
{
    int start = -1;
    int end = -1;
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (!fragment.isValid())
            continue;
        const QTextCharFormat format = fragment.charFormat();
        if (!format.isAnchor()) {
            if (start >= 0)
                break;
            continue;
        }
        const bool same = sameHref(format, href);
        if (start < 0) {
            if (same) {
                start = fragment.position();
                end = fragment.position() + fragment.length();
            }
            continue;
        }
        // Citations inside an item's text stay inside the run replaced.
        if (same || (refCheckActive && format.anchorHref().startsWith(QLatin1String("bbr"))))
            end = fragment.position() + fragment.length();
        else
            break;
    }
    if (start < 0 || end <= start)
        return false;

    QTextCursor cursor(textEditV->document());
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    QString text = html;
    if (QRegExp(QStringLiteral("<[Aa]\\s+href=")).indexIn(text) != 0)
        text = QStringLiteral("<A href=\"") + datablockIdToHtm(href) + QStringLiteral("\">") + text +
               QStringLiteral("</A>");
    // A replacement of several paragraphs stays inside the one block.
    text.replace(QLatin1String("</p><p>"), QLatin1String("<br>"));
    const bool guard = htmInsertGuard;
    htmInsertGuard = true;
    cursor.insertFragment(paneFragment(text));
    formatHrefs(cursor.block());
    htmInsertGuard = guard;
    cursor.setPosition(start, QTextCursor::KeepAnchor);
    if (followInPreprint)
        textEditV->setTextCursor(cursor);
    return true;
}

void cifedit::replaceInFrame(QTextFrame *frame, const QString &href, const QString &html)
{
    if (!frame || cifClosed)
        return;
    for (QTextFrame::iterator it = frame->begin(); !it.atEnd(); ++it) {
        if (it.currentBlock().isValid()) {
            if (replaceInBlock(it.currentBlock(), href, html))
                return;
            continue;
        }
        QTextFrame *child = it.currentFrame();
        if (!child)
            continue;
        // Tables and other child frames: their own blocks only, one level deep.
        for (QTextFrame::iterator inner = child->begin(); !inner.atEnd(); ++inner) {
            if (inner.currentBlock().isValid() && replaceInBlock(inner.currentBlock(), href, html))
                break;
        }
    }
}

void cifedit::replaceEveryInFrame(QTextFrame *frame, const QString &href, const QString &html)
{
    if (!frame || cifClosed)
        return;
    // Every block of the frame and of the tables in it that holds the link,
    // rewritten from the last one up, so that a rewrite moves none still
    // to be done.
    QList<int> blocks;
    QTextDocument *document = textEditV->document();
    for (QTextBlock block = document->findBlock(frame->firstPosition());
         block.isValid() && block.position() <= frame->lastPosition(); block = block.next()) {
        if (anchorInBlock(block, href))
            blocks.prepend(block.blockNumber());
    }
    for (const int number : qAsConst(blocks))
        replaceInBlock(document->findBlockByNumber(number), href, html);
}

void cifedit::formatHrefs(const QTextBlock &block)
{
    QList<QPair<int, int>> anchors;
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (fragment.isValid() && fragment.charFormat().isAnchor())
            anchors.append({fragment.position(), fragment.length()});
    }
    const bool guard = htmInsertGuard;
    htmInsertGuard = true;
    for (const auto &anchor : qAsConst(anchors)) {
        QTextCursor cursor(textEditV->document());
        cursor.setPosition(anchor.first);
        cursor.setPosition(anchor.first + anchor.second, QTextCursor::KeepAnchor);
        QTextCharFormat format = cursor.charFormat();
        QColor colour(Qt::black);
        if (refCheckActive) {
            for (const auto &rule : citationColours) {
                if (QRegExp(QString::fromLatin1(rule.href).replace(QLatin1String("\\d"), QLatin1String("[0-9]")))
                        .indexIn(format.anchorHref()) == 0) {
                    colour = QColor(QLatin1String(rule.colour));
                    break;
                }
            }
        }
        format.setForeground(QBrush(colour));
        format.setUnderlineStyle(QTextCharFormat::NoUnderline);
        cursor.mergeCharFormat(format);
        if (followInPreprint && format.anchorNames().contains(QStringLiteral("cursortag")))
            textEditV->setTextCursor(cursor);
    }
    htmInsertGuard = guard;
}

void cifedit::writeFragment(const int index)
{
    QTextFrame *frame = sectionFrames.value(index);
    // The worker is never started, so its fragment is the one it last built.
    if (!frame)
        return;
    const QTextDocumentFragment fragment = fragmentWorker->builtFragment;
    QTextCursor cursor(textEditV->document());
    cursor.setPosition(frame->firstPosition());
    cursor.setPosition(frame->lastPosition(), QTextCursor::KeepAnchor);
    const bool guard = htmInsertGuard;
    htmInsertGuard = true;
    cursor.beginEditBlock();
    cursor.insertFragment(fragment);
    cursor.endEditBlock();
    htmInsertGuard = guard;
}

void cifedit::writeFragmentM(QTextFrame *frame)
{
    auto *worker = qobject_cast<chThreadm *>(sender());
    QTextDocumentFragment fragment;
    QString html;
    // takeFragment refuses a frame the document has deleted meanwhile.
    if (!worker || !frame || !worker->takeFragment(frame, &fragment, &html))
        return;
    // A frame written in slices since the conversion was asked for holds
    // the newer text.
    if (geometryTables->holds(frame))
        return;
    QTextCursor cursor(textEditV->document());
    cursor.setPosition(frame->firstPosition());
    cursor.setPosition(frame->lastPosition(), QTextCursor::KeepAnchor);
    const bool guard = htmInsertGuard;
    htmInsertGuard = true;
    cursor.insertFragment(fragment);
    htmInsertGuard = guard;
    // A rewritten table lost its heading number and links.
    if (frame->parentFrame() == tablesFrame)
        numberHtmTables();
    tableFrameRows->written(frame, html);
}
