#include "app/cifedit.h"
#include "dialogs/ciftextedit.h"
#include "dialogs/htmtextedit.h"
#include "dialogs/logform.h"
#include "dialogs/symform.h"
#include "print/ciftexeditor.h"

#include "preprintpanes.h"
#include "testrunner.h"
#include "windowfixture.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QStandardPaths>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTimer>
#include <QToolTip>
#include <QWebFrame>
#include <QWebPage>
#include <QWebView>

using preprintPanes::bodyContentsFrame;

namespace
{

// A publication block that already carries the preprint's formatting line,
// so that opening it leaves its text as it is, with three body sections.
QByteArray paperCif(const QByteArray &more = QByteArray())
{
    return QByteArray("data_p\n_audit_update_record\n;\n") + QDate::currentDate().toString(Qt::ISODate).toLatin1() +
           QByteArray(" # Formatted by Kestrow\n;\n_publ_section_title\n;\nA title\n;\n"
                      "_publ_section_abstract\n;\nThe first abstract.\n;\n"
                      "_publ_section_references\n;\nSmith, J. (2001). J. Chem. 1, 2.\n;\n"
                      "loop_\n_publ_body_element\n_publ_body_title\n_publ_body_contents\n"
                      "section Alpha\n;\nFirst text.\n;\nsection Beta\n;\nSecond text.\n;\n"
                      "subsection Gamma\n;\nThird text.\n;\n") +
           more + QByteArray("_cell_length_a 5\n");
}

QString cifValue(cifedit *window, const QString &dataName)
{
    return window->getCifData(QStringLiteral("BRELK"), dataName, QString(), QString(), 1, 1, 0).value.trimmed();
}

// One column of the body loop as the CIF now holds it.
QStringList bodyColumn(cifedit *window, const QString &dataName)
{
    const CifDataItem item = window->getCifData(QStringLiteral("p"), dataName, QString(), QString(), 1, 1, 0);
    QStringList values = CifLoop(item, QString()).getValues(dataName);
    for (QString &value : values)
        value = value.trimmed();
    return values;
}

void focus(cifedit *window, QWidget *pane)
{
    window->show();
    QApplication::setActiveWindow(window);
    pane->setFocus();
    QTRY_VERIFY(pane->hasFocus());
}

QString frameText(cifedit *window, QTextFrame *frame)
{
    QTextCursor range(window->textEditV->document());
    range.setPosition(frame->firstPosition());
    range.setPosition(frame->lastPosition(), QTextCursor::KeepAnchor);
    return range.selection().toPlainText();
}

// The preprint cursor put after the first occurrence of text in frame.
void placeAfter(cifedit *window, QTextFrame *frame, const QString &text)
{
    QTextCursor found = window->textEditV->document()->find(text, frame->firstPosition());
    QVERIFY(!found.isNull());
    found.clearSelection();
    window->textEditV->setTextCursor(found);
}

// The author types "x" after "first" in the abstract; the frame's
// conversion puts it into the CIF.
void typeInAbstract(cifedit *window)
{
    focus(window, window->textEditV);
    placeAfter(window, window->abstractFrame, QStringLiteral("first"));
    QTest::keyClick(window->textEditV, Qt::Key_X);
    // The first key goes with the frame's conversion.
    QTRY_VERIFY2(
        cifValue(window, QStringLiteral("_publ_section_abstract")).startsWith(QLatin1String("The firstx abstract")),
        qPrintable(cifValue(window, QStringLiteral("_publ_section_abstract"))));
}

} // namespace

class CifeditPreprintEditingTest : public QObject
{
    Q_OBJECT

private slots:
    void actionLinkToolTips_data();
    void actionLinkToolTips();
    void sectionLinksChangeTheBodyLoop_data();
    void sectionLinksChangeTheBodyLoop();
    void clickOnAnActionLink();
    void referenceLinksSelectTheReferences();
    void typedKeysReachTheCifAtOnce();
    void undoReachesTheCifAtOnce_data();
    void undoReachesTheCifAtOnce();
    void undoTakesBackAnAddedItem_data();
    void undoTakesBackAnAddedItem();
    void markedWordOffersSuggestions_data();
    void markedWordOffersSuggestions();
    void aKeyThatMakesALineTooLong();
    void aWaitingEditGoesWithTheNextKey();
    void keysThatAreNotCopied_data();
    void keysThatAreNotCopied();
    void specialPaste_data();
    void specialPaste();
    void symbolsGoToThePaneLastUsed();
    void scriptCommandsSwapSymbolImages();
    void boldToggles();
    void equationsGoIntoBodySectionsOnly();
    void insertedEquationKeepsItsImage_data();
    void insertedEquationKeepsItsImage();
};

