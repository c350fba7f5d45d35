/*
 * Drives the main window through its paper commands on small CIFs and checks the result in the
 * preprint, the CIF pane and the dialogs. Each test opens windows through its own windowFixture,
 * and a test that looks at the preprint calls buildCPreprint first, since the mode passed there
 * decides which text items are drawn. The spelling checks go from a made-up word to the frame that
 * should show it, then to the underline in that frame. The preprint spelling test and the image
 * test also copy the CIF text after the build and compare it at the end, because these commands
 * may change the preprint but not the CIF.
 */
#include "app/cifedit.h"
#include "dialogs/ciftextedit.h"
#include "dialogs/htmtextedit.h"
#include "dialogs/insertfig.h"
#include "dialogs/logform.h"
#include "dialogs/refform.h"
#include "dialogs/spellthread.h"
#include "dialogs/trovspell.h"

#include "testrunner.h"
#include "windowfixture.h"

#include <QAction>
#include <QCheckBox>
#include <QColor>
#include <QFile>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <QTemporaryDir>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>

namespace
{

// The entry begins with an author's name, so a plain find for that name selects text that can be
// searched in the reference list.
const QByteArray referencesCif = "data_paper\n"
                                 "_publ_section_references\n"
                                 ";\n"
                                 "Etter, M. C. (1990). Acc. Chem. Res. 23, 120--126.\n"
                                 ";\n";

// Each text item holds a made-up word of its own, which no dictionary knows.
const QByteArray paperCif = "data_paper\n"
                            "_publ_section_title\n"
                            ";\n"
                            "The Qwertitle compound\n"
                            ";\n"
                            "_publ_section_related_literature\n"
                            ";\n"
                            "For qwerrelated work see below.\n"
                            ";\n"
                            "_publ_manuscript_text\n"
                            ";\n"
                            "The qwermanuscript text.\n"
                            ";\n"
                            "_publ_section_comment\n"
                            ";\n"
                            "The qwercomment molecule was refined with SHELXL.\n"
                            ";\n"
                            "_publ_section_abstract\n"
                            ";\n"
                            "The qwerabstract.\n"
                            ";\n"
                            "_publ_section_figure_captions\n"
                            ";\n"
                            "The qwercaption view.\n"
                            "\n"
                            "A second view.\n"
                            ";\n"
                            "loop_\n"
                            "_publ_body_element\n"
                            "_publ_body_title\n"
                            "_publ_body_contents\n"
                            "section Introduction\n"
                            ";\n"
                            "The qwerbody section.\n"
                            ";\n";

// The frame of the preprint that shows the item with the given made-up word.
QTextFrame *frameFor(cifedit *window, const QString &word)
{
    // The table is filled from the window at each call, so it holds the pointers of the latest
    // build. A null pointer is passed on as it is; marked() copes with it.
    const QList<QPair<QString, QTextFrame *>> frames{
        {"Qwertitle", window->titleFrame},           {"qwerrelated", window->relatedLitFrame},
        {"qwermanuscript", window->manuscriptTextFrame}, {"qwercomment", window->commentFrame},
        {"qwerabstract", window->abstractFrame},      {"qwercaption", window->figuresFrame}};
    for (const auto &entry : frames) {
        if (entry.first == word)
            return entry.second;
    }
    // Body sections have no frame member in the table, so every word not listed there is looked
    // for among the frames of the data blocks. qAsConst keeps the loop from detaching the shared
    // container.
    for (const Cifblock &block : qAsConst(window->datablocks)) {
        for (const CifHtmFrame &frame : block.frames) {
            // Only the start of the name is compared, as more text follows it. The first match is
            // enough because paperCif has a single body section.
            if (frame.dataName.startsWith(QLatin1String("_publ_body_contents_")))
                return frame.frame;
        }
    }
    // With no body section drawn the result is null, which marked() reports as not marked; the
    // rows that expect no body can rely on that.
    return nullptr;
}

// True when the word stands in the frame with a red wavy underline.
bool marked(QTextFrame *frame, const QString &word)
{
    // An item left out of the preprint counts as unmarked, so a false result does not show that
    // the word is there.
    if (!frame)
        return false;
    // The search starts in the frame but runs on to the end of the document, so a hit may belong
    // to a later frame. The comparison with lastPosition() rejects such a hit.
    const QTextCursor found = frame->document()->find(word, frame->firstPosition());
    // After a find the cursor stands at the end of the word, and charFormat() gives the format of
    // the character before it, here the last letter.
    return !found.isNull() && found.position() <= frame->lastPosition() &&
           found.charFormat().underlineStyle() == QTextCharFormat::WaveUnderline &&
           found.charFormat().underlineColor() == QColor(Qt::red);
}

} // namespace

