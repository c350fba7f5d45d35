#include "app/cifedit.h"
#include "dialogs/ciftextedit.h"
#include "dialogs/findrepform.h"
#include "dialogs/htmtextedit.h"
#include "dialogs/logform.h"

#include "preprintpanes.h"
#include "testrunner.h"
#include "windowfixture.h"

#include <algorithm>

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextFrame>

using namespace preprintPanes;

namespace
{

const QByteArray bodyLoop("\nloop_\n_publ_body_element\n_publ_body_title\n_publ_body_contents\n"
                          "section Introduction\n;\nFirst text.\n;\nsection 'Results'\n;\nSecond text.\n;\n");

const QString blockQuestion = QStringLiteral(
    "Would you like to run a wizard to create the missing items, \nor just add a new block of trov data items to "
    "the CIF?");

// The frame of block that shows the body-row frame name.
QTextFrame *bodyFrameNamed(cifedit *window, const QString &name)
{
    for (const Cifblock &block : window->datablocks) {
        for (const CifHtmFrame &shown : block.frames) {
            if (shown.dataName == name)
                return shown.frame;
        }
    }
    return nullptr;
}

int bodyFrameCount(cifedit *window)
{
    int count = 0;
    for (const Cifblock &block : window->datablocks) {
        for (const CifHtmFrame &shown : block.frames)
            count += shown.dataName.startsWith(QLatin1String("_publ_body_")) ? 1 : 0;
    }
    return count;
}

} // namespace

class CifeditSyncBackTest : public QObject
{
    Q_OBJECT

private slots:
    void findReplaceInAFrameWritesItsItem_data();
    void findReplaceInAFrameWritesItsItem();
    void typedCharactersWrittenBack_data();
    void typedCharactersWrittenBack();
    void leavingViewPreprintOnlyWritesTheEditedSections();
    void keyCopiedByTheKeyHookIsNotHandedOver();
    void editableWhereTheCursorIs_data();
    void editableWhereTheCursorIs();
    void missingAuthorsOrContactAreAdded_data();
    void missingAuthorsOrContactAreAdded();
    void itemLinkUnderTheCursor_data();
    void itemLinkUnderTheCursor();
    void noPublicationBlockAsks_data();
    void noPublicationBlockAsks();
    void spreadPublicationItemsAreGatheredFirst();
    void refusedWriteAddsNoSecondItem();
    void bodyRowFrameEditLandsInItsCell();
    void cifEditOfTheBodyRewritesItsRows();
    void mismatchedTagsInABodyTitleKeepItsFrame();
};

void CifeditSyncBackTest::findReplaceInAFrameWritesItsItem_data()
{
    QTest::addColumn<QByteArray>("extra"); // CIF text after the abstract
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("found");
    QTest::addColumn<QString>("dataName");
    QTest::addColumn<QString>("written"); // the item's value then holds it
    QTest::newRow("abstract") << QByteArray() << "C" << "first" << "_publ_section_abstract"
                              << "The second abstract.";
    QTest::newRow("figure captions, without the figure labels")
        << QByteArray("\n_publ_section_figure_captions\n;\nThe molecule.\n\nThe packing.\n;") << "C" << "packing"
        << "_publ_section_figure_captions" << "The second.";
    QTest::newRow("a body section, while the find window has the focus")
        << bodyLoop << "CE" << "Second" << "_publ_body_contents" << "second text.";
}

