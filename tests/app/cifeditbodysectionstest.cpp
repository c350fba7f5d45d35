/*
 * Drives a real editor window through edits to the numbered body sections of a preprint and checks
 * the result both in the CIF text and in the drawn document. Tests build a small CIF in memory,
 * have a fixture open it, draw the preprint, and then click a link, trigger an action or call a
 * drawing method. Helpers read the result back: the frames recorded per data block give the drawn
 * rows, and the loop parsed from the window's CIF gives the stored ones. Frames exist once the
 * preprint is built, and a section edit replaces the body frames, so they are looked up by name
 * again after an edit. Questions put to the user are answered by button numbers queued in the
 * fixture before the click.
 */
#include "app/cifedit.h"
#include "common/cifloop.h"
#include "dialogs/ciftextedit.h"
#include "dialogs/htmtextedit.h"

#include "foldedfields.h"
#include "testrunner.h"
#include "windowfixture.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextTable>

namespace
{

// Two top-level sections and one subsection, so the rows are numbered 1., 2. and 2.1., and the
// next fixed heading would be 3. The texts are semicolon fields, which lets a test tell a loop
// left as it was from one written anew with quoted values.
const QByteArray threeRows("loop_\n_publ_body_element\n_publ_body_title\n_publ_body_contents\n"
                           "section Alpha\n;\nFirst text.\n;\nsection Beta\n;\nSecond text.\n;\n"
                           "subsection Gamma\n;\nThird text.\n;\n");

// A publication block that already carries the preprint's formatting line,
// so that opening it leaves its text as it is.
QByteArray paperCif(const QByteArray &body = threeRows, const QByteArray &more = QByteArray())
{
    // The line carries today's date, so it is computed at each call. The caller's body and extra
    // text go between the title and the cell length. The cell length thus ends a body loop, and
    // shows whether what follows the loop survives an edit. If the extra text opens another data
    // block, the cell length belongs to that block.
    return QByteArray("data_p\n_audit_update_record\n;\n") + QDate::currentDate().toString(Qt::ISODate).toLatin1() +
           QByteArray(" # Formatted by Kestrow\n;\n_publ_section_title\n;\nA title\n;\n") + body + more +
           QByteArray("_cell_length_a 5\n");
}

// The frame must not be null. Outer white space is trimmed, so comparisons say nothing about blank
// lines at the edges of a frame.
QString frameText(cifedit *window, QTextFrame *frame)
{
    // A cursor of its own on the document selects the text, which leaves the view's visible cursor
    // where the test put it.
    QTextCursor range(window->textEditV->document());
    range.setPosition(frame->firstPosition());
    range.setPosition(frame->lastPosition(), QTextCursor::KeepAnchor);
    return range.selection().toPlainText().trimmed();
}

// Gives the first frame recorded under the name, searching the blocks in order, or null if there
// is none. Body names end in the row number, so after a row is added, moved or deleted the same
// name can stand for another section.
QTextFrame *record(cifedit *window, const QString &name)
{
    for (const Cifblock &block : window->datablocks) {
        for (const CifHtmFrame &named : block.frames) {
            if (named.dataName == name)
                return named.frame;
        }
    }
    return nullptr;
}

// Names of both title and contents records, in recorded order. A shown row has one of each, which
// is why tests expect twice as many names as rows.
QStringList bodyRecords(cifedit *window)
{
    QStringList names;
    for (const Cifblock &block : window->datablocks) {
        for (const CifHtmFrame &named : block.frames) {
            if (named.dataName.startsWith(QLatin1String("_publ_body_")))
                names.append(named.dataName);
        }
    }
    return names;
}

// What the heading bar of a row shows: its cells' texts and, in order, the
// links and the image files of its anchors.
struct headingBar {
    // Texts of the table's first row by column; column 1 holds the section number.
    QStringList cells;
    // Neighbouring characters with the same address count as one link, so an icon and its text
    // under one anchor give one entry.
    QStringList links;
    QStringList images;
    QString background;
};

// Row is the row number in the loop, counted from 1, and not the position among the shown rows. If
// the row is not drawn the bar comes back empty, so that a comparison fails instead of the test
// crashing.
headingBar heading(cifedit *window, int row)
{
    headingBar bar;
    QTextFrame *title = record(window, QStringLiteral("_publ_body_title_") + QString::number(row));
    // The title frame lies directly inside the heading table, so the table is its parent. The cast
    // gives null when the parent is an ordinary frame.
    QTextTable *table = title ? qobject_cast<QTextTable *>(title->parentFrame()) : nullptr;
    if (!table)
        return bar;
    bar.background = table->format().background().color().name();
    for (int column = 0; column < table->columns(); ++column) {
        QTextCursor cell = table->cellAt(0, column).firstCursorPosition();
        cell.setPosition(table->cellAt(0, column).lastCursorPosition().position(), QTextCursor::KeepAnchor);
        bar.cells.append(cell.selectedText().trimmed());
    }
    QTextCursor walk(window->textEditV->document());
    // A second pass reads the formats character by character, since the selected text above
    // carries neither addresses nor image names.
    for (int column = 0; column < table->columns(); ++column) {
        const QTextTableCell cell = table->cellAt(0, column);
        // Starts empty in each cell, so an address that recurs in the next cell is counted again.
        QString last;
        for (int position = cell.firstPosition(); position < cell.lastPosition(); ++position) {
            // A cursor reports the format of the character before it, so the one at a given
            // position is read from one place further on.
            walk.setPosition(position + 1);
            const QTextCharFormat format = walk.charFormat();
            const QString href = format.anchorHref();
            if (!href.isEmpty() && href != last)
                bar.links.append(href);
            // Also set when the address is empty: a link that resumes after plain text is a new
            // entry.
            last = href;
            // An image is a single character in the document. The folder is cut off its name, so
            // the lists hold bare file names.
            if (format.isImageFormat())
                bar.images.append(format.toImageFormat().name().section(QLatin1Char('/'), -1));
        }
    }
    return bar;
}

// Each shown row as "row number|number text|title".
QStringList shownRows(cifedit *window)
{
    QStringList rows;
    for (const QString &name : bodyRecords(window)) {
        if (!name.startsWith(QLatin1String("_publ_body_title_")))
            continue;
        // The prefix _publ_body_title_ is 17 characters long, so _publ_body_title_12 gives row 12.
        const int row = name.mid(17).toInt();
        rows.append(QString::number(row) + QLatin1Char('|') + heading(window, row).cells.value(1) + QLatin1Char('|') +
                    frameText(window, record(window, name)));
    }
    return rows;
}

// Reads one column of the loop from block p, the block that paperCif opens. The preprint plays no
// part, so this can be used on a window that has not drawn one.
QStringList bodyColumn(cifedit *window, const QString &dataName)
{
    const CifDataItem item = window->getCifData(QStringLiteral("p"), dataName, QString(), QString(), 1, 1, 0);
    QStringList values = CifLoop(item, QString()).getValues(dataName);
    // A semicolon field carries line breaks that a quoted value lacks. Trimming lets a text
    // compare equal before and after the loop is written in the other form.
    for (QString &value : values)
        value = value.trimmed();
    return values;
}

// Opens the CIF as a.cif in the fixture's folder, a name the save test relies on to find the file
// again. The preprint is built before returning, because record and the window's frame pointers
// are of use only after that.
cifedit *openPaper(windowFixture &fixture, const QByteArray &cif, const QString &mode = QStringLiteral("CE"))
{
    cifedit *window = fixture.open(fixture.file(QStringLiteral("a.cif"), cif));
    window->buildCPreprint(mode, QString());
    return window;
}

} // namespace