// The paper commands of the main window: standard references, spelling of
// the preprint and adding an image.
class CifeditPaperCommandsTest : public QObject
{
    Q_OBJECT

private slots:
    void standardReferencesSearchTheSelection();
    // Qt Test pairs this slot with the next one by name and runs the test once for each row it
    // adds.
    void spellcheckPreprint_data();
    void spellcheckPreprint();
    void spellcheckPreprintWithoutDictionary();
    void spellingUpdateRefreshesEachChangedItem();
    void cifSpellingKnowsProgramNames();
    void addImageOpensTheImageDialog();
};

void CifeditPaperCommandsTest::standardReferencesSearchTheSelection()
{
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("paper.cif"), referencesCif));
    // The shipped standard list is read at start-up.
    QVERIFY(window->refDialog->references().size() > 5);
    // The cursor returned by find has the hit selected, so setting it on the editor makes the name
    // the selection the command works on.
    QTextCursor cursor = window->textEdit->document()->find(QStringLiteral("Etter"));
    QVERIFY(!cursor.isNull());
    window->textEdit->setTextCursor(cursor);
    window->standardRefsAction->trigger();
    QVERIFY(window->refDialog->isVisible());
    QCOMPARE(window->refDialog->searchField()->text(), QStringLiteral("Etter"));
    QVERIFY(window->refDialog->referenceView()->toPlainText().startsWith(QLatin1String("\nEtter, M. C. (1990).")));

    // Two characters are no search: the list stays as it was.
    window->refDialog->showAllRefs();
    // Moving without KeepAnchor drops the selection and puts the cursor before the first letter;
    // two steps right with the anchor kept then select just "Et".
    cursor.setPosition(cursor.selectionStart());
    cursor.movePosition(QTextCursor::Right, QTextCursor::KeepAnchor, 2);
    window->textEdit->setTextCursor(cursor);
    window->standardRefsAction->trigger();
    // The field still holds the word of the first search, while the list starts with the entry
    // that showAllRefs() brought back. Without that call the list would still show the first
    // search, and a repeated search could not be told from none.
    QCOMPARE(window->refDialog->searchField()->text(), QStringLiteral("Etter"));
    QVERIFY(window->refDialog->referenceView()->toPlainText().startsWith(QLatin1String("Addison")));
}

void CifeditPaperCommandsTest::spellcheckPreprint_data()
{
    // The names and types of the columns must match the QFETCH lines of the test.
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QStringList>("markedWords");
    QTest::addColumn<QStringList>("unmarkedWords");
    // Title and abstract are expected to be checked in all four modes, so they begin each list of
    // marked words.
    const QStringList heads{"Qwertitle", "qwerabstract"};
    // A word in neither list is not checked for that mode; here that is qwermanuscript.
    QTest::newRow("C: classic sections and captions, no body")
        << "C" << heads + QStringList{"qwercomment", "qwercaption"} << QStringList{"qwerrelated", "qwerbody"};
    QTest::newRow("E: related literature only") << "E" << heads + QStringList{"qwerrelated"}
                                                << QStringList{"qwercomment", "qwerbody", "qwermanuscript"};
    QTest::newRow("EX: manuscript text and captions, no body")
        << "EX" << heads + QStringList{"qwermanuscript", "qwercaption"} << QStringList{"qwerbody"};
    QTest::newRow("CE: body sections") << "CE" << heads + QStringList{"qwercomment", "qwerbody", "qwercaption"}
                                       << QStringList();
}