// A replacement made by the find window in a preprint frame is written
// into the frame's item at once.
void CifeditSyncBackTest::findReplaceInAFrameWritesItsItem()
{
    QFETCH(QByteArray, extra);
    QFETCH(QString, mode);
    QFETCH(QString, found);
    QFETCH(QString, dataName);
    QFETCH(QString, written);
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("a.cif"), paperCif(fieldAbstract + extra)));
    if (mode != QLatin1String("C"))
        window->buildCPreprint(mode, QString());
    focus(window, window->textEditV);
    moveTo(window, window->titleFrame->firstPosition());
    window->findrep();
    auto *dialog = qobject_cast<findRepForm *>(window->findDialog.data());
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Find/replace in PREPRINT"));
    dialog->findField()->setText(found);
    dialog->replaceField()->setText(QStringLiteral("second"));
    dialog->findStr();
    dialog->repStr();
    QTRY_VERIFY2(cifValue(window, dataName).endsWith(written), qPrintable(cifValue(window, dataName)));
    QVERIFY(!cifValue(window, dataName).contains(QLatin1String("Figure")));
    QVERIFY(window->textEdit->toPlainText().contains(QLatin1String("_publ_section_title\n;\nA title\n;")));
}

void CifeditSyncBackTest::typedCharactersWrittenBack_data()
{
    QTest::addColumn<QByteArray>("head"); // the CIF's first line
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::addColumn<bool>("noted"); // the log names the euro sign
    const QString typed = QString("\u00B5 = 2.1 mm\u207B\u00B9, 5 \u20AC");
    QTest::newRow("CIF 1.1") << QByteArray("#\\#CIF_1.1\n") << typed << "\\m = 2.1 mm^-1^, 5 \\\\u008364" << true;
    QTest::newRow("CIF 2.0") << QByteArray("#\\#CIF_2.0\n") << typed << QString("\\m = 2.1 mm^-1^, 5 \u20AC") << false;
}

// Characters typed into the preprint reach the CIF as pasted ones do: CIF
// markup where CIF has it, the character itself in a CIF 2.0 file, and in a
// CIF 1.1 file its numeric code, with a log line for one outside the known
// set. The file saved holds it, and so does the file reopened, with no
// error of the reader; the preprint shows the character.
void CifeditSyncBackTest::typedCharactersWrittenBack()
{
    QFETCH(QByteArray, head);
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QFETCH(bool, noted);
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("a.cif"), head + paperCif(fieldAbstract)));
    retype(window, window->abstractFrame, typed);
    QTRY_COMPARE(cifValue(window, QStringLiteral("_publ_section_abstract")), written);
    // The background converter's note reaches the log on the window's turn.
    const QString note = QStringLiteral("The character U+20AC \"\u20AC\" has no CIF code, and a CIF 1.1 file may "
                                        "hold only ASCII: it is written as its numeric code \\\\u008364; write "
                                        "it another way, or make the file a CIF 2.0 file");
    if (noted)
        QTRY_VERIFY(window->logWindow->logText().contains(note));
    QTest::qWait(50);
    QVERIFY(window->logWindow->logText().count(note) == (noted ? 1 : 0));
    QVERIFY(window->save());
    QFile saved(window->currentFile);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    QCOMPARE(std::all_of(bytes.cbegin(), bytes.cend(), [](char c) { return uchar(c) < 0x80; }), noted);
    window->logWindow->delMessages();
    QVERIFY(window->loadFile(window->currentFile));
    QCOMPARE(cifValue(window, QStringLiteral("_publ_section_abstract")), written);
    const QString log = window->logWindow->logText();
    QVERIFY2(!log.contains(QLatin1String("ERROR")) && !log.contains(QLatin1String("has no CIF code")), qPrintable(log));
    QVERIFY2(frameText(window, window->abstractFrame).contains(QStringLiteral("5 \u20AC")),
             qPrintable(frameText(window, window->abstractFrame)));
}