// A slot whose name ends in _data fills the table for the test it is named after, which then runs
// once per row. Tests make their own fixtures, so an edit or a queued answer does not carry over
// to the next.
class CifeditBodySectionsTest : public QObject
{
    Q_OBJECT

private slots:
    void headingBarsCarryTheLinks_data();
    void headingBarsCarryTheLinks();
    void sectionNumbers_data();
    void sectionNumbers();
    void titleMarkupIsText();
    void cifLinksInASectionRunNoCommand();
    void fixedSectionsContinueTheNumbers();
    void fixedHeadingsOfTheSupplementaryStyle();
    void sectionLinksRewriteTheLoopAndTheFrames_data();
    void sectionLinksRewriteTheLoopAndTheFrames();
    void emptyRowsAndShortLoops();
    void commandsForTheSectionUnderTheCursor_data();
    void commandsForTheSectionUnderTheCursor();
    void deletedSectionIsCommentedOut_data();
    void deletedSectionIsCommentedOut();
    void foldedSectionSavedReadsBack_data();
    void foldedSectionSavedReadsBack();
};

// The suffix goes between the icon's base name and .png: CE shows info_16_c.png, while C+ with its
// empty suffix shows info_16.png.
void CifeditBodySectionsTest::headingBarsCarryTheLinks_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("background");
    QTest::newRow("CE") << "CE" << "_c" << "#ffcccc";
    QTest::newRow("CB") << "CB" << "_b" << "#ccffcc";
    QTest::newRow("EE") << "EE" << "_e" << "#ccccff";
    QTest::newRow("C+") << "C+" << "" << "#3230a4";
}