void CifeditPreprintEditingTest::actionLinkToolTips_data()
{
    QTest::addColumn<QString>("href");
    QTest::addColumn<QString>("tip");
    QTest::newRow("delete the manuscript text") << "delMsAction -1"
                                                << "Delete section";
    QTest::newRow("level link, words after the second ignored") << "changeSecLevelAction 2_subsection x"
                                                                << "Toggle section level...";
    QTest::newRow("invalid level") << "changeSecLevelErrAction 2_section"
                                   << "Invalid section level...";
    QTest::newRow("table options") << "exptlOptionsAction 1"
                                   << "Options...";
    QTest::newRow("unknown action") << "fooAction 1"
                                    << "";
    QTest::newRow("commands are case-sensitive") << "delmsaction -1"
                                                 << "";
    QTest::newRow("information link") << "zunaCifINFO _publ_section_abstract"
                                      << "";
    QTest::newRow("citation link") << "bbr001"
                                   << "";
    QTest::newRow("item link") << "p _publ_section_abstract"
                               << "";
}

// Hovering explains the command links and nothing else.
void CifeditPreprintEditingTest::actionLinkToolTips()
{
    QFETCH(QString, href);
    QFETCH(QString, tip);
    QCOMPARE(cifedit::actionLinkToolTip(href), tip);
}

void CifeditPreprintEditingTest::sectionLinksChangeTheBodyLoop_data()
{
    QTest::addColumn<QString>("href");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QStringList>("elements");
    const QStringList titles{"Alpha", "Beta", "Gamma"};
    const QStringList elements{"section", "section", "subsection"};
    QTest::newRow("moveSecUpAction 3: row 3 before row 2")
        << "moveSecUpAction 3" << QStringList{"Alpha", "Gamma", "Beta"}
        << QStringList{"section", "subsection", "section"};
    QTest::newRow("moveSecDownAction 1") << "moveSecDownAction 1" << QStringList{"Beta", "Alpha", "Gamma"} << elements;
    QTest::newRow("moveSecDownAction on the last row") << "moveSecDownAction 3" << titles << elements;
    QTest::newRow("moveSecUpAction with no number") << "moveSecUpAction x" << titles << elements;
    QTest::newRow("addSecAction 1: an empty section after row 1")
        << "addSecAction 1" << QStringList{"Alpha", "(section title)", "Beta", "Gamma"}
        << QStringList{"section", "section", "section", "subsection"};
    QTest::newRow("addTrovBodyRowAction appends")
        << "addTrovBodyRowAction 1" << QStringList{"Alpha", "Beta", "Gamma", "(section title)"}
        << QStringList{"section", "section", "subsection", "section"};
    QTest::newRow("delSecAction 2") << "delSecAction 2" << QStringList{"Alpha", "Gamma"}
                                    << QStringList{"section", "subsection"};
    QTest::newRow("changeSecLevelAction 2_subsection")
        << "changeSecLevelAction 2_subsection" << titles << QStringList{"section", "subsection", "subsection"};
    QTest::newRow("changeSecLevelErrAction 3_section")
        << "changeSecLevelErrAction 3_section" << titles << QStringList{"section", "section", "section"};
    QTest::newRow("a level that is none") << "changeSecLevelAction 2_chapter" << titles << elements;
}

// The section links act on the _publ_body loop, and the preprint is built
// anew from it.
void CifeditPreprintEditingTest::sectionLinksChangeTheBodyLoop()
{
    QFETCH(QString, href);
    QFETCH(QStringList, titles);
    QFETCH(QStringList, elements);
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("a.cif"), paperCif()));
    window->buildCPreprint(QStringLiteral("CE"), QString());
    fixture.answers.answers = {0}; // yes to the deletion
    window->textEditV_anchorClicked(QPoint(), href);
    QCOMPARE(bodyColumn(window, QStringLiteral("_publ_body_title")), titles);
    QCOMPARE(bodyColumn(window, QStringLiteral("_publ_body_element")), elements);
    QVERIFY(window->textEdit->toPlainText().contains(QLatin1String("_cell_length_a 5")));
    // The rebuilt preprint shows the rows in their new order.
    const int gamma = titles.indexOf(QStringLiteral("Gamma")) + 1;
    QTRY_VERIFY(bodyContentsFrame(window, gamma));
    QTRY_VERIFY(frameText(window, bodyContentsFrame(window, gamma)).contains(QLatin1String("Third text.")));
}

