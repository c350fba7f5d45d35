// The print copy of the preprint: its paragraphs and tables in reading order
// at the top level of a new document, the editing controls left out. The
// preprint's frames only group its sections for editing; the paginator
// places paragraphs and tables, so the copy holds nothing else.
#include "print/preprintforprint.h"

#include "common/textescape.h"

#include <QCoreApplication>
#include <QFont>
#include <QList>
#include <QRegExp>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextTable>

namespace
{

// Texts that stand only where the author has still to write something.
const char *const placeholders[] = {"Title (type here to add)", "(type here to add)"};

const QChar objectCharacter(QChar::ObjectReplacementCharacter);

// One thing the copy prints, in reading order.
struct copyItem {
    enum Kind { heading, paragraph, table } kind = paragraph;
    QString text;                 // heading: its words
    QTextBlock block;             // paragraph: the preprint's paragraph
    QTextTable *source = nullptr; // table: the preprint's table
    bool inOneCell = false;       // paragraph: it stood alone in a one-cell table
};

// What the preprint's frames give the copy besides its paragraphs.
struct paperFacts {
    QString paperType;
    QString title;
    QString authors;
};

QString hrefCommand(const QTextCharFormat &format)
{
    return format.anchorHref().section(QLatin1Char(' '), 0, 0);
}

// The blocks of a frame itself: for a table the paragraphs of its cells,
// for any other frame its own paragraphs; never those of a frame inside.
QList<QTextBlock> ownBlocks(QTextFrame *frame)
{
    QList<QTextBlock> blocks;
    const auto take = [&blocks](QTextFrame::iterator it) {
        for (; !it.atEnd(); ++it) {
            if (!it.currentFrame())
                blocks.append(it.currentBlock());
        }
    };
    if (auto *table = qobject_cast<QTextTable *>(frame)) {
        for (int r = 0; r < table->rows(); ++r) {
            for (int c = 0; c < table->columns(); ++c) {
                const QTextTableCell cell = table->cellAt(r, c);
                if (cell.row() == r && cell.column() == c)
                    take(cell.begin());
            }
        }
    } else {
        take(frame->begin());
    }
    return blocks;
}

// A heading bar of the preprint carries the link to its section's advice;
// a label (a data block's name) is a coloured frame of its own.
bool headingBar(QTextFrame *frame)
{
    if (!qobject_cast<QTextTable *>(frame) && frame->frameFormat().background().style() != Qt::NoBrush)
        return true;
    for (const QTextBlock &block : ownBlocks(frame)) {
        for (auto part = block.begin(); !part.atEnd(); ++part) {
            if (hrefCommand(part.fragment().charFormat()) == QLatin1String("zunaCifINFO"))
                return true;
        }
    }
    return false;
}

// The words of a paragraph as printed: no pictures, no places to type.
QString printedWords(const QTextBlock &block, bool skipSuperscripts = false)
{
    QString text;
    for (auto part = block.begin(); !part.atEnd(); ++part) {
        const QTextFragment fragment = part.fragment();
        const QTextCharFormat format = fragment.charFormat();
        if (format.isImageFormat())
            continue;
        if (skipSuperscripts && format.verticalAlignment() == QTextCharFormat::AlignSuperScript)
            continue;
        text += fragment.text();
    }
    text.remove(objectCharacter);
    for (const char *placeholder : placeholders)
        text.remove(QLatin1String(placeholder));
    return text;
}

// The words of a frame and everything in it, one blank between paragraphs.
QString frameWords(QTextFrame *frame)
{
    QString words;
    QTextDocument *document = frame->document();
    for (QTextBlock block = document->findBlock(frame->firstPosition());
         block.isValid() && block.position() <= frame->lastPosition(); block = block.next())
        words += printedWords(block) + QLatin1Char(' ');
    return words.simplified();
}

bool contentImage(const QTextBlock &block)
{
    for (auto part = block.begin(); !part.atEnd(); ++part) {
        const QTextCharFormat format = part.fragment().charFormat();
        if (format.isImageFormat() && !preprintForPrint::controlImage(format.toImageFormat().name()))
            return true;
    }
    return false;
}

// A paragraph with nothing to print: blank, a place to type, or a note that
// a part of the program is not available yet.
bool blankParagraph(const QTextBlock &block)
{
    const QString words = printedWords(block).trimmed();
    if (words.endsWith(QLatin1String(": not available yet")))
        return true;
    return words.isEmpty() && !contentImage(block);
}

bool blankTable(QTextTable *table)
{
    const QTextDocument *document = table->document();
    for (QTextBlock block = document->findBlock(table->firstPosition());
         block.isValid() && block.position() <= table->lastPosition(); block = block.next()) {
        if (!blankParagraph(block))
            return false;
    }
    return true;
}

void collect(QTextFrame *frame, QList<copyItem> *items, paperFacts *facts, bool inOneCell);

// One child of a frame: a paragraph, or a frame with all it holds.
void collectChild(QTextFrame::iterator it, QList<copyItem> *items, paperFacts *facts, bool inOneCell)
{
    QTextFrame *child = it.currentFrame();
    if (!child) {
        if (!blankParagraph(it.currentBlock())) {
            copyItem item;
            item.block = it.currentBlock();
            item.inOneCell = inOneCell;
            items->append(item);
        }
        return;
    }
    const QString role = child->property("className").toString();
    if (role == QLatin1String("papertype")) {
        facts->paperType = frameWords(child);
        return;
    }
    if (role == QLatin1String("title")) {
        facts->title = frameWords(child).remove(QChar(0x2020)).trimmed();
    } else if (role == QLatin1String("authors")) {
        const QTextBlock names = child->document()->findBlock(child->firstPosition());
        facts->authors = printedWords(names, true).remove(QLatin1Char('*')).simplified();
        facts->authors.replace(QLatin1String(" ,"), QLatin1String(","));
    }
    auto *table = qobject_cast<QTextTable *>(child);
    if (table && table->rows() == 1 && table->columns() == 1) {
        collect(child, items, facts, true); // a caption or footnote set in a box
    } else if (table) {
        if (!blankTable(table)) {
            copyItem item;
            item.kind = copyItem::table;
            item.source = table;
            items->append(item);
        }
    } else {
        collect(child, items, facts, inOneCell);
    }
}

// A heading bar stands before the frame of its section: the heading is
// printed only when that section gives something to print.
void collect(QTextFrame *frame, QList<copyItem> *items, paperFacts *facts, bool inOneCell)
{
    int heading = -1; // index of a heading whose section comes next
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        QTextFrame *child = it.currentFrame();
        if (!child && it.currentBlock().length() <= 1)
            continue; // the empty paragraph between two frames
        if (child && child->property("className").toString() != QLatin1String("papertype") && headingBar(child)) {
            if (heading >= 0)
                items->removeAt(heading);
            heading = -1;
            copyItem item;
            item.kind = copyItem::heading;
            item.text = frameWords(child);
            if (!item.text.isEmpty()) {
                heading = items->size();
                items->append(item);
            }
            continue;
        }
        collectChild(it, items, facts, inOneCell);
        if (heading >= 0 && items->size() == heading + 1)
            items->removeAt(heading);
        heading = -1;
    }
    if (heading >= 0)
        items->removeAt(heading);
}