// Each row's heading bar: the information and level links, the number as a
// level link, the title, and the move, add and delete links, with the
// icons and colours of the mode.
void CifeditBodySectionsTest::headingBarsCarryTheLinks()
{
    QFETCH(QString, mode);
    QFETCH(QString, suffix);
    QFETCH(QString, background);
    windowFixture fixture;
    cifedit *window = openPaper(fixture, paperCif(), mode);
    // Row 3 is a subsection, so its level link offers the next level down, 3_subsubsection. That
    // address is expected twice, once for the icon and once for the number.
    const headingBar bar = heading(window, 3);
    QCOMPARE(bar.links, QStringList({"zunaCifINFO _publ_body_", "changeSecLevelAction 3_subsubsection",
                                     "changeSecLevelAction 3_subsubsection", "moveSecUpAction 3",
                                     "moveSecDownAction 3", "addSecAction 3", "delSecAction 3"}));
    QStringList images;
    // Six icons stand beside seven links because the section number is a link made of text. The
    // order here is the order in the bar.
    for (const char *icon : {"info_16", "indent_16", "triang_u_16", "triang_d_16", "plus_16", "delete_16"})
        images.append(QLatin1String(icon) + suffix + QStringLiteral(".png"));
    QCOMPARE(bar.images, images);
    QCOMPARE(bar.cells.value(1), QStringLiteral("2.1."));
    QCOMPARE(bar.background, background);
    QCOMPARE(frameText(window, record(window, QStringLiteral("_publ_body_title_3"))), QStringLiteral("Gamma"));
    QCOMPARE(frameText(window, record(window, QStringLiteral("_publ_body_contents_3"))), QStringLiteral("Third text."));
    // Every shipped icon is there to be shown.
    for (const QString &image : images)
        QVERIFY2(QFile::exists(window->appDir + QStringLiteral("images/") + image), qPrintable(image));
}

void CifeditBodySectionsTest::sectionNumbers_data()
{
    QTest::addColumn<QStringList>("loop");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("lastLink");
    QTest::addColumn<int>("sections");
    // A loop is given as a flat list: the number of columns, their names, then the values row by
    // row.
    const QStringList names{"3", "_publ_body_element", "_publ_body_title", "_publ_body_contents"};
    // B and C count up under section 1 as 1.1. and 1.2., and D starts section 2. E is a
    // subsubsection with no subsection above it, so the missing middle level shows as a question
    // mark, 2.?.1., and its level link is the error variant.
    QTest::newRow("levels in order and one out of order")
        << names + QStringList{"section", "A", "a", "subsection", "B", "b", "subsection", "C", "c",
                               "section",  "D", "d", "subsubsection", "E", "e"}
        << QStringList{"1|1.|A", "2|1.1.|B", "3|1.2.|C", "4|2.|D", "5|2.?.1.|E"}
        << "changeSecLevelErrAction 5_section" << 2;
    // The subsections come before a section has been counted, hence ?.1. and ?.2. Row 2 is left
    // out because the level is matched by case, and row 3 because it has no values; blanks around
    // a level do no harm. The appendix is shown without a number and leaves the count at 0.
    QTest::newRow("skipped rows keep their row numbers")
        << names + QStringList{"subsection", "A", "a", "Section", "B", "b", "?", "?", "?", " subsection ", "C", "c",
                               "appendix section", "D", "d"}
        << QStringList{"1|?.1.|A", "4|?.2.|C", "5||D"} << "changeSecLevelAction 5_section" << 0;
    // A row is drawn if its title or its text has a value: row 2 lacks the first and row 3 the
    // second, yet both appear and count as sections.
    QTest::newRow("no element column: all top level")
        << QStringList{"2", "_publ_body_title", "_publ_body_contents", "A", "a", "?", "b", "C", "?"}
        << QStringList{"1|1.|A", "2|2.|?", "3|3.|C"} << "changeSecLevelAction 3_subsection" << 3;
    // The first row has neither title nor text and the second is not a section level. With nothing
    // drawn the count is not written, so the caller's starting value of -7 is expected back.
    QTest::newRow("every row skipped") << names + QStringList{"section", "?", "?", "table", "T", "t"}
                                       << QStringList() << QString() << -7;
}

// The numbers, the skipped rows and the level links of a drawing, and the
// count of top-level sections handed back.
void CifeditBodySectionsTest::sectionNumbers()
{
    QFETCH(QStringList, loop);
    QFETCH(QStringList, shown);
    QFETCH(QString, lastLink);
    QFETCH(int, sections);
    windowFixture fixture;
    cifedit *window = openPaper(fixture, paperCif());
    CifLoop body(loop, QStringLiteral("nodots"));
    // No real count can be negative, so this value surviving shows that the drawing did not touch
    // it.
    int count = -7;
    // The loop is handed over directly and is not in the window's CIF, so what is tested is the
    // drawing alone.
    window->updateTrovBody(0, &body, QString(), &count);
    QCOMPARE(shownRows(window), shown);
    QCOMPARE(count, sections);
    if (!shown.isEmpty())
        QVERIFY(heading(window, shown.last().section(QLatin1Char('|'), 0, 0).toInt()).links.contains(lastLink));
    // A second drawing replaces the first, frames and records alike.
    window->updateTrovBody(0, &body, QString(), nullptr);
    // The redraw above passes no place for the count, which callers may do when they have no use
    // for it.
    QCOMPARE(shownRows(window), shown);
    // Records left behind by the first drawing would make this larger than two per row.
    QCOMPARE(bodyRecords(window).size(), 2 * shown.size());
}

