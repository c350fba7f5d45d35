#include "app/cifedit.h"
#include "dialogs/ciftextedit.h"
#include "dialogs/htmtextedit.h"

#include "preprintpanes.h"
#include "testrunner.h"
#include "windowfixture.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QStatusBar>
#include <QTest>
#include <QTextDocument>
#include <QTextFrame>

using namespace preprintPanes;

namespace
{

// The author goes on in the CIF pane: a letter typed into the abstract,
// which the preprint then shows in its abstract frame.
void typeInCifAbstract(cifedit *window)
{
    focus(window, window->textEdit);
    QTextCursor cursor = window->textEdit->document()->find(QStringLiteral("first"));
    cursor.clearSelection();
    window->textEdit->setTextCursor(cursor);
    QTest::keyClick(window->textEdit, Qt::Key_Z);
    QCOMPARE(cifValue(window, QStringLiteral("_publ_section_abstract")), QStringLiteral("The firstz abstract."));
}

// The page as built: every section frame still in the preprint, with its text.
void verifyPage(cifedit *window)
{
    QVERIFY(window->titleFrame);
    QVERIFY(window->keywordsFrame);
    QVERIFY(window->abstractFrame);
    QVERIFY(frameText(window, window->titleFrame).contains(QLatin1String("A title")));
    QVERIFY(frameText(window, window->keywordsFrame).contains(QLatin1String("copper; chain")));
}

} // namespace

// The preprint is a page of section frames that the window keeps track of.
// However the author edits it, every section stays where it is, and the CIF
// loses nothing.
class CifeditPreprintFramesTest : public QObject
{
    Q_OBJECT

private slots:
    void selectAllTakesTheFrameUnderTheCursor();
    void editsReachingAcrossSectionsAreRefused_data();
    void editsReachingAcrossSectionsAreRefused();
    void undoStopsAtTheBuiltPage();
    void aFrameGoneFromThePageIsLeftAlone();
};

// Select All in the abstract selects the abstract: a letter typed then
// replaces the abstract, in the preprint and in the CIF, and the title and
// the keywords stay. The CIF pane goes on working with the page.
void CifeditPreprintFramesTest::selectAllTakesTheFrameUnderTheCursor()
{
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("a.cif"), paperCif(fieldAbstract)));
    QVERIFY(window->abstractFrame);
    focus(window, window->textEditV);
    moveTo(window, window->abstractFrame->firstPosition() + 2);
    QTest::keyClick(window->textEditV, Qt::Key_A, Qt::ControlModifier);
    const QTextCursor selected = window->textEditV->textCursor();
    QCOMPARE(selected.selectionStart(), window->abstractFrame->firstPosition());
    QCOMPARE(selected.selectionEnd(), window->abstractFrame->lastPosition());

    QTest::keyClick(window->textEditV, Qt::Key_Q);
    verifyPage(window);
    QCOMPARE(frameText(window, window->abstractFrame), QStringLiteral("q"));
    moveTo(window, window->titleFrame->firstPosition());
    QTRY_COMPARE(cifValue(window, QStringLiteral("_publ_section_abstract")), QStringLiteral("q"));
    QCOMPARE(cifValue(window, QStringLiteral("_publ_section_title")), QStringLiteral("A title"));

    // The CIF's own edits reach the same frame.
    const int value = window->textEdit->toPlainText().indexOf(QLatin1String("_publ_section_abstract\n;\nq\n"));
    QVERIFY(value >= 0);
    QTextCursor cursor(window->textEdit->document());
    cursor.setPosition(value + int(qstrlen("_publ_section_abstract\n;\nq")));
    focus(window, window->textEdit);
    window->textEdit->setTextCursor(cursor);
    QTest::keyClick(window->textEdit, Qt::Key_R);
    QTRY_COMPARE(frameText(window, window->abstractFrame), QStringLiteral("qr"));
}

void CifeditPreprintFramesTest::editsReachingAcrossSectionsAreRefused_data()
{
    QTest::addColumn<bool>("previewOnly"); // "View preprint only", else the linked panes
    QTest::addColumn<QString>("edit");
    for (const bool previewOnly : {false, true}) {
        for (const char *edit :
             {"letter", "Backspace", "Delete", "Return", "Ctrl+X", "Cut command", "Ctrl+V", "symbol"}) {
            QTest::newRow(qPrintable(QLatin1String(previewOnly ? "view preprint only: " : "") + QLatin1String(edit)))
                << previewOnly << edit;
        }
    }
}