// In "View preprint only" edits stay in the preprint; leaving the mode
// writes the sections that were edited, and only those.
void CifeditSyncBackTest::leavingViewPreprintOnlyWritesTheEditedSections()
{
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("a.cif"), paperCif(" 'A quoted abstract.'")));
    window->setMode(window->modeSixAction);
    QCOMPARE(window->navigationMode, 6);
    const QString before = window->textEdit->toPlainText();
    retype(window, window->keywordsFrame, QStringLiteral("zinc"));
    retype(window, window->titleFrame, QStringLiteral("New title"));
    moveTo(window, window->abstractFrame->firstPosition());
    QTest::qWait(50);
    QCOMPARE(window->textEdit->toPlainText(), before);

    window->setMode(window->modeOneAction);
    QCOMPARE(cifValue(window, QStringLiteral("_publ_section_keywords")), QStringLiteral("zinc"));
    QCOMPARE(cifValue(window, QStringLiteral("_publ_section_title")), QStringLiteral("New title"));
    QVERIFY(window->textEdit->toPlainText().contains(QLatin1String("_publ_section_abstract 'A quoted abstract.'")));
}

// A key that the key hook already copied into the CIF is not converted and
// written a second time; the next edit is.
void CifeditSyncBackTest::keyCopiedByTheKeyHookIsNotHandedOver()
{
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("a.cif"), paperCif(fieldAbstract)));
    const QString before = window->textEdit->toPlainText();
    focus(window, window->textEditV);
    moveTo(window, window->abstractFrame->lastPosition());
    window->keystrokeMirrored = true;
    window->textEditV->insertPlainText(QStringLiteral("x"));
    QTest::qWait(50);
    QCOMPARE(window->textEdit->toPlainText(), before);
    QVERIFY(!window->keystrokeMirrored);
    window->textEditV->insertPlainText(QStringLiteral("y"));
    QTRY_COMPARE(cifValue(window, QStringLiteral("_publ_section_abstract")), QStringLiteral("The first abstract.xy"));
}

void CifeditSyncBackTest::editableWhereTheCursorIs_data()
{
    QTest::addColumn<QString>("frame");
    QTest::addColumn<bool>("suspended");
    QTest::addColumn<bool>("viewOnly");
    QTest::addColumn<bool>("editable");
    QTest::addColumn<QString>("selectedLine"); // the CIF line then selected; empty: not checked
    QTest::newRow("title") << "title" << false << false << true << "";
    QTest::newRow("title, updates suspended: its item is selected")
        << "title" << true << false << false << "_publ_section_title";
    QTest::newRow("computing details") << "computing" << false << false << false << "";
    QTest::newRow("view preprint only: the title") << "title" << false << true << true << "";
    QTest::newRow("view preprint only: the computing details") << "computing" << false << true << false << "";
}

// The preprint may be edited only inside the paper's own texts, and only
// while its edits can reach the CIF.
void CifeditSyncBackTest::editableWhereTheCursorIs()
{
    QFETCH(QString, frame);
    QFETCH(bool, suspended);
    QFETCH(bool, viewOnly);
    QFETCH(bool, editable);
    QFETCH(QString, selectedLine);
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("a.cif"), paperCif(fieldAbstract)));
    if (viewOnly)
        window->setMode(window->modeSixAction);
    window->updatesSuspended = suspended;
    QTextFrame *target = frame == QLatin1String("title") ? window->titleFrame : window->computingFrame;
    QVERIFY(target);
    focus(window, window->textEditV);
    moveTo(window, window->abstractFrame->firstPosition());
    moveTo(window, target->firstPosition());
    QCOMPARE(!window->textEditV->isReadOnly(), editable);
    if (!selectedLine.isEmpty())
        QCOMPARE(window->textEdit->textCursor().block().text(), selectedLine);
}

void CifeditSyncBackTest::missingAuthorsOrContactAreAdded_data()
{
    QTest::addColumn<QString>("frame");
    QTest::addColumn<QString>("start"); // how the CIF then begins
    QTest::addColumn<QString>("logged");
    QTest::newRow("authors: the loop skeleton")
        << "authors"
        << "data_p\n\n\n# Loop of author details\n\nloop_\n_publ_author_name\n_publ_author_address\n"
           "_publ_author_footnote\n'?'\n;\nDepartment\n"
        << "";
    QTest::newRow("contact e-mail") << "contact"
                                    << "data_p\n\n\n_publ_contact_author_email\n;\n?\n;\n#Added by Kestrow\n\n\n"
                                    << "Added data item _publ_contact_author_email to data block p";
}

