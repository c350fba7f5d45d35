#include "corefixture.h"

#include "app/cifsyntaxhighlighter.h"
#include "testrunner.h"

#include <QTest>
#include <QTextCursor>

namespace
{

// Ends the last line with a newline too, so every line of the text is complete. Rows that need
// text without that final newline, such as "one line", pass a plain string instead.
QString lines(const QStringList &list)
{
    return list.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

} // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus _data. Renaming one of a pair without the other leaves the test without its rows.
class CifCoreLoopTest : public QObject
{
    Q_OBJECT

private slots:
    void listForm_data();
    void listForm();
    void listFormErrors_data();
    void listFormErrors();
    void recordForm();
    void recordFormSelection_data();
    void recordFormSelection();
    void recordFormErrors();
    void pureLoopText_data();
    void pureLoopText();
    void unclosedFieldInLoop_data();
    void unclosedFieldInLoop();
    void longLoop_data();
    void longLoop();
    void readLoopMarksFaultyLines();
};

void CifCoreLoopTest::listForm_data()
{
    QTest::addColumn<QString>("loopText");
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<QString>("delimiters");

    // Entry 0 of the list is the number of names, then come the names and the values row by row.
    // The delimiter string has one comma-separated entry per list entry: NULL for the count and
    // the names, a blank for a bare value, otherwise the quote or semicolon. Two names and four
    // values thus give three NULL and four blanks.
    QTest::newRow("names on lines") << lines({"loop_", "_atom_x", "_atom_y", "1 2", "3 4"})
                                    << QStringList{"2", "_atom_x", "_atom_y", "1", "2", "3", "4"}
                                    << "NULL,NULL,NULL, , , , ";
    QTest::newRow("one line") << "loop_ _atom_x _atom_y 1 2" << QStringList{"2", "_atom_x", "_atom_y", "1", "2"}
                              << "NULL,NULL,NULL, , ";
    // A quote followed by a non-blank does not close the value, so the one in "it's" stays part of
    // the text.
    QTest::newRow("quote inside a value")
        << lines({"loop_", "_atom_x", "'it's here'"}) << QStringList{"1", "_atom_x", "it's here"} << "NULL,NULL,'";
    QTest::newRow("blanks inside quotes shrink")
        << lines({"loop_", "_atom_x", "'a  b' \"c\""}) << QStringList{"1", "_atom_x", "a b", "c"} << "NULL,NULL,',\"";
    QTest::newRow("tabs and runs of blanks between values")
        << lines({"loop_", "_atom_x", "1\t 2  'x\t y'   \"z\"\t3  "})
        << QStringList{"1", "_atom_x", "1", "2", "x y", "z", "3"} << "NULL,NULL, , ,',\", ";
    // The content begins right after the opening semicolon, so the break that ends that line is
    // the first character of the value. The break before the closing semicolon is not part of it.
    QTest::newRow("text field") << lines({"loop_", "_atom_x", ";", "first", "second", ";"})
                                << QStringList{"1", "_atom_x", "\nfirst\nsecond"} << "NULL,NULL,;";
    // A backslash directly after the opening semicolon marks folding. Each line ending in a
    // backslash is joined to the next, which also removes the leading line break: "one" and "two"
    // become "onetwo".
    QTest::newRow("folded text field") << lines({"loop_", "_atom_x", ";\\", "one\\", "two", ";"})
                                       << QStringList{"1", "_atom_x", "onetwo"} << "NULL,NULL,;";
    // As the loop writers wrote a fold before: below a ";" of its own, where
    // no reader joins lines, it reads as it stands.
    QTest::newRow("fold below a semicolon line") << lines({"loop_", "_atom_x", ";", "\\", "one\\", "two", ";"})
                                                 << QStringList{"1", "_atom_x", "\n\\\none\\\ntwo"} << "NULL,NULL,;";
    // After a closing semicolon, an x set off by blanks counts as the next value, with a blank as
    // delimiter. The x that touches the last semicolon has no entry in the expected list.
    QTest::newRow("value after the closing semicolon")
        << lines({"loop_", "_atom_x", ";", "a", ";  x", ";", "b", ";x"})
        << QStringList{"1", "_atom_x", "\na", "x", "\nb"} << "NULL,NULL,;, ,;";
    QTest::newRow("semicolon inside a line")
        << lines({"loop_", "_atom_x", "1 ;x"}) << QStringList{"1", "_atom_x", "1", ";x"} << "NULL,NULL, , ";
    // "_a" is too short to be taken as a name. It ends the loop instead of adding a column, so the
    // 1 below it is not read as a value either.
    QTest::newRow("short name is no name")
        << lines({"loop_", "_atom_x", "_a", "1"}) << QStringList{"1", "_atom_x"} << "NULL,NULL";
    QTest::newRow("data name ends the loop")
        << lines({"loop_", "_atom_x", "1", "  _cell_volume 5"}) << QStringList{"1", "_atom_x", "1"} << "NULL,NULL, ";
    QTest::newRow("heading ends the loop")
        << lines({"loop_", "_atom_x", "1", "DATA_b"}) << QStringList{"1", "_atom_x", "1"} << "NULL,NULL, ";
    QTest::newRow("loop keyword ends the loop")
        << lines({"loop_", "_atom_x", "1", "Loop_", "_b_c"}) << QStringList{"1", "_atom_x", "1"} << "NULL,NULL, ";
    QTest::newRow("comments among the names")
        << lines({"loop_", "#c", "_atom_x", "   # c", "_atom_y", "1 2 # x"})
        << QStringList{"2", "_atom_x", "_atom_y", "1", "2"} << "NULL,NULL,NULL, , ";
    QTest::newRow("no data names") << lines({"loop_", "1 2"}) << QStringList{"0", "1", "2"} << "NULL, , ";
}

void CifCoreLoopTest::listForm()
{
    QFETCH(QString, loopText);
    QFETCH(QStringList, list);
    QFETCH(QString, delimiters);
    CoreFixture cif(loopText);
    QList<int> errors;
    QCOMPARE(cif.core.findDatavalueLoopFromString(loopText, &errors), list);
    // lastDelimiter describes the most recent call, so it has to be read before anything else is
    // parsed.
    QCOMPARE(cif.core.lastDelimiter, delimiters);
    QVERIFY(errors.isEmpty());
    QVERIFY(cif.log().isEmpty());
}

void CifCoreLoopTest::listFormErrors_data()
{
    QTest::addColumn<QStringList>("loop");
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<QList<int>>("errorLines");
    QTest::addColumn<QString>("log");

    // Bare values straight after the keyword give a single marker entry in place of a list, with
    // no error line and nothing logged.
    QTest::newRow("values on the keyword line")
        << QStringList{"loop_ 1 2"} << QStringList{"SYNTAX ERROR"} << QList<int>{} << "";
    QTest::newRow("unclosed single quote")
        << QStringList{"loop_", "_atom_x", "1 'abc"} << QStringList{"1", "_atom_x", "1", "", "abc"} << QList<int>{3}
        << "Syntax error: missing closing single quote (<A href=\"%3\">go to line</A>)<br>";
    QTest::newRow("unclosed double quote")
        << QStringList{"loop_", "_atom_x", "\"abc"} << QStringList{"1", "_atom_x", "", "abc"} << QList<int>{3}
        << "Syntax error: missing closing double quote (<A href=\"%3\">go to line</A>)<br>";
    QTest::newRow("too few values") << QStringList{"loop_", "_ab_b", "_ab_c", "_ab_d", "1"}
                                    << QStringList{"3", "_ab_b", "_ab_c", "_ab_d", "1", "DUMMY", "DUMMY"}
                                    << QList<int>{1} << "Warning: loop imbalance (<A href=\"%1\">go to loop</A>)<br>";
    QTest::newRow("too many values") << QStringList{"loop_", "_ab_b", "_ab_c", "1 2 3"}
                                     << QStringList{"2", "_ab_b", "_ab_c", "1", "2", "3"} << QList<int>{1}
                                     << "Warning: loop imbalance (<A href=\"%1\">go to loop</A>)<br>";
    // The text of the open field is not returned. Only the 1 counts as a value, and a DUMMY takes
    // the place of the second.
    QTest::newRow("unclosed text field") << QStringList{"loop_", "_ab_b", "_ab_c", "1", ";", "text"}
                                         << QStringList{"2", "_ab_b", "_ab_c", "1", "DUMMY"} << QList<int>{1}
                                         << "Warning: loop imbalance (<A href=\"%1\">go to loop</A>)<br>";
}

void CifCoreLoopTest::listFormErrors()
{
    QFETCH(QStringList, loop);
    QFETCH(QStringList, list);
    QFETCH(QList<int>, errorLines);
    QFETCH(QString, log);
    // The loop stands after a heading line, so its lines are document lines 1 on.
    CoreFixture cif(QStringLiteral("data_a\n") + lines(loop));
    // The loop text alone does not tell where it stands in the document. Setting lastValueStart to
    // the keyword's position lets error lines and log links come out as document positions;
    // findDatavalueLoop sets it itself.
    cif.core.lastValueStart = cif.lineStart(1);
    QList<int> errors;
    QCOMPARE(cif.core.findDatavalueLoopFromString(lines(loop), &errors), list);
    QCOMPARE(errors, errorLines);
    QString expected = log;
    expected.replace(QLatin1String("%1"), QString::number(cif.lineStart(1)));
    expected.replace(QLatin1String("%3"), QString::number(cif.lineStart(3)));
    QCOMPARE(cif.log(), expected);
}

void CifCoreLoopTest::recordForm()
{
    const QString loopText = lines({"loop_", "_atom_x", "_atom_y", "x 'y z'"});
    CoreFixture cif(loopText);
    int selection = -1;
    const QList<CifLoopItem> items = cif.core.findDatavalueLoopFromStringAndSelectItem(loopText, &selection, nullptr);
    QCOMPARE(items.size(), 5);
    QCOMPARE(items.at(0).kind, QStringLiteral("columns"));
    QCOMPARE(items.at(0).text, QStringLiteral("2"));
    QCOMPARE(items.at(1).kind, QStringLiteral("dataname"));
    QCOMPARE(items.at(1).text, QStringLiteral("_atom_x"));
    QCOMPARE(items.at(1).lineIndex, 1);
    QCOMPARE(items.at(2).lineIndex, 2);
    QCOMPARE(items.at(3).kind, QStringLiteral("data"));
    QCOMPARE(items.at(3).text, QStringLiteral("x"));
    QCOMPARE(items.at(3).delimiter, QString());
    QCOMPARE(items.at(3).lineIndex, 3);
    // Offsets count characters, line breaks included, and the end is exclusive. "loop_" takes 6
    // with its break and each name 8, so x stands at 22 to 23. The quoted value runs from 24 to 29
    // because its range includes both quotes, though its text does not.
    QCOMPARE(items.at(3).startOffset, 22);
    QCOMPARE(items.at(3).endOffset, 23);
    QCOMPARE(items.at(4).text, QStringLiteral("y z"));
    QCOMPARE(items.at(4).delimiter, QStringLiteral("'"));
    QCOMPARE(items.at(4).startOffset, 24);
    QCOMPARE(items.at(4).endOffset, 29);
    QCOMPARE(selection, -1);
    QCOMPARE(cif.core.lastDelimiter, QStringLiteral("NULL,NULL,NULL, ,'"));
}

void CifCoreLoopTest::recordFormSelection_data()
{
    QTest::addColumn<QString>("loopText");
    QTest::addColumn<int>("selection");
    // The index leaves out the count entry, so index 0 is the first name and the item is found at
    // selected + 1. It is -1 when nothing is selected.
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("text");

    // The record form keeps both blanks inside the quotes, unlike the list form, which shrinks
    // them to one.
    const QString quoted = lines({"loop_", "_atom_x", "_atom_y", "x 'y  z'"});
    QTest::newRow("inside quotes") << quoted << 26 << 3 << "y  z";
    // The opening quote at 24 does not select its value although the range starts there, while
    // offset 23, just behind the bare x, still selects x.
    QTest::newRow("on the opening quote") << quoted << 24 << -1 << "";
    QTest::newRow("bare value end") << quoted << 23 << 2 << "x";
    QTest::newRow("no selection") << quoted << -1 << -1 << "";
    // The 1 is at 14, the opening semicolon at 16, the content from 18 and the closing semicolon
    // at 27. The start of the opening line selects nothing, but the start of the closing line
    // still belongs to the field.
    const QString field = lines({"loop_", "_atom_x", "1", ";", "line one", ";"});
    QTest::newRow("text field content") << field << 20 << 2 << "\nline one";
    QTest::newRow("text field opening line start") << field << 16 << -1 << "";
    QTest::newRow("text field closing line start") << field << 27 << 2 << "\nline one";
    QTest::newRow("name containing the keyword") << QString("loop_ _xy_loop_a\n1\n") << 17 << 1 << "1";
}

void CifCoreLoopTest::recordFormSelection()
{
    QFETCH(QString, loopText);
    QFETCH(int, selection);
    QFETCH(int, selected);
    QFETCH(QString, text);
    CoreFixture cif(loopText);
    // The call overwrites its argument, taking an offset in and giving an index out. The copy
    // keeps the original offset for the range check below.
    int at = selection;
    const QList<CifLoopItem> items = cif.core.findDatavalueLoopFromStringAndSelectItem(loopText, &at, nullptr);
    QCOMPARE(at, selected);
    if (selected >= 0) {
        QCOMPARE(items.at(selected + 1).text, text);
        const CifLoopItem &item = items.at(selected + 1);
        QVERIFY(item.startOffset <= selection && selection <= item.endOffset);
    }
    // Guards against cutting the text at the second "loop_", which is part of the name here.
    if (loopText.startsWith(QLatin1String("loop_ _xy")))
        QCOMPARE(items.at(1).text, QStringLiteral("_xy_loop_a"));
}

void CifCoreLoopTest::recordFormErrors()
{
    CoreFixture cif(lines({"data_a", "loop_", "_ab_b", "_ab_c", "_ab_d", "'x"}));
    cif.core.lastValueStart = cif.lineStart(1);
    const QString loopText = lines({"loop_", "_ab_b", "_ab_c", "_ab_d", "'x"});
    QList<int> errors;
    int selection = -1;
    const QList<CifLoopItem> items = cif.core.findDatavalueLoopFromStringAndSelectItem(loopText, &selection, &errors);
    // Count, three names, the faulty value, the unquoted rest and one filler.
    QCOMPARE(items.size(), 7);
    // The faulty value covers just the one character of the stray quote.
    QCOMPARE(items.at(4).startOffset + 1, items.at(4).endOffset);
    QCOMPARE(items.at(4).delimiter, QStringLiteral("'"));
    QCOMPARE(items.at(5).text, QStringLiteral("x"));
    // A filler has no place in the text, so its kind is empty and its offset is -1. Code that uses
    // offsets must expect this.
    QCOMPARE(items.at(6).kind, QString());
    QCOMPARE(items.at(6).startOffset, -1);
    // Errors come in the order they are found: the quote's line first, then the loop's line once
    // the values have been counted. The parentheses keep the preprocessor from splitting the
    // braces at the comma.
    QCOMPARE(errors, (QList<int>{5, 1}));
    QVERIFY(cif.log().contains(QStringLiteral("missing closing single quote")));
    QVERIFY(cif.log().contains(QStringLiteral("loop imbalance")));

    int none = 3;
    // Where the list form answers with "SYNTAX ERROR", the record form returns an empty list and
    // leaves the selection argument untouched.
    QVERIFY(cif.core.findDatavalueLoopFromStringAndSelectItem(QStringLiteral("loop_ 1 2\n"), &none, nullptr).isEmpty());
    QCOMPARE(none, 3);
}

void CifCoreLoopTest::pureLoopText_data()
{
    QTest::addColumn<QStringList>("after"); // lines after the loop's value lines
    QTest::addColumn<int>("keepTrailing");
    QTest::addColumn<int>("textLines"); // lines of the loop text after "data_a"
    QTest::addColumn<int>("endLine");   // the selection ends at the end of this line

    QTest::newRow("ended by an item") << QStringList{"_cell_length_a 5.0"} << 0 << 5 << 5;
    QTest::newRow("trailing comment and blank line") << QStringList{"# c", "", "_cell_length_a 5.0"} << 0 << 7 << 5;
    QTest::newRow("trailing lines kept") << QStringList{"# c", "", "_cell_length_a 5.0"} << 1 << 7 << 7;
    QTest::newRow("end of the document") << QStringList{} << 0 << 5 << 5;
    QTest::newRow("ended by a frame") << QStringList{"save_x"} << 0 << 5 << 5;
    QTest::newRow("ended by a loop keyword") << QStringList{"LOOP_"} << 0 << 5 << 5;
    QTest::newRow("ended by an indented name") << QStringList{"   _cell_volume 1"} << 0 << 5 << 5;
    QTest::newRow("ended by a heading") << QStringList{"Data_b"} << 0 << 5 << 5;
    // The long s folds onto "s", as the case-blind comparison reads it.
    QTest::newRow("ended by a frame with a long s") << QStringList{QString::fromUtf8("\u017fAVE_x")} << 0 << 5 << 5;
}

void CifCoreLoopTest::pureLoopText()
{
    QFETCH(QStringList, after);
    QFETCH(int, keepTrailing);
    QFETCH(int, textLines);
    QFETCH(int, endLine);
    QStringList all{"data_a", "loop_", "_atom_x", "_atom_y", "1 2", "3 4"};
    all += after;
    CoreFixture cif(all);
    QTextCursor cursor;
    const QString text = cif.core.findPureLoopText(cif.lineStart(1), 1, &cursor, keepTrailing);
    QCOMPARE(text, lines(all.mid(1, textLines)));
    QVERIFY(!cursor.isNull());
    QCOMPARE(cursor.anchor(), cif.lineStart(1));
    // The selection stops before the line break of its last line, whereas the returned text
    // includes that break.
    QCOMPARE(cursor.position(), cif.lineStart(endLine) + cif.line(endLine).size());
    QCOMPARE(cif.core.lastValueEnd, cursor.position());
}

void CifCoreLoopTest::unclosedFieldInLoop_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("viewer");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("log");