// A title is CIF text: a tag the author may not write shows as text and
// does not change the heading bar.
void CifeditBodySectionsTest::titleMarkupIsText()
{
    windowFixture fixture;
    cifedit *window = openPaper(fixture, paperCif());
    CifLoop body(QStringList{"2", "_publ_body_title", "_publ_body_contents", "a < b <x>y</x>", "text"},
                 QStringLiteral("nodots"));
    window->updateTrovBody(0, &body, QString(), nullptr);
    QCOMPARE(frameText(window, record(window, QStringLiteral("_publ_body_title_1"))),
             QStringLiteral("a < b <x>y</x>"));
    // Seven is the number of links in an ordinary bar, so a title that upset the table or added an
    // anchor would change it.
    QCOMPARE(heading(window, 1).links.size(), 7);
}

// A link of a section's text never names a command of the pane, however
// its address is written: Qt reads as "n" the "&#+110;" that HTML5, by
// which the filter judges a link, leaves as text. Nor does a picture of it
// name a file outside the paper's folder. The pane's own links still run.
void CifeditBodySectionsTest::cifLinksInASectionRunNoCommand()
{
    // Read as character references, the addresses would name the delete, table wizard and move
    // commands, and the picture's path would begin with a slash.
    const QByteArray body = "loop_\n_publ_body_element\n_publ_body_title\n_publ_body_contents\n"
                            "section Alpha\n;\n<a href=\"delSecActio&#+110; 1\">kqdel</a> "
                            "<a href=\"tableWizSelectActio&#+0110;\">kqwiz</a> "
                            "<a href=\"moveSecUpActio&#x+6e; 2\">kqmove</a> <img src=\"&#+47;abs/zz.png\">\n;\n"
                            "section Beta\n;\nSecond text.\n;\n";
    windowFixture fixture;
    cifedit *window = openPaper(fixture, paperCif(body));
    QTextFrame *contents = record(window, QStringLiteral("_publ_body_contents_1"));
    QVERIFY(contents);
    QStringList links;
    QStringList pictures;
    QTextCursor walk(window->textEditV->document());
    for (int position = contents->firstPosition(); position < contents->lastPosition(); ++position) {
        walk.setPosition(position + 1);
        const QTextCharFormat format = walk.charFormat();
        if (format.isImageFormat())
            pictures.append(format.toImageFormat().name());
        else if (!format.anchorHref().isEmpty() && !links.contains(format.anchorHref()))
            links.append(format.anchorHref());
    }
    // The links must have reached the document, otherwise the two loops below would run over
    // nothing and prove nothing.
    QCOMPARE(links.size(), 3);
    for (const QString &href : qAsConst(links))
        QVERIFY2(window->actionLinkToolTip(href).isEmpty(), qPrintable(href));
    // Each link is then clicked for real, through the handler that the pane's own links use.
    for (const QString &href : qAsConst(links))
        window->textEditV_anchorClicked(QPoint(), href);
    // A delete that ran would have asked first, and a move of row 2 would have put Beta before
    // Alpha, so the two checks cover both kinds of command.
    QCOMPARE(fixture.answers.asked.size(), 0);
    QCOMPARE(shownRows(window), QStringList({"1|1.|Alpha", "2|2.|Beta"}));
    QCOMPARE(pictures.size(), 1);
    QVERIFY2(!pictures.first().startsWith(QLatin1Char('/')), qPrintable(pictures.first()));

    // Button 1 is Cancel. The same command under its plain address does ask, which shows that the
    // silence above comes from the addresses and not from a handler that ignores clicks.
    fixture.answers.answers = {1};
    QVERIFY(heading(window, 1).links.contains(QStringLiteral("delSecAction 1")));
    window->textEditV_anchorClicked(QPoint(), QStringLiteral("delSecAction 1"));
    QCOMPARE(fixture.answers.asked.size(), 1);
    QCOMPARE(fixture.answers.asked.first().text, QStringLiteral("Are you sure you wish to delete this section?\n"));
}