// Entering the authors or contact frame of a paper that lacks the item
// adds it to the publication block and offers the paper wizard.
void CifeditSyncBackTest::missingAuthorsOrContactAreAdded()
{
    QFETCH(QString, frame);
    QFETCH(QString, start);
    QFETCH(QString, logged);
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("a.cif"), paperCif(fieldAbstract)));
    QTextFrame *target = frame == QLatin1String("authors") ? window->authorsFrame : window->contactEmailFrame;
    const int asked = fixture.answers.asked.size();
    focus(window, window->textEditV);
    moveTo(window, target->firstPosition());
    QVERIFY2(window->textEdit->toPlainText().startsWith(start), qPrintable(window->textEdit->toPlainText()));
    QCOMPARE(fixture.answers.texts().mid(asked),
             QStringList{QStringLiteral("Would you like to run the trovWizard\nto enter the author details?")});
    QVERIFY(window->textEditV->isReadOnly());
    if (!logged.isEmpty())
        QVERIFY(window->logWindow->logText().contains(logged));
    QVERIFY(!window->logWindow->logText().contains(QLatin1String("Added data item _publ_author_name")));
}

void CifeditSyncBackTest::itemLinkUnderTheCursor_data()
{
    QTest::addColumn<QString>("href");
    QTest::addColumn<QString>("added"); // empty: the CIF stays as it was
    QTest::addColumn<bool>("asked");    // the value dialog opens
    QTest::newRow("a single item the block lacks: added and asked for")
        << "p _diffrn_ambient_temperature" << "data_p\n\n\n_diffrn_ambient_temperature   ?\n#Added by Kestrow\n"
        << true;
    QTest::newRow("an item holding '?': asked for") << "p _exptl_crystal_colour" << "" << true;
    QTest::newRow("a looped item the block lacks") << "p _atom_site_label" << "" << false;
    QTest::newRow("a name no dictionary defines") << "p _kestrow_no_such_item" << "" << false;
}

// An item link in a generated part of the preprint leads to its item in
// the CIF: a missing one the dictionary knows is added, and an unknown
// value is asked for.
void CifeditSyncBackTest::itemLinkUnderTheCursor()
{
    QFETCH(QString, href);
    QFETCH(QString, added);
    QFETCH(bool, asked);
    windowFixture fixture;
    cifedit *window = fixture.open(
        fixture.file(QStringLiteral("a.cif"), paperCif(fieldAbstract + "\n_exptl_crystal_colour ?")));
    window->writeToFrame(window->supTablesFrame, QStringLiteral("<a href=\"%1\">Item</a>").arg(href), 0);
    const QString before = window->textEdit->toPlainText();
    focus(window, window->textEditV);
    moveTo(window, window->supTablesFrame->firstPosition() + 2);
    QVERIFY(window->textEditV->isReadOnly());
    if (added.isEmpty()) {
        QCOMPARE(window->textEdit->toPlainText(), before);
    } else {
        QVERIFY2(window->textEdit->toPlainText().startsWith(added), qPrintable(window->textEdit->toPlainText()));
        QVERIFY(window->logWindow->logText().contains(QLatin1String("Added data item ") + href.mid(2) +
                                                      QLatin1String(" to data block p")));
    }
    QCOMPARE(window->inputWizWindow && window->inputWizWindow->isVisible(), asked);
}

void CifeditSyncBackTest::noPublicationBlockAsks_data()
{
    QTest::addColumn<bool>("typed"); // an edit of the abstract, else the cursor entering the authors frame
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("blockAdded");
    QTest::newRow("edit, cancelled: the CIF stays, the lost edit is logged") << true << 2 << false;
    QTest::newRow("edit, insert block only: the block holds the edit") << true << 1 << true;
    QTest::newRow("edit, run wizard: the block holds the edit") << true << 0 << true;
    QTest::newRow("authors frame, insert block only") << false << 1 << true;
    QTest::newRow("authors frame, cancelled") << false << 2 << false;
}