// Hovering over the "add section" image of a heading names it, and a click
// of the mouse adds a row; the preprint is built anew once the click has
// been handled.
void CifeditPreprintEditingTest::clickOnAnActionLink()
{
    windowFixture fixture;
    // A classic section in a heading style carries the links.
    cifedit *window =
        fixture.open(fixture.file(QStringLiteral("a.cif"), paperCif("_publ_section_comment\n;\nA comment.\n;\n")));
    window->buildCPreprint(QStringLiteral("CE"), QString());
    window->show();
    QTextCursor link(window->textEditV->document());
    while (!link.atEnd() && link.charFormat().anchorHref() != QLatin1String("addTrovBodyRowAction -1"))
        link.movePosition(QTextCursor::NextCharacter);
    QVERIFY(!link.atEnd());
    link.movePosition(QTextCursor::PreviousCharacter);
    window->textEditV->setTextCursor(link);
    window->textEditV->ensureCursorVisible();
    // The point of the viewport that shows the link.
    QWidget *viewport = window->textEditV->viewport();
    QPoint at(-1, -1);
    for (int y = 0; y < viewport->height() && at.x() < 0; y += 2) {
        for (int x = 0; x < viewport->width() && at.x() < 0; x += 2) {
            if (window->textEditV->anchorAt(QPoint(x, y)) == QLatin1String("addTrovBodyRowAction -1"))
                at = QPoint(x, y);
        }
    }
    QVERIFY(at.x() >= 0);
    // Hovering names the command.
    QMouseEvent move(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    QTRY_COMPARE(QToolTip::text(), QStringLiteral("Add section"));
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, at);
    QCOMPARE(bodyColumn(window, QStringLiteral("_publ_body_title")), QStringList({"Alpha", "Beta", "Gamma", "(section title)"}));
    QTRY_VERIFY(bodyContentsFrame(window, 3));
}

// A citation link selects the references item only while reference results
// are shown; a reference toggle always does.
void CifeditPreprintEditingTest::referenceLinksSelectTheReferences()
{
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("a.cif"), paperCif()));
    const int references = window->textEdit->toPlainText().indexOf(QLatin1String("_publ_section_references"));
    const auto selectedAt = [window]() {
        const QTextCursor cursor = window->textEdit->textCursor();
        return cursor.hasSelection() ? cursor.selectionStart() : -1;
    };
    window->textEdit->moveCursor(QTextCursor::Start);
    window->textEditV_anchorClicked(QPoint(), QStringLiteral("bbr001"));
    QCOMPARE(selectedAt(), -1);
    window->refCheckActive = true;
    window->textEditV_anchorClicked(QPoint(), QStringLiteral("bbr001"));
    QCOMPARE(selectedAt(), references);

    window->refCheckActive = false;
    window->textEdit->moveCursor(QTextCursor::Start);
    window->textEditV_anchorClicked(QPoint(), QStringLiteral("toggleRef bbr007"));
    QCOMPARE(selectedAt(), references);
    QVERIFY(window->logWindow->logText().contains(QLatin1String("Unable to locate reference 007")));
}

// Typing goes on in the abstract: once the frame's place in the CIF is
// known, each further key is in the CIF before any conversion, in order,
// and shown selected; the key hook logs nothing.
void CifeditPreprintEditingTest::typedKeysReachTheCifAtOnce()
{
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("a.cif"), paperCif()));
    typeInAbstract(window);
    if (QTest::currentTestFailed())
        return;
    for (const char key : {'y', 'z', '1'}) {
        QTest::keyClick(window->textEditV, key);
        // No event loop has run: only the key hook can have written it.
        QVERIFY2(window->textEdit->toPlainText().contains(QLatin1String("firstxy")),
                 qPrintable(window->textEdit->toPlainText()));
    }
    QVERIFY(window->textEdit->toPlainText().contains(QLatin1String("The firstxyz1 abstract.")));
    QCOMPARE(window->textEdit->textCursor().selectedText(), QStringLiteral("1"));
    QVERIFY(!window->logWindow->logText().contains(QLatin1String("keypress")));

    // Leaving the frame converts it; the item reads as typed.
    QTextCursor away(window->textEditV->document());
    away.setPosition(window->titleFrame->firstPosition());
    window->textEditV->setTextCursor(away);
    preprintPanes::editsLanded(window);
    QCOMPARE(cifValue(window, QStringLiteral("_publ_section_abstract")), QStringLiteral("The firstxyz1 abstract."));
}

void CifeditPreprintEditingTest::undoReachesTheCifAtOnce_data()
{
    QTest::addColumn<bool>("byKey");
    QTest::newRow("Ctrl+Z in the preprint") << true;
    QTest::newRow("the Undo command") << false;
}

