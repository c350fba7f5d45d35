#ifndef KESTROW_DIALOGS_LOGFORM_H
#define KESTROW_DIALOGS_LOGFORM_H

#include "common/logstore.h"

#include <QDialog>
#include <QRect>
#include <QString>
#include <QTextCharFormat>

class QAction;
class QKeyEvent;
class QTextEdit;
class Ui_logForm;

// The log window: a modeless tool window in which every part of the program
// reports, as HTML paragraphs. A link in a message jumps to a place of the
// CIF pane; the window turns a clicked link into one of its jump signals and
// the main window moves the CIF cursor.
//
// The view and the stored log are separate: the view may show a part (after
// "Clear current messages" or setMessage) while the stored log keeps every
// message since the last delMessages.
class logForm : public QDialog, public logService
{
    Q_OBJECT

public:
    explicit logForm(QWidget *parent = nullptr);
    ~logForm() override;

    // Replaces the view by html, which is also appended to the stored log.
    void setMessage(const QString &html) override;
    // Empties the view and the stored log.
    void delMessages();
    // Shows the start of the view.
    void scrollToTop();
    // Raises the window and shows it.
    void showLog() override
    {
        raise();
        setVisible(true);
    }

    // Everything stored, each message added by addMessage followed by "<br>".
    QString logText() const override { return stored.logText(); }
    // Whether message was added by addMessage since the view was last
    // emptied or replaced, so that the view shows it.
    bool viewShows(const QString &message) const override { return stored.viewShows(message); }
    // addMessage, but in place of the last message when both carry the same
    // key that is not empty; true when it replaced one.
    bool addKeyedMessage(const QString &message, const QString &key) override;
    bool takeKeyedMessage(QString &&message, const QString &key) override;
    // The log view (object name "logText" in the form).
    QTextEdit *view() const;

    // The lines (ended by a line break tag) of one message that the view
    // shows; the lines after them stay in the stored log only, and a closing
    // line of the view says how many there are. Each line shown costs the
    // view some 60 us, its links made and laid out, while a CIF opens.
    static constexpr int shownLines = 500;
    // The file into which a message longer than that is written whole, so
    // that it can be read at once (the view would take minutes to show it);
    // none by default. Each further long message gets a file of its own
    // beside it (name-2.htm, ...), so that no closing line points at a file
    // that a later message has replaced. The file is written in a thread of
    // its own and appears, whole, shortly after the message; should the
    // writing fail, the closing line says so as when the file cannot be
    // opened. waitForPage waits until it is written.
    void setOverflowFile(const QString &path)
    {
        overflowFile = path;
        overflowPages = 0;
    }
    void waitForPage() { finishPage(); }

    // Where the window goes when it is first shown for an owner window
    // (ownerFrame, with its title bar of titleHeight, on the screen's free
    // area screen), so that it covers none of the owner's panes: in the room
    // below the owner and as wide as it; else beside it on the right; else,
    // with no room left, in the screen's lower right corner. size is the
    // window's own size, the largest it is made there. The result is the
    // window's geometry without its frame.
    static QRect placement(const QRect &ownerFrame, const QRect &screen, const QSize &size, int titleHeight);

    void setVisible(bool visible) override;

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

signals:
    // An item link ("item " + block + " " + data name) or a block link
    // ("block data_" + block), without the prefix.
    void hrefclicked(QString target);
    // A link that is a bare character position of the CIF pane.
    void lineposclicked(int position);
    // A link "line " + number.
    void lineclicked(int line);
    void logchanged();
    void showallClicked();

public slots:
    // Appends the message as a new paragraph and shows it, or its first
    // shownLines lines.
    void addMessage(const QString &message);

private slots:
    void logclicked();
    void showAllMsgsClicked();
    void clearMsgsClicked();

private:
    // Held as a member, not as a base, so that the view's name in the form
    // does not hide logText().
    Ui_logForm *form;
    logStore stored;
    int lastShown = 0; // where the last message begins in the view's text
    QString overflowFile;
    int overflowPages = 0;
    QString nextOverflowPage();
    // The page being written of the last long message (none when null); the
    // words of its closing line that name the page, and where they begin in
    // the view.
    QThread *pageWriter = nullptr;
    bool pageWritten = false; // set by the thread, read once it has ended
    int pagesStarted = 0;
    QString pageNoteText;
    int pageNoteAt = 0;
    // Starts writing the stored log's characters from from on, length of
    // them, into path; false when the file cannot be opened.
    bool startPage(const QString &path, int from, int length);
    // Waits for the page being written, if any, and corrects the closing
    // line when the writing failed.
    void finishPage();
    // Shows the message just stored, in place of the last one shown when it
    // replaced that; returns replacing.
    bool showStored(bool replacing);
    bool placed = false; // placed beside its owner once; later the user's place
    QAction *copyAction;
    // The format the view starts with, given to every new message so that none
    // inherits the bold or colour in which the one before it ended.
    QTextCharFormat defaultFormat;
};

#endif
