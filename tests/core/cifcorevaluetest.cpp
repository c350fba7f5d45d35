/*
 * Feeds small CIF texts to the core and checks what it reads for one data item: the value, its
 * delimiter, its positions, the cursor's selection and the errors logged. Each test builds a
 * CoreFixture whose text opens with the line data_a, then asks for an item by name. getDatavalue
 * returns everything in a CifDataItem, while findDatavalue returns just the value and leaves its
 * positions and loop in the core's last... fields. A looped item gives its whole loop in place of
 * a single value.
 */
#include "corefixture.h"

#include "app/cifsyntaxhighlighter.h"
#include "testrunner.h"

#include <QTest>
#include <QTextCursor>

// Qt Test runs each private slot as a test and first calls the slot of the same name ending in
// _data, if there is one, for its rows. A renamed test therefore needs its _data slot renamed too.
class CifCoreValueTest : public QObject
{
    Q_OBJECT

private slots:
    void readValue_data();
    void readValue();
    void syntaxErrors_data();
    void syntaxErrors();
    void selectionWithDelimiters_data();
    void selectionWithDelimiters();
    void cursorTagInTextField();
    void loopedValue();
    void missingItem();
    void unclosedTextField();
};

void CifCoreValueTest::readValue_data()
{
    QTest::addColumn<QString>("item"); // lines after "data_a"
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("delimiter");
    QTest::addColumn<QString>("texTag");

    QTest::newRow("bare") << "_x_y 12.5(3)" << "12.5(3)" << "" << "";
    QTest::newRow("underscores read as blanks") << "_x_y P2_1/c" << "P2 1/c" << "" << "";
    QTest::newRow("bare on the next line") << "_x_y\n  # comment\n   abc  # c" << "abc" << "" << "";
    // A quote ends the value just where a blank or the line's end follows, so the one before the s
    // stays in the value.
    QTest::newRow("inner quote") << "_x_y 'it's here'" << "it's here" << "'" << "";
    QTest::newRow("double quotes and a comment") << "_x_y \"a b\" # c" << "a b" << "\"" << "";
    QTest::newRow("text field") << "_x_y\n;\nline one\nline two\n;" << "line one\nline two" << ";" << "";
    QTest::newRow("text field on the name's line") << "_x_y ;\nline\n;" << "line" << ";" << "";
    // The %T right behind the semicolon sets the tag but is not stripped: it stays the first line
    // of the value.
    QTest::newRow("TeX text field") << "_x_y\n;%T\n\\alpha\n;" << "%T\n\\alpha" << ";" << "TeX";
    // The backslash after the semicolon turns folding on; each later one at a line's end joins
    // that line to the next, so "first " and "second" become one line.
    QTest::newRow("folded text field") << "_x_y\n;\\\nfirst \\\nsecond\\\n;" << "first second" << ";" << "";
    // A name without a value reads as an empty string, unlike a name that is absent, which
    // missingItem expects as NOT FOUND.
    QTest::newRow("no value before the next name") << "_x_y\n_x_z 1" << "" << "" << "";
    QTest::newRow("no value at the end") << "_x_y" << "" << "" << "";
}

void CifCoreValueTest::readValue()
{
    QFETCH(QString, item);
    QFETCH(QString, value);
    QFETCH(QString, delimiter);
    QFETCH(QString, texTag);
    CoreFixture cif(QStringLiteral("data_a\n") + item);
    QTextCursor cursor;
    const CifDataItem read = cif.core.getDatavalue(QStringLiteral("a"), QStringLiteral("_x_y"), 1, &cursor, 1);
    QCOMPARE(read.value, value);
    QCOMPARE(read.delimiter, delimiter);
    QCOMPARE(read.texTag, texTag);
    QCOMPARE(read.dataname, QStringLiteral("_x_y"));
    QCOMPARE(read.blockName, QStringLiteral("a"));
    // The item follows "data_a" and its line break, so its name stands at position 7.
    QCOMPARE(read.namePosition, cif.lineStart(1));
    QVERIFY(!read.looped);
    QVERIFY(cif.log().isEmpty());
    // Nothing was read, so there is no selection to compare and the checks below do not apply.
    if (value.isEmpty()) {
        QVERIFY(!cursor.hasSelection());
        return;
    }
    // The selection is the value's text as written.
    if (delimiter != QLatin1String(";") && !value.contains(QLatin1Char(' ')))
        QCOMPARE(cursor.selectedText(), value == "P2 1/c" ? QStringLiteral("P2_1/c") : value);
    // A text field's selection starts right behind the opening semicolon, before any line break.
    // In "data_a\n_x_y\n;\nline one" the semicolon is at 12 and the selection starts at 13. This
    // relies on no earlier semicolon in the row's text.
    const int textStart = delimiter == QLatin1String(";") ? cif.text().indexOf(QLatin1Char(';')) + 1 : read.valueStart;
    QCOMPARE(cursor.selectionStart(), textStart);
}

