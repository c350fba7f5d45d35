#include "app/cifedit.h"

#include "app/geometryslices.h"

#include "dialogs/aboutform.h"
#include "dialogs/ciftextedit.h"
#include "dialogs/helpform.h"
#include "dialogs/htmtextedit.h"
#include "dialogs/logform.h"
#include "services/windowwork.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileOpenEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMouseEvent>
#include <QStatusBar>

bool cifedit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == qApp && event->type() == QEvent::FileOpen) {
        QApplication::setQuitOnLastWindowClosed(false);
        if (maybeSave())
            loadFile(static_cast<QFileOpenEvent *>(event)->file());
        QApplication::setQuitOnLastWindowClosed(true);
        return true;
    }
    if (watched == statusBar() || watched == statusLabel || watched == logLinkLabel) {
        if (event->type() != QEvent::MouseButtonRelease)
            return false;
        const QPoint at = static_cast<QMouseEvent *>(event)->globalPos();
        if (statusLabel->rect().contains(statusLabel->mapFromGlobal(at))) {
            statusClicked();
        } else if (logLinkLabel->rect().contains(logLinkLabel->mapFromGlobal(at))) {
            statusLabel->setText(QStringLiteral(" "));
            logWindow->raise();
            logWindow->setVisible(true);
        }
        return true;
    }
    if ((watched == textEdit || watched == textEditV) && event->type() == QEvent::KeyPress)
        geometryTables->restForInput();
    if (watched == textEdit && event->type() == QEvent::KeyPress) {
        holdPreprintUpdate = false;
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_F5) {
            editEquation();
            return true;
        }
        if (key->matches(QKeySequence::Paste)) {
            editPasteAction_activated();
            return true;
        }
        // The keys take the same way as the Edit menu's commands.
        if (key->matches(QKeySequence::Undo)) {
            undoAction();
            return true;
        }
        if (key->matches(QKeySequence::Redo)) {
            redoAction();
            return true;
        }
    }
    if (watched == textEditV && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Keyboard paste in the preprint takes the special paste as well: the
        // pane's own paste reads text as markup, and "<" or "&" would be lost.
        if (key->matches(QKeySequence::Paste)) {
            editPasteAction_activated();
            return true;
        }
        // The pane's own undo would take back what the CIF wrote into it.
        if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo)) {
            stepHistory(key->matches(QKeySequence::Undo));
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void cifedit::closeEvent(QCloseEvent *event)
{
    // Work of the window that let this event in is still on the stack: the
    // window would be deleted under it. The close goes on, unsaved changes
    // asked about as ever, once the work has returned.
    if (windowWork::inProgress()) {
        event->ignore();
        if (!closeWaiting) {
            closeWaiting = true;
            windowWork::whenDone(this, [this] {
                closeWaiting = false;
                close();
            });
        }
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    writeSettings();
    QApplication::restoreOverrideCursor();
    if (maybeSave()) {
        if (quitApplicationOnClose)
            QCoreApplication::quit();
        event->accept();
    } else {
        event->ignore();
    }
}

void cifedit::closeAllForms()
{
    logWindow->hide();
    for (const QPointer<QWidget> &form : {authorFormWindow, trovWizWindow, auditrixWindow, inputWizWindow,
                                          tableFormWindow, loopFormWindow, insertFigWindow, jmolServerWindow,
                                          xtlizeWindow}) {
        if (form)
            form->close();
    }
}

void cifedit::about()
{
    // A window of its own for each request, gone when it is closed.
    auto *box = new aboutForm(this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->show();
}

void cifedit::helpdoc()
{
    auto *help = new helpForm(this, appDir, QStringLiteral("py/help.htm"), previewFontFamily, htmFontSize);
    help->setAttribute(Qt::WA_DeleteOnClose);
    help->show();
}

void cifedit::showCifLog()
{
    logWindow->show();
}