// The Comment and Synthesis headings after the body continue its numbers,
// and a section edit leaves those sections in the preprint.
void CifeditBodySectionsTest::fixedSectionsContinueTheNumbers()
{
    windowFixture fixture;
    cifedit *window = openPaper(
        fixture, paperCif(threeRows, "_publ_section_comment\n;\nA comment.\n;\n_publ_section_exptl_prep\n;\nMade.\n;\n"));
    QVERIFY(window->commentHeadFrame && window->exptlPrepHeadFrame);
    // The body has two top-level sections, so the first fixed heading is number 3; the subsection
    // does not count.
    QCOMPARE(frameText(window, window->commentHeadFrame), QStringLiteral("3. Comment"));
    // Kept from before the edit, so that the comparison below can tell a frame left in place from
    // one drawn anew with the same text.
    QTextFrame *comment = window->commentFrame;
    fixture.answers.answers = {0};
    window->textEditV_anchorClicked(QPoint(), QStringLiteral("delSecAction 1"));
    // Without Alpha one top-level section remains, and the fixed headings move down by one:
    // Comment from 3 to 2, with Synthesis after it as 3.
    QCOMPARE(frameText(window, window->commentHeadFrame), QStringLiteral("2. Comment"));
    QCOMPARE(frameText(window, window->exptlPrepHeadFrame), QStringLiteral("3. Synthesis and crystallization"));
    QCOMPARE(window->commentFrame, comment);
    QCOMPARE(frameText(window, comment), QStringLiteral("A comment."));
    QCOMPARE(shownRows(window), QStringList({"1|1.|Beta", "2|1.1.|Gamma"}));
    // The body comes before the fixed sections.
    QVERIFY(record(window, QStringLiteral("_publ_body_contents_2"))->lastPosition() <
            window->commentHeadFrame->firstPosition());
}

// The supplementary style numbers no fixed heading, after an edit either.
void CifeditBodySectionsTest::fixedHeadingsOfTheSupplementaryStyle()
{
    windowFixture fixture;
    cifedit *window = openPaper(fixture, paperCif(threeRows, "_publ_section_comment\n;\nA comment.\n;\n"),
                                QStringLiteral("C+"));
    QVERIFY(window->commentHeadFrame);
    QCOMPARE(frameText(window, window->commentHeadFrame), QStringLiteral("Comment"));
    window->textEditV_anchorClicked(QPoint(), QStringLiteral("addSecAction 3"));
    QCOMPARE(frameText(window, window->commentHeadFrame), QStringLiteral("Comment"));
    // The body keeps its numbers in this style: the new section follows 1., 2. and 2.1. and
    // becomes 3., while the Comment heading stays bare.
    QCOMPARE(shownRows(window).last(), QStringLiteral("4|3.|(section title)"));
}

void CifeditBodySectionsTest::sectionLinksRewriteTheLoopAndTheFrames_data()
{
    QTest::addColumn<QString>("href");
    // Button numbers for the questions in the order they come: 0 is Ok, 1 is Cancel. An empty list
    // goes with edits that ask nothing.
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<QStringList>("contents");
    // A piece of the CIF's raw text, so it also fixes line breaks and quoting, which the parsed
    // column cannot show.
    QTest::addColumn<QString>("cifText");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<int>("questions");
    const QStringList unchanged{"First text.", "Second text.", "Third text."};
    const QStringList shown{"1|1.|Alpha", "2|2.|Beta", "3|2.1.|Gamma"};
    // The new section lands between Beta and Gamma, so Gamma now belongs to it and changes from
    // 2.1. to 3.1.
    QTest::newRow("add after row 2")
        << "addSecAction 2" << QList<int>() << QStringList{"First text.", "Second text.", "?", "Third text."}
        << "section '(section title)' ?\n"
        << QStringList{"1|1.|Alpha", "2|2.|Beta", "3|3.|(section title)", "4|3.1.|Gamma"} << 0;
    // Row -1 stands for the end of the loop. Gamma keeps 2.1. because the new section comes after
    // it.
    QTest::newRow("append from a fixed heading")
        << "addTrovBodyRowAction -1" << QList<int>() << unchanged + QStringList{"?"} << "section '(section title)' ?\n"
        << shown + QStringList{"4|3.|(section title)"} << 0;
    // The expected text runs on to the start of the next item, which proves that no remnant of row
    // 1 is left at the end of the loop.
    QTest::newRow("delete row 1, Ok") << "delSecAction 1" << QList<int>{0} << QStringList{"Second text.", "Third text."}
                                      << "_publ_body_contents\n\n section Beta 'Second text.'\n subsection Gamma 'Third text.'\n_cell"
                                      << QStringList{"1|1.|Beta", "2|1.1.|Gamma"} << 1;
    // The level and title still end their line, as in the source text: a cancelled delete does not
    // write the loop anew.
    QTest::newRow("delete row 1, Cancel")
        << "delSecAction 1" << QList<int>{1} << unchanged << "section Alpha\n" << shown << 1;
    // Gamma moves up under Alpha and becomes 1.1., and Beta drops to row 3 but stays section 2.
    // Levels travel with their rows.
    QTest::newRow("move row 3 up") << "moveSecUpAction 3" << QList<int>() << QStringList{"First text.", "Third text.", "Second text."}
                                   << " section Alpha 'First text.'\n subsection Gamma 'Third text.'\n section Beta 'Second text.'\n"
                                   << QStringList{"1|1.|Alpha", "2|1.1.|Gamma", "3|2.|Beta"} << 0;
    // There is no row to trade places with, so the click must leave both the order and the layout
    // of the loop alone. The next case does the same at the other end.
    QTest::newRow("move the first row up") << "moveSecUpAction 1" << QList<int>() << unchanged << "section Alpha\n"
                                           << shown << 0;
    QTest::newRow("move the last row down") << "moveSecDownAction 3" << QList<int>() << unchanged
                                            << "subsection Gamma\n" << shown << 0;
    // As a subsection Beta becomes 1.1., and Gamma, until now the first under Beta, becomes the
    // second under Alpha, 1.2.
    QTest::newRow("level of row 2") << "changeSecLevelAction 2_subsection" << QList<int>() << unchanged
                                    << "\nsubsection\n" << QStringList{"1|1.|Alpha", "2|1.1.|Beta", "3|1.2.|Gamma"}
                                    << 0;
}