void CifeditPaperCommandsTest::spellcheckPreprint()
{
    QFETCH(QString, mode);
    QFETCH(QStringList, markedWords);
    QFETCH(QStringList, unmarkedWords);
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("paper.cif"), paperCif));
    window->buildCPreprint(mode, QString());
    // The build may write to the CIF itself, so the text is copied and the modified flag cleared
    // only after it. What differs later comes from the spelling command.
    const QString cif = window->textEdit->toPlainText();
    window->textEdit->document()->setModified(false);
    // No word may be underlined before the command runs, or a mark left by the build would pass
    // for its work.
    for (const QString &word : markedWords + unmarkedWords)
        QVERIFY2(!marked(frameFor(window, word), word), qPrintable(word));

    window->spellHtmAction->trigger();
    for (const QString &word : markedWords)
        QVERIFY2(marked(frameFor(window, word), word), qPrintable(word));
    for (const QString &word : unmarkedWords)
        QVERIFY2(!marked(frameFor(window, word), word), qPrintable(word));
    // Known words, program names among them, stay as they are.
    QVERIFY(!marked(window->titleFrame, QStringLiteral("compound")));
    // The program name stands only in the comment, so in a mode without a comment frame this holds
    // without looking at a word.
    QVERIFY(!marked(window->commentFrame, QStringLiteral("SHELXL")));
    // The captions keep their numbers.
    if (window->figuresFrame)
        QVERIFY(window->textEditV->document()->find(QStringLiteral("Figure 2")).position() <=
                window->figuresFrame->lastPosition());
    // Nothing of this reaches the CIF.
    QCOMPARE(window->textEdit->toPlainText(), cif);
    // The flag also catches an edit that ends in the same text.
    QVERIFY(!window->textEdit->document()->isModified());
}

void CifeditPaperCommandsTest::spellcheckPreprintWithoutDictionary()
{
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("paper.cif"), paperCif));
    window->buildCPreprint(QStringLiteral("C"), QString());
    QTemporaryDir noDictionaries;
    // The empty folder takes the place of the one with the dictionaries. path() has no slash at
    // its end, so one is added.
    spellThread::setDefaultProgramFolder(noDictionaries.path() + QLatin1Char('/'));
    window->spellHtmAction->trigger();
    // The folder is set for the whole process. It is put back before the checks because a failing
    // QCOMPARE leaves the function at once, and later tests would then run without dictionaries.
    spellThread::setDefaultProgramFolder(QString());
    // The count comes first, as first() must not be called on an empty list.
    QCOMPARE(fixture.answers.asked.size(), 1);
    QCOMPARE(fixture.answers.asked.first().title, QStringLiteral("Kestrow error"));
    QCOMPARE(fixture.answers.asked.first().text, QStringLiteral("Unable to start spell checker"));
    QVERIFY(!marked(window->commentFrame, QStringLiteral("qwercomment")));
}

void CifeditPaperCommandsTest::spellingUpdateRefreshesEachChangedItem()
{
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("paper.cif"), paperCif));
    window->buildCPreprint(QStringLiteral("C"), QString());
    QVERIFY(window->preprintLive);
    // Replacements as "Change all" makes them: the pane changes, the
    // preprint does not follow by itself.
    QList<int> positions;
    QTextDocument *cif = window->textEdit->document();
    for (const QString &word : {QStringLiteral("qwercomment"), QStringLiteral("qwerabstract")}) {
        QTextCursor cursor = cif->find(word);
        // The editor's signals are blocked for this pass of the loop only, so nothing connected to
        // them reacts to the replacement.
        const QSignalBlocker quiet(window->textEdit);
        // The found word is selected, so the insertion replaces it and leaves the cursor behind
        // the new text.
        cursor.insertText(QStringLiteral("fixed"));
        // Each position is listed twice, so the update also meets repeats. The comment stands
        // before the abstract in the CIF: its change shortens the text by 6 characters, 11 to 5,
        // before the abstract is searched, and the later change does not shift the position
        // already stored.
        positions << cursor.position() << cursor.position();
    }
    // A place above every data name refreshes nothing.
    positions.prepend(1);
    QTextCursor kept(cif);
    // Position 3 is none of the places handed to spellUpdate, so a cursor left at one of them
    // would show in the last check.
    kept.setPosition(3);
    window->textEdit->setTextCursor(kept);
    QVERIFY(window->textEditV->document()->find(QStringLiteral("The fixed molecule")).isNull());

    window->spellUpdate(positions);
    const QTextCursor comment = window->textEditV->document()->find(QStringLiteral("The fixed molecule"));
    QVERIFY(!comment.isNull() && comment.position() <= window->commentFrame->lastPosition());
    // The full stop tells the abstract from the comment, where "fixed" is followed by "molecule".
    const QTextCursor abstract = window->textEditV->document()->find(QStringLiteral("The fixed."));
    QVERIFY(!abstract.isNull() && abstract.position() <= window->abstractFrame->lastPosition());
    QCOMPARE(window->textEdit->textCursor().position(), 3);
}

