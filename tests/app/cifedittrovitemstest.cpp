/*
 * Checks how the main window gathers the publication and journal items of a CIF with several data
 * blocks into one of them. A test opens a window of its own, mostly on a short CIF, and calls
 * tidyTrovItems for the whole gathering, or trovItemText and combineTrovItems, which return the
 * text for an item or a list of items. The result is compared with the expected CIF text. Blocks
 * are numbered from 0 in file order, so in the shared sample 0 is data_global and 1 is data_s1.
 * Beside the text, the tests watch the flags updatesSuspended and preprintBusy, the questions put
 * to the user, and the log.
 */
#include "app/cifedit.h"
#include "dialogs/ciftextedit.h"
#include "dialogs/logform.h"

#include "preprintpanes.h"
#include "testrunner.h"
#include "windowfixture.h"

#include <QTest>

namespace
{

// Publication items spread over two blocks: a placeholder beside a value,
// one author in each block, the body loop in the second block only.
const QByteArray spread = "data_global\n"
                          "# Formatted by Kestrow\n"
                          "_publ_contact_author_name 'Smith, J.'\n"
                          "_journal_year ?\n"
                          "loop_\n"
                          "_publ_author_name\n"
                          "_publ_author_address\n"
                          "'Smith, J.' 'Dept. of Chemistry'\n"
                          "_publ_section_title\n"
                          ";\n"
                          "A title\n"
                          ";\n"
                          "data_s1\n"
                          "_cell_length_a 5.0\n"
                          "_journal_year 2012\n"
                          "loop_\n"
                          "_publ_author_name\n"
                          "'Jones, K.'\n"
                          "loop_\n"
                          "_publ_body_element\n"
                          "_publ_body_title\n"
                          "_publ_body_contents\n"
                          "section Introduction 'Some text'\n"
                          "_cell_length_b 6.0\n";

// What the gathering writes below data_s1, up to the journal items.
const QString gatheredHead = "data_s1\n"
                             "\n"
                             "_publ_contact_author_name\n;\nSmith, J.\n;\n"
                             "_publ_contact_author_email ?\n"
                             "_publ_contact_author_phone ?\n"
                             "_publ_contact_author_fax ?\n"
                             "_publ_contact_author_id_vexa ?\n"
                             "_publ_contact_author_address ?\n"
                             "_publ_contact_letter ?\n"
                             "_publ_requested_journal ?\n"
                             "_publ_requested_category ?\n"
                             "\n"
                             "loop_\n"
                             "_publ_author_name\n"
                             "_publ_author_address\n"
                             "_publ_author_email\n"
                             "_publ_author_footnote\n"
                             "\n"
                             " 'Smith, J.' 'Dept. of Chemistry' . .\n"
                             " 'Jones, K.' . . .\n"
                             "\n"
                             "_publ_section_title\n;\nA title\n;\n"
                             "_publ_section_title_footnote ?\n"
                             "_publ_section_synopsis ?\n"
                             "_publ_section_abstract ?\n"
                             "_publ_section_keywords ?\n"
                             "\n"
                             "loop_\n"
                             "_publ_body_element\n"
                             "_publ_body_title\n"
                             "_publ_body_contents\n"
                             "\n"
                             " section Introduction 'Some text'\n"
                             "\n"
                             "_publ_section_comment ?\n"
                             "_publ_section_exptl_prep ?\n"
                             "_publ_section_exptl_refinement ?\n"
                             "_publ_section_acknowledgements ?\n"
                             "_publ_section_references ?\n"
                             "_publ_section_related_literature ?\n"
                             "_publ_section_figure_captions ?\n"
                             "\n"
                             "_journal_coden_ASTM ?\n";

// The end of the gathered text. The year is 2012 because the ? in data_global counts as no value,
// and it comes out quoted although it stood bare in the CIF. The cell lengths are not gathered:
// they keep their order and spelling, and the blank line between them is what remains where the
// other items and loops of data_s1 stood.
const QString gatheredTail = "_journal_volume ?\n"
                             "_journal_year '2012'\n"
                             "_vexa_compatibility_tag ?\n"
                             "_cell_length_a 5.0\n"
                             "\n"
                             "_cell_length_b 6.0\n";

// Compared whole in askedFirst, line break included, so a change of wording in the window has to
// be made here too.
const QString question = "The _publ_ data items appear in more than one data block.\n"
                         "Collect them together in a single block?";

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data is not a test itself:
// it runs before the slot of the same name without the ending and fills the table from which
// QFETCH reads, one run for each row.
class CifeditTrovItemsTest : public QObject
{
    Q_OBJECT

private slots:
    // The second argument of tidyTrovItems is 0 here and 1 in askedFirst: with 0 the gathering
    // starts at once, with 1 the user is asked before it.
    void gathersIntoTheChosenBlock();
    void itemText_data();
    void itemText();
    void combinedOverBlocks();
    void askedFirst_data();
    void askedFirst();
    void suspendedUpdatesStaySuspended();
    void loopedItemsMoveWhole();
    void repeatedAndEmptyLoops();
};

// The text is checked in three parts: what is left of data_global, the head of data_s1 and its
// end. The journal items between head and end are only counted, so that their full list need not
// be repeated here.
void CifeditTrovItemsTest::gathersIntoTheChosenBlock()
{
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("t.cif"), spread));
    QVERIFY(window->tidyTrovItems(1, 0));
    const QString text = window->textEdit->toPlainText();
    const int target = text.indexOf(QLatin1String("data_s1\n"));
    // Only the block's heading and its comment are left in data_global. Its placeholder for the
    // year goes as well, or the year would still stand in two blocks.
    QCOMPARE(text.left(target), QStringLiteral("data_global\n# Formatted by Kestrow\n\n"));
    QVERIFY2(text.mid(target).startsWith(gatheredHead), qPrintable(text.mid(target)));
    // The end is compared after withoutPaperType, with a line end put back, because the expected
    // text closes with one. On failure the last 200 characters are printed.
    QVERIFY2((cifedit::withoutPaperType(text) + QLatin1Char('\n')).endsWith(gatheredTail), qPrintable(text.right(200)));
    // Counts the journal items that have their value on the line of the name. The pattern takes
    // the line end before a name but not the one after the value, so items on successive lines are
    // all found. The count includes the items written as ? for want of a value.
    QCOMPARE(text.count(QRegExp(QStringLiteral("\n_journal_\\S+ "))), 38);
    // After the gathering the publication block is the target, s1. The flags below must be down
    // again, and no question may have been asked.
    QCOMPARE(window->getTrovBlock(nullptr), QStringLiteral("s1"));
    QVERIFY(!window->updatesSuspended);
    QVERIFY(!window->preprintBusy);
    QVERIFY(fixture.answers.asked.isEmpty());
}