// Keys typed in the preprint are copied into the CIF as typed; taking them
// back takes them out of the CIF too, without a further key, and a save
// writes the abstract as the preprint shows it.
void CifeditPreprintEditingTest::undoReachesTheCifAtOnce()
{
    QFETCH(bool, byKey);
    windowFixture fixture;
    const QString path = fixture.file(QStringLiteral("a.cif"), paperCif());
    cifedit *window = fixture.open(path);
    typeInAbstract(window);
    if (QTest::currentTestFailed())
        return;
    QTest::keyClicks(window->textEditV, QStringLiteral("yz"));
    QVERIFY(window->textEdit->toPlainText().contains(QLatin1String("The firstxyz abstract.")));
    const auto shown = [window]() { return frameText(window, window->abstractFrame).simplified(); };
    if (byKey)
        QTest::keyClick(window->textEditV, Qt::Key_Z, Qt::ControlModifier);
    else
        window->editUndoAction->trigger();
    QVERIFY2(!shown().contains(QLatin1String("xyz")), qPrintable(shown()));
    QTRY_COMPARE(cifValue(window, QStringLiteral("_publ_section_abstract")).simplified(), shown());

    // Undone again by the command, and saved at once: the file holds the
    // text the preprint shows.
    window->editUndoAction->trigger();
    const QString beforeSave = shown();
    QVERIFY(window->save());
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(saved.readAll());
    const int at = text.indexOf(QLatin1String("_publ_section_abstract\n;\n"));
    QVERIFY(at >= 0);
    QCOMPARE(text.mid(at).section(QLatin1String("\n;"), 1, 1).simplified(), beforeSave);
}

void CifeditPreprintEditingTest::undoTakesBackAnAddedItem_data()
{
    undoReachesTheCifAtOnce_data();
}

// Typing into an empty section adds its item to the CIF; undoing the typing
// gives back the CIF as it was before the edit, without the item, and redo
// brings the text and the item back.
void CifeditPreprintEditingTest::undoTakesBackAnAddedItem()
{
    QFETCH(bool, byKey);
    windowFixture fixture;
    QByteArray cif = paperCif();
    cif.replace("_publ_section_abstract\n;\nThe first abstract.\n;\n", "");
    cifedit *window = fixture.open(fixture.file(QStringLiteral("a.cif"), cif));
    const QString before = window->textEdit->toPlainText();
    QVERIFY(!before.contains(QLatin1String("_publ_section_abstract")));
    focus(window, window->textEditV);
    placeAfter(window, window->abstractFrame, QStringLiteral("(type"));
    QTest::keyClicks(window->textEditV, QStringLiteral("New words"));
    const auto shown = [window]() { return frameText(window, window->abstractFrame).simplified(); };
    QCOMPARE(shown(), QStringLiteral("New words"));
    QTRY_COMPARE(cifValue(window, QStringLiteral("_publ_section_abstract")), QStringLiteral("New words"));

    for (int step = 0; step < 20 && shown().contains(QLatin1String("New")); ++step) {
        if (byKey)
            QTest::keyClick(window->textEditV, Qt::Key_Z, Qt::ControlModifier);
        else
            window->editUndoAction->trigger();
    }
    QVERIFY2(!shown().contains(QLatin1String("New")), qPrintable(shown()));
    QTRY_COMPARE(window->textEdit->toPlainText(), before);

    for (int step = 0; step < 20 && shown() != QLatin1String("New words"); ++step)
        window->editRedoAction->trigger();
    QCOMPARE(shown(), QStringLiteral("New words"));
    QTRY_COMPARE(cifValue(window, QStringLiteral("_publ_section_abstract")), QStringLiteral("New words"));
}

void CifeditPreprintEditingTest::markedWordOffersSuggestions_data()
{
    QTest::addColumn<QString>("word"); // right-clicked in the abstract
    QTest::addColumn<QString>("chosen"); // the suggestion taken; empty: none offered
    QTest::newRow("a word the spell check marked") << "teh" << "the";
    QTest::newRow("a word spelt right") << "cat" << "";
}

// After "Spellcheck Preprint" a marked word's context menu offers the
// checker's suggestions first; taking one puts it in the preprint and the
// CIF, and the word is no longer marked.
void CifeditPreprintEditingTest::markedWordOffersSuggestions()
{
    QFETCH(QString, word);
    QFETCH(QString, chosen);
    windowFixture fixture;
    QByteArray cif = paperCif();
    cif.replace("The first abstract.", "The cat sat on teh mat.");
    cifedit *window = fixture.open(fixture.file(QStringLiteral("s.cif"), cif));
    window->spellCheckHtm();
    focus(window, window->textEditV);
    const QTextCursor found = window->textEditV->document()->find(word, window->abstractFrame->firstPosition(),
                                                                  QTextDocument::FindWholeWords);
    QVERIFY(!found.isNull());
    QTextCursor middle(window->textEditV->document());
    middle.setPosition(found.selectionStart() + 1);
    QCOMPARE(middle.charFormat().underlineStyle() == QTextCharFormat::WaveUnderline, !chosen.isEmpty());

    QStringList offered;
    QTimer::singleShot(100, window, [&]() {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        QAction *taken = nullptr;
        for (QAction *action : menu->actions()) {
            if (action->isSeparator())
                break;
            offered << action->text();
            if (action->text() == chosen)
                taken = action;
        }
        menu->close();
        if (taken)
            taken->trigger();
    });
    const QPoint at = window->textEditV->cursorRect(middle).center();
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, window->textEditV->viewport()->mapToGlobal(at));
    QApplication::sendEvent(window->textEditV->viewport(), &click);
    QVERIFY(!offered.isEmpty());
    if (chosen.isEmpty()) {
        QCOMPARE(offered.first(), window->htmPopupMenu->actions().first()->text());
        return;
    }
    QVERIFY2(offered.contains(chosen), qPrintable(offered.join(QLatin1Char(' '))));
    QTRY_COMPARE(cifValue(window, QStringLiteral("_publ_section_abstract")), QStringLiteral("The cat sat on the mat."));
    QVERIFY(frameText(window, window->abstractFrame).contains(QLatin1String("sat on the mat.")));
    const QTextCursor now = window->textEditV->document()->find(QStringLiteral("the mat"), window->abstractFrame->firstPosition());
    QTextCursor inside(window->textEditV->document());
    inside.setPosition(now.selectionStart() + 1);
    QVERIFY(inside.charFormat().underlineStyle() != QTextCharFormat::WaveUnderline);
    // The menu's own commands are as they were.
    QVERIFY(!window->htmPopupMenu->actions().first()->text().isEmpty());
    QCOMPARE(window->htmPopupMenu->actions().first(), window->inputWizAction);
}

