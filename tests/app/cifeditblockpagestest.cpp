/*
 * Drives the web pages on which a user rearranges the blocks of a CIF or imports blocks from
 * another file. Where a page is expected, a test sets fixture.answers.onDialog and then triggers
 * the window's action; the callback runs while the dialog is up, can wait through pageReady, reads
 * or changes the page by script and returns 1 to confirm or 0 to cancel. Afterwards the pane's
 * text is examined. The script literal tests need no window: they check the quoting that keeps
 * text inside a script string.
 */
#include "app/cifedit.h"
#include "app/pagescript.h"
#include "app/webdialog.h"
#include "dialogs/ciftextedit.h"

#include "testrunner.h"
#include "windowfixture.h"

#include <QAction>
#include <QTest>
#include <QWebFrame>
#include <QWebView>

namespace
{

// The comment in the second block mentions data_second in the middle of a line, so a rename can be
// followed into a value while a search for whole heading lines does not meet it.
const QByteArray threeBlocks = "data_first\n"
                               "_cell_length_a 5.0\n"
                               "_refine_ls_hydrogen_treatment CONSTR\n"
                               "data_second\n"
                               "_cell_length_b 6.0\n"
                               "_publ_section_comment 'see data_second here'\n"
                               "data_third\n"
                               "_cell_length_c 7.0\n";

// Holds one block with only a title and one with atoms. The second block's name carries a quote, a
// backslash and a closing script tag, and its journal code and title are items that the import has
// to leave behind.
const QByteArray structureBlocks = "data_pub\n"
                                   "_publ_section_title 'A paper'\n"
                                   "data_x\"q\\</script><script>hacked=1</script>\n"
                                   "_Journal_coden_ASTM ZZZZ\n"
                                   "_publ_section_title 'Title in a structure block'\n"
                                   "_cell_length_a 5.0\n"
                                   "loop_\n"
                                   "_atom_site_label\n"
                                   "_atom_site_fract_x\n"
                                   "_atom_site_fract_y\n"
                                   "_atom_site_fract_z\n"
                                   "C9 0.1 0.2 0.3\n";

// The dialog must be a webDialog, since the result of the cast is used at once. The script runs in
// the page's main frame, and its value comes back as a variant, so an array in the page can be
// read with toStringList.
QVariant evaluate(QDialog *dialog, const QString &script)
{
    return qobject_cast<webDialog *>(dialog)->view()->page()->mainFrame()->evaluateJavaScript(script);
}

// Waits for the page's own script to have run: false once the dialog has
// loaded a page that is not the one that defines function (a rebuild may
// ask another question on a page of its own).
bool pageReady(QDialog *dialog, const QString &function)
{
    // The function alone is not enough: the page must also have filled rows, as the callbacks
    // index into it right away. A script that fails yields an invalid variant, which counts as 0
    // rows here.
    const auto ready = [dialog, &function] {
        return evaluate(dialog, QStringLiteral("typeof ") + function).toString() == QLatin1String("function") &&
               evaluate(dialog, QStringLiteral("rows.length")).toInt() > 0;
    };
    // The second condition ends the wait early when some other page has finished loading. The
    // blank page is excluded because it can be complete before the real one has begun to load.
    testwaits::until([dialog, &ready] {
        return ready() ||
               evaluate(dialog, QStringLiteral("document.readyState == 'complete' && location.href != 'about:blank'"))
                   .toBool();
    });
    // Asked again because the wait may have ended on a page that lacks the function.
    return ready();
}

// Gives the line's number counted from 0, or -1 when no line equals the text exactly. Comparing
// two results therefore compares the order of two blocks.
int blockLine(cifedit *window, const QString &line)
{
    return window->textEdit->toPlainText().split(QLatin1Char('\n')).indexOf(line);
}

} // namespace

class CifeditBlockPagesTest : public QObject
{
    Q_OBJECT

private slots:
    void scriptLiterals_data();
    void scriptLiterals();
    void chooserGetsNamesAsData();
    void chooserRenamesReordersAndDrops();
    void samePositionLosesNoBlock();
    void chooserAppliesNoCorrections();
    void chooserCancelledChangesNothing();
    void importRefusesWhatIsNoCif_data();
    void importRefusesWhatIsNoCif();
    void importRenamedStructureBlock();
};

void CifeditBlockPagesTest::scriptLiterals_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("literal");
    QTest::newRow("plain") << "first" << "\"first\"";
    QTest::newRow("quotes and backslash") << "a\"b'c\\d" << "\"a\\\"b'c\\\\d\"";
    // The HTML parser ends a script element at the closing tag even inside a string. Written with
    // a backslash before the slash, the tag is hidden from it, while the script still reads a
    // plain slash.
    QTest::newRow("end of script") << "x</script>" << "\"x<\\/script>\"";
    QTest::newRow("comment opening") << "x<!--" << "\"x<\\!--\"";
    // A raw line break may not stand in a quoted script string, and older script engines treat
    // U+2028 as a line break too, so all three are written as escapes.
    QTest::newRow("line breaks") << QString("a\nb\rc") + QChar(0x2028) << "\"a\\nb\\rc\\u2028\"";
}

