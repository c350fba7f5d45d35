/*
 * Replaces, comments out, deletes and selects the item _x_y in small CIF texts and compares the
 * whole text that results, so that a stray blank or line feed shows too. The data slots give the
 * item's text, and the test slots put a data_a heading before it and load both into a fresh
 * fixture whose document the core edits. The cursor the core hands back and its log then tell a
 * finished edit from a refused one.
 */
#include "corefixture.h"

#include "testrunner.h"

#include <QTest>
#include <QTextCursor>

namespace
{

// Falls back to a cursor of its own when the caller wants none, so the core gets a valid pointer
// in both cases.
QString replaced(CoreFixture &cif, const QString &value, const QString &form = QString(),
                 QTextCursor *written = nullptr)
{
    QTextCursor cursor;
    cif.core.replaceCifItem(QStringLiteral("a"), QStringLiteral("_x_y"), value, form, written ? written : &cursor);
    return cif.text();
}

} // namespace

// Qt Test runs a slot once for each row of its _data slot, and each run builds its own fixture, so
// no edit or suspended state reaches the next row. As the class is declared in a source file,
// moc's output for it is included at the end of that file.
class CifCoreReplaceTest : public QObject
{
    Q_OBJECT

private slots:
    void writeForms_data();
    void writeForms();
    void readsBackAsWritten_data();
    void readsBackAsWritten();
    void foldedTextFieldReadsBack_data();
    void foldedTextFieldReadsBack();
    void cursorTagMovesTheCursor();
    void refusals_data();
    void refusals();
    void suspensionAfterMismatchedTags();
    void referenceCheckWritesThrough();
    void wholeItems_data();
    void wholeItems();
    void selectWithoutNames();
};

void CifCoreReplaceTest::writeForms_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("result");

    // With REMOVE the value brings its own delimiters, which are written as given: the quotes come
    // from the value, since the old abc had none.
    QTest::newRow("quoted value replaces a bare one") << "_x_y abc"
                                                      << "'a b'"
                                                      << "REMOVE"
                                                      << "_x_y 'a b'";
    // An empty form keeps the old delimiters, and the blanks around the value are trimmed before
    // it goes between them.
    QTest::newRow("quotes stay") << "_x_y 'old one'"
                                 << " new "
                                 << ""
                                 << "_x_y 'new'";
    QTest::newRow("bare stays bare") << "_x_y 1.5"
                                     << "2.5(3)"
                                     << ""
                                     << "_x_y 2.5(3)";
    // The blank after the name stays, because the field takes the place of the value alone. The
    // line feed behind the old value stays as well, after the one that follows the closing
    // semicolon, hence the empty line.
    QTest::newRow("text field over a quoted value") << "_x_y 'old'\n_z_w 1"
                                                    << "new text"
                                                    << ";"
                                                    << "_x_y \n;\nnew text\n;\n\n_z_w 1";
    // A semicolon opens a text field only at the start of a line, so the two blanks of indentation
    // go and the existing line break serves.
    QTest::newRow("text field over a value on its own line") << "_x_y\n  'old'\n_z_w 1"
                                                             << "new text"
                                                             << ";"
                                                             << "_x_y\n;\nnew text\n;\n\n_z_w 1";
    QTest::newRow("text field over a text field") << "_x_y\n;\nold\n;\n_z_w 1"
                                                  << "new"
                                                  << ";"
                                                  << "_x_y\n;\nnew\n;\n_z_w 1";
    // The name and a blank take 5 columns, so the 74 characters of the word would end in column
    // 79; the expected text gives it a line of its own and still writes it bare.
    const QString longWord = QString(74, QLatin1Char('x'));
    QTest::newRow("long value to its own line") << "_x_y 1" << longWord << ""
                                                << "_x_y \n" + longWord;
    QTest::newRow("text field between its semicolons, any form") << "_x_y\n;\nold\n;"
                                                                 << "new"
                                                                 << ""
                                                                 << "_x_y\n;\nnew\n;";
    // The value comes with its semicolons, yet a line feed must go before the first one, or it
    // would stand behind _x_y and open nothing.
    QTest::newRow("text field given with REMOVE") << "_x_y 'old'"
                                                  << ";\nnew\n;"
                                                  << "REMOVE"
                                                  << "_x_y \n;\nnew\n;";
    QTest::newRow("value after a name without one") << "_x_y\n_z_w 1"
                                                    << "5"
                                                    << ""
                                                    << "_x_y 5\n_z_w 1";
    // The comment must not end up inside the field, where it would be read as text; it follows the
    // closing semicolon instead.
    QTest::newRow("text after a name without one") << "_x_y # note"
                                                   << "a b"
                                                   << ";"
                                                   << "_x_y\n;\na b\n; # note";
}

