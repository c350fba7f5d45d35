/*
 * Checks two text panes: what a paste inserts, what mouse and key events report, what Select All
 * covers inside a frame, and which pictures and style sheets a page may load. Thin subclasses open
 * the protected handlers, so most tests pass in hand-made events or clipboard data and then read
 * the pane's text, cursor or signals. Tests that aim at a spot in the text show the pane first and
 * take the point from the cursor rectangle. The picture tests plant files on disk, paint the pane
 * and look for the picture in the resulting image.
 */
#include "dialogs/ciftextedit.h"
#include "dialogs/htmtextedit.h"

#include "plantedpicture.h"
#include "testrunner.h"

#include <QColor>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTemporaryDir>
#include <QTextFrame>

namespace
{

// Gives the tests the panes' protected handlers.
class cifPane : public cifTextEdit
{
public:
    cifPane() : cifTextEdit(nullptr) {}
    using cifTextEdit::contextMenuEvent;
    using cifTextEdit::insertFromMimeData;
};

// Handlers called this way skip the event loop, so a test decides exactly which event arrives and
// can check the pane straight after the call.
class htmPane : public htmTextEdit
{
public:
    htmPane() : htmTextEdit(nullptr) {}
    using htmTextEdit::insertFromMimeData;
    using htmTextEdit::keyPressEvent;
    using htmTextEdit::mouseMoveEvent;
    using htmTextEdit::mouseReleaseEvent;
};

// The caller owns the returned object. An empty HTML argument leaves that format out altogether,
// so the pane sees clipboard data that has plain text only.
QMimeData *textData(const QString &text, const QString &html = QString())
{
    auto *data = new QMimeData;
    data->setText(text);
    if (!html.isEmpty())
        data->setHtml(html);
    return data;
}

} // namespace

class CifTextEditTest : public QObject
{
    Q_OBJECT

private slots:
    void paste_data();
    void paste();
    void contextMenuMovesCursorOnlyWithoutSelection();
};

void CifTextEditTest::paste_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("inserted");
    // The CIF code for a Greek letter is a backslash and a Latin one.
    QTest::newRow("Greek small alpha") << QStringLiteral("\u03B1 angle") << QString() << "\\a angle";
    // In CIF the accent code comes before its letter, so the umlaut is written as \" followed by
    // a.
    QTest::newRow("accented letter") << QStringLiteral("Universit\u00E4t") << QString() << "Universit\\\"at";
    // No CIF code: its numeric code, so that a CIF 1.1 file stays ASCII.
    QTest::newRow("unmapped character outside Latin-1") << QStringLiteral("5 \u20AC") << QString() << "5 \\\\u008364";
    // The two raised characters share one pair of carets instead of getting a pair each.
    QTest::newRow("superscripts") << QStringLiteral("mm\u207B\u00B9") << QString() << "mm^-1^";
    // Backslashes and tildes already present must not be escaped again, or text copied from a CIF
    // would change with every paste.
    QTest::newRow("CIF markup passes unchanged") << "C~13~H \\a" << QString() << "C~13~H \\a";
    QTest::newRow("HTML gives its plain text") << "bold" << "<html><body><b>bold</b></body></html>" << "bold";
}

void CifTextEditTest::paste()
{
    QFETCH(QString, text);
    QFETCH(QString, html);
    QFETCH(QString, inserted);
    cifPane pane;
    pane.setPlainText(QStringLiteral("ab"));
    QTextCursor cursor = pane.textCursor();
    // Between the two letters, so the final comparison shows that the text goes in at the cursor
    // and leaves both sides alone.
    cursor.setPosition(1);
    pane.setTextCursor(cursor);
    std::unique_ptr<QMimeData> data(textData(text, html));
    pane.insertFromMimeData(data.get());
    QCOMPARE(pane.toPlainText(), "a" + inserted + "b");
}