// A key that makes its CIF line longer than 80 characters is copied, and
// the frame is converted as well, which wraps the item anew.
void CifeditPreprintEditingTest::aKeyThatMakesALineTooLong()
{
    // After the "x" of typeInAbstract the line is 79 characters long.
    QByteArray cif = paperCif();
    cif.replace("The first abstract.", "The first abstract " + QByteArray(59, 'w'));
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("a.cif"), cif));
    typeInAbstract(window);
    if (QTest::currentTestFailed())
        return;
    const auto longestLine = [window]() {
        int longest = 0;
        for (const QString &line : cifValue(window, QStringLiteral("_publ_section_abstract")).split('\n'))
            longest = qMax(longest, line.size());
        return longest;
    };
    QCOMPARE(longestLine(), 79);
    // The 80th character is copied and needs no conversion.
    QTest::keyClick(window->textEditV, Qt::Key_Y);
    QVERIFY(window->textEdit->toPlainText().contains(QLatin1String("The firstxy abstract")));
    QCOMPARE(longestLine(), 80);
    // The 81st is copied too, and the frame goes to the conversion, which wraps it.
    QTest::keyClick(window->textEditV, Qt::Key_Z);
    QVERIFY(window->textEdit->toPlainText().contains(QLatin1String("The firstxyz abstract")));
    QTRY_VERIFY2(longestLine() <= 80, qPrintable(cifValue(window, QStringLiteral("_publ_section_abstract"))));
    QVERIFY(
        cifValue(window, QStringLiteral("_publ_section_abstract")).startsWith(QLatin1String("The firstxyz abstract")));
}

// A deletion after the cursor waits for the conversion; the key typed next
// is not copied on its own, so the deletion reaches the CIF with it.
void CifeditPreprintEditingTest::aWaitingEditGoesWithTheNextKey()
{
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("a.cif"), paperCif()));
    typeInAbstract(window);
    if (QTest::currentTestFailed())
        return;
    QTest::keyClick(window->textEditV, Qt::Key_Delete);
    QTest::keyClick(window->textEditV, Qt::Key_Q);
    QTRY_COMPARE(cifValue(window, QStringLiteral("_publ_section_abstract")), QStringLiteral("The firstxqabstract."));
}

void CifeditPreprintEditingTest::keysThatAreNotCopied_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("place"); // where the key is typed, or where the CIF cursor was left
    QTest::newRow("a tilde") << int(Qt::Key_AsciiTilde) << "~"
                             << "";
    QTest::newRow("Return") << int(Qt::Key_Return) << "\r"
                            << "";
    QTest::newRow("a letter in the author list") << int(Qt::Key_Q) << "q"
                                                 << "authors";
    QTest::newRow("a letter while the CIF cursor is in another item with the same text") << int(Qt::Key_Q) << "q"
                                                                                         << "synopsis";
}

// Keys the CIF writes otherwise, keys outside the section texts, and keys
// whose CIF place is not the frame's item are left to the conversion.
void CifeditPreprintEditingTest::keysThatAreNotCopied()
{
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(QString, place);
    windowFixture fixture;
    cifedit *window =
        fixture.open(fixture.file(QStringLiteral("a.cif"), paperCif("_publ_section_synopsis\n;\nThe firstx\n;\n")));
    typeInAbstract(window);
    if (QTest::currentTestFailed())
        return;
    if (place == QLatin1String("authors")) {
        QVERIFY(window->authorsFrame);
        QTextCursor cursor(window->textEditV->document());
        cursor.setPosition(window->authorsFrame->firstPosition());
        window->textEditV->setTextCursor(cursor);
        window->lastPreprintPosition = cursor.position();
    } else if (place == QLatin1String("synopsis")) {
        const int item = window->textEdit->toPlainText().indexOf(QLatin1String("_publ_section_synopsis"));
        QTextCursor synopsis = window->textEdit->document()->find(QStringLiteral("The firstx"), item);
        QVERIFY(!synopsis.isNull());
        synopsis.clearSelection();
        window->savedCifCursor = synopsis;
        window->followInCif = false; // the saved place counts, not the CIF pane's cursor
    }
    const QString before = window->textEdit->toPlainText();
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    window->textEditVkeyEvent(&press);
    QCOMPARE(window->textEdit->toPlainText(), before);
    QVERIFY(!window->keystrokeMirrored);
}