// Each row gives a name, a raw value and the exact text expected. The forms are tried from the
// shortest: ? for no value, single quotes, double quotes if the value holds an apostrophe, and a
// text field between semicolons where quotes do not serve.
void CifeditTrovItemsTest::itemText_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("text");
    const QString word60(60, QLatin1Char('x'));
    const QString word59(59, QLatin1Char('x'));
    QTest::newRow("nothing") << "_journal_volume"
                             << ""
                             << "_journal_volume ?\n";
    // Blanks around a value are dropped before it is judged, so " . " is a placeholder like the
    // empty value and becomes ?.
    QTest::newRow("dot") << "_journal_volume"
                         << " . "
                         << "_journal_volume ?\n";
    QTest::newRow("word") << "_journal_year"
                          << " 2012"
                          << "_journal_year '2012'\n";
    QTest::newRow("apostrophe") << "_journal_issue"
                                << "O'Brien"
                                << "_journal_issue \"O'Brien\"\n";
    // With both kinds of quote in the value neither can enclose it, which leaves the text field.
    QTest::newRow("both quotes") << "_journal_issue"
                                 << "a'b\"c"
                                 << "_journal_issue\n;\na'b\"c\n;\n";
    // The limit lies in the value and not in the line: with the name _x even 60 characters in
    // quotes would fill only 65 columns, yet 60 go into a text field and 59 stay quoted.
    QTest::newRow("59 characters") << "_x" << word59 << "_x '" + word59 + "'\n";
    QTest::newRow("60 characters") << "_x" << word60 << "_x\n;\n" + word60 + "\n;\n";
    // A value that begins with an underscore looks like a data name, and goes into a text field
    // although it is short.
    QTest::newRow("leading underscore") << "_journal_issue"
                                        << "_abc"
                                        << "_journal_issue\n;\n_abc\n;\n";
    QTest::newRow("two words") << "_journal_issue"
                               << "red blue"
                               << "_journal_issue\n;\nred blue\n;\n";
    // A name of 40 characters leaves 37 for the blank, the quoted value and
    // the line end.
    const QString longName = "_publ_contact_author_" + QString(19, QLatin1Char('n'));
    // With 34 characters the blank, the quoted value and the line end take 1 + 36 + 1 = 38, one
    // more than the 37 left, so the value moves to the next line behind a blank. With 33 they take
    // 37 and the value stays beside the name.
    const QString value34(34, QLatin1Char('v'));
    QTest::newRow("next line") << longName << value34 << longName + "\n '" + value34 + "'\n";
    QTest::newRow("fits") << longName << value34.left(33) << longName + " '" + value34.left(33) + "'\n";
}

