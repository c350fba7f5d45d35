/*
 * Checks the log window: which links jump, what the view shows against what the log keeps, how
 * long messages are cut and written to a page, and where the window is placed. Messages go in
 * through addMessage(), setMessage() and the keyed calls; the view's plain text and logText() are
 * then compared, since the view may be cleared or cut while the log keeps the whole. Two tests run
 * the same calls on a logStore through the shared logService interface, and both must end with the
 * same log. Pages are written after the message is added, so waitForPage() comes before any look
 * at the files.
 */
#include "dialogs/logform.h"

#include "common/logstore.h"

#include "failingwrites.h"
#include "testrunner.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QPushButton>
#include <QScrollBar>
#include <QRect>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

// A slot whose name ends in _data fills the table for the slot of the same name, which then runs
// once for each row. The tests build their own log, so no message carries over from one to
// another.
class LogFormTest : public QObject
{
    Q_OBJECT

private slots:
    void linkJumps_data();
    void linkJumps();
    void cursorMovesOfTheLogItselfJumpNowhere();
    void viewAndStoredLog();
    void storeKeepsAsTheWindowDoes();
    void controlCharactersShownEscaped_data();
    void controlCharactersShownEscaped();
    void messageDoesNotInheritFormat();
    void scrollBarAsTheMessagesNeedIt();
    void longMessageShowsItsFirstLines_data();
    void longMessageShowsItsFirstLines();
    void eachLongMessageHasItsOwnFile();
    void pageOfAMessageOfMegabytesIsWhole();
    void pageThatCannotBeWrittenIsNotNamed();
    void placedBesideItsOwner_data();
    void placedBesideItsOwner();

private:
    // Clicks into the middle of the only link of the view, with the focus in it.
    static void clickLink(logForm *log);
};

void LogFormTest::clickLink(logForm *log)
{
    log->show();
    // The focus arrives through the event loop, so the next check waits for it instead of asking
    // once.
    QApplication::setActiveWindow(log);
    log->view()->setFocus();
    QTRY_VERIFY(log->view()->hasFocus());
    const QString plain = log->view()->toPlainText();
    const int at = plain.indexOf(QLatin1String("LINK"));
    QTextCursor cursor(log->view()->document());
    // No mouse event is sent: moving the text cursor stands for the click. The position lies
    // between the second and third letters of LINK because a cursor takes its format from the
    // character before it; at the first letter that would be the blank before the link.
    cursor.setPosition(at + 2);
    log->view()->setTextCursor(cursor);
}

void LogFormTest::linkJumps_data()
{
    QTest::addColumn<QString>("href");
    QTest::addColumn<QString>("signal");
    QTest::addColumn<QString>("argument");
    // The second column names the signal expected, and an empty one means that no signal may come.
    // The third is what the signal carries, as text; for a line or a position it is compared as a
    // number.
    QTest::newRow("line link") << "line 12" << "line" << "12";
    QTest::newRow("line link with blanks around") << "  line 12 " << "line" << "12";
    QTest::newRow("bare position") << "12" << "position" << "12";
    QTest::newRow("capital L") << "Line 12" << "" << "";
    QTest::newRow("letter after the digits") << "line 12a" << "" << "";
    QTest::newRow("bare word line") << "line" << "" << "";
    // The keyword and the blank after it are dropped, and the rest is passed on whole: the block
    // and the item for "item", the block name alone for "block".
    QTest::newRow("item link") << "item mydata _cell_length_a" << "href" << "mydata _cell_length_a";
    QTest::newRow("block link") << "block data_mydata" << "href" << "data_mydata";
    // The reference is decoded when the view reads the markup, so the signal carries the
    // apostrophe itself.
    QTest::newRow("block name with apostrophe, as the report writes it") << "block data_a&#39;b" << "href"
                                                                            << "data_a'b";
    QTest::newRow("other address") << "http://example.org" << "" << "";
}