    const QString text = "Warning: found line starting with _cell... in text field in loop. This could indicate "
                         "that the text field has not been closed properly (with ;).";
    // Mode 1 gives the loop up when a _cell name turns up inside an open text field. Mode 0 logs
    // the same warning but still returns the loop.
    QTest::newRow("strict") << 1 << false << false
                            << text + " Therefore suspending loop processing (<A href=\"%1\">go to line</A>).<br>";
    QTest::newRow("lenient") << 0 << false << true << text + "  (<A href=\"%1\">go to line</A>).<br>";
    QTest::newRow("viewer scripts, strict") << 1 << true << true << "";
    QTest::newRow("viewer scripts, lenient") << 0 << true << true << "";
}

void CifCoreLoopTest::unclosedFieldInLoop()
{
    QFETCH(int, mode);
    QFETCH(bool, viewer);
    QFETCH(bool, found);
    QFETCH(QString, log);
    // A field under the jmolscript name may hold such lines without a warning, in either mode.
    CoreFixture cif(QStringList{"data_a", "loop_", viewer ? "_kestrow_jmolscript_text" : "_atom_x", ";", "never closed",
                                "_cell_length_a 5"});
    QTextCursor cursor;
    const QString text = cif.core.findPureLoopText(cif.lineStart(1), mode, &cursor, 0);
    QCOMPARE(text != QLatin1String("NOT FOUND"), found);
    QCOMPARE(cursor.isNull(), !found);
    QCOMPARE(cif.log(), log.isEmpty() ? log : log.arg(cif.lineStart(5)));
}