// A section link changes one row of the loop in the CIF, keeps every other
// row's text, and draws the body sections anew with their new row numbers,
// without building the whole preprint again.
void CifeditBodySectionsTest::sectionLinksRewriteTheLoopAndTheFrames()
{
    QFETCH(QString, href);
    QFETCH(QList<int>, answers);
    QFETCH(QStringList, contents);
    QFETCH(QString, cifText);
    QFETCH(QStringList, shown);
    QFETCH(int, questions);
    windowFixture fixture;
    cifedit *window = openPaper(fixture, paperCif());
    // The title lies outside the body, so its frame is replaced only if the whole preprint is
    // built again; its address is compared at the end.
    QTextFrame *titleFrame = window->titleFrame;
    fixture.answers.answers = answers;
    window->textEditV_anchorClicked(QPoint(), href);
    QCOMPARE(bodyColumn(window, QStringLiteral("_publ_body_contents")), contents);
    QVERIFY2(window->textEdit->toPlainText().contains(cifText), qPrintable(window->textEdit->toPlainText()));
    QVERIFY(window->textEdit->toPlainText().contains(QLatin1String("_cell_length_a 5")));
    QCOMPARE(shownRows(window), shown);
    QCOMPARE(bodyRecords(window).size(), 2 * shown.size());
    QCOMPARE(fixture.answers.asked.size(), questions);
    if (questions) {
        QCOMPARE(fixture.answers.asked.first().text, QStringLiteral("Are you sure you wish to delete this section?\n"));
        QCOMPARE(fixture.answers.asked.first().buttons, QStringList({"Ok", "Cancel"}));
    }
    // Lets work queued by the click run first. A rebuild put off to the event loop would otherwise
    // happen after the check and go unseen.
    QCoreApplication::processEvents();
    QCOMPARE(window->titleFrame, titleFrame);
    QCOMPARE(frameText(window, titleFrame), QStringLiteral("A title"));
}

// A row without values goes without a question; a loop without levels gets
// none for its new row; without a body loop (a short communication has
// none) nothing changes.
void CifeditBodySectionsTest::emptyRowsAndShortLoops()
{
    {
        windowFixture fixture;
        cifedit *window =
            openPaper(fixture, paperCif(threeRows + QByteArray(". ? ?\n")));
        // Row 4 has null values in its three columns, so there is no text to lose and the delete
        // goes ahead unasked.
        window->textEditV_anchorClicked(QPoint(), QStringLiteral("delSecAction 4"));
        QVERIFY(fixture.answers.asked.isEmpty());
        QCOMPARE(bodyColumn(window, QStringLiteral("_publ_body_title")), QStringList({"Alpha", "Beta", "Gamma"}));
    }
    {
        windowFixture fixture;
        // The loop has no level column. The new row must then have two values, since a third would
        // shift the values of the rows after it into the wrong columns.
        cifedit *window = openPaper(fixture, paperCif("loop_\n_publ_body_title\n_publ_body_contents\nAlpha 'First text.'\n"));
        window->textEditV_anchorClicked(QPoint(), QStringLiteral("addSecAction 1"));
        QVERIFY(window->textEdit->toPlainText().contains(
            QLatin1String(" Alpha 'First text.'\n '(section title)' ?\n")));
        QVERIFY(!window->textEdit->toPlainText().contains(QLatin1String("_publ_body_element")));
        QCOMPARE(shownRows(window), QStringList({"1|1.|Alpha", "2|2.|(section title)"}));
    }
    {
        // A short communication (E) keeps its text out of a body loop.
        windowFixture fixture;
        cifedit *window = openPaper(fixture, paperCif(QByteArray(), "loop_\n_kestrow_info_cif.paper_type\n E\n"),
                                    QStringLiteral("E"));
        // The whole text is compared, so even a change of layout caused by a command with no loop
        // to work on would fail the test.
        const QString before = window->textEdit->toPlainText();
        window->textEditV_anchorClicked(QPoint(), QStringLiteral("addSecAction 1"));
        window->textEditV_anchorClicked(QPoint(), QStringLiteral("delSecAction 1"));
        QCOMPARE(window->textEdit->toPlainText(), before);
        QVERIFY(fixture.answers.asked.isEmpty());
    }
}