// A heading whose section holds nothing to print is left out with it.
void dropEmptySections(QList<copyItem> *items)
{
    for (int i = items->size() - 1; i >= 0; --i) {
        const bool nextIsContent = i + 1 < items->size() && items->at(i + 1).kind != copyItem::heading;
        if (items->at(i).kind == copyItem::heading && !nextIsContent)
            items->removeAt(i);
    }
}

QTextBlockFormat headingBlockFormat()
{
    QTextBlockFormat format;
    format.setTopMargin(10);
    format.setBottomMargin(4);
    return format;
}

QTextCharFormat headingCharFormat()
{
    QTextCharFormat format;
    format.setFontFamily(QStringLiteral("cosmetica"));
    format.setFontStyleHint(QFont::SansSerif);
    format.setFontWeight(QFont::Bold);
    format.setFontPointSize(11);
    return format;
}

// A link, a spelling mark, a citation mark or shading prints as plain text; the
// pictures of controls and the places to type do not print at all.
void cleanBlock(QTextDocument *document, const QTextBlock &block)
{
    // Positions, not fragments: a change of format merges and splits the
    // fragments, but leaves every position before it where it was.
    struct run {
        int position;
        int length;
        QTextCharFormat format;
    };
    QList<run> runs;
    for (auto part = block.begin(); !part.atEnd(); ++part)
        runs.append({part.fragment().position(), part.fragment().length(), part.fragment().charFormat()});
    QTextCursor cursor(document);
    for (int i = runs.size() - 1; i >= 0; --i) {
        QTextCharFormat format = runs.at(i).format;
        cursor.setPosition(runs.at(i).position);
        cursor.setPosition(runs.at(i).position + runs.at(i).length, QTextCursor::KeepAnchor);
        if (format.isImageFormat() && preprintForPrint::controlImage(format.toImageFormat().name())) {
            cursor.removeSelectedText();
            continue;
        }
        bool changed = false;
        if (format.isAnchor() || format.hasProperty(QTextFormat::AnchorHref)) {
            format.setAnchor(false);
            format.clearProperty(QTextFormat::AnchorHref);
            format.clearProperty(QTextFormat::AnchorName);
            format.clearForeground();
            format.setFontUnderline(false);
            changed = true;
        }
        // The symbol font shows Greek letters on screen, but its glyphs do
        // not reach a PDF: the text font has them as well.
        if (format.fontFamily().compare(QLatin1String("Standard Symbols l"), Qt::CaseInsensitive) == 0) {
            format.clearProperty(QTextFormat::FontFamily);
            format.clearProperty(QTextFormat::FontFamilies);
            changed = true;
        }
        if (format.hasProperty(QTextFormat::BackgroundBrush)) {
            format.clearBackground();
            changed = true;
        }
        if (format.underlineStyle() == QTextCharFormat::WaveUnderline) {
            format.setUnderlineStyle(QTextCharFormat::NoUnderline);
            format.clearProperty(QTextFormat::TextUnderlineColor);
            changed = true;
        }
        if (changed)
            cursor.setCharFormat(format);
    }
    for (const char *placeholder : placeholders) {
        const QString text = QLatin1String(placeholder);
        for (int at = block.text().lastIndexOf(text); at >= 0; at = block.text().lastIndexOf(text)) {
            cursor.setPosition(block.position() + at);
            cursor.setPosition(block.position() + at + text.size(), QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
        }
    }
}

// Shading marks rows and cells for the author; the printed table is plain.
void plainTables(QTextFrame *frame)
{
    for (QTextFrame *child : frame->childFrames()) {
        if (auto *table = qobject_cast<QTextTable *>(child)) {
            QTextTableFormat format = table->format();
            format.clearBackground();
            table->setFormat(format);
            for (int r = 0; r < table->rows(); ++r) {
                for (int c = 0; c < table->columns(); ++c) {
                    QTextTableCell cell = table->cellAt(r, c);
                    QTextCharFormat cellFormat = cell.format();
                    if (cellFormat.hasProperty(QTextFormat::BackgroundBrush)) {
                        cellFormat.clearBackground();
                        cell.setFormat(cellFormat);
                    }
                }
            }
        } else {
            QTextFrameFormat format = child->frameFormat();
            format.clearBackground();
            child->setFrameFormat(format);
        }
        plainTables(child);
    }
}

// Marker text comes from the preprint: it must not end its comment.
QString markerText(QString text)
{
    text.replace(QRegExp(QStringLiteral("-{2,}")), QStringLiteral("-"));
    text.replace(QLatin1Char('>'), QLatin1Char(' '));
    return text.simplified();
}

} // namespace

