#include "app/cifedit.h"
#include "dialogs/ciftextedit.h"
#include "dialogs/fileitemimport.h"
#include "dialogs/htmtextedit.h"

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

} // namespace

// The CIF pane's paste, and refinement files written into blocks.
class CifeditPasteTest : public QObject
{
    Q_OBJECT

private slots:
    void pastedCifText_data();
    void pastedCifText();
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
    // Written as its numeric code (two backslashes, "u", six digits), which
    // reads back as the character.
    QTest::newRow("outside Latin-1") << QString("a") + QChar(0x4E2D) + "b" << "a\\\\u020013b";
    QTest::newRow("ends at a NUL") << QString("ab") + QChar(0) + "cd" << "ab";
}

void CifeditPasteTest::pastedCifText()
{
    QFETCH(QString, clipboard);
    QFETCH(QString, inserted);
    windowFixture fixture;
    cifedit *window = fixture.open();
    QCOMPARE(window->pastedCifText(clipboard), inserted);
}

void CifeditPasteTest::pasteGoesToTheFocusedPane()
{
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("two.cif"), twoStructures));
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QApplication::clipboard()->setText(QStringLiteral("x~2~ \\b"));
    window->textEdit->setFocus();
    QTRY_VERIFY(window->textEdit->hasFocus());
    window->textEdit->moveCursor(QTextCursor::Start);
    window->editPasteAction->trigger();
    QVERIFY(window->textEdit->toPlainText().startsWith(QLatin1String("x~2~ \\bdata_one")));
    QVERIFY(!window->updatesSuspended);
    // The Paste key in the CIF pane takes the same road.
    QTest::keyClick(window->textEdit, Qt::Key_V, Qt::ControlModifier);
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
    QVERIFY2(text.contains(QLatin1String("data_two\n\n_vexa_refine_instructions_details\n;\n ;first\nTITL x\n ; "
                                         "more\nEND\n;\n_cell_length_b")),
             qPrintable(text));
    QCOMPARE(window->textEdit->textCursor().block().text(), name);
    window->addFileItem(name, QStringLiteral("two"), QStringLiteral("SECOND"));
    text = window->textEdit->toPlainText();
    QCOMPARE(text.count(name), 1);
    QVERIFY(text.contains(QLatin1String("SECOND")));
    QVERIFY(!text.contains(QLatin1String("TITL x")));
    QVERIFY(fixture.answers.asked.isEmpty());
    // A block that is gone: nothing is written anywhere else.
    window->addFileItem(name, QStringLiteral("gone"), QStringLiteral("THIRD"));
    QVERIFY(!window->textEdit->toPlainText().contains(QLatin1String("THIRD")));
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
    QSignalSpy emitted(dialog, &FileItemImport::replaceFileItem);
    dialog->okClicked();
    dialog->blockBox()->setCurrentIndex(2);
    dialog->fileField()->setText(fixture.folder.path() + QLatin1String("/none.res"));
    dialog->okClicked();
    QCOMPARE(fixture.answers.texts(),
             (QStringList{"<p>Please select a data block</p>", "<p>Unable to open file</p>"}));
    QCOMPARE(dialog->blockBox()->currentIndex(), 2);
    dialog->fileField()->setText(fixture.file(QStringLiteral("final.res"), "TITL a\r\nEND\r\n"));
    dialog->okClicked();
    QCOMPARE(emitted.size(), 1);
    QCOMPARE(emitted.at(0).at(1).toString(), QStringLiteral("two"));
    QCOMPARE(emitted.at(0).at(2).toString(), QStringLiteral("TITL a\nEND\n"));
    QCOMPARE(dialog->blockBox()->currentIndex(), 0);
    QVERIFY(dialog->fileField()->text().isEmpty());
    QVERIFY(window->textEdit->toPlainText().contains(QLatin1String("_vexa_refine_instructions_details\n;\nTITL a")));
}

KESTROW_TEST(CifeditPasteTest)
#include "cifeditpastetest.moc"
