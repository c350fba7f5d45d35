#include "dialogs/logform.h"

#include "common/filewrite.h"
#include "common/textescape.h"
#include "services/kestrowresources.h"
#include "ui_logform.h"

#include <QAction>
#include <QFileInfo>
#include <QIcon>
#include <QKeyEvent>
#include <QKeySequence>
#include <QRegExp>
#include <QSaveFile>
#include <QSignalBlocker>
#include <QScreen>
#include <QThread>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <memory>

namespace
{

// The next line break tag ("<br>", "<br/>" or "<br />", any letter case) at
// or after from; -1 when there is none. *end receives the position after it.
int nextLineBreak(const QStringRef &html, int from, int *end)
{
    // A search for "<" alone is several times faster than one for "<br" in
    // any letter case, over the megabytes of a long report; the letters
    // after it are compared as they are, with no text made of them (c | 0x20
    // is 'b' for "b" and "B" alone, and so for 'r').
    const QChar *text = html.unicode();
    const int size = html.size();
    for (int at = html.indexOf(QLatin1Char('<'), from); at != -1; at = html.indexOf(QLatin1Char('<'), at + 1)) {
        if (at + 2 >= size || (text[at + 1].unicode() | 0x20) != 'b' || (text[at + 2].unicode() | 0x20) != 'r')
            continue;
        int past = at + 3;
        while (past < size && text[past] == QLatin1Char(' '))
            ++past;
        if (past < size && text[past] == QLatin1Char('/'))
            ++past;
        if (past < size && text[past] == QLatin1Char('>')) {
            *end = past + 1;
            return at;
        }
    }
    return -1;
}

// True when html holds text outside its tags that is not white space.
bool showsText(const QStringRef &html)
{
    bool inTag = false;
    for (const QChar c : html) {
        if (c == QLatin1Char('<'))
            inTag = true;
        else if (c == QLatin1Char('>'))
            inTag = false;
        else if (!inTag && !c.isSpace())
            return true;
    }
    return false;
}

// Where the view's part of message ends: after its first lines lines; -1 when
// the message has no more lines than that. *hidden receives the number of
// lines after that point.
int shownPartEnd(const QStringRef &message, int lines, int *hidden)
{
    int end = 0;
    for (int line = 0; line < lines; ++line) {
        if (nextLineBreak(message, end, &end) == -1)
            return -1;
    }
    const int cut = end;
    int count = 0;
    for (int last = end; nextLineBreak(message, last, &end) != -1; last = end)
        ++count;
    if (showsText(message.mid(end)))
        ++count;
    if (count == 0)
        return -1;
    *hidden = count;
    return cut;
}

// Writes message into the file, opened, as a page of its own and puts it in
// place; false, with nothing left of it, when it cannot be written whole.
bool writePage(QSaveFile &file, const QStringRef &message)
{
    const auto page = [&message](QIODevice *device) {
        const auto write = [device](const QByteArray &bytes) { return device->write(bytes) == bytes.size(); };
        bool whole = write(QByteArrayLiteral("<html><head><meta charset=\"utf-8\"></head><body>\n"));
        // In pieces: the message may be a report of tens of MB, of which no
        // second whole copy is made to write it. A piece never ends between
        // the two halves of a character.
        const int piece = 1 << 20;
        for (int at = 0; whole && at < message.size();) {
            int length = qMin(piece, message.size() - at);
            if (at + length < message.size() && message.at(at + length - 1).isHighSurrogate())
                ++length;
            whole = write(message.mid(at, length).toUtf8());
            at += length;
        }
        return whole && write(QByteArrayLiteral("\n</body></html>\n"));
    };
    return fileWrite::finish(&file, page).isEmpty();
}

} // namespace

logForm::logForm(QWidget *parent) : QDialog(parent), form(new Ui_logForm)
{
    kestrowResources::init();
    form->setupUi(this);
    setWindowTitle(tr("Kestrow - log messages"));
    form->logText->setReadOnly(true);
    connect(form->logText, &QTextEdit::cursorPositionChanged, this, &logForm::logclicked);
    connect(form->ShowAllMsgs, &QPushButton::clicked, this, &logForm::showAllMsgsClicked);
    connect(form->ClearMsgs, &QPushButton::clicked, this, &logForm::clearMsgsClicked);
    connect(form->zoominButton, &QPushButton::clicked, form->logText, [this]() { form->logText->zoomIn(); });
    connect(form->zoomoutButton, &QPushButton::clicked, form->logText, [this]() { form->logText->zoomOut(); });

    copyAction = new QAction(QIcon(QStringLiteral(":/images/editcopy.png")), tr("&Copy"), this);
    copyAction->setShortcut(QKeySequence(tr("Ctrl+C")));
    connect(copyAction, &QAction::triggered, form->logText, &QTextEdit::copy);
    addAction(copyAction);

    setWindowFlags(Qt::Dialog);
    setWindowFlags(Qt::Tool);
    defaultFormat = form->logText->currentCharFormat();
}

