/*
 * Drives a real editor window through its two ways of taking in outside text: clipboard text
 * turned into CIF markup, and refinement files written into a data block. Each test opens its own
 * window through windowFixture, mostly on a small CIF with two blocks, acts on it by method,
 * action or key, and then compares the CIF pane's text. Messages are read from the fixture's
 * recorded answers and notes from the log window. The paste tests share the application's
 * clipboard, so each sets it before pasting from it.
 */
#include "app/cifedit.h"
#include "dialogs/ciftextedit.h"
#include "dialogs/fileitemimport.h"
#include "dialogs/htmtextedit.h"
#include "dialogs/logform.h"

#include "testrunner.h"
#include "windowfixture.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>

namespace
{

// Several tests depend on this exact layout: data_one opens the text, _cell_length_b directly
// follows data_two, and the differing cell items tell the blocks apart. The closing line break
// makes a paste at the end start on a line of its own.
const QByteArray twoStructures = "data_one\n"
                                 "_cell_length_a 5.0\n"
                                 "loop_\n"
                                 "_atom_site_label\n"
                                 "_atom_site_fract_x\n"
                                 "C1 0.1\n"
                                 "data_two\n"
                                 "_cell_length_b 6.0\n"
                                 "loop_\n"
                                 "_atom_site_label\n"
                                 "_atom_site_fract_x\n"
                                 "O1 0.2\n";

// The log's note of a character that CIF 1.1 text cannot hold, as the log
// stores it.
QString codedNote(const QString &character, const QString &hex, const QString &code)
{
    // The tests match this wording whole, so it must change together with the logged message. hex
    // comes without "U+", and code with both its backslashes.
    return "The character U+" + hex + " \"" + character +
           "\" has no CIF code, and a CIF 1.1 file may hold only ASCII: it is written as its numeric code " + code +
           "; write it another way, or make the file a CIF 2.0 file";
}

} // namespace

// The CIF pane's paste, and refinement files written into blocks.
class CifeditPasteTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs each slot with the one of the same name plus _data, and runs the test once for
    // each row added there; renaming one alone breaks the pair.
    void pastedCifText_data();
    void pastedCifText();
    void pastedCharacters_data();
    void pastedCharacters();
    void pasteGoesToTheFocusedPane();
    void emptyClipboardChangesNothing();
    void fileItemInsertedThenReplaced();
    void fileItemDialogRefusals();
};

void CifeditPasteTest::pastedCifText_data()
{
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("inserted");
    QTest::newRow("subscript marks kept") << "x~2~ and a^b^" << "x~2~ and a^b^";
    QTest::newRow("CIF code kept") << "\\a-helix" << "\\a-helix";
    QTest::newRow("Greek letter to code") << QString(QChar(0x03B1)) + "-helix" << "\\a-helix";
    // The string is joined from parts because a literal with a NUL inside would already end there
    // when converted to a QString, and the row would prove nothing.
    QTest::newRow("ends at a NUL") << QString("ab") + QChar(0) + "cd" << "ab";
    // In the source four backslashes stand for two in the text, so the multiplication sign becomes
    // \\times with two, while the alpha above becomes \a with one.
    QTest::newRow("symbol codes keep their two backslashes")
        << QString("2\u00D73 \u2192 \u221E") << "2\\\\times3 \\\\rightarrow \\\\infty";
}

void CifeditPasteTest::pastedCifText()
{
    QFETCH(QString, clipboard);
    QFETCH(QString, inserted);
    windowFixture fixture;
    cifedit *window = fixture.open();
    QCOMPARE(window->pastedCifText(clipboard), inserted);
}