void CifTextEditTest::contextMenuMovesCursorOnlyWithoutSelection()
{
    cifPane pane;
    pane.resize(300, 200);
    pane.show();
    // The click position below comes from the laid-out text, so the pane has to be on screen
    // before it is worked out.
    QVERIFY(QTest::qWaitForWindowExposed(&pane, testwaits::guardMs));
    pane.setPlainText(QStringLiteral("first line\nsecond line"));
    QSignalSpy asked(&pane, &cifTextEdit::showCifPopup);
    QTextCursor second(pane.document());
    // The first line takes positions 0 to 10 with its line break, so 14 lies three characters into
    // the second line.
    second.setPosition(14);
    const QPoint onSecond = pane.cursorRect(second).center();

    QContextMenuEvent click(QContextMenuEvent::Mouse, onSecond);
    pane.contextMenuEvent(&click);
    QCOMPARE(asked.count(), 1);
    // Nothing was selected, so the right click carries the cursor to the line under the mouse,
    // block 1.
    QCOMPARE(pane.textCursor().blockNumber(), 1);

    // Selects "first" on the other line. The same click must still ask for the popup, but moving
    // the cursor now would lose the selection that the menu is meant for.
    QTextCursor selection(pane.document());
    selection.setPosition(0);
    selection.setPosition(5, QTextCursor::KeepAnchor);
    pane.setTextCursor(selection);
    pane.contextMenuEvent(&click);
    QCOMPARE(asked.count(), 2);
    QCOMPARE(pane.textCursor().selectedText(), QStringLiteral("first"));
}

class HtmTextEditTest : public QObject
{
    Q_OBJECT

private slots:
    void paste_data();
    void paste();
    void readOnlyPaneTakesNothing();
    void linkSignals();
    void keyReportedBeforeTheTextChanges();
    void selectAllInAFrame_data();
    void selectAllInAFrame();
    void picturesOnlyFromThePapersFolder_data();
    void picturesOnlyFromThePapersFolder();
    void styleSheetsOfTheProgramOnly_data();
    void styleSheetsOfTheProgramOnly();
};

void HtmTextEditTest::paste_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("html");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QString>("plain");
    // The plain text differs from the HTML in these rows, so the result tells which of the two
    // formats the pane took.
    QTest::newRow("whole HTML document") << "x" << "<html><body><b>strong</b></body></html>" << true << "strong";
    QTest::newRow("fragment marker") << "x" << "<!--StartFragment--><b>strong</b>" << true << "strong";
    // "cell text" can only come from the plain text, because the HTML holds just "cell".
    QTest::newRow("HTML with a table: its text") << "cell text" << "<html><table><tr><td><b>cell</b></td></tr></table>"
                                                 << false << "cell text";
    QTest::newRow("fragment without markers: its text") << "plain words" << "<b>plain</b>" << false << "plain words";
    // The plain text is read as HTML, where a line feed is ordinary white space: "a", line feed,
    // "b" becomes "a b".
    QTest::newRow("markup in plain text takes effect, lines fold") << "<b>a</b>\nb" << QString() << true << "a b";
}

void HtmTextEditTest::paste()
{
    QFETCH(QString, text);
    QFETCH(QString, html);
    QFETCH(bool, bold);
    QFETCH(QString, plain);
    htmPane pane;
    std::unique_ptr<QMimeData> data(textData(text, html));
    pane.insertFromMimeData(data.get());
    QCOMPARE(pane.toPlainText(), plain);
    // A cursor reports the format of the character before it, so position 1 gives the format of
    // the first character pasted.
    QTextCursor first(pane.document());
    first.setPosition(1);
    QCOMPARE(first.charFormat().fontWeight() == QFont::Bold, bold);
}

// The paste handler is called directly, so the read-only state has to hold inside it and not just
// in the shortcut or menu that leads there.
void HtmTextEditTest::readOnlyPaneTakesNothing()
{
    htmPane pane;
    pane.setReadOnly(true);
    std::unique_ptr<QMimeData> data(textData(QStringLiteral("text"), QStringLiteral("<html><b>x</b></html>")));
    pane.insertFromMimeData(data.get());
    QVERIFY(pane.toPlainText().isEmpty());
}