void CifeditPreprintEditingTest::specialPaste_data()
{
    QTest::addColumn<QString>("section"); // pasted after "first" in its frame
    QTest::addColumn<QString>("html");    // empty: plain text only
    QTest::addColumn<QString>("text");    // what the clipboard holds as text, and the preprint shows
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("image");
    QTest::addColumn<QStringList>("logged");
    const QString abstract = QStringLiteral("_publ_section_abstract");
    const QString equation =
        QStringLiteral("<html><body><img src=\"tex1://object_1_tex.png\" alt=\"x\">eq</body></html>");
    QTest::newRow("plain text stays text") << abstract << ""
                                           << "a<b> & c" << false << false << QStringList();
    QTest::newRow("a document with a table: its text")
        << abstract << "<html><body><table><tr><td>cell</td></tr></table></body></html>"
        << "cell" << false << false
        << QStringList{"Html on clipboard contains tables - pasting as text",
                       "Try using the table wizard to import tables"};
    QTest::newRow("an equation outside the comment: its text")
        << abstract << equation << "eq" << false << false
        << QStringList{"Html on clipboard contains equation objects that are only permitted in the comment and "
                       "experimental details sections"};
    QTest::newRow("an equation in the comment: a rich paste")
        << "_publ_section_comment" << equation << "eq" << false << true << QStringList();
    QTest::newRow("a document: a rich paste, the clipboard not logged")
        << abstract << "<html><body><b>strong</b> words</body></html>"
        << "strong words" << true << false << QStringList();
}

// The special paste of the preprint: text as text, documents as rich text
// unless they hold tables or misplaced equations.
void CifeditPreprintEditingTest::specialPaste()
{
    QFETCH(QString, section);
    QFETCH(QString, html);
    QFETCH(QString, text);
    QFETCH(bool, bold);
    QFETCH(bool, image);
    QFETCH(QStringList, logged);
    windowFixture fixture;
    cifedit *window = fixture.open(
        fixture.file(QStringLiteral("a.cif"), paperCif("_publ_section_comment\n;\nThe first comment.\n;\n")));
    QTextFrame *frame =
        section == QLatin1String("_publ_section_comment") ? window->commentFrame : window->abstractFrame;
    QVERIFY(frame);
    auto *data = new QMimeData;
    data->setText(text);
    if (!html.isEmpty())
        data->setHtml(html);
    QApplication::clipboard()->setMimeData(data);
    focus(window, window->textEditV);
    placeAfter(window, frame, QStringLiteral("first"));
    window->logWindow->delMessages();
    // The keyboard's paste takes the same route as the menu's.
    QTest::keySequence(window->textEditV, QKeySequence::Paste);
    QString shown = frameText(window, frame);
    QCOMPARE(shown.contains(QChar::ObjectReplacementCharacter), image);
    shown.remove(QChar::ObjectReplacementCharacter);
    QVERIFY2(shown.contains(QStringLiteral("first") + text), qPrintable(shown));
    QTextCursor pasted = window->textEditV->document()->find(text.section(QLatin1Char(' '), 0, 0));
    QCOMPARE(pasted.charFormat().fontWeight() == QFont::Bold, bold);
    for (const QString &line : logged)
        QVERIFY2(window->logWindow->logText().contains(line), qPrintable(window->logWindow->logText()));
    if (!html.isEmpty())
        QVERIFY(!window->logWindow->logText().contains(QLatin1String("<body>")));
    QVERIFY(!window->updatesSuspended);
    // The pasted text reaches the CIF as typed text would.
    QTRY_VERIFY2(!cifValue(window, section).endsWith(QLatin1String("first abstract.")) &&
                     !cifValue(window, section).endsWith(QLatin1String("first comment.")),
                 qPrintable(cifValue(window, section)));
    QVERIFY2(cifValue(window, section).contains(text.section(QLatin1Char(' '), -1) + QLatin1Char(' ')),
             qPrintable(cifValue(window, section)));
}