void CifeditBlockPagesTest::scriptLiterals()
{
    QFETCH(QString, text);
    QFETCH(QString, literal);
    QCOMPARE(pageScript::stringLiteral(text), literal);
}

void CifeditBlockPagesTest::chooserGetsNamesAsData()
{
    windowFixture fixture;
    const QByteArray cif = "data_plain\n_cell_length_a 5.0\n"
                           "data_x\"q\\</script><script>hacked=1</script>\n_cell_length_b 6.0\n";
    cifedit *window = fixture.open(fixture.file(QStringLiteral("odd.cif"), cif));
    QStringList seen;
    QString hacked;
    // The callback writes to seen and hacked by reference. They are filled by the time trigger
    // returns, because the dialog is answered within that call.
    fixture.answers.onDialog = [&](QDialog *dialog) {
        if (!pageReady(dialog, QStringLiteral("getBlockIds")))
            return 0;
        seen = evaluate(dialog, QStringLiteral("origblocks")).toStringList();
        // Had the name closed the page's script element, its second half would have run and set
        // hacked to 1, and typeof would say "number".
        hacked = evaluate(dialog, QStringLiteral("typeof hacked")).toString();
        return 1;
    };
    window->changeBlocksAction->trigger();
    QCOMPARE(seen, (QStringList{"plain", "x\"q\\</script><script>hacked=1</script>"}));
    QCOMPARE(hacked, QStringLiteral("undefined"));
    // Confirmed unchanged: both blocks are still there, and no undo history.
    QVERIFY(blockLine(window, QStringLiteral("data_plain")) >= 0);
    QVERIFY(window->textEdit->toPlainText().contains(QLatin1String("data_x\"q\\</script>")));
    QVERIFY(!window->textEdit->document()->isUndoAvailable());
}

void CifeditBlockPagesTest::chooserRenamesReordersAndDrops()
{
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("three.cif"), threeBlocks));
    // The rows start as first, second, third. Moving rows[1] up by one swaps only the upper two,
    // so rows[2] is still "third" when its box is cleared. The result should be renamed, first.
    fixture.answers.onDialog = [&](QDialog *dialog) {
        if (!pageReady(dialog, QStringLiteral("getBlockIds")))
            return 0;
        // Rename "second", move it to the top, drop "third".
        evaluate(dialog, QStringLiteral("rows[1].name.value = 'renamed'; move(rows[1], -1); "
                                        "rows[2].keep.checked = false;"));
        return 1;
    };
    window->changeBlocksAction->trigger();
    const int renamed = blockLine(window, QStringLiteral("data_renamed"));
    const int first = blockLine(window, QStringLiteral("data_first"));
    QVERIFY(renamed >= 0);
    QVERIFY(first > renamed);
    QCOMPARE(blockLine(window, QStringLiteral("data_second")), -1);
    QCOMPARE(blockLine(window, QStringLiteral("data_third")), -1);
    // The new name also reaches the mention inside the publication comment, not just the heading.
    QVERIFY(window->textEdit->toPlainText().contains(QLatin1String("see data_renamed here")));
}

void CifeditBlockPagesTest::samePositionLosesNoBlock()
{
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("three.cif"), threeBlocks));
    fixture.answers.onDialog = [&](QDialog *dialog) {
        if (!pageReady(dialog, QStringLiteral("getBlockOrder")))
            return 0;
        // Replaces the page's answer with one in which first has position 1 while second and third
        // both claim position 0. Storing blocks by position would lose one of the two.
        evaluate(dialog, QStringLiteral("getBlockOrder = function () { return ['1', '0', '0']; };"));
        return 1;
    };
    window->changeBlocksAction->trigger();
    const int first = blockLine(window, QStringLiteral("data_first"));
    const int second = blockLine(window, QStringLiteral("data_second"));
    const int third = blockLine(window, QStringLiteral("data_third"));
    QVERIFY(first >= 0 && second >= 0 && third >= 0);
    // Blocks with equal positions keep the order they had, so the text should read second, third,
    // first.
    QVERIFY(second < third);
    QVERIFY(third < first);
}