void CifCoreLoopTest::longLoop_data()
{
    QTest::addColumn<int>("valueLines");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("found");

    // The name line counts along with the values: 998 value lines make 999, which still passes,
    // and one more makes 1000, which mode 1 refuses. Modes 0 and 2 have no such limit at this
    // size.
    QTest::newRow("999 lines, strict") << 998 << 1 << true;
    QTest::newRow("1000 lines, strict") << 999 << 1 << false;
    QTest::newRow("1000 lines, lenient") << 999 << 0 << true;
    QTest::newRow("1000 lines, table readers") << 999 << 2 << true;
}

void CifCoreLoopTest::longLoop()
{
    QFETCH(int, valueLines);
    QFETCH(int, mode);
    QFETCH(bool, found);
    QStringList all{"data_a", "loop_", "_atom_x"};
    for (int i = 0; i < valueLines; ++i)
        all << QString::number(i);
    // If this comment were counted, the 999-line row would reach 1000 and fail. The item after it
    // ends the loop.
    all << "# comments among the values do not count"
        << "_cell_length_a 5";
    CoreFixture cif(all);
    QTextCursor cursor;
    const QString text = cif.core.findPureLoopText(cif.lineStart(1), mode, &cursor, 0);
    QCOMPARE(text != QLatin1String("NOT FOUND"), found);
    QCOMPARE(cif.log().contains(QStringLiteral("Note: very long loop - not checking")), !found);
}