// The window is opened without a file, as the text depends on the name and the value alone.
void CifeditTrovItemsTest::itemText()
{
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(QString, text);
    windowFixture fixture;
    cifedit *window = fixture.open();
    QCOMPARE(window->trovItemText(name, value), text);
}

void CifeditTrovItemsTest::combinedOverBlocks()
{
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("t.cif"), spread));
    // Filled as a flat list of pairs, block name and then item name, telling which copies the
    // returned text replaces.
    QStringList removals;
    const QString text = window->combineTrovItems({"_journal_year", "_journal_volume"}, 1, 0, &removals);
    QCOMPARE(text, QStringLiteral("_journal_year '2012'\n_journal_volume ?\n"));
    // The year is listed for both blocks, since the placeholder in data_global is replaced too.
    // The volume stands in neither block, so it is written as ? but has nothing to remove.
    QCOMPARE(removals, (QStringList{"global", "_journal_year", "s1", "_journal_year"}));
    // With 1 as the third argument an item without a value gives no text at all, where 0 above
    // gave it a line with ?.
    QCOMPARE(window->combineTrovItems({"_journal_volume"}, 1, 1, &removals), QString());

    // Different values are not joined into one: the target block's value
    // is taken, else the first block's, and the other block keeps its own.
    // A copy of the same value is given once.
    QTextCursor at = window->textEdit->document()->find(QStringLiteral("_cell_length_b 6.0"));
    // The cursor returned by find has the match selected, so the insertion replaces the cell
    // length. Now data_s1 has the issue red and a second copy of the title.
    at.insertText(QStringLiteral("_journal_issue red\n_publ_section_title\n;\nA title\n;\n"));
    // Here the placeholder for the year in data_global gives way to the issue blue, so that the
    // two blocks disagree.
    window->textEdit->document()
        ->find(QStringLiteral("_journal_year ?"))
        .insertText(QStringLiteral("_journal_issue blue"));
    QCOMPARE(window->combineTrovItems({"_journal_issue", "_publ_section_title"}, 0, 0, nullptr),
             QStringLiteral("_journal_issue 'blue'\n_publ_section_title\n;\nA title\n;\n"));
    QVERIFY(window->logWindow->logText().contains(QLatin1String(
        "_journal_issue holds different values in data_global and data_s1: the value of data_global was gathered, "
        "and data_s1 keeps its own")));
    // Emptied so that the comparison below sees the pairs of this call alone.
    removals.clear();
    QCOMPARE(window->combineTrovItems({"_journal_issue"}, 1, 0, &removals, QStringLiteral("s1")),
             QStringLiteral("_journal_issue 'red'\n"));
    // Only the copy of data_s1, whose value was taken, may be removed. Were data_global listed as
    // well, its blue would be lost.
    QCOMPARE(removals, (QStringList{"s1", "_journal_issue"}));

    // A long text is folded into lines of at most 80 characters.
    QString words;
    // Thirty words make about 200 characters, enough for several lines. The blank after the last
    // word must not show before the closing semicolon.
    for (int i = 0; i < 30; ++i)
        words += QStringLiteral("word%1 ").arg(i);
    const QString field = window->trovItemText(QStringLiteral("_publ_section_comment"), words);
    QVERIFY(field.startsWith(QLatin1String("_publ_section_comment\n;\nword0 ")));
    QVERIFY(field.endsWith(QLatin1String("word29\n;\n")));
    for (const QString &line : field.split(QLatin1Char('\n')))
        QVERIFY2(line.size() <= 80, qPrintable(line));
    // A run of 120 characters has no blank at which to break. The backslash after the opening
    // semicolon marks a folded text field in CIF, so a reader joins the pieces again without
    // adding a line end.
    const QString folded =
        window->trovItemText(QStringLiteral("_publ_section_comment"), QString(120, QLatin1Char('z')));
    QVERIFY2(folded.startsWith(QLatin1String("_publ_section_comment\n;\\\n")), qPrintable(folded));
}

// The answer is the number of the button that is pressed: 0 agrees to the gathering and 1 declines
// it.
void CifeditTrovItemsTest::askedFirst_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("yes") << 0;
    QTest::newRow("no") << 1;
}

void CifeditTrovItemsTest::askedFirst()
{
    QFETCH(int, answer);
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("t.cif"), spread));
    const QString before = window->textEdit->toPlainText();
    // The answer is laid ready before the call, because the question is put while tidyTrovItems
    // runs.
    fixture.answers.answers = {answer};
    // The return value tells whether the items were gathered. After a refusal the text must be
    // unchanged and data_global must not have become the publication block.
    QCOMPARE(window->tidyTrovItems(0, 1), answer == 0);
    QCOMPARE(fixture.answers.texts(), QStringList{question});
    QCOMPARE(fixture.answers.asked.at(0).title, QStringLiteral("Kestrow"));
    QCOMPARE(window->textEdit->toPlainText() == before, answer != 0);
    QCOMPARE(window->getTrovBlock(nullptr) == QLatin1String("global"), answer == 0);
    QVERIFY(!window->updatesSuspended);
}