void CifCoreValueTest::syntaxErrors_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("lineOffset"); // added to the faulty line's start in the link
    // Column in the line where the error mark begins; the mark is expected to run to the line's
    // end.
    QTest::addColumn<int>("markedFrom");

    QTest::newRow("unclosed single quote") << "_x_y 'abc" << "ab"
                                           << "missing closing single quote" << 0 << 5;
    QTest::newRow("unclosed double quote") << "_x_y \"abc" << "ab"
                                           << "missing closing double quote" << 1 << 5;
    QTest::newRow("word after a double quote") << "_x_y \"a b\" c" << "a b"
                                               << "all text after double quote ignored" << 0 << 5;
    QTest::newRow("word after a single quote") << "_x_y 'a b' c" << "a b"
                                               << "all text after single quote ignored" << 0 << 5;
    // Here the mark starts at the blank behind the value: column 6 of 8, so 2 characters long. The
    // quoted rows are marked from the opening quote, column 5.
    QTest::newRow("word after a bare value") << "_x_y 1 2" << "1" << "all text after space ignored" << 1 << 6;
}

void CifCoreValueTest::syntaxErrors()
{
    QFETCH(QString, item);
    QFETCH(QString, value);
    QFETCH(QString, message);
    QFETCH(int, lineOffset);
    QFETCH(int, markedFrom);
    CoreFixture cif(QStringLiteral("data_a\n") + item);
    // The marks checked below are kept in the text block's user data, so the highlighter has to be
    // in place before the value is read.
    cifSyntaxHighlighter highlighter(&cif.document, true);
    cif.core.cifHighlighter = &highlighter;
    QTextCursor cursor;
    QCOMPARE(cif.core.findDatavalue(QString(), QStringLiteral("_x_y"), cif.lineStart(1), 1, &cursor, 1), value);
    QCOMPARE(cif.log(), QStringLiteral("Syntax error: %1 (<A href=\"%2\">go to line</A>)<br>")
                            .arg(message)
                            .arg(cif.lineStart(1) + lineOffset));
    // The cast gives null both for a block without user data and for data of another type.
    const auto *data = dynamic_cast<syntaxBlockData *>(cif.document.findBlockByNumber(1).userData());
    QVERIFY(data);
    QCOMPARE(data->errors.size(), 1);
    QCOMPARE(data->errors.at(0).start, markedFrom);
    QCOMPARE(data->errors.at(0).length, item.size() - markedFrom);
}

void CifCoreValueTest::selectionWithDelimiters_data()
{
    QTest::addColumn<QString>("item");
    // How much the cursor selects: 9 takes the delimiters in, 0 leaves them out. Without
    // delimiters, 9 selects just the value.
    QTest::addColumn<int>("option");
    QTest::addColumn<QString>("selected");

    QTest::newRow("single quotes, option 9") << "_x_y 'a b'" << 9 << "'a b'";
    QTest::newRow("single quotes, option 0") << "_x_y 'a b'" << 0 << "a b";
    // selectedText gives U+2029 for a line break. With option 0 the breaks next to both semicolons
    // are still selected.
    QTest::newRow("text field, option 9") << "_x_y\n;\nabc\n;" << 9 << ";\u2029abc\u2029;";
    QTest::newRow("text field, option 0") << "_x_y\n;\nabc\n;" << 0 << "\u2029abc\u2029";
    QTest::newRow("bare, option 9") << "_x_y abc" << 9 << "abc";
}

void CifCoreValueTest::selectionWithDelimiters()
{
    QFETCH(QString, item);
    QFETCH(int, option);
    QFETCH(QString, selected);
    CoreFixture cif(QStringLiteral("data_a\n") + item);
    QTextCursor cursor;
    cif.core.findDatavalue(QString(), QStringLiteral("_x_y"), cif.lineStart(1), option, &cursor, 1);
    QCOMPARE(cursor.selectedText(), selected);
}