void CifCoreReplaceTest::writeForms()
{
    QFETCH(QString, item);
    QFETCH(QString, value);
    QFETCH(QString, form);
    QFETCH(QString, result);
    CoreFixture cif(QStringLiteral("data_a\n") + item);
    QTextCursor written;
    QCOMPARE(replaced(cif, value, form, &written), QStringLiteral("data_a\n") + result);
    QVERIFY(!written.isNull());
    QVERIFY(cif.log().isEmpty());
}

void CifCoreReplaceTest::readsBackAsWritten_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("delimiter");

    // The old delimiters stay where they can hold the new value; where they
    // cannot, it gets delimiters that can.
    QTest::newRow("blanks into a bare slot") << "_x_y abc"
                                             << "a b"
                                             << "'";
    // Written bare, the value would be read as a data name; the next two rows do the same for a
    // comment and a block heading.
    QTest::newRow("leading underscore into a bare slot") << "_x_y abc"
                                                         << "_under"
                                                         << "'";
    QTest::newRow("leading hash into a bare slot") << "_x_y abc"
                                                   << "#1"
                                                   << "'";
    QTest::newRow("reserved word into a bare slot") << "_x_y abc"
                                                    << "data_x"
                                                    << "'";
    QTest::newRow("empty value into a bare slot") << "_x_y abc"
                                                  << ""
                                                  << "'";
    // In CIF a quote closes the string only when a blank or the line end follows it. That is so in
    // this value, and single quotes cannot hold it; in the next row an s follows, and they stay.
    QTest::newRow("quote and blank into single quotes") << "_x_y 'x'"
                                                        << "it' s"
                                                        << "\"";
    QTest::newRow("inner quote stays single-quoted") << "_x_y 'x'"
                                                     << "it's"
                                                     << "'";
    // Each kind of quote is followed by a blank here, so neither can delimit the value and a text
    // field is left.
    QTest::newRow("both quotes followed by blanks") << "_x_y 'x'"
                                                    << "a' b\" c"
                                                    << ";";
    // In ''5' the second quote is followed by 5 and so does not close the string.
    QTest::newRow("quote at the start") << "_x_y abc"
                                        << "'5"
                                        << "'";
    QTest::newRow("two lines into a bare slot") << "_x_y abc"
                                                << "one\ntwo"
                                                << ";";
    QTest::newRow("two lines into quotes") << "_x_y \"x\""
                                           << "one\ntwo"
                                           << ";";
    QTest::newRow("bare value into double quotes") << "_x_y \"x\""
                                                   << "abc"
                                                   << "\"";
}

// Reads the value through the core instead of looking at the raw text, so what is written must
// also be understood by the reader.
void CifCoreReplaceTest::readsBackAsWritten()
{
    QFETCH(QString, item);
    QFETCH(QString, value);
    QFETCH(QString, delimiter);
    CoreFixture cif(QStringLiteral("data_a\n") + item + QStringLiteral("\n_z_w 1"));
    replaced(cif, value);
    QTextCursor cursor;
    const CifDataItem read = cif.core.getDatavalue(QStringLiteral("a"), QStringLiteral("_x_y"), 1, &cursor, 1);
    QCOMPARE(read.value, value);
    QCOMPARE(read.delimiter, delimiter);
    // The item behind the value would be swallowed if the new delimiters did not close where they
    // should.
    QCOMPARE(cif.core.getDatavalue(QStringLiteral("a"), QStringLiteral("_z_w"), 1, &cursor, 1).value,
             QStringLiteral("1"));
    QVERIFY(cif.log().isEmpty());
}

void CifCoreReplaceTest::foldedTextFieldReadsBack_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("value");

    const QString word(200, QLatin1Char('b'));
    QTest::newRow("over a bare value") << "_x_y abc" << word;
    QTest::newRow("over a text field") << "_x_y\n;\nold\n;" << word;
    QTest::newRow("after a name without a value") << "_x_y" << word;
    // The protocol would join a line that ends with a backslash of the text.
    QTest::newRow("a line ending with a backslash") << "_x_y\n;\nold\n;" << word + "\nC:\\data\\\nnext";
    // The last character of the value is itself a backslash, which must read back as text and not
    // as a fold that joins the next line.
    QTest::newRow("a backslash at the end") << "_x_y abc" << word + " C:\\data\\";
    // A line beginning with ";" would close the field.
    QTest::newRow("a value beginning with a semicolon") << "_x_y abc" << ";a b";
}