void CifeditBlockPagesTest::chooserAppliesNoCorrections()
{
    windowFixture fixture;
    cifeditSettings::setLexvetfparsetype(1);
    cifedit *window = fixture.open(fixture.file(QStringLiteral("three.cif"), threeBlocks));
    QVERIFY(window->textEdit->toPlainText().contains(QLatin1String("CONSTR")));
    // Set after the file has been loaded, so the rebuild that follows the chooser is what runs
    // under this mode.
    window->checkMode = 2; // autocorrection on: for loading, not for rearranging
    fixture.answers.onDialog = [&](QDialog *dialog) { return pageReady(dialog, QStringLiteral("getBlockIds")) ? 1 : 0; };
    window->changeBlocksAction->trigger();
    QVERIFY(blockLine(window, QStringLiteral("data_third")) >= 0);
    QVERIFY(window->textEdit->toPlainText().contains(QLatin1String("CONSTR")));
}

void CifeditBlockPagesTest::chooserCancelledChangesNothing()
{
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("three.cif"), threeBlocks));
    const QString before = window->textEdit->toPlainText();
    fixture.answers.onDialog = [&](QDialog *) { return 0; };
    window->changeBlocksAction->trigger();
    QCOMPARE(window->textEdit->toPlainText(), before);
}

void CifeditBlockPagesTest::importRefusesWhatIsNoCif_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content"); // empty: the file does not exist
    QTest::addColumn<QString>("message");
    QTest::newRow("missing file") << "gone.cif" << QByteArray() << "Cannot read file";
    QTest::newRow("text without data block") << "notes.cif" << QByteArray("just some notes\n") << "is not a CIF";
    // The length is given because the bytes contain two NULs, at which a plain string would end.
    // The 16 bytes reach through data_x, so the file is refused although those characters occur in
    // it.
    QTest::newRow("binary") << "picture.cif" << QByteArray("\x89PNG\r\n\x1a\n\0\0data_x\n", 16) << "is not a CIF";
    // This one does have a data block; the name with a dot, as mmCIF writes its names, earns it a
    // message of its own.
    QTest::newRow("mmCIF") << "mm.cif" << QByteArray("data_m\n_entry.id M\n") << "Incompatible CIF (mmCIF?)";
}

void CifeditBlockPagesTest::importRefusesWhatIsNoCif()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("three.cif"), threeBlocks));
    const QString before = window->textEdit->toPlainText();
    const int held = window->cachedItems.size();
    // Counted beforehand so that a dialog run while the window was opening does not disturb the
    // comparison below.
    const int dialogs = fixture.answers.dialogsRun.size();
    // For the missing file only a path is made up; in the other rows fixture.file writes the
    // content and returns its path.
    fixture.answers.files = QStringList{content.isEmpty() ? fixture.folder.path() + QLatin1Char('/') + name
                                                          : fixture.file(name, content)};
    window->importCifAction->trigger();
    QCOMPARE(fixture.answers.asked.size(), 1);
    QVERIFY2(fixture.answers.asked.at(0).text.contains(message), qPrintable(fixture.answers.asked.at(0).text));
    QCOMPARE(fixture.answers.dialogsRun.size(), dialogs);
    QCOMPARE(window->textEdit->toPlainText(), before);
    // A refused file must not leave its items in the window's cache either, even where the visible
    // text is untouched.
    QCOMPARE(window->cachedItems.size(), held);
}

void CifeditBlockPagesTest::importRenamedStructureBlock()
{
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("three.cif"), threeBlocks));
    fixture.answers.files = QStringList{fixture.file(QStringLiteral("other.cif"), structureBlocks)};
    QStringList offered;
    QStringList existing;
    QString hacked;
    fixture.answers.onDialog = [&](QDialog *dialog) {
        if (!pageReady(dialog, QStringLiteral("getResult")))
            return 0;
        offered = evaluate(dialog, QStringLiteral("newblocks")).toStringList();
        existing = evaluate(dialog, QStringLiteral("origblocks")).toStringList();
        hacked = evaluate(dialog, QStringLiteral("typeof hacked")).toString();
        evaluate(dialog, QStringLiteral("rows[0].name.value = 'imported';"));
        return 1;
    };
    window->importCifAction->trigger();
    // The block data_pub, which has no structure in it, is not offered at all; the other name
    // arrives unaltered.
    QCOMPARE(offered, QStringList{"x\"q\\</script><script>hacked=1</script>"});
    QCOMPARE(existing, (QStringList{"first", "second", "third"}));
    QCOMPARE(hacked, QStringLiteral("undefined"));
    const QString text = window->textEdit->toPlainText();
    QVERIFY(blockLine(window, QStringLiteral("data_imported")) > blockLine(window, QStringLiteral("data_third")));
    QVERIFY(text.contains(QLatin1String("C9")));
    // The atoms come along, but the journal code and the title of the imported block do not, so
    // they cannot mix with the publication items of the open CIF.
    QVERIFY(!text.contains(QLatin1String("ZZZZ"), Qt::CaseInsensitive));
    QVERIFY(!text.contains(QLatin1String("Title in a structure block")));
    QVERIFY(!text.contains(QLatin1String("data_pub")));
}

KESTROW_TEST(CifeditBlockPagesTest)
#include "cifeditblockpagestest.moc"