logForm::~logForm()
{
    finishPage();
    delete form;
}

QRect logForm::placement(const QRect &ownerFrame, const QRect &screen, const QSize &size, int titleHeight)
{
    // Less room than this below or beside the owner shows too little.
    const int leastHeight = 150;
    const int leastWidth = 300;
    const int left = qMax(ownerFrame.left(), screen.left());
    const int right = qMin(ownerFrame.right(), screen.right());
    const int roomBelow = screen.bottom() - ownerFrame.bottom() - titleHeight;
    if (roomBelow >= leastHeight && right - left + 1 >= leastWidth)
        return QRect(left, ownerFrame.bottom() + 1 + titleHeight, right - left + 1, qMin(roomBelow, size.height()));
    const int top = qMax(ownerFrame.top(), screen.top()) + titleHeight;
    const int roomRight = screen.right() - ownerFrame.right();
    if (roomRight >= leastWidth)
        return QRect(ownerFrame.right() + 1, top, qMin(roomRight, size.width()),
                     qMin(size.height(), screen.bottom() - top + 1));
    const QSize corner = size.boundedTo(QSize(screen.width(), screen.height() - titleHeight));
    return QRect(QPoint(screen.right() - corner.width() + 1, screen.bottom() - corner.height() + 1), corner);
}

void logForm::setVisible(bool visible)
{
    // Centred on the main window, the log would hide the middle of both
    // panes every time a CIF is opened.
    if (visible && !placed && parentWidget()) {
        placed = true;
        const QWidget *owner = parentWidget()->window();
        if (const QScreen *screen = owner->screen()) {
            const QRect frame = owner->frameGeometry();
            setGeometry(placement(frame, screen->availableGeometry(), size(), owner->geometry().top() - frame.top()));
        }
    }
    QDialog::setVisible(visible);
}

QTextEdit *logForm::view() const
{
    return form->logText;
}

namespace
{

bool isKey(const QKeyEvent *event, const QKeySequence &shortcut)
{
    return !shortcut.isEmpty() &&
           QKeySequence(int(event->modifiers() & ~Qt::KeypadModifier) | event->key()) == shortcut;
}

} // namespace

bool logForm::event(QEvent *event)
{
    // The log window is a tool window of the main window, whose shortcuts
    // stay live while it is active, and both bind Ctrl+C: Qt then runs
    // neither. The log window's own copy is meant, so it takes the key.
    if (event->type() == QEvent::ShortcutOverride && isKey(static_cast<QKeyEvent *>(event), copyAction->shortcut())) {
        event->accept();
        return true;
    }
    return QDialog::event(event);
}

