#include "dialogs/htmtextedit.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QRegExp>
#include <QToolTip>

htmTextEdit::htmTextEdit(QWidget *parent) : QTextEdit(parent)
{
    setMouseTracking(true);
}

void htmTextEdit::setHtmMenu(QMenu *menu)
{
    popupMenu = menu;
}

void htmTextEdit::keyPressEvent(QKeyEvent *event)
{
    emit keyPressed(event);
    QTextEdit::keyPressEvent(event);
}

void htmTextEdit::mouseDoubleClickEvent(QMouseEvent *event)
{
    emit htmDoubleClicked();
    QTextEdit::mouseDoubleClickEvent(event);
}

void htmTextEdit::mouseMoveEvent(QMouseEvent *event)
{
    const QString href = anchorAt(event->pos());
    if (!href.isEmpty()) {
        viewport()->setCursor(Qt::PointingHandCursor);
        emit anchorMouseover(event->globalPos(), href);
    } else {
        QToolTip::showText(QPoint(0, 0), QString());
        viewport()->setCursor(Qt::IBeamCursor);
    }
    QTextEdit::mouseMoveEvent(event);
}

void htmTextEdit::mouseReleaseEvent(QMouseEvent *event)
{
    const QString href = anchorAt(event->pos());
    if (!href.isEmpty())
        emit anchorClicked(event->globalPos(), href);
    QTextEdit::mouseReleaseEvent(event);
}

void htmTextEdit::contextMenuEvent(QContextMenuEvent *event)
{
    if (!textCursor().hasSelection())
        setTextCursor(cursorForPosition(event->pos()));
    emit showHtmPopup();
    event->accept();
}

void htmTextEdit::insertFromMimeData(const QMimeData *source)
{
    if (isReadOnly())
        return;
    if (source->hasHtml()) {
        static const QRegExp wholeFragment(QStringLiteral("<(HTML|html|HEAD|head|BODY|body|!--StartFragment)"));
        static const QRegExp table(QStringLiteral("<(TABLE|table)[^>]*>"));
        const QString html = source->html();
        if (wholeFragment.indexIn(html) != -1 && table.indexIn(html) == -1) {
            insertHtml(html);
            return;
        }
    }
    // Markup written in the text takes effect; line breaks fold into blanks.
    if (source->hasText())
        insertHtml(source->text());
}