void CifeditBodySectionsTest::commandsForTheSectionUnderTheCursor_data()
{
    // The record whose frame takes the cursor. Empty means the paper's title, which is outside the
    // body sections; the prefix "nested in " asks for a new frame within the named one.
    QTest::addColumn<QString>("place");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("titles");
    const QStringList titles{"Alpha", "Beta", "Gamma"};
    QTest::newRow("add after the title of row 2")
        << "_publ_body_title_2" << "add" << QStringList{"Alpha", "Beta", "(section title)", "Gamma"};
    // With no section to add after, the new one goes to the front, whereas the move and delete
    // cases without a section leave the titles as they are.
    QTest::newRow("add with no section: first") << "" << "add" << QStringList{"(section title)", "Alpha", "Beta", "Gamma"};
    QTest::newRow("move up from the text of row 2") << "_publ_body_contents_2" << "up" << QStringList{"Beta", "Alpha", "Gamma"};
    QTest::newRow("move down from a frame inside the text of row 2")
        << "nested in _publ_body_contents_2" << "down" << QStringList{"Alpha", "Gamma", "Beta"};
    QTest::newRow("move up with no section") << "" << "up" << titles;
    QTest::newRow("move down with no section") << "" << "down" << titles;
    QTest::newRow("delete the text of row 3") << "_publ_body_contents_3" << "delete" << QStringList{"Alpha", "Beta"};
    QTest::newRow("delete with no section") << "" << "delete" << titles;
}

// The section commands act on the section under the preprint's cursor, and
// always give back the normal pointer and the CIF updates.
void CifeditBodySectionsTest::commandsForTheSectionUnderTheCursor()
{
    QFETCH(QString, place);
    QFETCH(QString, command);
    QFETCH(QStringList, titles);
    windowFixture fixture;
    cifedit *window = openPaper(fixture, paperCif());
    QTextFrame *frame = window->titleFrame;
    if (place.startsWith(QLatin1String("nested in "))) {
        QTextCursor inside(window->textEditV->document());
        // The prefix is 10 characters long; what follows it is the record's name.
        inside.setPosition(record(window, place.mid(10))->firstPosition());
        // Raised just around the test's own insertion and lowered before the command runs, so the
        // command meets the window in its usual state.
        window->htmInsertGuard = true;
        frame = inside.insertFrame(QTextFrameFormat());
        window->htmInsertGuard = false;
    } else if (!place.isEmpty()) {
        frame = record(window, place);
    }
    QVERIFY(frame);
    QTextCursor cursor(window->textEditV->document());
    cursor.setPosition(frame->firstPosition());
    // The actions take no row number and find the section from the view's cursor, so it has to be
    // placed before the trigger.
    window->textEditV->setTextCursor(cursor);
    // Queued for each command, though the delete of a section with text is the one that asks.
    fixture.answers.answers = {0};
    if (command == QLatin1String("add"))
        window->addSecAction->trigger();
    else if (command == QLatin1String("up"))
        window->moveSecUpAction->trigger();
    else if (command == QLatin1String("down"))
        window->moveSecDownAction->trigger();
    else
        window->delSecAction->trigger();
    QCOMPARE(bodyColumn(window, QStringLiteral("_publ_body_title")), titles);
    // Checked also for commands that find no section and so have nothing to do: an early way out
    // must restore the pointer and the updates too.
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(!window->updatesSuspended);
}

void CifeditBodySectionsTest::deletedSectionIsCommentedOut_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("dataName");
    QTest::addColumn<int>("answer"); // the button chosen; -1: no question
    QTest::addColumn<QString>("text");  // what the section's frame showed
    QTest::addColumn<QString>("label"); // the heading that goes with it
    QTest::newRow("comment with text, confirmed") << "C" << "_publ_section_comment" << 0 << "Some comment." << "";
    QTest::newRow("comment with text, cancelled") << "C" << "_publ_section_comment" << 1 << "Some comment." << "";
    // The section's value is a question mark, so nothing would be lost and no question is
    // expected, although its frame is drawn.
    QTest::newRow("null refinement section: no question")
        << "CE" << "_publ_section_exptl_refinement" << -1 << "" << "";
    // In this mode the preparation text sits in a frame of its own with a separate heading, and
    // both must go.
    QTest::newRow("data-journal preparation with its label")
        << "EX" << "_publ_section_exptl_prep" << 0 << "Grown from ethanol." << "Synthesis and crystallization";
}