void HtmTextEditTest::linkSignals()
{
    htmPane pane;
    pane.resize(400, 200);
    pane.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pane, testwaits::guardMs));
    pane.setHtml(QStringLiteral("<p>text <a href=\"zunaCifINFO _funding\">info</a> more</p>"));
    QSignalSpy hover(&pane, &htmTextEdit::anchorMouseover);
    QSignalSpy clicked(&pane, &htmTextEdit::anchorClicked);
    QTextCursor inLink(pane.document());
    // "text " fills positions 0 to 4 and the link text starts at 5, so 7 is the middle of "info".
    inLink.setPosition(7);
    const QPoint onLink = pane.cursorRect(inLink).center();

    QMouseEvent move(QEvent::MouseMove, onLink, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    pane.mouseMoveEvent(&move);
    QCOMPARE(hover.count(), 1);
    // The second argument carries the link address just as the page wrote it, blank included.
    QCOMPARE(hover.at(0).at(1).toString(), QStringLiteral("zunaCifINFO _funding"));
    QCOMPARE(pane.viewport()->cursor().shape(), Qt::PointingHandCursor);

    // On a release the left button is the cause but is no longer held down, hence the empty set of
    // pressed buttons.
    QMouseEvent release(QEvent::MouseButtonRelease, onLink, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    pane.mouseReleaseEvent(&release);
    QCOMPARE(clicked.count(), 1);

    // Near the bottom right corner of the 400 by 200 pane, well clear of the single line of text.
    // Leaving the link restores the text cursor without another hover signal.
    QMouseEvent away(QEvent::MouseMove, QPoint(390, 190), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    pane.mouseMoveEvent(&away);
    QCOMPARE(hover.count(), 1);
    QCOMPARE(pane.viewport()->cursor().shape(), Qt::IBeamCursor);
}

void HtmTextEditTest::keyReportedBeforeTheTextChanges()
{
    htmPane pane;
    // The starting text shows up in the failure message if the signal never comes.
    QString seen = QStringLiteral("not called");
    // The slot runs while the key is still being handled, so it records the text as it stood when
    // the signal was sent: empty, although the pane holds "a" afterwards.
    connect(&pane, &htmTextEdit::keyPressed, this, [&](QKeyEvent *) { seen = pane.toPlainText(); });
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    pane.keyPressEvent(&key);
    QCOMPARE(seen, QString());
    QCOMPARE(pane.toPlainText(), QStringLiteral("a"));
}

void HtmTextEditTest::selectAllInAFrame_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<bool>("emptied");
    QTest::newRow("text") << "<p>at 100 K</p>" << true;
    // A picture takes up one character in the document, so it has to be selected and deleted along
    // with the text around it.
    QTest::newRow("text with a picture") << "<p>at 100<img src=\"unitsp.png\" height=\"12\" />K</p>" << true;
    // A table is a frame of its own within the section, which is the case where Delete must leave
    // something behind.
    QTest::newRow("a table inside") << "<p>a</p><table><tr><td>cell</td></tr></table><p>b</p>" << false;
}

// Select All in a section takes the section's text, and Delete empties it
// unless another section stands inside it.
void HtmTextEditTest::selectAllInAFrame()
{
    QFETCH(QString, html);
    QFETCH(bool, emptied);
    htmPane pane;
    QTextCursor at(pane.document());
    at.insertText(QStringLiteral("before"));
    QTextFrame *section = at.insertFrame(QTextFrameFormat());
    QTextCursor inside(section->firstCursorPosition());
    inside.insertFragment(QTextDocumentFragment::fromHtml(html));
    // Select All depends on where the cursor stands, so it goes back into the section after the
    // text was inserted through separate cursors.
    pane.setTextCursor(section->firstCursorPosition());
    QTest::keyClick(&pane, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&pane, Qt::Key_Delete);
    // Spans the section from its first to its last position; the selection is empty only when
    // these coincide.
    QTextCursor range(pane.document());
    range.setPosition(section->firstPosition());
    range.setPosition(section->lastPosition(), QTextCursor::KeepAnchor);
    QCOMPARE(range.selectedText().isEmpty(), emptied);
    // The text outside the frame would be gone if Select All had taken the whole document.
    QVERIFY(pane.toPlainText().startsWith(QLatin1String("before")));
}

void HtmTextEditTest::picturesOnlyFromThePapersFolder_data()
{
    QTest::addColumn<QString>("picture"); // where the picture is written, under the test's folder ("fifo:" a FIFO)
    QTest::addColumn<QString>("link");    // a link to it, or none
    QTest::addColumn<QString>("paper");   // the paper's folder, or none open
    QTest::addColumn<QString>("source");  // ROOT: the test's folder
    QTest::addColumn<bool>("drawn");
    QTest::newRow("beside the paper") << "paper/p.png" << "" << "paper" << "p.png" << true;
    QTest::newRow("in a folder of the paper") << "paper/figs/p.png" << "" << "paper" << "figs/p.png" << true;
    // The file exists, but not in the paper's folder, so an empty pane means that the pane did not
    // look for it elsewhere.
    QTest::newRow("only in the working folder") << "work/p.png" << "" << "paper" << "p.png" << false;
    QTest::newRow("no paper open") << "work/p.png" << "" << "" << "p.png" << false;
    // The picture really lies one step above the paper, so the path leads to a readable file and
    // still must not be followed.
    QTest::newRow("a step up out of the paper") << "p.png" << "" << "paper" << "../p.png" << false;
    QTest::newRow("a link out of the paper") << "work/p.png" << "paper/l.png" << "paper" << "l.png" << false;
    QTest::newRow("a link within the paper") << "paper/figs/p.png" << "paper/l.png" << "paper" << "l.png" << true;
    // Opening a FIFO for reading waits until something writes to it, so the pane has to recognise
    // one before it opens the file.
    QTest::newRow("a FIFO of the paper") << "fifo:paper/f.png" << "" << "paper" << "f.png" << false;
    QTest::newRow("the program's own, by its whole path") << "user/p.png" << "" << "paper" << "ROOT/user/p.png" << true;
    QTest::newRow("the paper's, by its whole path") << "paper/p.png" << "" << "paper" << "ROOT/paper/p.png" << true;
    QTest::newRow("a whole path elsewhere") << "work/p.png" << "" << "paper" << "ROOT/work/p.png" << false;
    QTest::newRow("a file address of the paper's") << "paper/p.png" << "" << "paper" << "file://ROOT/paper/p.png"
                                                    << true;
    QTest::newRow("a file address elsewhere") << "work/p.png" << "" << "paper" << "file://ROOT/work/p.png" << false;
    QTest::newRow("a whole path through a link out") << "work/p.png" << "paper/l.png" << "paper" << "ROOT/paper/l.png"
                                                      << false;
    QTest::newRow("a whole path through a link within")
        << "paper/figs/p.png" << "paper/l.png" << "paper" << "ROOT/paper/l.png" << true;
    // Reading this device never reaches an end, so trying to load it as a picture would not
    // return.
    QTest::newRow("a device") << "work/p.png" << "" << "paper" << "/dev/zero" << false;
    QTest::newRow("a FIFO by its whole path") << "fifo:paper/f.png" << "" << "paper" << "ROOT/paper/f.png" << false;
    QTest::newRow("an equation through its search path")
        << "eqs/object_7_tex.png" << "" << "paper" << "tex7://object_7_tex.png" << true;
    // The name itself is acceptable, but the file found through the search path is a link into
    // another folder; where it ends up decides.
    QTest::newRow("an equation whose file leads out")
        << "work/p.png" << "eqs/object_7_tex.png" << "paper" << "tex7://object_7_tex.png" << false;
    QTest::newRow("a search path of another name") << "eqs/p.png" << "" << "paper" << "panestex://p.png" << false;
}

// A picture named by a relative path is read from the open paper's folder
// and from nowhere else; one named by its whole path or a file address from
// the paper's folder, the program's or the user folder; an equation from
// its search path; never a device or FIFO, nor through a link that leads
// out of the folder.
void HtmTextEditTest::picturesOnlyFromThePapersFolder()
{
    QFETCH(QString, picture);
    QFETCH(QString, link);
    QFETCH(QString, paper);
    QFETCH(QString, source);
    QFETCH(bool, drawn);
    const plantedPicture planted(picture, link);
    // If the files could not be set up, the rows that expect no picture would pass for the wrong
    // reason.
    QVERIFY(planted.made);
    // Makes the "panestex" prefix resolve to the folder that holds the picture, so that row fails
    // to draw because of its prefix and not because Qt cannot find the file.
    QDir::setSearchPaths(QStringLiteral("panestex"), {planted.root + QStringLiteral("/eqs")});

    htmPane pane;
    pane.resize(200, 120);
    // The folder is in place before the page is set, because relative picture names are resolved
    // against it. An empty string stands for no open paper.
    pane.setPictureFolder(paper.isEmpty() ? QString() : planted.root + QLatin1Char('/') + paper);
    pane.setHtml(QStringLiteral("<p><img src=\"") + planted.source(source) + QStringLiteral("\"></p>"));
    // Looks at the painted pixels, which shows what a reader would see whatever way the pane loads
    // its pictures.
    QCOMPARE(plantedPicture::shown(pane.viewport()->grab().toImage()), drawn);
}

void HtmTextEditTest::styleSheetsOfTheProgramOnly_data()
{
    plantedPicture::addSheetRows();
}

// A style sheet the page links is one of the program's own: the pane's
// document, left to itself, opens a relative name in the working folder,
// the opened CIF's, and would wait for ever on a FIFO there.
void HtmTextEditTest::styleSheetsOfTheProgramOnly()
{
    htmPane pane;
    // The helper supplies the folder and the page and gets back the document to examine. The pane
    // is captured by reference, so it has to outlive this call.
    plantedPicture::checkSheetRow([&pane](const QString &paper, const QString &page) {
        pane.setPictureFolder(paper);
        pane.setHtml(page);
        return pane.document();
    });
}

KESTROW_TEST(CifTextEditTest)
KESTROW_TEST(HtmTextEditTest)
#include "panestest.moc"
