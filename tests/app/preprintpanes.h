#ifndef KESTROW_TESTS_APP_PREPRINTPANES_H
#define KESTROW_TESTS_APP_PREPRINTPANES_H

#include "app/cifedit.h"
#include "convert/hcthread.h"
#include "dialogs/ciftextedit.h"
#include "dialogs/htmtextedit.h"

#include "testwaits.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QDate>
#include <QTest>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>

// The two panes of a window with a paper open, as the synchronisation tests
// drive them: the author's typing in a frame and what each pane then shows.
namespace preprintPanes
{

// The dated line that marks a CIF as formatted already, so that opening it
// leaves its text as it is.
inline QByteArray formattedRecord()
{
    return QByteArray("_audit_update_record\n;\n") + QDate::currentDate().toString(Qt::ISODate).toLatin1() +
           QByteArray(" # Formatted by Kestrow\n;\n");
}

// A publication block "p" with a title, keywords and the given abstract.
inline QByteArray paperCif(const QByteArray &abstract)
{
    return QByteArray("data_p\n") + formattedRecord() +
           QByteArray("_publ_section_title\n;\nA title\n;\n"
                      "_publ_section_keywords\n;\ncopper; chain\n;\n_publ_section_abstract") +
           abstract + QByteArray("\n_cell_length_a 5\n");
}

const QByteArray fieldAbstract("\n;\nThe first abstract.\n;");

inline QString frameText(cifedit *window, QTextFrame *frame)
{
    QTextCursor range(window->textEditV->document());
    range.setPosition(frame->firstPosition());
    range.setPosition(frame->lastPosition(), QTextCursor::KeepAnchor);
    return range.selection().toPlainText();
}

inline QString cifValue(cifedit *window, const QString &dataName)
{
    return window->getCifData(QStringLiteral("BRELK"), dataName, QString(), QString(), 1, 1, 0).value.trimmed();
}

// The window shown and active, with the keyboard focus in pane.
inline void focus(cifedit *window, QWidget *pane)
{
    window->show();
    QApplication::setActiveWindow(window);
    pane->setFocus();
    QTRY_VERIFY(pane->hasFocus());
}

// The text of frame replaced as the author would, in the focused pane.
inline void retype(cifedit *window, QTextFrame *frame, const QString &text)
{
    focus(window, window->textEditV);
    QTextCursor range(window->textEditV->document());
    range.setPosition(frame->firstPosition());
    range.setPosition(frame->lastPosition(), QTextCursor::KeepAnchor);
    window->textEditV->setTextCursor(range);
    if (text.isEmpty())
        QTest::keyClick(window->textEditV, Qt::Key_Delete);
    else
        window->textEditV->insertPlainText(text);
}

// The preprint cursor put at position, as a click there would.
inline void moveTo(cifedit *window, int position)
{
    QTextCursor cursor(window->textEditV->document());
    cursor.setPosition(position);
    window->textEditV->setTextCursor(cursor);
}

// Waits until every preprint edit handed to the background converter has
// been written into the CIF: its reports reach the window as queued calls.
inline void editsLanded(cifedit *window)
{
    window->htmToCifWorker->waitForAll();
    QCoreApplication::sendPostedEvents(window, QEvent::MetaCall);
}

// The first body-section frame recorded for the block.
inline QTextFrame *bodyContentsFrame(cifedit *window, int row)
{
    for (const Cifblock &block : window->datablocks) {
        for (const CifHtmFrame &named : block.frames) {
            if (named.dataName == QStringLiteral("_publ_body_contents_") + QString::number(row))
                return named.frame;
        }
    }
    return nullptr;
}

} // namespace preprintPanes

#endif