// A caller may have suspended the updates itself. The gathering has to put the flag back as it
// found it, not simply clear it, or the caller's updates would start too early.
void CifeditTrovItemsTest::suspendedUpdatesStaySuspended()
{
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("t.cif"), spread));
    window->updatesSuspended = true;
    QVERIFY(window->tidyTrovItems(0, 0));
    QVERIFY(window->updatesSuspended);
    QVERIFY(!window->preprintBusy);
    // A block that is not in the list changes nothing.
    const QString before = window->textEdit->toPlainText();
    // The sample has the blocks 0 and 1, so 2 is the first number past the end.
    QVERIFY(!window->tidyTrovItems(2, 0));
    QCOMPARE(window->textEdit->toPlainText(), before);
}

// A single publication item that stands in a loop keeps its loop, other
// columns included; the loop is met through two names and moves once.
void CifeditTrovItemsTest::loopedItemsMoveWhole()
{
    const QByteArray cif = "data_a\n# Formatted by Kestrow\n"
                           "loop_\n_publ_contact_author_name\n_publ_section_title\n_local_note\n"
                           "'Smith, J.' 'First' n1\n'Brown, P.' 'Second' n2\n"
                           "data_b\n_publ_section_abstract\n;\nAn abstract.\n;\n"
                           "data_c\n_publ_contact_author_name 'Left, Here'\n";
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("l.cif"), cif));
    // Gathers into data_b, which lies between the other two, so that the loop has to move down
    // from data_a.
    QVERIFY(window->tidyTrovItems(1, 0));
    const QString text = window->textEdit->toPlainText();
    const QString loop = "loop_\n_publ_contact_author_name\n_publ_section_title\n_local_note\n"
                         "'Smith, J.' 'First' n1\n'Brown, P.' 'Second' n2\n";
    // The rows are looked for exactly as they were written, including _local_note, which is no
    // publication item. Splitting the loop by columns would break the link between a note and its
    // author.
    QCOMPARE(text.count(loop), 1);
    QVERIFY(text.indexOf(loop) > text.indexOf(QLatin1String("data_b\n")));
    // One is the loop's column and the other the single item in data_c. A third would mean that a
    // placeholder had been written beside the loop.
    QCOMPARE(text.count(QLatin1String("_publ_contact_author_name")), 2);
    // The line end in the pattern keeps _publ_section_title_footnote out of the count.
    QCOMPARE(text.count(QLatin1String("_publ_section_title\n")), 1);
    QCOMPARE(text.count(QLatin1String("An abstract.")), 1);
    // The single value beside a loop of its name stays where it was.
    QVERIFY((cifedit::withoutPaperType(text) + QLatin1Char('\n')).endsWith(QLatin1String("data_c\n_publ_contact_author_name 'Left, Here'\n")));
    QVERIFY(window->logWindow->logText().contains(
        QLatin1String("_publ_contact_author_name stands in a loop: it was left in data_c")));
}

// Two blocks with the same copy of the author loop give each author once; an
// extra-definition loop of placeholders is dropped.
void CifeditTrovItemsTest::repeatedAndEmptyLoops()
{
    // The same bytes go into both blocks, so that the rows agree in every character.
    const QByteArray authors = "loop_\n_publ_author_name\n'Smith, J.'\n'Jones, K.'\n";
    const QByteArray cif = "data_a\n# Formatted by Kestrow\n" + authors +
                           "loop_\n_publ_manuscript_incl_extra_item\n_publ_manuscript_incl_extra_info\n"
                           "_publ_manuscript_incl_extra_defn\n? ? .\n"
                           "data_b\n" +
                           authors;
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("r.cif"), cif));
    QVERIFY(window->tidyTrovItems(0, 0));
    const QString text = window->textEdit->toPlainText();
    QCOMPARE(text.count(QLatin1String("Smith, J.")), 1);
    QCOMPARE(text.count(QLatin1String("Jones, K.")), 1);
    QVERIFY(!text.contains(QLatin1String("_publ_manuscript_incl_extra")));
    // The loop was all that data_b held, so its heading is left as the last line.
    QVERIFY2(cifedit::withoutPaperType(text).trimmed().endsWith(QLatin1String("data_b")), qPrintable(text));
}

// The .moc file below is included because the class with Q_OBJECT is declared in this source file
// and not in a header.
KESTROW_TEST(CifeditTrovItemsTest)
#include "cifedittrovitemstest.moc"
