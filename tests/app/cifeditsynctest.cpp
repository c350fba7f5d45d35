#include "app/cifedit.h"
#include "dialogs/ciftextedit.h"
#include "dialogs/htmtextedit.h"
#include "dialogs/logform.h"

#include "preprintpanes.h"
#include "testrunner.h"
#include "windowfixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QDate>
#include <QRegularExpression>
#include <QTest>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QUrl>

using namespace preprintPanes;

namespace
{

// Receives the links the program hands to the desktop's browser.
class browserStub : public QObject
{
    Q_OBJECT
public:
    QStringList opened;
public slots:
    void open(const QUrl &url) { opened.append(url.toString()); }
};

} // namespace

class CifeditSyncTest : public QObject
{
    Q_OBJECT

private slots:
    void cifEditRewritesItsFrame();
    void deletionsReachTheFrame_data();
    void deletionsReachTheFrame();
    void frameEditWritesItsItem_data();
    void frameEditWritesItsItem();
    void passingThroughAFrameWritesNothing();
    void hardCharactersComeBack();
    void refusedEditIsLogged();
    void bodyCellsOfTheLoop_data();
    void bodyCellsOfTheLoop();
    void missingItemIsAddedWithTheEdit();
    void placeholderIsNoPartOfTheValue();
    void typingReplacesThePlaceholder_data();
    void typingReplacesThePlaceholder();
    void webLinksOpenInTheBrowser();
    void undoLeavesThePanesAgreeing_data();
    void undoLeavesThePanesAgreeing();
};

// Editing the abstract in the CIF pane rewrites the abstract frame once the
// timer fires; the same edit made while the CIF pane has no focus does not.
void CifeditSyncTest::cifEditRewritesItsFrame()
{
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("a.cif"), paperCif(fieldAbstract)));
    QVERIFY(window->abstractFrame);
    QVERIFY(frameText(window, window->abstractFrame).contains(QLatin1String("The first abstract.")));

    focus(window, window->textEdit);
    QTextCursor cursor = window->textEdit->document()->find(QStringLiteral("first"));
    window->textEdit->setTextCursor(cursor);
    window->textEdit->insertPlainText(QStringLiteral("changed"));
    QTRY_VERIFY2(frameText(window, window->abstractFrame).contains(QLatin1String("The changed abstract.")),
                 qPrintable(frameText(window, window->abstractFrame)));
    QCOMPARE(window->blockComboBox->currentText(), QStringLiteral("p"));

    focus(window, window->textEditV);
    cursor = window->textEdit->document()->find(QStringLiteral("changed"));
    cursor.insertText(QStringLiteral("unseen"));
    QTest::qWait(50);
    QVERIFY(frameText(window, window->abstractFrame).contains(QLatin1String("The changed abstract.")));
}

void CifeditSyncTest::deletionsReachTheFrame_data()
{
    QTest::addColumn<QString>("deletion");
    QTest::newRow("Delete") << "Delete";
    QTest::newRow("Ctrl+Delete") << "Ctrl+Delete";
    QTest::newRow("a selection made backwards, cut") << "cut";
}

// Deletions that leave the CIF cursor where it was reach the preprint as
// typing and Backspace do.
void CifeditSyncTest::deletionsReachTheFrame()
{
    QFETCH(QString, deletion);
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("a.cif"), paperCif(fieldAbstract)));
    QVERIFY(window->abstractFrame);
    focus(window, window->textEdit);
    QTextCursor cursor = window->textEdit->document()->find(QStringLiteral("first"));
    if (deletion == QLatin1String("cut")) {
        cursor.setPosition(cursor.selectionEnd() + 1);
        cursor.setPosition(cursor.position() - 6, QTextCursor::KeepAnchor);
    } else {
        cursor.setPosition(cursor.selectionStart());
    }
    window->textEdit->setTextCursor(cursor);
    QTest::qWait(20);
    const int at = window->textEdit->textCursor().position();
    if (deletion == QLatin1String("Delete")) {
        for (int i = 0; i < 6; ++i)
            QTest::keyClick(window->textEdit, Qt::Key_Delete);
    } else if (deletion == QLatin1String("Ctrl+Delete")) {
        QTest::keySequence(window->textEdit, QKeySequence::DeleteEndOfWord);
    } else {
        QTest::keySequence(window->textEdit, QKeySequence::Cut);
    }
    QCOMPARE(window->textEdit->textCursor().position(), at);
    QVERIFY2(!cifValue(window, QStringLiteral("_publ_section_abstract")).contains(QLatin1String("first")),
             qPrintable(cifValue(window, QStringLiteral("_publ_section_abstract"))));
    QTRY_VERIFY2(!frameText(window, window->abstractFrame).contains(QLatin1String("first")),
                 qPrintable(frameText(window, window->abstractFrame)));
    QCOMPARE(frameText(window, window->abstractFrame).simplified(),
             cifValue(window, QStringLiteral("_publ_section_abstract")).simplified());
}