void CifCoreReplaceTest::foldedTextFieldReadsBack()
{
    // A word longer than a line is folded with a backslash, which only
    // reads back joined when the fold mark follows the opening ";"; every
    // other backslash and line of the value reads back as it is.
    QFETCH(QString, item);
    QFETCH(QString, value);
    CoreFixture cif(QStringLiteral("data_a\n") + item + QStringLiteral("\n_z_w 1"));
    replaced(cif, value, QStringLiteral(";"));
    QTextCursor cursor;
    const CifDataItem read = cif.core.getDatavalue(QStringLiteral("a"), QStringLiteral("_x_y"), 1, &cursor, 1);
    QCOMPARE(read.value, value);
    QCOMPARE(read.delimiter, QStringLiteral(";"));
    QCOMPARE(cif.core.getDatavalue(QStringLiteral("a"), QStringLiteral("_z_w"), 1, &cursor, 1).value,
             QStringLiteral("1"));
}

// The sign U+2323 within its tags marks where the cursor should go. It is left out of the text and
// the character behind it is selected: ab, mark, cd gives abcd with c selected.
void CifCoreReplaceTest::cursorTagMovesTheCursor()
{
    CoreFixture cif(QStringList{"data_a", "_x_y 'abc'"});
    QTextCursor written;
    const QString text = replaced(cif, QStringLiteral("ab</i>\u2323<i>cd"), QString(), &written);
    QCOMPARE(text, QStringLiteral("data_a\n_x_y 'abcd'"));
    QCOMPARE(written.selectedText(), QStringLiteral("c"));

    // The second spelling has a caret on each side of the sign and works in a bare value too.
    CoreFixture bare(QStringList{"data_a", "_x_y abc"});
    QCOMPARE(replaced(bare, QStringLiteral("x^\u2323^y"), QString(), &written), QStringLiteral("data_a\n_x_y xy"));
    QCOMPARE(written.selectedText(), QStringLiteral("y"));
}

void CifCoreReplaceTest::refusals_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("log");
    QTest::addColumn<bool>("cursorAtLine");

    QTest::newRow("absent item") << "_z_w 1"
                                 << "Unable to find _x_y<br>" << false;
    // The one refusal here that still hands back a cursor, so that a caller can show the place
    // though nothing was written.
    QTest::newRow("looped item") << "loop_\n_x_y\n1"
                                 << "Unable to replace looped data item: _x_y<br>" << true;
    QTest::newRow("TeX text field") << "_x_y\n;%T\n\\alpha\n;"
                                    << "_x_y is tagged (\"%T\") as containing TeX - not updating<br>" << false;
    // The link carries a document position: data_a and its line feed take 0 to 6, _x_y and its
    // line feed 7 to 11, so 12 is the opening semicolon.
    QTest::newRow("text field never closed")
        << "_x_y\n;\ntext\n_z_w 1"
        << "Syntax error: text field of _x_y is not closed - not updating (<A href=\"12\">go to line</A>)<br>" << false;
}

void CifCoreReplaceTest::refusals()
{
    QFETCH(QString, item);
    QFETCH(QString, log);
    QFETCH(bool, cursorAtLine);
    const QString text = QStringLiteral("data_a\n") + item;
    CoreFixture cif(text);
    QTextCursor written;
    QCOMPARE(replaced(cif, QStringLiteral("new"), QString(), &written), text);
    QCOMPARE(cif.log(), log);
    QCOMPARE(written.isNull(), !cursorAtLine);
    if (cursorAtLine) {
        QCOMPARE(written.position(), cif.lineStart(1));
        QVERIFY(!written.hasSelection());
    }
}

// The i tag in the old value is opened and not closed. This refuses the edit and also sets
// updatesSuspended in the core, so a later edit of another, well-formed item is refused too.
void CifCoreReplaceTest::suspensionAfterMismatchedTags()
{
    CoreFixture cif(QStringList{"data_a", "_x_y 'a<i>b'", "_z_w 1"});
    const QString text = cif.text();
    QTextCursor written;
    replaced(cif, QStringLiteral("new"), QString(), &written);
    QVERIFY(written.isNull());
    QCOMPARE(cif.text(), text);
    QVERIFY(cif.core.updatesSuspended);
    QCOMPARE(cif.log(), QStringLiteral("_x_y contains mismatched tags - suspending updates<br>"));

    cif.core.replaceCifItem(QStringLiteral("a"), QStringLiteral("_z_w"), QStringLiteral("2"), QString(), &written);
    QCOMPARE(cif.text(), text);
    // The log still holds the first message, so just its end is compared.
    QVERIFY(cif.log().endsWith(QStringLiteral("CIF updates have been suspended - not updating _z_w<br>")));
}