void CifCoreValueTest::cursorTagInTextField()
{
    CoreFixture cif(QStringList{"data_a", "_x_y", ";", "abcdef", ";"});
    QTextCursor cursor;
    const int position = cif.lineStart(3) + 2;
    const QString value = cif.core.findDatavalue(QString(), QStringLiteral("_x_y"), cif.lineStart(1), position,
                                                 &cursor, 1);
    QCOMPARE(value, QStringLiteral("ab\u2323cdef"));
    // The field's bounds are those of the text itself, from the opening semicolon at 12 to the
    // closing one at 21; the mark does not shift them.
    QCOMPARE(cif.core.lastValueStart, cif.lineStart(2));
    QCOMPARE(cif.core.lastValueEnd, cif.lineStart(4));
}

void CifCoreValueTest::loopedValue()
{
    CoreFixture cif(QStringList{"data_a", "loop_", "_ab_b", "_ab_c", "1 x", "2 y", "3 z", "_x_y 1"});
    QTextCursor cursor;
    // The name is asked for in capitals: names match without regard to case. Option 1 joins the
    // column's values with commas.
    const CifDataItem joined = cif.core.getDatavalue(QStringLiteral("a"), QStringLiteral("_AB_B"), 1, &cursor, 1);
    QVERIFY(joined.looped);
    QCOMPARE(joined.value, QStringLiteral("1, 2, 3"));
    // The list opens with the number of columns, then holds the names, then the values row by row.
    // The _x_y after the last row ends the loop and is no part of it.
    QCOMPARE(joined.loopList, (QStringList{"2", "_ab_b", "_ab_c", "1", "x", "2", "y", "3", "z"}));
    // One entry for each entry of loopList: NULL for the count and the two names, a blank for each
    // of the six bare values.
    QCOMPARE(joined.delimiter, QStringLiteral("NULL,NULL,NULL, , , , , , "));
    QCOMPARE(joined.valueStart, cif.lineStart(1));
    // For a loop the cursor marks just the first character of the loop_ line, not the value.
    QCOMPARE(cursor.selectionStart(), cif.lineStart(1));
    QCOMPARE(cursor.selectionEnd(), cif.lineStart(1) + 1);

    const CifDataItem table = cif.core.getDatavalue(QStringLiteral("a"), QStringLiteral("_ab_c"), 0, &cursor, 1);
    QCOMPARE(table.value, cif.core.listToTable(table.loopList, 0));

    // findDatavalue leaves the caller's cursor alone for a looped item; it is getDatavalue that
    // moves it to the loop.
    QTextCursor untouched(&cif.document);
    untouched.setPosition(3);
    cif.core.findDatavalue(QString(), QStringLiteral("_ab_b"), cif.lineStart(1), 1, &untouched, 1);
    QCOMPARE(untouched.position(), 3);
    QCOMPARE(cif.core.lastLoopList, joined.loopList);
}

void CifCoreValueTest::missingItem()
{
    CoreFixture cif(QStringList{"data_a", "_x_y 1"});
    // The cursor starts out valid, so the null cursor expected at the end shows that the failed
    // lookup reset it.
    QTextCursor cursor(&cif.document);
    const CifDataItem item = cif.core.getDatavalue(QStringLiteral("a"), QStringLiteral("_x_z"), 1, &cursor, 1);
    QCOMPARE(item.value, QStringLiteral("NOT FOUND"));
    QCOMPARE(item.dataname, QStringLiteral("_x_z"));
    QCOMPARE(item.blockName, QStringLiteral("a"));
    QCOMPARE(item.namePosition, 0);
    QCOMPARE(item.valueStart, 0);
    QCOMPARE(item.valueEnd, 0);
    QVERIFY(!item.looped);
    QVERIFY(cursor.isNull());
}

void CifCoreValueTest::unclosedTextField()
{
    // A field that is never closed runs to the end of the text, as a CIF
    // reader reads it.
    CoreFixture cif(QStringList{"data_a", "_x_y", ";", "one", "two"});
    QTextCursor cursor;
    const QString value = cif.core.findDatavalue(QString(), QStringLiteral("_x_y"), cif.lineStart(1), 9, &cursor, 1);
    QCOMPARE(value, QStringLiteral("one\ntwo"));
    // There is no closing semicolon to stop at, so the end is the text's length, 21.
    QCOMPARE(cif.core.lastValueEnd, cif.text().size());
    QCOMPARE(cursor.selectionEnd(), cif.text().size());
}

KESTROW_TEST(CifCoreValueTest)
#include "cifcorevaluetest.moc"