void LogFormTest::linkJumps()
{
    QFETCH(QString, href);
    QFETCH(QString, signal);
    QFETCH(QString, argument);
    QWidget window;
    // Owned by the window, which deletes it at the end of the row.
    auto *log = new logForm(&window);
    QSignalSpy lines(log, &logForm::lineclicked);
    QSignalSpy positions(log, &logForm::lineposclicked);
    QSignalSpy targets(log, &logForm::hrefclicked);
    log->addMessage(QStringLiteral("before <a href=\"%1\">LINK</a> after").arg(href));
    clickLink(log);

    // All three spies are checked in each row, so a link that fires the right signal and another
    // one as well also fails.
    QCOMPARE(lines.count(), signal == "line" ? 1 : 0);
    QCOMPARE(positions.count(), signal == "position" ? 1 : 0);
    QCOMPARE(targets.count(), signal == "href" ? 1 : 0);
    if (signal == "line")
        QCOMPARE(lines.at(0).at(0).toInt(), argument.toInt());
    else if (signal == "position")
        QCOMPARE(positions.at(0).at(0).toInt(), argument.toInt());
    else if (signal == "href")
        QCOMPARE(targets.at(0).at(0).toString(), argument);
}

void LogFormTest::cursorMovesOfTheLogItselfJumpNowhere()
{
    logForm log;
    QSignalSpy lines(&log, &logForm::lineclicked);
    QSignalSpy changed(&log, &logForm::logchanged);
    log.addMessage(QStringLiteral("<a href=\"line 3\">line 3</a>"));
    // Adding the message and scrolling to the top both move the cursor, here in a text that is
    // nothing but a link. Neither may count as a click, and scrolling does not count as a change
    // of the log.
    log.scrollToTop();
    QCOMPARE(lines.count(), 0);
    QCOMPARE(changed.count(), 1);
}

void LogFormTest::viewAndStoredLog()
{
    logForm log;
    QSignalSpy changed(&log, &logForm::logchanged);
    log.addMessage(QStringLiteral("first"));
    log.addMessage(QStringLiteral("second"));
    // A report replaces what the view shows but is appended to the log kept. It emits no
    // logchanged, hence the count of 2 after three calls. In the log a message is followed by a
    // line break, a report by nothing.
    log.setMessage(QStringLiteral("<p>report</p>"));
    QCOMPARE(changed.count(), 2);
    QCOMPARE(log.view()->toPlainText(), QStringLiteral("report"));
    QCOMPARE(log.logText(), QStringLiteral("first<br>second<br><p>report</p>"));
    // viewShows() answers for the view, not for the log, which still holds "first".
    QVERIFY(!log.viewShows(QStringLiteral("first")));

    // The button brings the whole log back into the view, and viewShows() then answers for the
    // earlier messages again.
    QTest::mouseClick(log.findChild<QPushButton *>(QStringLiteral("ShowAllMsgs")), Qt::LeftButton);
    QCOMPARE(log.view()->toPlainText(), QStringLiteral("first\nsecond\n\nreport"));
    QVERIFY(log.viewShows(QStringLiteral("first")));

    // Clearing empties the view alone: the next message stands by itself there, while in the log
    // it follows the report.
    QTest::mouseClick(log.findChild<QPushButton *>(QStringLiteral("ClearMsgs")), Qt::LeftButton);
    QVERIFY(log.view()->toPlainText().isEmpty());
    QVERIFY(!log.viewShows(QStringLiteral("second")));
    log.addMessage(QStringLiteral("third"));
    QVERIFY(log.viewShows(QStringLiteral("third")));
    QCOMPARE(log.view()->toPlainText(), QStringLiteral("third"));
    QVERIFY(log.logText().endsWith(QLatin1String("report</p>third<br>")));

    // delMessages() empties the log as well, so showing all messages afterwards brings nothing
    // back.
    log.delMessages();
    QTest::mouseClick(log.findChild<QPushButton *>(QStringLiteral("ShowAllMsgs")), Qt::LeftButton);
    QVERIFY(log.view()->toPlainText().isEmpty());
    QVERIFY(log.logText().isEmpty());
    QVERIFY(!log.viewShows(QStringLiteral("third")));
}