void logForm::keyPressEvent(QKeyEvent *event)
{
    // The view copies on the key itself; from anywhere else in the window
    // the key comes here.
    if (isKey(event, copyAction->shortcut())) {
        copyAction->trigger();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void logForm::addMessage(const QString &message)
{
    addKeyedMessage(message, QString());
}

bool logForm::addKeyedMessage(const QString &message, const QString &key)
{
    finishPage();
    return showStored(stored.addKeyedMessage(message, key));
}

bool logForm::takeKeyedMessage(QString &&message, const QString &key)
{
    finishPage();
    return showStored(stored.takeKeyedMessage(std::move(message), key));
}

bool logForm::startPage(const QString &path, int from, int length)
{
    // Opened here, so that a file that cannot be made is known at once.
    auto file = std::make_unique<QSaveFile>(path);
    if (!fileWrite::open(file.get()).isEmpty())
        return false;
    // The thread reads the stored log, which it shares (no copy is made)
    // and lets go of when it is done; every change of the stored log waits
    // for it first.
    pageWriter = QThread::create(
        [this, file = file.get(), text = stored.logText(), from, length]() mutable {
            pageWritten = writePage(*file, QStringRef(&text, from, length));
            delete file;
            text = QString();
        });
    file->moveToThread(pageWriter);
    file.release();
    // The end of a page that a later one has followed says nothing of that one.
    const int page = ++pagesStarted;
    connect(pageWriter, &QThread::finished, this, [this, page]() {
        if (page == pagesStarted)
            finishPage();
    });
    pageWriter->start();
    return true;
}

void logForm::finishPage()
{
    if (!pageWriter)
        return;
    pageWriter->wait();
    delete pageWriter;
    pageWriter = nullptr;
    // The closing line named the file before it was written: should the
    // writing have failed, it says what it says when the file cannot be
    // opened. Every change of the log waits for the page first, so the
    // view is as the message left it, and the words stand where they were
    // written.
    QTextDocument *document = form->logText->document();
    if (pageWritten || pageNoteAt < 0 || pageNoteAt + pageNoteText.size() >= document->characterCount())
        return;
    QTextCursor note(document);
    note.setPosition(pageNoteAt);
    note.setPosition(pageNoteAt + pageNoteText.size(), QTextCursor::KeepAnchor);
    if (note.selectedText() == pageNoteText) {
        // The view's cursor moves with the text: no jump of a link under
        // it must follow.
        const QSignalBlocker quiet(form->logText);
        note.insertText(tr("\"Show all messages\" shows them"));
    }
}

bool logForm::showStored(bool replacing)
{
    // The message as the store keeps it: a report of tens of MB is read
    // there, never copied for the view or its page.
    const QStringRef message = stored.lastMessage();
    QTextDocument *shown = form->logText->document();
    if (replacing) {
        QTextCursor last(shown);
        last.setPosition(lastShown);
        last.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        last.removeSelectedText();
    }
    lastShown = shown->characterCount() - 1;
    form->logText->setCurrentCharFormat(defaultFormat);
    // The view lays out a message once. Were the scroll bar to appear only
    // once the message is in, it would narrow the view and every line of
    // the message would be laid out again for the new width (a long
    // report's lines twice more); shown from the start, it leaves the width
    // as it is, and it goes again afterwards when the view still fits.
    QTextEdit *view = form->logText;
    const Qt::ScrollBarPolicy barPolicy = view->verticalScrollBarPolicy();
    if (barPolicy == Qt::ScrollBarAsNeeded)
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // A report of a line for each of many thousand values would take the
    // view minutes to lay out, and nobody reads that far in it.
    int hidden = 0;
    const int cut = shownPartEnd(message, shownLines, &hidden);
    if (cut == -1) {
        form->logText->append(message.toString());
    } else {
        // The page is written in a thread of its own while the window goes
        // on: tens of MB to write and to sync to the disk.
        const QString page = nextOverflowPage();
        const bool paged = !page.isEmpty() && startPage(page, int(message.position()), message.size());
        const QString where = paged ? tr("the whole message is in %1").arg(page.toHtmlEscaped())
                                    : tr("\"Show all messages\" shows them");
        form->logText->append(message.left(cut) +
                              tr("<i>... %1 more %2 of this message not shown here: the log keeps them all, %3.</i>")
                                  .arg(hidden)
                                  .arg(hidden == 1 ? tr("line") : tr("lines"), where));
        if (paged) {
            // The closing line ends the view's last paragraph.
            pageNoteText = tr("the whole message is in %1").arg(page);
            const QTextBlock last = form->logText->document()->lastBlock();
            const int at = last.text().lastIndexOf(pageNoteText);
            pageNoteAt = at < 0 ? -1 : last.position() + at;
        }
    }
    view->setVerticalScrollBarPolicy(barPolicy);
    QTextCursor end(form->logText->document());
    end.movePosition(QTextCursor::End);
    form->logText->setTextCursor(end);
    emit logchanged();
    return replacing;
}

QString logForm::nextOverflowPage()
{
    if (overflowFile.isEmpty())
        return QString();
    if (++overflowPages == 1)
        return overflowFile;
    const QFileInfo info(overflowFile);
    return info.path() + QLatin1Char('/') + info.completeBaseName() + QLatin1Char('-') +
           QString::number(overflowPages) + QLatin1Char('.') + info.suffix();
}

void logForm::setMessage(const QString &html)
{
    finishPage();
    stored.setMessage(html);
    // The report as the log keeps it.
    form->logText->setHtml(textEscape::messageText(html));
}

void logForm::delMessages()
{
    finishPage();
    stored.clear();
    form->logText->setHtml(QString());
}

void logForm::scrollToTop()
{
    QTextCursor start(form->logText->document());
    start.movePosition(QTextCursor::Start);
    form->logText->setTextCursor(start);
}

void logForm::showAllMsgsClicked()
{
    finishPage();
    stored.viewAll();
    form->logText->setHtml(stored.logText());
}

void logForm::clearMsgsClicked()
{
    finishPage();
    stored.clearView();
    form->logText->clear();
}

void logForm::logclicked()
{
    // Only a click of the user moves the cursor while the view has the
    // focus; the moves of addMessage and scrollToTop must not jump anywhere.
    if (!form->logText->hasFocus())
        return;
    const QString href = form->logText->textCursor().charFormat().anchorHref().trimmed();
    if (href.isEmpty())
        return;
    static const QRegExp position(QStringLiteral("^\\d+$"));
    static const QRegExp line(QStringLiteral("line \\d+$"));
    if (position.indexIn(href) != -1)
        emit lineposclicked(href.toInt());
    else if (line.indexIn(href) == 0)
        emit lineclicked(href.mid(5).toInt());
    else if (href.startsWith(QLatin1String("item ")))
        emit hrefclicked(href.mid(5));
    else if (href.startsWith(QLatin1String("block ")))
        emit hrefclicked(href.mid(6));
}

logService *makeLogWindow(QWidget *parent)
{
    return new logForm(parent);
}