// Deleting a classic section keeps its text in the CIF, commented out, in
// the block that holds it though the publication items are spread over two
// blocks; its frames leave the preprint.
void CifeditBodySectionsTest::deletedSectionIsCommentedOut()
{
    QFETCH(QString, mode);
    QFETCH(QString, dataName);
    QFETCH(int, answer);
    QFETCH(QString, text);
    QFETCH(QString, label);
    windowFixture fixture;
    // The title is in block p and the three sections are in block s, with no body loop, so the
    // command has to find the right block by itself.
    cifedit *window = fixture.open(fixture.file(
        QStringLiteral("a.cif"), paperCif(QByteArray(), "data_s\n_publ_section_comment\n;\nSome comment.\n;\n"
                                                        "_publ_section_exptl_refinement ?\n_publ_section_exptl_prep\n"
                                                        ";\nGrown from ethanol.\n;\n")));
    window->buildCPreprint(mode, QString());
    // Reads the window's pointer at each call, so the same expression finds the frame before the
    // delete and null after it.
    const auto sectionFrame = [window, &dataName]() {
        return dataName == QLatin1String("_publ_section_comment")            ? window->commentFrame
               : dataName == QLatin1String("_publ_section_exptl_refinement") ? window->exptlRefinementFrame
                                                                              : window->synthesisFrame;
    };
    QVERIFY(sectionFrame());
    // An empty text or label is contained in everything, so rows that leave them empty pass here
    // without a special case.
    QVERIFY(window->textEditV->toPlainText().contains(text));
    QVERIFY(window->textEditV->toPlainText().contains(label));
    const QString before = window->textEdit->toPlainText();
    // Drops whatever was asked while opening and drawing, so that the count below belongs to the
    // delete alone.
    fixture.answers.asked.clear();
    if (answer >= 0)
        fixture.answers.answers = {answer};

    window->delTrovSecAction_activated(dataName);
    QCOMPARE(fixture.answers.asked.size(), answer >= 0 ? 1 : 0);
    if (answer >= 0)
        QCOMPARE(fixture.answers.asked.first().text,
                 QStringLiteral("Are you sure you wish to delete the %1 section?\n").arg(dataName));
    QVERIFY(!window->updatesSuspended);
    const QString after = window->textEdit->toPlainText();
    if (answer == 1) {
        QCOMPARE(after, before);
        QVERIFY(window->textEditV->toPlainText().contains(text));
        return;
    }
    // The tag must follow the marker line directly, behind a comment sign.
    const int commented = after.indexOf("# Following commented-out by Kestrow\n#" + dataName);
    // Lying after the head of block s shows that the text stayed in its own block. A marker that
    // was not found gives -1 and fails here as well.
    QVERIFY2(commented > after.indexOf(QLatin1String("data_s")), qPrintable(after));
    // No line may still begin with the tag, or the section would exist both live and commented
    // out.
    QVERIFY(!after.contains("\n" + dataName));
    QVERIFY(!sectionFrame());
    // The empty case has to be left out: the document contains the empty string, so the negated
    // check would fail.
    if (!text.isEmpty())
        QVERIFY(!window->textEditV->toPlainText().contains(text));
    if (!label.isEmpty())
        QVERIFY(!window->textEditV->toPlainText().contains(label));
}

void CifeditBodySectionsTest::foldedSectionSavedReadsBack_data()
{
    foldedFields::addValueRows();
}

// A section that the body loop's writer has to fold, kept while another
// section is added and saved: the window that opens the saved CIF and gemmi,
// by the line-folding protocol, read the section as it was.
void CifeditBodySectionsTest::foldedSectionSavedReadsBack()
{
    QFETCH(QString, value);
    windowFixture fixture;
    QByteArray body = threeRows;
    // The value takes the place of Beta's text inside its semicolon field, in a copy of the three
    // rows.
    body.replace("Second text.", value.toUtf8());
    cifedit *window = openPaper(fixture, paperCif(body));
    // Adding a row makes the loop's writer put out the other rows again, Beta's long text among
    // them. The new row goes in before Beta, which moves from row 2 to row 3.
    window->textEditV_anchorClicked(QPoint(), QStringLiteral("addSecAction 1"));
    QCOMPARE(bodyColumn(window, QStringLiteral("_publ_body_title")).size(), 4);
    QVERIFY(window->save());

    // A second fixture brings a fresh window, so the value comes from the saved file and not from
    // what the first window holds in memory.
    windowFixture again;
    const QString path = fixture.folder.filePath(QStringLiteral("a.cif"));
    cifedit *reader = again.open(path);
    // Index 2 is row 3, where Beta now stands. The column is trimmed on reading, so a test value
    // must have no white space at its ends.
    QCOMPARE(bodyColumn(reader, QStringLiteral("_publ_body_contents")).value(2), value);
    // The skip comes after the check with the program's own reader, which therefore runs even
    // where gemmi is absent.
    if (!foldedFields::haveGemmi())
        QSKIP("gemmi is not installed (scripts/install-deps.sh installs it)");
    QCOMPARE(foldedFields::gemmiValues(path, QStringLiteral("_publ_body_contents")).value(2), value);
}

// The class with Q_OBJECT is defined in a source file and not a header, so the generated moc code
// has to be included after it.
KESTROW_TEST(CifeditBodySectionsTest)
#include "cifeditbodysectionstest.moc"