// Characters from another program become CIF markup where CIF has it: runs
// of superscript and subscript digits and signs, accented and Greek letters;
// any other character stays itself in a CIF 2.0 file. In a CIF 1.1 file it
// is its numeric character code, with a log line naming it where it is
// outside the known set.
void CifeditPasteTest::pastedCharacters_data()
{
    QTest::addColumn<QByteArray>("head"); // the CIF's first line
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("inserted");
    QTest::addColumn<QString>("note"); // "" when the log names no character
    const QByteArray cif11 = "#\\#CIF_1.1\n";
    const QByteArray cif20 = "#\\#CIF_2.0\n";
    // A run of raised characters shares one pair of marks: superscript minus and superscript one
    // give ^-1^, not ^-^^1^.
    QTest::newRow("mm to the minus one") << cif11 << QString("\u00B5 (mm\u207B\u00B9)") << "\\m (mm^-1^)" << QString();
    QTest::newRow("water and a copper ion")
        << cif11 << QString("H\u2082O, Cu\u00B2\u207A") << "H~2~O, Cu^2+^" << QString();
    QTest::newRow("electrons per cubic angstrom, CIF 2.0")
        << cif20 << QString("e \u00C5\u207B\u00B3") << "e \\%A^-3^" << QString();
    QTest::newRow("accented letter") << cif11 << QString("M\u00FCller") << "M\\\"uller" << QString();
    // The code is the character's decimal number padded to six digits: U+00BD is 189, giving
    // 000189, and U+0416 is 1046, giving 001046. Neither is expected to be noted in the log.
    QTest::newRow("numeric codes, CIF 1.1")
        << cif11 << QString("\u00BD \u0416") << "\\\\u000189 \\\\u001046" << QString();
    // U+4E2D is 20013 in decimal, hence 020013. Only this character's note is checked here; the
    // euro sign's is checked in the row without a version line.
    QTest::newRow("no code, CIF 1.1") << cif11 << QString("a\u4E2Db \u20AC") << "a\\\\u020013b \\\\u008364"
                                      << codedNote(QString(QChar(0x4E2D)), "4E2D", "\\\\u020013");
    QTest::newRow("no code, CIF 2.0") << cif20 << QString("a\u4E2Db \u20AC") << QString("a\u4E2Db \u20AC") << QString();
    // With no version line the text is treated as CIF 1.1. The fixed six digits keep the code
    // apart from what follows: 008364 is the euro sign, and the last 5 is the pasted digit.
    QTest::newRow("no code, no version line")
        << QByteArray() << QString("\u20AC5") << "\\\\u0083645"
        << codedNote(QString(QChar(0x20AC)), "20AC", "\\\\u008364");
}

void CifeditPasteTest::pastedCharacters()
{
    QFETCH(QByteArray, head);
    QFETCH(QString, clipboard);
    QFETCH(QString, inserted);
    QFETCH(QString, note);
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("two.cif"), head + twoStructures));
    // The paste command of the Edit menu, and the pane's own paste (the
    // keyboard's and a drop).
    QCOMPARE(window->pastedCifText(clipboard), inserted);
    QApplication::clipboard()->setText(clipboard);
    // The check below uses endsWith, so the paste has to land after all the existing text.
    window->textEdit->moveCursor(QTextCursor::End);
    window->textEdit->paste();
    QVERIFY2(window->textEdit->toPlainText().endsWith(inserted), qPrintable(window->textEdit->toPlainText()));
    const QString log = window->logWindow->logText();
    // The same text has now been converted twice, by the direct call and by the paste, yet its
    // note must stand in the log exactly once. Rows without a note look for the phrase common to
    // all such notes.
    if (note.isEmpty())
        QVERIFY2(!log.contains(QLatin1String("has no CIF code")), qPrintable(log));
    else
        QVERIFY2(log.count(note) == 1, qPrintable(log));
}

void CifeditPasteTest::pasteGoesToTheFocusedPane()
{
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("two.cif"), twoStructures));
    window->show();
    // A widget can hold the keyboard focus only in a shown, active window, and focus may arrive
    // late, so each change of focus is waited for before the paste is triggered.
    QVERIFY(QTest::qWaitForWindowExposed(window, testwaits::guardMs));
    QApplication::clipboard()->setText(QStringLiteral("x~2~ \\b"));
    window->textEdit->setFocus();
    QTRY_VERIFY(window->textEdit->hasFocus());
    window->textEdit->moveCursor(QTextCursor::Start);
    window->editPasteAction->trigger();
    QVERIFY(window->textEdit->toPlainText().startsWith(QLatin1String("x~2~ \\bdata_one")));
    // A paste must leave this flag cleared, whether or not it inserted anything; the empty
    // clipboard test checks the same.
    QVERIFY(!window->updatesSuspended);
    // The Paste key in the CIF pane takes the same road.
    QTest::keyClick(window->textEdit, Qt::Key_V, Qt::ControlModifier);
    // The cursor stays behind the first paste, so the second lands between it and data_one.
    QVERIFY(window->textEdit->toPlainText().startsWith(QLatin1String("x~2~ \\bx~2~ \\bdata_one")));
    // With the focus elsewhere nothing is pasted.
    const QString before = window->textEdit->toPlainText();
    window->blockComboBox->setFocus();
    QTRY_VERIFY(window->blockComboBox->hasFocus());
    window->editPasteAction->trigger();
    QCOMPARE(window->textEdit->toPlainText(), before);
    // Nor in the preprint's generated parts.
    window->textEditV->setFocus();
    QTRY_VERIFY(window->textEditV->hasFocus());
    const QString preprint = window->textEditV->toPlainText();
    window->editPasteAction->trigger();
    QCOMPARE(window->textEditV->toPlainText(), preprint);
}

