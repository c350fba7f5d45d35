#include "print/talllayout.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>

namespace
{

// Where a format keeps the page breaks it asked for.
const int setAsideBreaks = QTextFormat::UserProperty + 0x510;

void setAside(QTextFrame *frame)
{
    for (QTextFrame *child : frame->childFrames()) {
        QTextFrameFormat format = child->frameFormat();
        if (format.pageBreakPolicy() != QTextFormat::PageBreak_Auto) {
            format.setProperty(setAsideBreaks, int(format.pageBreakPolicy()));
            format.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
            child->setFrameFormat(format);
        }
        setAside(child);
    }
}

} // namespace

void tallLayout::setWidth(QTextDocument *doc, double width)
{
    QTextCursor edit(doc);
    edit.beginEditBlock();
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        QTextBlockFormat format = block.blockFormat();
        if (format.pageBreakPolicy() == QTextFormat::PageBreak_Auto)
            continue;
        format.setProperty(setAsideBreaks, int(format.pageBreakPolicy()));
        format.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
        QTextCursor(block).setBlockFormat(format);
    }
    setAside(doc->rootFrame());
    edit.endEditBlock();
    doc->setPageSize(QSizeF(width, pageHeight));
}

QTextFormat::PageBreakFlags tallLayout::pageBreaks(const QTextFormat &format)
{
    if (format.hasProperty(setAsideBreaks))
        return QTextFormat::PageBreakFlags(format.intProperty(setAsideBreaks));
    return QTextFormat::PageBreakFlags(format.intProperty(QTextFormat::PageBreakPolicy));
}

bool tallLayout::onePage(const QTextDocument *doc)
{
    const double height = doc->pageSize().height();
    return height <= 0 || height >= pageHeight;
}