void CifeditSyncTest::frameEditWritesItsItem_data()
{
    QTest::addColumn<QString>("frame");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written"); // the item as the CIF then holds it
    QTest::newRow("abstract") << "abstract" << "A new abstract."
                              << "_publ_section_abstract\n;\nA new abstract.\n;\n";
    QTest::newRow("keywords emptied: the null value") << "keywords" << "" << "_publ_section_keywords\n.\n";
    QTest::newRow("title") << "title" << "Another title" << "_publ_section_title\n;\nAnother title\n;\n";
}

// Typing in a section frame writes the converted text into its item.
void CifeditSyncTest::frameEditWritesItsItem()
{
    QFETCH(QString, frame);
    QFETCH(QString, typed);
    QFETCH(QString, written);
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("a.cif"), paperCif(fieldAbstract)));
    QTextFrame *target = frame == QLatin1String("abstract")   ? window->abstractFrame
                         : frame == QLatin1String("keywords") ? window->keywordsFrame
                                                              : window->titleFrame;
    QVERIFY(target);
    retype(window, target, typed);
    QTRY_VERIFY2(window->textEdit->toPlainText().contains(written), qPrintable(window->textEdit->toPlainText()));
    QVERIFY(window->textEdit->toPlainText().contains(QLatin1String("_cell_length_a 5")));
}

// Moving the preprint cursor through a frame that was not edited leaves its
// item as written, even where a write would lay it out anew.
void CifeditSyncTest::passingThroughAFrameWritesNothing()
{
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("a.cif"), paperCif(" 'A quoted abstract.'")));
    const QString before = window->textEdit->toPlainText();
    focus(window, window->textEditV);
    for (QTextFrame *frame : {window->titleFrame, window->abstractFrame, window->keywordsFrame}) {
        QTextCursor cursor(window->textEditV->document());
        for (int position = frame->firstPosition(); position <= frame->lastPosition(); ++position) {
            cursor.setPosition(position);
            window->textEditV->setTextCursor(cursor);
        }
    }
    QTest::qWait(100);
    QCOMPARE(window->textEdit->toPlainText(), before);

    // An edit of one frame writes that item only.
    retype(window, window->keywordsFrame, QStringLiteral("zinc"));
    QTRY_COMPARE(cifValue(window, QStringLiteral("_publ_section_keywords")), QStringLiteral("zinc"));
    QVERIFY(window->textEdit->toPlainText().contains(QLatin1String("_publ_section_abstract 'A quoted abstract.'")));
}

// A line of characters that need codes in a CIF, typed into a frame, is
// written into the item and shown again, unchanged, by a new build.
void CifeditSyncTest::hardCharactersComeBack()
{
    const QString line = QStringLiteral("\u03b1\u03b2 \u00e9\u00fc a~b x^2 back\\slash a<b & c");
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("a.cif"), paperCif(fieldAbstract)));
    retype(window, window->abstractFrame, line);
    QTRY_VERIFY(!window->textEdit->toPlainText().contains(QLatin1String("The first abstract.")));
    editsLanded(window);
    window->buildCPreprint(QStringLiteral("C"), QString());
    QCOMPARE(frameText(window, window->abstractFrame).trimmed(), line);
}