void CifeditPasteTest::emptyClipboardChangesNothing()
{
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("two.cif"), twoStructures));
    // The clipboard takes ownership of the new object, which holds no format at all, not even an
    // empty text.
    QApplication::clipboard()->setMimeData(new QMimeData);
    const QString before = window->textEdit->toPlainText();
    window->specialPasteCif();
    QCOMPARE(window->textEdit->toPlainText(), before);
    QVERIFY(!window->updatesSuspended);
}

void CifeditPasteTest::fileItemInsertedThenReplaced()
{
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("two.cif"), twoStructures));
    const QString name = QStringLiteral("_vexa_refine_instructions_details");
    window->addFileItem(name, QStringLiteral("two"), QStringLiteral(";first\nTITL x\n; more\nEND"));
    QString text = window->textEdit->toPlainText();
    // A semicolon at the start of a line would end the CIF text field early, so such lines gain a
    // leading space: ";first" becomes " ;first", while "TITL x" stays as it is. The item goes
    // right below its block's heading, ahead of the block's other items.
    QVERIFY2(text.contains(QLatin1String("data_two\n\n_vexa_refine_instructions_details\n;\n ;first\nTITL x\n ; "
                                         "more\nEND\n;\n_cell_length_b")),
             qPrintable(text));
    // block() here is the editor's paragraph, one line of text, not a CIF data block: the cursor
    // is left on the line with the item's name.
    QCOMPARE(window->textEdit->textCursor().block().text(), name);
    window->addFileItem(name, QStringLiteral("two"), QStringLiteral("SECOND"));
    text = window->textEdit->toPlainText();
    // Writing the same name into the same block replaces the item, old contents included, and does
    // so without asking.
    QCOMPARE(text.count(name), 1);
    QVERIFY(text.contains(QLatin1String("SECOND")));
    QVERIFY(!text.contains(QLatin1String("TITL x")));
    QVERIFY(fixture.answers.asked.isEmpty());
    // A block that is gone: nothing is written anywhere else.
    window->addFileItem(name, QStringLiteral("gone"), QStringLiteral("THIRD"));
    QVERIFY(!window->textEdit->toPlainText().contains(QLatin1String("THIRD")));
    // The missing block is reported once; the two successful writes before it added no message.
    QCOMPARE(fixture.answers.asked.size(), 1);
}

void CifeditPasteTest::fileItemDialogRefusals()
{
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("two.cif"), twoStructures));
    window->fileItemAction->trigger();
    auto *dialog = window->findChild<FileItemImport *>();
    QVERIFY(dialog);
    QCOMPARE(dialog->blockBox()->count(), 3); // the empty entry and both structures
    // The spy is set before the first click, so the single emission counted further down also
    // proves that neither refusal sent the signal.
    QSignalSpy emitted(dialog, &FileItemImport::replaceFileItem);
    // The box still stands on its empty entry, which brings the first message. Index 2 is then
    // block "two", and the missing file brings the second.
    dialog->okClicked();
    dialog->blockBox()->setCurrentIndex(2);
    dialog->fileField()->setText(fixture.folder.path() + QLatin1String("/none.res"));
    dialog->okClicked();
    QCOMPARE(fixture.answers.texts(),
             (QStringList{"<p>Please select a data block</p>", "<p>Unable to open file</p>"}));
    // A refusal keeps the chosen block, so only the file needs to be entered again.
    QCOMPARE(dialog->blockBox()->currentIndex(), 2);
    dialog->fileField()->setText(fixture.file(QStringLiteral("final.res"), "TITL a\r\nEND\r\n"));
    dialog->okClicked();
    QCOMPARE(emitted.size(), 1);
    QCOMPARE(emitted.at(0).at(1).toString(), QStringLiteral("two"));
    // The file's CR LF line ends arrive as plain LF.
    QCOMPARE(emitted.at(0).at(2).toString(), QStringLiteral("TITL a\nEND\n"));
    // Only a successful import resets the dialog, to the empty entry and a blank file field.
    QCOMPARE(dialog->blockBox()->currentIndex(), 0);
    QVERIFY(dialog->fileField()->text().isEmpty());
    // The window has acted on the signal by the time okClicked returns, so the item can be looked
    // for without waiting.
    QVERIFY(window->textEdit->toPlainText().contains(QLatin1String("_vexa_refine_instructions_details\n;\nTITL a")));
}

KESTROW_TEST(CifeditPasteTest)
#include "cifeditpastetest.moc"