void LogFormTest::storeKeepsAsTheWindowDoes()
{
    // A batch check logs into a store in place of the window; what a check
    // logs once depends on what the log says it shows, so both must keep
    // and answer alike.
    logForm window;
    logStore store;
    // The casts give both list elements one type, so the same calls run on the window and then on
    // the store.
    for (logService *log : {static_cast<logService *>(&window), static_cast<logService *>(&store)}) {
        // The result tells whether a message with the same key was replaced. The first call finds
        // none; the second takes the place of the first, whose text is then gone from view and
        // log.
        QVERIFY(!log->addKeyedMessage(QStringLiteral("_cell_volume: not a number"), QStringLiteral("_cell_volume")));
        QVERIFY(log->addKeyedMessage(QStringLiteral("_cell_volume: negative"), QStringLiteral("_cell_volume")));
        // An empty key matches nothing, so two messages without a key are both kept.
        QVERIFY(!log->addKeyedMessage(QStringLiteral("plain"), QString()));
        QVERIFY(!log->addKeyedMessage(QStringLiteral("plain again"), QString()));
        QVERIFY(log->viewShows(QStringLiteral("_cell_volume: negative")));
        QVERIFY(!log->viewShows(QStringLiteral("_cell_volume: not a number")));
        log->setMessage(QStringLiteral("<p>report</p>"));
        QVERIFY(!log->viewShows(QStringLiteral("plain")));
        // A report ends the reach of the keys before it. This message has the key of
        // "_cell_volume: negative", yet it is added as new and the older one stays in the log.
        QVERIFY(!log->addKeyedMessage(QStringLiteral("after"), QStringLiteral("_cell_volume")));
        QVERIFY(log->viewShows(QStringLiteral("after")));
        // Messages handed over, longer and shorter than the log so far, are
        // kept alike.
        QVERIFY(!log->takeKeyedMessage(QString(200, QLatin1Char('r')), QStringLiteral("_r")));
        // The short text replaces the 200 letters handed over under the same key, so none of them
        // is in the log compared below.
        QVERIFY(log->takeKeyedMessage(QStringLiteral("_r: short"), QStringLiteral("_r")));
        QVERIFY(!log->takeKeyedMessage(QStringLiteral("end"), QString()));
        QVERIFY(log->viewShows(QStringLiteral("_r: short")));
    }
    QCOMPARE(store.logText(), window.logText());
    QCOMPARE(store.logText(),
             QStringLiteral("_cell_volume: negative<br>plain<br>plain again<br><p>report</p>after<br>_r: "
                            "short<br>end<br>"));
    // The view holds the report and what came after it, while the log also holds the three
    // messages from before.
    QCOMPARE(window.view()->toPlainText(), QStringLiteral("report\nafter\n_r: short\nend"));
}

void LogFormTest::controlCharactersShownEscaped_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("message added") << "add";
    QTest::newRow("finding of an item") << "keyed";
    QTest::newRow("message handed over") << "take";
    QTest::newRow("report") << "set";
}

// A message that quotes a CIF's control characters shows each as "\\x1B",
// and a right-to-left override as "\\u202E", on every way into the log, in
// the view and in the log kept, whose markup and references are read as
// before; the log says it shows the message it was given, and the store
// keeps it as the window does.
void LogFormTest::controlCharactersShownEscaped()
{
    QFETCH(QString, how);
    // The tag and the two references must still be read as markup, giving plain text with "<" and
    // "&". The controls between them come from below 0x20, from 0x7F and from 0x80 to 0x9F: \a
    // becomes \x07 and \r becomes \x0D, with two hexadecimal digits, the override with four.
    const QString message = QStringLiteral("<b>Value</b> &lt;\x1B]0;T\a\x1B[31m\r\x7F\x85\x9F\u202E&amp; end");
    const QString shown = QStringLiteral("Value <\\x1B]0;T\\x07\\x1B[31m\\x0D\\x7F\\x85\\x9F\\u202E& end");
    logForm window;
    logStore store;
    // The message with its raw characters goes to both logs, and viewShows() is asked with that
    // same raw text, not with the escaped form.
    for (logService *log : {static_cast<logService *>(&window), static_cast<logService *>(&store)}) {
        if (how == QLatin1String("add"))
            log->addKeyedMessage(message, QString());
        else if (how == QLatin1String("keyed"))
            log->addKeyedMessage(message, QStringLiteral("_cell_volume"));
        else if (how == QLatin1String("take"))
            log->takeKeyedMessage(QString(message), QString());
        else
            log->setMessage(message);
        if (how != QLatin1String("set"))
            QVERIFY(log->viewShows(message));
    }
    QCOMPARE(store.logText(), window.logText());
    QCOMPARE(window.view()->toPlainText(), shown);
    QTest::mouseClick(window.findChild<QPushButton *>(QStringLiteral("ShowAllMsgs")), Qt::LeftButton);
    // The log kept has a line break after an added message and none after a report. Trimming lets
    // one expected text serve all four rows.
    QCOMPARE(window.view()->toPlainText().trimmed(), shown);
}