// An edit that cannot reach the CIF says so in the log.
void CifeditSyncTest::refusedEditIsLogged()
{
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("a.cif"), paperCif(fieldAbstract)));
    const QString before = window->textEdit->toPlainText();
    window->updatesSuspended = true;
    retype(window, window->abstractFrame, QStringLiteral("Lost?"));
    QTRY_VERIFY(window->logWindow->logText().contains(
        QLatin1String("The preprint edit of _publ_section_abstract was not written into the CIF")));
    QCOMPARE(window->textEdit->toPlainText(), before);

}

void CifeditSyncTest::bodyCellsOfTheLoop_data()
{
    QTest::addColumn<QString>("dataName");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("written"); // empty: the CIF stays as it was
    QTest::newRow("title: one line without bold, as a text field on its own line")
        << "_publ_body_title_2" << "New <b>title</b>\nline"
        << "section \n;\nNew title line\n;\n;\nSecond text.";
    QTest::newRow("contents replace the old text field")
        << "_publ_body_contents_1" << "Other text."
        << "section Introduction\n;\nOther text.\n;\nsection";
    QTest::newRow("row 3 of two is appended") << "_publ_body_title_3" << "Third"
                                              << "Second text.\n;\nsection\n;\nThird\n;\n?\n";
    QTest::newRow("row 5 of two") << "_publ_body_title_5" << "Fifth" << "";
    QTest::newRow("row 0") << "_publ_body_title_0" << "None" << "";
    QTest::newRow("the loop's own name") << "_publ_body_contents" << "All" << "";
    QTest::newRow("updates suspended: logged") << "_publ_body_contents_1" << "SUSPENDED" << "";
}

// Body-row frames write into their cell of the _publ_body loop.
void CifeditSyncTest::bodyCellsOfTheLoop()
{
    QFETCH(QString, dataName);
    QFETCH(QString, value);
    QFETCH(QString, written);
    const QByteArray loop("\nloop_\n_publ_body_element\n_publ_body_title\n_publ_body_contents\n"
                          "section Introduction\n;\nFirst text.\n;\nsection 'Results'\n;\nSecond text.\n;");
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("a.cif"), paperCif(fieldAbstract + loop)));
    const QString before = window->textEdit->toPlainText();
    window->updatesSuspended = value == QLatin1String("SUSPENDED");
    window->updateCif(value, QStringLiteral("p"), dataName);
    QCOMPARE(window->logWindow->logText().contains(
                 QLatin1String("CIF updates have been suspended - not updating _publ_body_")),
             window->updatesSuspended);
    if (written.isEmpty())
        QCOMPARE(window->textEdit->toPlainText(), before);
    else
        QVERIFY2(window->textEdit->toPlainText().contains(written), qPrintable(window->textEdit->toPlainText()));
}

// A frame whose item is missing from the publication block gets the item,
// with the edit written into it rather than a placeholder.
void CifeditSyncTest::missingItemIsAddedWithTheEdit()
{
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("a.cif"), paperCif(fieldAbstract)));
    window->updateCif(QStringLiteral("A synopsis."), QStringLiteral("BRELK"),
                      QStringLiteral("_publ_section_synopsis"));
    QCOMPARE(cifValue(window, QStringLiteral("_publ_section_synopsis")), QStringLiteral("A synopsis."));
    QVERIFY(window->logWindow->logText().contains(
        QLatin1String("Added data item _publ_section_synopsis to data block p")));
    QVERIFY(window->textEdit->toPlainText().startsWith(QLatin1String("data_p\n")));
}

// Typing into the placeholder of an empty section writes what was typed,
// never the placeholder itself.
void CifeditSyncTest::placeholderIsNoPartOfTheValue()
{
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("a.cif"), paperCif(" ?")));
    QVERIFY(window->abstractFrame);
    QVERIFY(frameText(window, window->abstractFrame).contains(QLatin1String("(type here to add)")));
    focus(window, window->textEditV);
    QTextCursor end(window->textEditV->document());
    end.setPosition(window->abstractFrame->lastPosition());
    window->textEditV->setTextCursor(end);
    window->textEditV->insertPlainText(QStringLiteral(" My abstract."));
    moveTo(window, 0);
    QTRY_COMPARE(cifValue(window, QStringLiteral("_publ_section_abstract")), QStringLiteral("My abstract."));
}