bool preprintForPrint::controlImage(const QString &imageName)
{
    if (imageName.startsWith(QLatin1String(":/images/")))
        return true;
    const QString images = QCoreApplication::applicationDirPath() + QLatin1String("/images/");
    return imageName.startsWith(images) && !imageName.mid(images.size()).contains(QLatin1Char('/'));
}

QString preprintForPrint::html(const QTextDocument *preprint)
{
    QList<copyItem> items;
    paperFacts facts;
    collect(preprint->rootFrame(), &items, &facts, false);
    dropEmptySections(&items);

    QTextDocument copy;
    copy.setDefaultFont(preprint->defaultFont());
    QTextCursor cursor(&copy);
    // A new paragraph takes the empty one that a table leaves after it.
    const auto newParagraph = [&cursor](const QTextBlockFormat &blockFormat, const QTextCharFormat &charFormat) {
        if (cursor.block().length() <= 1) {
            cursor.setBlockFormat(blockFormat);
            cursor.setBlockCharFormat(charFormat);
        } else {
            cursor.insertBlock(blockFormat, charFormat);
        }
    };
    for (int i = 0; i < items.size(); ++i) {
        const copyItem &item = items.at(i);
        const bool beforeTable = i + 1 < items.size() && items.at(i + 1).kind == copyItem::table;
        const bool afterTable = i > 0 && items.at(i - 1).kind == copyItem::table;
        if (item.kind == copyItem::table) {
            QTextCursor source(item.source->document());
            source.setPosition(item.source->firstPosition() - 1);
            source.setPosition(item.source->lastPosition() + 1, QTextCursor::KeepAnchor);
            cursor.insertFragment(QTextDocumentFragment(source));
            continue;
        }
        QTextBlockFormat blockFormat = item.kind == copyItem::heading ? headingBlockFormat() : item.block.blockFormat();
        if (item.kind == copyItem::paragraph) {
            blockFormat.clearBackground();
            blockFormat.setBottomMargin(qMax(blockFormat.bottomMargin(), 6.0));
        }
        // Headings and captions stay with what follows them; a footnote of a
        // table stays with the table.
        if (item.kind == copyItem::heading || beforeTable)
            blockFormat.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        else if (item.inOneCell && afterTable)
            blockFormat.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysAfter);
        else
            blockFormat.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
        if (item.kind == copyItem::heading) {
            newParagraph(blockFormat, headingCharFormat());
            cursor.insertText(item.text, headingCharFormat());
            continue;
        }
        newParagraph(blockFormat, item.block.charFormat());
        QTextCursor source(item.block);
        source.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        cursor.insertFragment(QTextDocumentFragment(source));
        // A paragraph taken from a table cell brings the cell paragraph's
        // format along: the copy's own format is given again.
        cursor.setBlockFormat(blockFormat);
    }
    for (QTextBlock block = copy.begin(); block.isValid(); block = block.next())
        cleanBlock(&copy, block);
    plainTables(copy.rootFrame());
    if (!facts.title.isEmpty())
        copy.setMetaInformation(QTextDocument::DocumentTitle, facts.title);

    QString html = copy.toHtml(QByteArrayLiteral("utf-8"));
    if (!facts.authors.isEmpty()) {
        const int head = html.indexOf(QLatin1String("<head>"));
        if (head >= 0)
            html.insert(head + 6, QLatin1String("<meta name=\"author\" content=\"") +
                                      textEscape::htmlAttribute(facts.authors) + QLatin1String("\" />"));
    }
    QString markers = QStringLiteral("<!-- vexadoctype:art -->\n");
    if (!markerText(facts.paperType).isEmpty())
        markers +=
            QLatin1String("<!-- vexarunhead: ") + markerText(facts.paperType) + QLatin1String(" /vexarunhead -->\n");
    return markers + html;
}
