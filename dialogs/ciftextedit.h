#ifndef KESTROW_DIALOGS_CIFTEXTEDIT_H
#define KESTROW_DIALOGS_CIFTEXTEDIT_H

#include "convert/ciffromhtm.h"

#include <QTextEdit>

class QMenu;
class QMimeData;
class QTextDocument;

// The CIF pane: the plain text of the open CIF. It never shows a menu of its
// own: a context-menu request becomes showCifPopup(), which the main window
// answers with its menu. Anything pasted or dropped arrives as plain CIF
// text with markup codes, never as tags or characters the CIF's version
// cannot hold (its cifFromHtm part knows the version and the log).
class cifTextEdit : public QTextEdit, public cifFromHtm
{
    Q_OBJECT

public:
    explicit cifTextEdit(QWidget *parent);

    // Shows document, laid out line by line like the pane's own (see
    // cifLineLayout). Hides QTextEdit::setDocument(), which keeps the
    // document's layout as it is.
    void setDocument(QTextDocument *document);

    // Records the main window's menu for this pane (not owned).
    void setCifMenu(QMenu *menu);
    QMenu *cifMenu() const { return popupMenu; }

signals:
    void showCifPopup();

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    void installLineLayout();

    QMenu *popupMenu = nullptr;
};

#endif