void CifeditSyncTest::typingReplacesThePlaceholder_data()
{
    QTest::addColumn<QByteArray>("cif");
    QTest::addColumn<QString>("frame");
    QTest::addColumn<QString>("dataName");
    QTest::newRow("an empty abstract") << paperCif(" ?") << "abstract"
                                       << "_publ_section_abstract";
    QTest::newRow("an empty title")
        << paperCif(fieldAbstract).replace("_publ_section_title\n;\nA title\n;", "_publ_section_title ?") << "title"
        << "_publ_section_title";
}

// A click into the placeholder of an empty section, then typing: the typing
// takes the placeholder's place, in the preprint and in the CIF.
void CifeditSyncTest::typingReplacesThePlaceholder()
{
    QFETCH(QByteArray, cif);
    QFETCH(QString, frame);
    QFETCH(QString, dataName);
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("a.cif"), cif));
    QTextFrame *target = frame == QLatin1String("title") ? window->titleFrame : window->abstractFrame;
    QVERIFY(target);
    focus(window, window->textEditV);
    QTextCursor placeholder = window->textEditV->document()->find(QStringLiteral("type here"), target->firstPosition());
    QVERIFY(!placeholder.isNull());
    moveTo(window, placeholder.selectionEnd() - 1); // between "type her" and "e"
    QVERIFY(!window->textEditV->isReadOnly());
    QTest::keyClicks(window->textEditV, QStringLiteral("Iron tetranitride"));
    QCOMPARE(frameText(window, target).trimmed(), QStringLiteral("Iron tetranitride"));
    moveTo(window, window->keywordsFrame->firstPosition());
    QTRY_COMPARE(cifValue(window, dataName), QStringLiteral("Iron tetranitride"));
}

// Web links open in the browser whether secure or not; other links do not.
void CifeditSyncTest::webLinksOpenInTheBrowser()
{
    browserStub browser;
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &browser, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &browser, "open");
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("a.cif"), paperCif(fieldAbstract)));
    for (const char *href : {"http://example.org/a", "https://example.org/b", "ftp://example.org/c", "bbr001"})
        window->textEditV_anchorClicked(QPoint(), QLatin1String(href));
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QCOMPARE(browser.opened, QStringList({"http://example.org/a", "https://example.org/b"}));
}

void CifeditSyncTest::undoLeavesThePanesAgreeing_data()
{
    QTest::addColumn<QString>("cif");
    QTest::addColumn<QString>("dataName");
    QTest::addColumn<QString>("value"); // as the CIF holds it; its last character is retyped
    QTest::addColumn<bool>("typedInPreprint"); // the edit made in the preprint, else in the CIF pane
    QTest::addColumn<bool>("inPreprint"); // undo and redo with the focus in the preprint
    const QString sample = QStringLiteral(KESTROW_SOURCE_DIR "/examples/sample.cif");
    const QString mr = QStringLiteral("_chemical_formula_weight");
    const QString abstract = QStringLiteral("_publ_section_abstract");
    QTest::newRow("sample, Mr, Ctrl+Z in the preprint") << sample << mr << "231.24" << false << true;
    QTest::newRow("sample, Mr, Ctrl+Z in the CIF pane") << sample << mr << "231.24" << false << false;
    QTest::newRow("abstract, Ctrl+Z in the preprint") << QString() << abstract << "The first abstract." << false
                                                      << true;
    QTest::newRow("abstract, Ctrl+Z in the CIF pane") << QString() << abstract << "The first abstract." << false
                                                      << false;
    QTest::newRow("abstract typed in the preprint, Ctrl+Z there")
        << QString() << abstract << "The first abstract." << true << true;
    QTest::newRow("abstract typed in the preprint, Ctrl+Z in the CIF pane")
        << QString() << abstract << "The first abstract." << true << false;
    const QString shared = testrunner::sharedFixtures(QStringLiteral("cif"));
    if (shared.isEmpty())
        return;
    QTest::newRow("submission form, Mr, Ctrl+Z in the preprint")
        << shared + QStringLiteral("/1000000_zunaC-submission-form.cif") << mr << "322.13" << false << true;
    QTest::newRow("publication and structure blocks, Mr, Ctrl+Z in the preprint")
        << shared + QStringLiteral("/at2246.cif") << mr << "316.75" << false << true;
}