// A pick in the character map goes into the CIF as CIF markup when the CIF
// pane was used last, into a preprint text frame otherwise, and nowhere into
// a read-only preprint.
void CifeditPreprintEditingTest::symbolsGoToThePaneLastUsed()
{
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("a.cif"), paperCif()));
    QWebFrame *page = window->symbolForm->view()->page()->mainFrame();
    QTRY_COMPARE(page->evaluateJavaScript(QStringLiteral("typeof Kestrow + typeof pick")).toString(),
                 QStringLiteral("objectfunction"));
    const auto pick = [page](int code) { page->evaluateJavaScript(QStringLiteral("pick(%1)").arg(code)); };
    const QString alphaBeta = QStringLiteral("\u03b1\u03b2");

    focus(window, window->textEdit);
    QTextCursor cif = window->textEdit->document()->find(QStringLiteral("first"));
    cif.clearSelection();
    window->textEdit->setTextCursor(cif);
    pick(945);
    pick(946);
    QVERIFY2(window->textEdit->toPlainText().contains(QLatin1String("first\\a\\b abstract")),
             qPrintable(window->textEdit->toPlainText()));
    QTRY_VERIFY(frameText(window, window->abstractFrame).contains(QStringLiteral("first") + alphaBeta));

    focus(window, window->textEditV);
    placeAfter(window, window->abstractFrame, QStringLiteral("The"));
    pick(945);
    pick(946);
    QVERIFY(frameText(window, window->abstractFrame).contains(QStringLiteral("The") + alphaBeta));
    QTRY_VERIFY2(window->textEdit->toPlainText().contains(QLatin1String("The\\a\\b first\\a\\b abstract")),
                 qPrintable(window->textEdit->toPlainText()));

    const QString before = window->textEdit->toPlainText();
    window->disableTextEditV(true);
    pick(947);
    QTest::qWait(20);
    QVERIFY(!frameText(window, window->abstractFrame).contains(QStringLiteral("\u03b3")));
    QCOMPARE(window->textEdit->toPlainText(), before);
}

// Subscript, superscript and in-line script on letters and a symbol image:
// the letters change their alignment, the image its variant, and the frame
// goes to the CIF at the end.
void CifeditPreprintEditingTest::scriptCommandsSwapSymbolImages()
{
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("a.cif"), paperCif()));
    focus(window, window->textEditV);
    placeAfter(window, window->abstractFrame, QStringLiteral("first"));
    window->textEditV->insertHtml(QStringLiteral("ab<img src=\":/symbols/alpha.png\">"));
    const int end = window->textEditV->textCursor().position();
    const auto select = [window, end]() {
        QTextCursor selection = window->textEditV->textCursor();
        selection.setPosition(end - 3);
        selection.setPosition(end, QTextCursor::KeepAnchor);
        window->textEditV->setTextCursor(selection);
    };
    const auto html = [window]() { return window->textEditV->textCursor().selection().toHtml(); };

    select();
    window->subscriptA_activated();
    select();
    QVERIFY2(html().contains(QLatin1String(":/symbols/sub/alpha.png")), qPrintable(html()));
    QTextCursor letter(window->textEditV->document());
    letter.setPosition(end - 2);
    QCOMPARE(letter.charFormat().verticalAlignment(), QTextCharFormat::AlignSubScript);
    QVERIFY(!window->updatesSuspended);
    QTRY_VERIFY2(cifValue(window, QStringLiteral("_publ_section_abstract")).contains(QLatin1String("~ab")),
                 qPrintable(cifValue(window, QStringLiteral("_publ_section_abstract"))));

    window->superscriptA_activated();
    select();
    QVERIFY2(html().contains(QLatin1String(":/symbols/sup/alpha.png")), qPrintable(html()));
    window->normalscriptA_activated();
    select();
    QVERIFY2(html().contains(QLatin1String(":/symbols/alpha.png")), qPrintable(html()));
    letter.setPosition(end - 2);
    QCOMPARE(letter.charFormat().verticalAlignment(), QTextCharFormat::AlignNormal);

    // Without a CIF the command changes nothing.
    window->closecif();
    window->subscriptA_activated();
    QVERIFY(!window->updatesSuspended);
}

// Bold turns weight 75 into 50 and any other weight into 75.
void CifeditPreprintEditingTest::boldToggles()
{
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("a.cif"), paperCif()));
    focus(window, window->textEditV);
    QTextCursor word =
        window->textEditV->document()->find(QStringLiteral("abstract."), window->abstractFrame->firstPosition());
    window->textEditV->setTextCursor(word);
    window->boldAction_activated();
    QCOMPARE(window->textEditV->textCursor().charFormat().fontWeight(), 75);
    QTRY_VERIFY(cifValue(window, QStringLiteral("_publ_section_abstract")).contains(QLatin1String("<b>")));
    window->boldAction_activated();
    QCOMPARE(window->textEditV->textCursor().charFormat().fontWeight(), 50);
}