void CifCoreLoopTest::readLoopMarksFaultyLines()
{
    CoreFixture cif(QStringList{"data_a", "loop_", "_ab_b", "_ab_c", "1 2", "3 4", "'5 6", "_x_y 1"});
    cifSyntaxHighlighter highlighter(&cif.document, true);
    cif.core.cifHighlighter = &highlighter;
    const QStringList list = cif.core.findDatavalueLoop(QStringLiteral("_ab_b"), cif.lineStart(1), 1);
    // Seven values stand in two columns, yet no filler is expected: mid(0, 10) keeps the first ten
    // entries and so cuts off the DUMMY.
    QCOMPARE(list, (QStringList{"2", "_ab_b", "_ab_c", "1", "2", "3", "4", "", "5", "6", "DUMMY"}.mid(0, 10)));
    QCOMPARE(cif.core.lastValueStart, cif.lineStart(1));
    QCOMPARE(cif.core.lastValueEnd, cif.lineStart(7) - 1);

    // The line of the unclosed quote and the unbalanced loop's first line.
    for (int line : {6, 1}) {
        const QTextBlock block = cif.document.findBlockByNumber(line);
        const auto *data = dynamic_cast<syntaxBlockData *>(block.userData());
        // Stops the test if the line carries no error data, before the pointer is used. A mark is
        // expected to cover its whole line, from 0 to the length of the text.
        QVERIFY(data);
        QCOMPARE(data->errors.size(), 1);
        QCOMPARE(data->errors.at(0).start, 0);
        QCOMPARE(data->errors.at(0).length, block.text().size());
    }
    // The highlighter painted the mark of the line marked last (its pass
    // over the following lines repaints the others without theirs).
    const QTextBlock loopLine = cif.document.findBlockByNumber(1);
    QVERIFY(!loopLine.layout()->formats().isEmpty());

    // Starting at the first name instead of the keyword finds no loop, and the answer is a list
    // with this one entry.
    QCOMPARE(cif.core.findDatavalueLoop(QStringLiteral("_ab_b"), cif.lineStart(2), 1), QStringList{"NOT FOUND"});
}

KESTROW_TEST(CifCoreLoopTest)
#include "cifcorelooptest.moc"