// A paper item that has no publication block to go into asks whether to
// run the wizard or only add the block, and does what the answer says.
void CifeditSyncBackTest::noPublicationBlockAsks()
{
    QFETCH(bool, typed);
    QFETCH(int, answer);
    QFETCH(bool, blockAdded);
    windowFixture fixture;
    // A short communication: its build gives the CIF no body sections, and
    // so no publication items.
    cifedit *window = fixture.open(fixture.file(QStringLiteral("x.cif"), QByteArray("data_x\n") + formattedRecord() +
                                                                             QByteArray("_cell_length_a 5\n") +
                                                                             shortCommunication));
    const QString before = window->textEdit->toPlainText();
    const int asked = fixture.answers.asked.size();
    fixture.answers.answers = {answer};
    if (typed) {
        window->updateCif(QStringLiteral("An abstract."), QStringLiteral("BRELK"),
                          QStringLiteral("_publ_section_abstract"));
    } else {
        focus(window, window->textEditV);
        moveTo(window, window->authorsFrame->firstPosition());
    }
    QVERIFY(fixture.answers.asked.size() > asked);
    QCOMPARE(fixture.answers.asked.at(asked).text, blockQuestion);
    QCOMPARE(fixture.answers.asked.at(asked).buttons, QStringList({"Run wizard", "Insert block only", "Cancel"}));
    const QString text = window->textEdit->toPlainText();
    QCOMPARE(text.contains(QLatin1String("data_New_Global_Trov_Block")), blockAdded);
    if (!blockAdded)
        QCOMPARE(text, before);
    if (typed && blockAdded)
        QCOMPARE(cifValue(window, QStringLiteral("_publ_section_abstract")), QStringLiteral("An abstract."));
    if (typed && !blockAdded)
        QVERIFY(window->logWindow->logText().contains(
            QLatin1String("The preprint edit of _publ_section_abstract was not written into the CIF")));
    if (answer == 0)
        QVERIFY(window->trovWizWindow);
}

// A missing paper item while the paper's items are spread over two blocks:
// the items are gathered into the first block that holds some, and the edit
// is written there.
void CifeditSyncBackTest::spreadPublicationItemsAreGatheredFirst()
{
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(
        QStringLiteral("a.cif"), paperCif(fieldAbstract) + "\ndata_q\n_publ_section_comment\n;\nA comment.\n;\n"));
    window->updateCif(QStringLiteral("A synopsis."), QStringLiteral("BRELK"),
                      QStringLiteral("_publ_section_synopsis"));
    const QString text = window->textEdit->toPlainText();
    QCOMPARE(window->getTrovBlock(nullptr), QStringLiteral("p"));
    QCOMPARE(cifValue(window, QStringLiteral("_publ_section_synopsis")), QStringLiteral("A synopsis."));
    QCOMPARE(text.count(QLatin1String("A comment.")), 1);
    QCOMPARE(text.count(QLatin1String("The first abstract.")), 1);
    QVERIFY2(cifedit::withoutPaperType(text).trimmed().endsWith(QLatin1String("data_q")), qPrintable(text));
    QVERIFY(!window->logWindow->logText().contains(QLatin1String("was not written into the CIF")));
}

// An item whose write is refused (its text field is never closed) is not
// added a second time.
void CifeditSyncBackTest::refusedWriteAddsNoSecondItem()
{
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("a.cif"), paperCif(fieldAbstract)));
    QTextCursor cursor = window->textEdit->document()->find(QStringLiteral("_cell_length_a 5"));
    cursor.insertText(QStringLiteral("_publ_section_comment\n;\nNever closed.\n"));
    const QString before = window->textEdit->toPlainText();
    window->updateCif(QStringLiteral("A comment."), QStringLiteral("BRELK"), QStringLiteral("_publ_section_comment"));
    QCOMPARE(window->textEdit->toPlainText(), before);
    QVERIFY(window->logWindow->logText().contains(
        QLatin1String("The preprint edit of _publ_section_comment was not written into the CIF")));
}