// An equation goes into a body section and into its cell of the loop; in
// the abstract it is refused with a message. Its image opens the editor.
void CifeditPreprintEditingTest::equationsGoIntoBodySectionsOnly()
{
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("a.cif"), paperCif()));
    window->buildCPreprint(QStringLiteral("CE"), QString());
    window->editEquation();
    QVERIFY(window->texEditorWindow);
    QVERIFY(window->texEditorWindow->isVisible());

    CifEquation equation;
    equation.tex = QStringLiteral("x^2");
    equation.image = QImage(8, 8, QImage::Format_RGB32);
    equation.image.fill(Qt::black);
    placeAfter(window, window->abstractFrame, QStringLiteral("first"));
    window->insertEquation(equation);
    QCOMPARE(fixture.answers.texts().size(), 1);
    QVERIFY(fixture.answers.texts().first().startsWith(
        QLatin1String("Please click in the preprint where you wish to insert the equation")));
    QVERIFY(window->equationList.isEmpty());

    QTextFrame *second = bodyContentsFrame(window, 2);
    QVERIFY(second);
    placeAfter(window, second, QStringLiteral("Second"));
    window->insertEquation(equation);
    QCOMPARE(fixture.answers.texts().size(), 1);
    QCOMPARE(window->equationList.size(), 1);
    const QString marker = cifEquations::equationMarker(window->equationList.first().id);
    QVERIFY2(bodyColumn(window, QStringLiteral("_publ_body_contents")).value(1).contains(marker),
             qPrintable(window->textEdit->toPlainText()));

    // A double click on the image opens the editor on that equation.
    window->texEditorWindow = nullptr;
    window->preprintLive = true;
    QTextCursor image = window->textEditV->document()->find(QStringLiteral("Second"), second->firstPosition());
    image.setPosition(image.position() + 1);
    window->textEditV->setTextCursor(image);
    window->requestItemInputActivated();
    QVERIFY(window->texEditorWindow);
    QCOMPARE(window->texEditorWindow->equation.tex, QStringLiteral("x^2"));
}

void CifeditPreprintEditingTest::insertedEquationKeepsItsImage_data()
{
    QTest::addColumn<QString>("rebuild");
    QTest::newRow("spellcheck") << "spellcheck";
    QTest::newRow("build") << "build";
    QTest::newRow("reopen") << "reopen";
}

// An inserted equation shows as its image through a rebuild of the pane and
// a reopening of the saved CIF; an equation with no image is not inserted.
void CifeditPreprintEditingTest::insertedEquationKeepsItsImage()
{
    QFETCH(QString, rebuild);
    const bool tex = !QStandardPaths::findExecutable(QStringLiteral("tex")).isEmpty() &&
                     !QStandardPaths::findExecutable(QStringLiteral("dvipng")).isEmpty();
    if (rebuild == QLatin1String("reopen") && !tex)
        QSKIP("the reopened CIF renders its equations with tex and dvipng");
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("a.cif"), paperCif()));
    window->buildCPreprint(QStringLiteral("CE"), QString());
    placeAfter(window, bodyContentsFrame(window, 2), QStringLiteral("Second"));
    CifEquation nothing;
    nothing.tex = QStringLiteral("\\frac{a}{b}");
    nothing.engine = &window->texEngine;
    window->insertEquation(nothing);
    QVERIFY(window->equationList.isEmpty());

    CifEquation equation(QString(), QStringLiteral("x^2"), &window->texEngine);
    if (equation.image.isNull()) {
        equation.image = QImage(8, 8, QImage::Format_RGB32);
        equation.image.fill(Qt::black);
    }
    window->insertEquation(equation);
    QCOMPARE(window->equationList.size(), 1);
    const QString id = window->equationList.first().id;
    if (rebuild == QLatin1String("spellcheck")) {
        window->spellCheckHtm();
    } else if (rebuild == QLatin1String("build")) {
        window->buildCPreprint(QStringLiteral("CE"), QString());
    } else {
        QVERIFY(window->saveFile(window->currentFile));
        const QString file = window->currentFile;
        window = fixture.open(file);
        QCOMPARE(window->equationList.size(), 1);
        window->buildCPreprint(QStringLiteral("CE"), QString());
    }
    const QString pane = window->textEditV->toPlainText();
    QVERIFY2(!pane.contains(QLatin1String("object_")), qPrintable(pane));
    const QString name = QStringLiteral("tex%1://object_%1_tex.png").arg(id);
    QVERIFY2(window->textEditV->toHtml().contains(name), qPrintable(window->textEditV->toHtml()));
    // As the pane finds an image: a resource of the document, else the file
    // its name leads to.
    QImage shown = window->textEditV->document()->resource(QTextDocument::ImageResource, QUrl(name)).value<QImage>();
    if (shown.isNull())
        shown = QImage(name);
    QCOMPARE(shown.size(), equation.image.size());
}

KESTROW_TEST(CifeditPreprintEditingTest)
#include "cifeditpreprinteditingtest.moc"