// A value changed in one pane, then Undo and Redo with the focus in either
// pane: every step leaves the preprint showing the CIF's value, steps back
// to the value as it was, and no further, and forward again.
void CifeditSyncTest::undoLeavesThePanesAgreeing()
{
    QFETCH(QString, cif);
    QFETCH(QString, dataName);
    QFETCH(QString, value);
    QFETCH(bool, typedInPreprint);
    QFETCH(bool, inPreprint);
    windowFixture fixture;
    // A CIF that names no journal asks for the kind of paper: a full paper.
    fixture.answers.onDialog = [](QDialog *) { return 1; };
    cifedit *window = fixture.open(cif.isEmpty() ? fixture.file(QStringLiteral("a.cif"), paperCif(fieldAbstract)) : cif);
    const auto cifShows = [window, &dataName]() { return cifValue(window, dataName).simplified(); };
    // The value as a whole: 231.2 is not shown by 231.24.
    const auto preprintShows = [window](const QString &shown) {
        return window->textEditV->toPlainText().simplified().contains(QRegularExpression(
            QStringLiteral("(?<![\\w.])") + QRegularExpression::escape(shown) + QStringLiteral("(?![\\w.])")));
    };
    QCOMPARE(cifShows(), value);
    QVERIFY(preprintShows(value));

    QTextEdit *edited = typedInPreprint ? static_cast<QTextEdit *>(window->textEditV) : window->textEdit;
    focus(window, edited);
    QTextCursor cursor = edited->document()->find(value);
    QVERIFY(!cursor.isNull());
    cursor.setPosition(cursor.selectionEnd());
    edited->setTextCursor(cursor);
    QTest::keyClick(edited, Qt::Key_Backspace);
    // A number stays a number: its last digit is retyped as another.
    const QChar last = value.at(value.size() - 1);
    const QString typed = !last.isDigit() ? QStringLiteral("!") : last == QLatin1Char('7') ? QStringLiteral("8") : QStringLiteral("7");
    QTest::keyClicks(edited, typed);
    // Leaving the frame hands the edit over.
    if (typedInPreprint)
        moveTo(window, 0);
    const QString changed = value.left(value.size() - 1) + typed;
    QTRY_COMPARE(cifShows(), changed);
    QTRY_VERIFY2(preprintShows(changed), qPrintable(window->textEditV->toPlainText()));

    QWidget *pane = inPreprint ? static_cast<QWidget *>(window->textEditV) : window->textEdit;
    focus(window, pane);
    QStringList seen{cifShows()};
    for (int step = 0; step < 4 && cifShows() != value; ++step) {
        QTest::keyClick(pane, Qt::Key_Z, Qt::ControlModifier);
        QTest::qWait(20);
        QTRY_VERIFY2(preprintShows(cifShows()), qPrintable(cifShows() + QStringLiteral(" not in:\n") +
                                                            window->textEditV->toPlainText()));
        seen << cifShows();
    }
    QVERIFY2(cifShows() == value, qPrintable(seen.join(QStringLiteral(" | "))));
    // Nothing older to take back: a further Undo brings back nothing undone.
    QTest::keyClick(pane, Qt::Key_Z, Qt::ControlModifier);
    QTest::qWait(20);
    QCOMPARE(cifShows(), value);
    QVERIFY(preprintShows(value));
    QTest::keyClick(pane, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QTRY_VERIFY(cifShows() != value);
    QTRY_VERIFY2(preprintShows(cifShows()), qPrintable(cifShows()));
}

KESTROW_TEST(CifeditSyncTest)
#include "cifeditsynctest.moc"