// Typing in a body section's frame writes its cell of the _publ_body loop.
void CifeditSyncBackTest::bodyRowFrameEditLandsInItsCell()
{
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("a.cif"), paperCif(fieldAbstract + bodyLoop)));
    window->buildCPreprint(QStringLiteral("CE"), QString());
    QTextFrame *second = bodyFrameNamed(window, QStringLiteral("_publ_body_contents_2"));
    QVERIFY(second);
    retype(window, second, QStringLiteral("Rewritten."));
    QTRY_VERIFY2(window->textEdit->toPlainText().contains(QLatin1String("section 'Results'\n;\nRewritten.\n;")),
                 qPrintable(window->textEdit->toPlainText()));
    QVERIFY(window->textEdit->toPlainText().contains(QLatin1String("section Introduction\n;\nFirst text.\n;")));
}

// Typing in a body value of the CIF rewrites that row's frame; a new row
// lays the body out again.
void CifeditSyncBackTest::cifEditOfTheBodyRewritesItsRows()
{
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("a.cif"), paperCif(fieldAbstract + bodyLoop)));
    window->buildCPreprint(QStringLiteral("CE"), QString());
    QCOMPARE(bodyFrameCount(window), 4);
    focus(window, window->textEdit);
    QTextCursor cursor = window->textEdit->document()->find(QStringLiteral("Second"));
    window->textEdit->setTextCursor(cursor);
    window->textEdit->insertPlainText(QStringLiteral("Other"));
    QTRY_VERIFY2(frameText(window, bodyFrameNamed(window, QStringLiteral("_publ_body_contents_2")))
                     .remove(QChar(0x2323))
                     .remove(QChar::ObjectReplacementCharacter)
                     .contains(QLatin1String("Other text.")),
                 qPrintable(frameText(window, bodyFrameNamed(window, QStringLiteral("_publ_body_contents_2")))));

    cursor = window->textEdit->document()->find(QStringLiteral("_cell_length_a"));
    cursor.setPosition(cursor.selectionStart());
    window->textEdit->setTextCursor(cursor);
    window->textEdit->insertPlainText(QStringLiteral("section Discussion\n;\nThird text.\n;\n"));
    cursor = window->textEdit->document()->find(QStringLiteral("Third"));
    cursor.clearSelection();
    window->textEdit->setTextCursor(cursor);
    QTRY_COMPARE(bodyFrameCount(window), 6);
    QVERIFY(frameText(window, bodyFrameNamed(window, QStringLiteral("_publ_body_contents_3")))
                .contains(QLatin1String("Third text.")));
}

// A body title whose bold tags do not pair up is reported and leaves the
// title frame as it was.
void CifeditSyncBackTest::mismatchedTagsInABodyTitleKeepItsFrame()
{
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("a.cif"), paperCif(fieldAbstract + bodyLoop)));
    window->buildCPreprint(QStringLiteral("CE"), QString());
    QTextFrame *title = bodyFrameNamed(window, QStringLiteral("_publ_body_title_2"));
    const QString shown = frameText(window, title);
    focus(window, window->textEdit);
    QTextCursor cursor = window->textEdit->document()->find(QStringLiteral("Results"));
    cursor.setPosition(cursor.selectionStart());
    window->textEdit->setTextCursor(cursor);
    window->textEdit->insertPlainText(QStringLiteral("<b>"));
    QTRY_VERIFY(window->logWindow->logText().contains(QLatin1String("Syntax error in _publ_body_title - see log")));
    QCOMPARE(frameText(window, title), shown);
}

KESTROW_TEST(CifeditSyncBackTest)
#include "cifeditsyncbacktest.moc"