void CifeditPaperCommandsTest::cifSpellingKnowsProgramNames()
{
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(
        QStringLiteral("programs.cif"),
        "data_paper\n_computing_structure_refinement 'SHELXL-2014/7'\n_publ_section_comment\n;\n"
        "Solved with OLEX2 and refined with SHELXL; qwerzz.\n;\n"));
    const QStringList programs = window->computingProgramNames();
    // The CIF gives this program as SHELXL-2014/7, and the list must hold the name without the
    // version.
    QVERIFY(programs.contains(QStringLiteral("SHELXL")));
    // OLEX2 is named only in the comment text, not in a computing item, and is expected both with
    // and without its digit.
    QVERIFY(programs.contains(QStringLiteral("OLEX2")) && programs.contains(QStringLiteral("OLEX")));
    window->textEdit->moveCursor(QTextCursor::Start);
    window->spellCifAction->trigger();
    // The cast gives null for no dialog as well as for one of another type, so one check covers
    // both.
    auto *check = qobject_cast<trovSpell *>(window->spellDialog.data());
    QVERIFY(check);
    // The made-up word comes last, so stopping there shows that the program names before it were
    // passed over.
    QCOMPARE(check->currentWord(), QStringLiteral("qwerzz"));
}

void CifeditPaperCommandsTest::addImageOpensTheImageDialog()
{
    windowFixture fixture;
    cifedit *window = fixture.open();
    window->addFigAction->trigger();
    QVERIFY(!window->insertFigWindow); // no CIF, no dialog
    delete window;

    window = fixture.open(fixture.file(QStringLiteral("paper.cif"), paperCif));
    window->buildCPreprint(QStringLiteral("C"), QString());
    window->addFigAction->trigger();
    auto *dialog = qobject_cast<insertFig *>(window->insertFigWindow.data());
    QVERIFY(dialog && dialog->isVisible());
    // Two captions: the scheme and figures 1 to 3 are offered.
    QCOMPARE(dialog->numberBox()->maximum(), 3);
    QCOMPARE(dialog->imageFolder(), fixture.folder.path());
    // The command also writes the text of the CIF pane to this file. It is read without the Text
    // flag, so changed line ends would show as a difference.
    QFile copy(window->scratchFolder + QLatin1String("/test.cif"));
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(copy.readAll()), window->textEdit->toPlainText());

    const QString cif = window->textEdit->toPlainText();
    dialog->fileField()->setText(QStringLiteral("/images/third.png"));
    // Figures count from 1 and the list from 0, so number 3 ends up at index 2 of figureList,
    // behind the two figures that have captions. Number 0 stands for the scheme and goes to
    // schemeList.
    dialog->numberBox()->setValue(3);
    dialog->okClicked();
    dialog->fileField()->setText(QStringLiteral("/images/scheme.png"));
    dialog->numberBox()->setValue(0);
    dialog->okClicked();
    // An image without a caption gets the placeholder caption; the CIF's
    // captions stay as they are.
    QCOMPARE(window->figureList.size(), 3);
    QCOMPARE(window->figureList.at(2).caption, QStringLiteral("[ADD CAPTION]"));
    QCOMPARE(window->figureList.at(2).frames.size(), 1);
    QCOMPARE(window->figureList.at(2).frames.first().sourceFile, QStringLiteral("/images/third.png"));
    QCOMPARE(window->schemeList.size(), 1);
    QCOMPARE(window->schemeList.first().frames.first().sourceFile, QStringLiteral("/images/scheme.png"));
    QCOMPARE(window->textEdit->toPlainText(), cif);
    // The captions are drawn again and keep their numbers.
    QVERIFY(window->textEditV->document()->find(QStringLiteral("Figure 2")).position() <=
            window->figuresFrame->lastPosition());

    // The dialog reports its option when it closes; a new one counts the
    // figure that has an image.
    dialog->searchBox()->setChecked(true);
    dialog->close();
    QCOMPARE(window->figSearch, 1);
    // The pointer is fetched again after this, since the dialog just closed must not be used any
    // more.
    window->addFigAction->trigger();
    dialog = qobject_cast<insertFig *>(window->insertFigWindow.data());
    QVERIFY(dialog);
    // The list now holds three figures, so the range ends at 4, one past the last, just as two
    // captions gave 3 before.
    QCOMPARE(dialog->numberBox()->maximum(), 4);
    QVERIFY(dialog->searchBox()->isChecked());
}

// Q_OBJECT is used in a source file here, so the moc output has to be included below the class.
KESTROW_TEST(CifeditPaperCommandsTest)
#include "cifeditpapercommandstest.moc"