void LogFormTest::messageDoesNotInheritFormat()
{
    logForm log;
    // Both tags are left open on purpose: bold and red must end with this message and not run on
    // into the next.
    log.addMessage(QStringLiteral("<b><font color=red>warning"));
    log.addMessage(QStringLiteral("plain"));
    const QTextBlock last = log.view()->document()->lastBlock();
    QCOMPARE(last.text(), QStringLiteral("plain"));
    // The first fragment carries the format the message starts with, where an inherited one would
    // show.
    const QTextCharFormat format = last.begin().fragment().charFormat();
    QVERIFY(format.fontWeight() != QFont::Bold);
    QVERIFY(format.foreground().color() != QColor(Qt::red));
}

// The view shows its scroll bar while a message goes in, so as to lay the
// message out once: afterwards the bar is there only when the messages need
// it, and the view shows the last of them.
void LogFormTest::scrollBarAsTheMessagesNeedIt()
{
    logForm log;
    // A child of a hidden window is not visible, so the checks of the bar mean something only once
    // the log is on the screen.
    log.show();
    QVERIFY(QTest::qWaitForWindowExposed(&log, testwaits::guardMs));
    QScrollBar *bar = log.view()->verticalScrollBar();
    log.addMessage(QStringLiteral("short"));
    QCOMPARE(log.view()->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    QVERIFY(!bar->isVisible());
    QString lines;
    for (int line = 0; line < 300; ++line)
        lines += QStringLiteral("line %1<br>").arg(line);
    log.addMessage(lines);
    QCOMPARE(log.view()->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    QVERIFY(bar->isVisible());
    QVERIFY(bar->maximum() > 0);
    // The bar stands at its end, so the last line is in sight.
    QCOMPARE(bar->value(), bar->maximum());
    log.delMessages();
    log.addMessage(QStringLiteral("short again"));
    QVERIFY(!bar->isVisible());
}

void LogFormTest::longMessageShowsItsFirstLines_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<QString>("tail");
    QTest::addColumn<int>("hidden");
    // Each line ends in a break, and the closing tag after the last break is not counted as a
    // line: nothing is hidden and no note appears.
    QTest::newRow("as many lines as the view shows") << logForm::shownLines << "</p>\n" << 0;
    // Text after the last break counts as a line although no break follows it, so one line is
    // hidden and the note uses the singular.
    QTest::newRow("one more line, without a line break") << logForm::shownLines << "last</p>" << 1;
    QTest::newRow("three more lines") << logForm::shownLines + 3 << "</p>\n" << 3;
}

void LogFormTest::longMessageShowsItsFirstLines()
{
    QFETCH(int, lines);
    QFETCH(QString, tail);
    QFETCH(int, hidden);
    // Line breaks written in each of the ways a message may write them.
    const QStringList breaks{"<br />", "<br>", "<BR/>"};
    QString message = QStringLiteral("<p>");
    for (int line = 1; line <= lines; ++line)
        message += QStringLiteral("finding %1 (<a href=\"line %1\">line %1</a>)").arg(line) + breaks.at(line % 3);
    message += tail;
    logForm log;
    log.addMessage(QStringLiteral("before"));
    log.addMessage(message);
    log.addMessage(QStringLiteral("after"));

    // The cut concerns the view alone; the log keeps the message to the letter.
    QCOMPARE(log.logText(), QStringLiteral("before<br>") + message + QStringLiteral("<br>after<br>"));
    const QString shown = log.view()->toPlainText();
    const QString lastShown = QStringLiteral("finding %1 (line %1)\n").arg(logForm::shownLines);
    QVERIFY(shown.startsWith(QLatin1String("before\nfinding 1 (line 1)\n")));
    QVERIFY(shown.endsWith(QLatin1String("\nafter")));
    const QString note = hidden == 0 ? QString()
                                     : QStringLiteral("... %1 more %2 of this message not shown here: the log keeps "
                                                      "them all, \"Show all messages\" shows them.")
                                           .arg(hidden)
                                           .arg(hidden == 1 ? "line" : "lines");
    // The note must follow directly on the last line shown. With nothing hidden it is empty, and
    // this checks that last line alone.
    QVERIFY2(shown.contains(lastShown + note), qPrintable(shown.right(200)));
    QCOMPARE(shown.contains(QLatin1String("not shown here")), hidden > 0);
    QVERIFY(!shown.contains(QStringLiteral("finding %1 ").arg(logForm::shownLines + 1)));
    QVERIFY(!shown.contains(QLatin1String("last")));

    // The link of a shown line still jumps.
    QTextCursor link(log.view()->document());
    link.setPosition(shown.indexOf(QLatin1String("line 7)")) + 2);
    QCOMPARE(link.charFormat().anchorHref(), QStringLiteral("line 7"));

    QTest::mouseClick(log.findChild<QPushButton *>(QStringLiteral("ShowAllMsgs")), Qt::LeftButton);
    const QString all = log.view()->toPlainText();
    QVERIFY(all.contains(QStringLiteral("finding %1 (line %1)").arg(lines)));
    // Only the row whose tail starts with "last" has that word in its message, so it must appear
    // there and be absent in the others.
    QCOMPARE(all.contains(QLatin1String("last")), tail.startsWith(QLatin1String("last")));
    QVERIFY(!all.contains(QLatin1String("not shown here")));
}

void LogFormTest::eachLongMessageHasItsOwnFile()
{
    QTemporaryDir dir;
    logForm log;
    // The name has to be set before the messages are added, as each long one is given its page
    // then. The first gets this name, the second the same name with "-2" before the extension.
    log.setOverflowFile(dir.filePath(QStringLiteral("log-message.htm")));
    QStringList messages;
    for (const char *name : {"first", "second"}) {
        QString message = QStringLiteral("<p>");
        // Counting from 0 up to and including shownLines makes one line more than the view shows,
        // just enough for a page.
        for (int line = 0; line <= logForm::shownLines; ++line)
            message += QLatin1String(name) + QStringLiteral(" %1<br>").arg(line);
        messages.append(message + QStringLiteral("</p>"));
        log.addMessage(messages.last());
    }
    // Until the writing is done, neither the files nor the closing lines that name them are final.
    log.waitForPage();
    const QString shown = log.view()->toPlainText();
    const QStringList pages{dir.filePath(QStringLiteral("log-message.htm")),
                            dir.filePath(QStringLiteral("log-message-2.htm"))};
    for (int k = 0; k < 2; ++k) {
        QFile page(pages.at(k));
        QVERIFY(page.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(page.readAll()).contains(messages.at(k)));
        QVERIFY(shown.contains(QStringLiteral("the whole message is in ") + pages.at(k) + QLatin1Char('.')));
    }
}

void LogFormTest::pageOfAMessageOfMegabytesIsWhole()
{
    // Over a million characters, with a character outside the basic plane
    // across the first million.
    QString message = QStringLiteral("<p>");
    for (int line = 0; line <= logForm::shownLines; ++line)
        message += QStringLiteral("n<br>");
    // Pads the message to 1048575 UTF-16 units. The next character takes two units, the last of
    // the first 2^20 and the first after them. A page encoded in separate pieces of that length
    // would break the character in two, and the comparison below would fail. The lines before must
    // stay shorter than the padded length.
    message += QString((1 << 20) - 1 - message.size(), QLatin1Char('a'));
    message += QString::fromUtf8("\xf0\x9d\x92\x9c") + QString(1000, QLatin1Char('b')) + QStringLiteral("</p>");
    QTemporaryDir dir;
    logForm log;
    log.setOverflowFile(dir.filePath(QStringLiteral("log-message.htm")));
    log.addMessage(message);
    log.waitForPage();
    QFile page(dir.filePath(QStringLiteral("log-message.htm")));
    QVERIFY(page.open(QIODevice::ReadOnly));
    QVERIFY(QString::fromUtf8(page.readAll()).contains(message));
}

// The page is written after the closing line has named it: when the
// writing fails (here the process may write no file larger than a few kB),
// the closing line says what it says when the file cannot be opened, and no
// part of the page is left.
void LogFormTest::pageThatCannotBeWrittenIsNotNamed()
{
#ifdef Q_OS_UNIX
    QString message = QStringLiteral("<p>");
    for (int line = 0; line <= logForm::shownLines; ++line)
        message += QStringLiteral("n<br>");
    // 65536 letters on top of the lines exceed the limit of 4096 bytes by far, so the writing
    // fails part of the way.
    message += QString(1 << 16, QLatin1Char('a')) + QStringLiteral("</p>");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log-message.htm"));
    logForm log;
    log.setOverflowFile(path);
    log.addMessage(QStringLiteral("before"));

    {
        // The limit lives in this block alone, and the wait belongs inside it: the page is written
        // later than addMessage(), and the writing has to meet the limit.
        failingWrites::limit small(4096);
        log.addMessage(message);
        log.waitForPage();
    }

    const QString shown = log.view()->toPlainText();
    QVERIFY2(shown.endsWith(QLatin1String("not shown here: the log keeps them all, \"Show all messages\" shows them.")),
             qPrintable(shown.right(200)));
    QVERIFY(!shown.contains(QLatin1String("the whole message is in")));
    QVERIFY(!QFileInfo::exists(path));
    // The folder must hold no file at all, so a leftover under another name would be found too.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
    // The messages after it are shown as ever.
    log.addMessage(QStringLiteral("after"));
    QVERIFY(log.view()->toPlainText().endsWith(QLatin1String("shows them.\nafter")));
#else
    QSKIP("Needs a limit of the size of the files a process writes");
#endif
}

void LogFormTest::placedBesideItsOwner_data()
{
    QTest::addColumn<QRect>("owner"); // the main window's frame
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<int>("title");
    QTest::addColumn<QRect>("placed");
    // The size the window asks for. It is kept where there is room beside the owner or in the
    // corner; below the owner the window takes the owner's width and the height left.
    const QSize size(591, 349);
    // The first start leaves the lower three tenths of the screen free.
    // Below or beside the owner it covers nothing of it.
    QTest::newRow("first start, 1600 x 1000") << QRect(160, 20, 1280, 680) << QRect(0, 0, 1600, 1000) << 0
                                              << QRect(160, 700, 1280, 300);
    // The title bar is added to the owner's lower edge: 16 + 544 + 30 = 590, which leaves 800 -
    // 590 = 210 for the height.
    QTest::newRow("first start, 1280 x 800, with title bars") << QRect(128, 16, 1024, 544)
                                                             << QRect(0, 0, 1280, 800) << 30
                                                             << QRect(128, 590, 1024, 210);
    // Below the owner 100 are left, too few, but to its right 700, enough for a width of 591.
    QTest::newRow("little room below: beside it") << QRect(0, 0, 900, 900) << QRect(0, 0, 1600, 1000) << 0
                                                  << QRect(900, 0, 591, 349);
    // No side has room, so the window covers part of its owner: 1280 - 591 = 689 and 800 - 349 =
    // 451.
    QTest::newRow("a maximised window: the lower right corner")
        << QRect(0, 0, 1280, 800) << QRect(0, 0, 1280, 800) << 0 << QRect(QPoint(689, 451), size);
    // Only the part of the owner on the screen counts: from -100 to 700 leaves x = 0 and a width
    // of 700.
    QTest::newRow("owner partly off the screen") << QRect(-100, 0, 800, 500) << QRect(0, 0, 1280, 800) << 0
                                                 << QRect(0, 500, 700, 300);
}

// The log window, shown whenever a CIF is opened, covers none of the main
// window's panes where the screen leaves room for it.
void LogFormTest::placedBesideItsOwner()
{
    QFETCH(QRect, owner);
    QFETCH(QRect, screen);
    QFETCH(int, title);
    QFETCH(QRect, placed);
    // placement() works on rectangles alone, so no window is opened and the screens in the table
    // need not exist.
    const QRect geometry = logForm::placement(owner, screen, QSize(591, 349), title);
    QCOMPARE(geometry, placed);
    QVERIFY(screen.contains(geometry));
}

// The class is declared in a source file, so the moc output for its Q_OBJECT has to be included
// here, after the class.
KESTROW_TEST(LogFormTest)
#include "logformtest.moc"