// With refCheckActive set, neither the suspended state nor the mismatched tag in the old value
// stops the edit. The blanks around c are kept, where the plain path trims them.
void CifCoreReplaceTest::referenceCheckWritesThrough()
{
    CoreFixture cif(QStringList{"data_a", "_x_y 'a<i>b'"});
    cif.core.refCheckActive = true;
    cif.core.updatesSuspended = true;
    QTextCursor written;
    QCOMPARE(replaced(cif, QStringLiteral(" c "), QString(), &written), QStringLiteral("data_a\n_x_y ' c '"));
    QVERIFY(!written.isNull());
    // ...but never into an item tagged as TeX.
    CoreFixture tex(QStringList{"data_a", "_x_y", ";%T", "x", ";"});
    tex.core.refCheckActive = true;
    const QString text = tex.text();
    QCOMPARE(replaced(tex, QStringLiteral("y")), text);
}

void CifCoreReplaceTest::wholeItems_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("result");

    // The commented text ends in a line feed and a further #, and what stood behind the item
    // follows that mark, which gives # # c. Where nothing stood there, as in the loop below, a
    // lone # is left.
    QTest::newRow("comment out one line") << "_x_y 1 # c\n_z_w 2"
                                          << "comment"
                                          << "# Following commented-out by Kestrow\n#_x_y 1\n# # c\n_z_w 2";
    // Asking for _x_y takes the whole loop, the column _x_z included, since the value rows cannot
    // be read without all their names.
    QTest::newRow("comment out a loop") << "loop_\n_x_y\n_x_z\n1 2\n_z_w 2"
                                        << "comment"
                                        << "# Following commented-out by Kestrow\n#loop_\n#_x_y\n#_x_z\n#1 2\n#\n"
                                           "_z_w 2";
    QTest::newRow("comment out a text field") << "_x_y\n;\nt\n;\n_z_w 2"
                                              << "comment"
                                              << "# Following commented-out by Kestrow\n#_x_y\n#;\n#t\n#;\n#\n"
                                                 "_z_w 2";
    QTest::newRow("delete leaves no empty line") << "_x_y 'a b'\n_z_w 2"
                                                 << "delete"
                                                 << "_z_w 2";
    QTest::newRow("delete a loop") << "loop_\n_x_y\n1\n_z_w 2"
                                   << "delete"
                                   << "_z_w 2";
    QTest::newRow("replace") << "_x_y 'a b'\n_z_w 2"
                             << "replace"
                             << "_q_r 5\n_z_w 2";
    // Nothing can be replaced, and the call must return false; the test derives that from item and
    // result being equal.
    QTest::newRow("name without a value is not replaced") << "_x_y\n_z_w 2"
                                                          << "replace"
                                                          << "_x_y\n_z_w 2";
}

void CifCoreReplaceTest::wholeItems()
{
    QFETCH(QString, item);
    QFETCH(QString, operation);
    QFETCH(QString, result);
    CoreFixture cif(QStringLiteral("data_a\n") + item);
    QTextCursor cursor;
    bool done = false;
    // A null replacement text is how a deletion is asked for, so delete and replace share one
    // call.
    if (operation == QLatin1String("comment"))
        done = cif.core.commentoutEntireCifItem(QStringLiteral("a"), QStringLiteral("_x_y"), &cursor);
    else
        done = cif.core.replaceEntireCifItem(
            QStringLiteral("a"), QStringLiteral("_x_y"),
            operation == QLatin1String("replace") ? QStringLiteral("_q_r 5") : QString(), &cursor);
    QCOMPARE(cif.text(), QStringLiteral("data_a\n") + result);
    QCOMPARE(done, item != result);
    QCOMPARE(cursor.isNull(), !done);
}

void CifCoreReplaceTest::selectWithoutNames()
{
    CoreFixture cif(QStringList{"data_a", "_x_y 1"});
    QTextCursor cursor(&cif.document);
    cursor.setPosition(3);
    QVERIFY(!cif.core.selectEntireCifItem(QStringLiteral(" "), QStringLiteral("_x_y"), &cursor));
    QVERIFY(!cif.core.selectEntireCifItem(QStringLiteral("a"), QString(), &cursor));
    QCOMPARE(cursor.position(), 3);
    // BRELK names no block of this text, whose heading is data_a, and the item is found all the
    // same, while a blank block name gives false.
    QVERIFY(cif.core.selectEntireCifItem(QStringLiteral("BRELK"), QStringLiteral("_x_y"), &cursor));
    QCOMPARE(cursor.selectedText(), QStringLiteral("_x_y 1"));
}

KESTROW_TEST(CifCoreReplaceTest)
#include "cifcorereplacetest.moc"