// A selection from one section into the next is typed over, deleted, cut
// or pasted over: the page keeps its sections and the CIF its text, and the
// CIF pane still reaches the sections. With the panes linked the selection
// leaves the preprint read-only; in "View preprint only", where the body
// sections are editable, the edit is refused and the status bar says why.
void CifeditPreprintFramesTest::editsReachingAcrossSectionsAreRefused()
{
    QFETCH(bool, previewOnly);
    QFETCH(QString, edit);
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("a.cif"), paperCif(fieldAbstract)));
    QVERIFY(window->abstractFrame);
    QTextFrame *from = window->titleFrame;
    QTextFrame *to = window->abstractFrame;
    if (previewOnly) {
        window->setMode(window->modeSixAction);
        from = bodyContentsFrame(window, 1);
        to = bodyContentsFrame(window, 2);
        QVERIFY(from && to);
    }
    const QString cif = window->textEdit->toPlainText();
    const QString page = window->textEditV->toPlainText();
    const int frames = window->textEditV->document()->rootFrame()->childFrames().size();
    QApplication::clipboard()->setText(QStringLiteral("pasted"));
    focus(window, window->textEditV);
    moveTo(window, from->firstPosition() + 2);
    QTextCursor across = window->textEditV->textCursor();
    across.setPosition(to->firstPosition() + 4, QTextCursor::KeepAnchor);
    window->textEditV->setTextCursor(across);
    QCOMPARE(window->textEditV->isReadOnly(), !previewOnly);

    if (edit == QLatin1String("letter"))
        QTest::keyClick(window->textEditV, Qt::Key_Q);
    else if (edit == QLatin1String("Backspace"))
        QTest::keyClick(window->textEditV, Qt::Key_Backspace);
    else if (edit == QLatin1String("Delete"))
        QTest::keyClick(window->textEditV, Qt::Key_Delete);
    else if (edit == QLatin1String("Return"))
        QTest::keyClick(window->textEditV, Qt::Key_Return);
    else if (edit == QLatin1String("Ctrl+X"))
        QTest::keySequence(window->textEditV, QKeySequence::Cut);
    else if (edit == QLatin1String("Cut command"))
        window->editCutAction->trigger();
    else if (edit == QLatin1String("Ctrl+V"))
        QTest::keySequence(window->textEditV, QKeySequence::Paste);
    else
        window->insertSymbol(QStringLiteral("\u03b1"));

    QCOMPARE(window->textEditV->toPlainText(), page);
    QCOMPARE(window->textEditV->document()->rootFrame()->childFrames().size(), frames);
    if (previewOnly)
        QVERIFY(window->statusBar()->currentMessage().contains(QLatin1String("beyond one section")));
    verifyPage(window);
    if (previewOnly)
        window->setMode(window->modeOneAction);
    QTest::qWait(50);
    QCOMPARE(window->textEdit->toPlainText(), cif);
    typeInCifAbstract(window);
    QTRY_VERIFY2(frameText(window, window->abstractFrame).contains(QLatin1String("The firstz abstract.")),
                 qPrintable(frameText(window, window->abstractFrame)));
}

// Undo in the preprint takes back the author's edits, not the building of
// the page.
void CifeditPreprintFramesTest::undoStopsAtTheBuiltPage()
{
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("a.cif"), paperCif(fieldAbstract)));
    QVERIFY(window->abstractFrame);
    const QString page = window->textEditV->toPlainText();
    focus(window, window->textEditV);
    moveTo(window, window->abstractFrame->firstPosition() + 2);
    for (int i = 0; i < 20; ++i)
        QTest::keyClick(window->textEditV, Qt::Key_Z, Qt::ControlModifier);
    QTest::qWait(50);
    QCOMPARE(window->textEditV->toPlainText(), page);
    verifyPage(window);
    QCOMPARE(cifValue(window, QStringLiteral("_publ_section_abstract")), QStringLiteral("The first abstract."));
}

// A section frame that has left the page all the same (the document deletes
// a removed frame) is no longer written: the CIF edit of its item goes in,
// and the window goes on.
void CifeditPreprintFramesTest::aFrameGoneFromThePageIsLeftAlone()
{
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("a.cif"), paperCif(fieldAbstract)));
    QVERIFY(window->abstractFrame);
    QTextCursor frame(window->textEditV->document());
    frame.setPosition(window->abstractFrame->firstPosition() - 1);
    frame.setPosition(window->abstractFrame->lastPosition() + 1, QTextCursor::KeepAnchor);
    frame.removeSelectedText();
    QVERIFY(!window->abstractFrame);
    typeInCifAbstract(window);
    QTest::qWait(200);
    QVERIFY(window->textEditV->toPlainText().contains(QLatin1String("A title")));
}

KESTROW_TEST(CifeditPreprintFramesTest)
#include "cifeditpreprintframestest.moc"
