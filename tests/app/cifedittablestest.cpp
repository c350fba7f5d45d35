/*
 * Checks how the preprint's tables are numbered, reordered, moved to the supplementary area,
 * deleted and replaced, and how their order is kept as a loop in the CIF text. A test writes a CIF
 * made by twoBlocks, opens it in a window and calls buildCPreprint, which has to come before any
 * look at the table frames. It then puts the preprint cursor in a heading and triggers an action,
 * or calls the window's table methods directly. Results are read from the frames of tablesFrame
 * and supTablesFrame, flattened to one string by tables(), and from the CIF text. Moves and
 * rebuilds replace frames, so the tests look them up again by their cifName property.
 */
#include "dialogs/ciftextedit.h"
#include "dialogs/htmtextedit.h"
#include "preprintpanes.h"
#include "testrunner.h"
#include "windowfixture.h"

#include <algorithm>

#include <QFile>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextTable>

using namespace preprintPanes;

namespace
{

// The loop header exactly as the window writes it, block before item. It serves both to build
// stored orders as input and to find the written loop in the CIF text, so a change of spacing or
// line breaks in the writer shows up here.
const QString orderLoop =
    QStringLiteral("loop_\n_kestrow_info_tables.block_id\n_kestrow_info_tables.reference_item\n");

// Two structures, I with a bond and a hydrogen-bond table, II with a bond
// table, and a publication block; ids gives the blocks identifiers of their
// own, extra is added to the end.
QByteArray twoBlocks(bool ids = false, const QByteArray &extra = QByteArray())
{
    QFile file(testrunner::ownFixture(QStringLiteral("preprint/twoblocks.cif")));
    file.open(QIODevice::ReadOnly);
    QByteArray text = file.readAll().replace("data_global\n", "data_global\n" + formattedRecord());
    if (ids) {
        text.replace("data_I\n", "data_I\n_kestrow_datablock.id 'id-I'\n");
        text.replace("data_II\n", "data_II\n_kestrow_datablock.id 'id-II'\n");
    }
    return text + extra;
}

// The stored order of rows "block-identifier reference-item".
QByteArray storedOrder(const QStringList &rows)
{
    QByteArray text = orderLoop.toLatin1();
    // A row is split at its first space: "id-I _geom_bond_atom_site_label_1" becomes "id-I" and
    // "_geom_bond_atom_site_label_1", both in double quotes. Identifiers given here must therefore
    // hold no space. An empty list gives the bare header.
    for (const QString &row : rows)
        text += '"' + row.section(QLatin1Char(' '), 0, 0).toLatin1() + "\" \"" +
                row.section(QLatin1Char(' '), 1).toLatin1() + "\"\n";
    return text;
}

// The first words of a table's first cell up to its title.
QString heading(QTextTable *table)
{
    // The anchor stays at the start of the cell while the position goes to its end, so the whole
    // cell is selected. The first two words are kept: "Table 1" or "Supplementary Table" for a
    // numbered heading, "Not a" for a cell reading "Not a heading".
    QTextCursor cell = table->cellAt(0, 0).firstCursorPosition();
    cell.setPosition(table->cellAt(0, 0).lastCursorPosition().position(), QTextCursor::KeepAnchor);
    return cell.selectedText().section(QLatin1Char(' '), 0, 1);
}

// "cifName=heading" for each named table frame of an area that holds a
// table, in document order.
QString tables(QTextFrame *area)
{
    // Gives for example "I _geom_bond=Table 1|I _geom_hbond=Table 2", and an empty string for an
    // area without tables. The area is used at once and must not be null.
    QStringList shown;
    for (QTextFrame *frame : area->childFrames()) {
        const QString name = frame->property("cifName").toString();
        // A frame without the property yields an empty name and is left out.
        if (name.isEmpty())
            continue;
        for (QTextFrame *child : frame->childFrames()) {
            if (auto *table = qobject_cast<QTextTable *>(child)) {
                shown.append(name + QLatin1Char('=') + heading(table));
                // The first table of a frame is its heading; stopping here keeps a frame with
                // further tables to one entry.
                break;
            }
        }
    }
    return shown.join(QLatin1Char('|'));
}

// A QTextTable is itself a frame, so it turns up among the child frames and the cast picks it out.
// Nested deeper, it is not found. The result is null for a frame without a table, which links()
// accepts but cursorInHeading() does not.
QTextTable *headingTable(QTextFrame *frame)
{
    for (QTextFrame *child : frame->childFrames()) {
        if (auto *table = qobject_cast<QTextTable *>(child))
            return table;
    }
    return nullptr;
}

// The name must match exactly, case included, and the frame must be a direct child of the area.
// Null when there is none, so a test that expects the table must not pass a missing one on to
// headingTable().
QTextFrame *tableFrame(QTextFrame *area, const QString &cifName)
{
    for (QTextFrame *frame : area->childFrames()) {
        if (frame->property("cifName").toString() == cifName)
            return frame;
    }
    return nullptr;
}

// The action links of a heading table, their images without the folder.
QStringList links(QTextTable *table)
{
    QStringList found;
    // The links stand in the second column, so a heading of one column has none.
    if (!table || table->columns() < 2)
        return found;
    const QTextTableCell cell = table->cellAt(0, 1);
    // Blocks run on through the whole document, past the end of the cell, so the walk is bounded
    // by the cell's last position.
    for (QTextBlock block = cell.firstCursorPosition().block(); block.isValid() &&
                                                                block.position() <= cell.lastCursorPosition().position();
         block = block.next()) {
        for (QTextBlock::iterator part = block.begin(); !part.atEnd(); ++part) {
            const QTextCharFormat format = part.fragment().charFormat();
            // The href begins with the action's name, followed by its arguments after a space. An
            // image in such a link gives for example "moveTableUpAction:triang_u_16_c.png"; text
            // fragments are skipped.
            if (format.isImageFormat())
                found.append(format.anchorHref().section(QLatin1Char(' '), 0, 0) + QLatin1Char(':') +
                             QFileInfo(format.toImageFormat().name()).fileName());
        }
    }
    return found;
}

// The preprint cursor in the heading of a table, as a click on its links
// puts it there.
void cursorInHeading(cifedit *window, QTextFrame *frame)
{
    // The table actions take no argument: the cursor position tells them which table is meant, so
    // this has to come right before the action is triggered.
    moveTo(window, headingTable(frame)->cellAt(0, 0).firstCursorPosition().position());
}

QString cifText(cifedit *window)
{
    return window->textEdit->toPlainText();
}

} // namespace

// Qt Test pairs a slot with the one of the same name ending in _data and runs it once per row.
// Every test opens a window fixture of its own, so no CIF or preprint state passes from one to the
// next.
class CifeditTablesTest : public QObject
{
    Q_OBJECT

private slots:
    void numberedWithLinks_data();
    void numberedWithLinks();
    void headingsOfEveryKind();
    void orderStoredOnce();
    void movesKeptAcrossBuilds();
    void removedAndSupplementary();
    void orderRestored_data();
    void orderRestored();
    void extraTableDeleted_data();
    void extraTableDeleted();
    void replacedByAnchor();
};

void CifeditTablesTest::numberedWithLinks_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("colour");
    // The styles of several structures number their comparison table first.
    QTest::addColumn<int>("firstGeometry");
    QTest::newRow("C") << "C" << "_c" << "#ffcccc" << 1;
    QTest::newRow("CB") << "CB" << "_b" << "#ccffcc" << 2;
    QTest::newRow("EE") << "EE" << "_e" << "#ccccff" << 2;
    QTest::newRow("EX") << "EX" << "" << "#aaaaaa" << 2;
    QTest::newRow("E") << "E" << "" << "#ccccff" << 1;
}

// The three geometry tables of the two structures must be numbered without a gap from
// firstGeometry, whatever the style.
void CifeditTablesTest::numberedWithLinks()
{
    QFETCH(QString, mode);
    QFETCH(QString, suffix);
    QFETCH(QString, colour);
    QFETCH(int, firstGeometry);
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("t.cif"), twoBlocks()));
    window->buildCPreprint(mode, QString());
    QString shown = tables(window->tablesFrame);
    if (firstGeometry > 1)
        QVERIFY2(shown.startsWith(QLatin1String("_publ_exptl=Table 1|")), qPrintable(shown));
    // Drops the comparison table's entry, so that one expected string serves all styles:
    // "_publ_exptl=Table 1|I _geom_bond=Table 2|..." becomes "I _geom_bond=Table 2|...". The
    // pattern needs the closing bar, so an entry in last place would stay and fail the comparison.
    shown.remove(QRegExp(QStringLiteral("_publ_exptl=[^|]*\\|")));
    QCOMPARE(shown, QStringLiteral("I _geom_bond=Table %1|I _geom_hbond=Table %2|II _geom_bond=Table %3")
                        .arg(firstGeometry)
                        .arg(firstGeometry + 1)
                        .arg(firstGeometry + 2));
    QTextTable *first = headingTable(tableFrame(window->tablesFrame, QStringLiteral("I _geom_bond")));
    // The parentheses around the list keep the commas within its braces from being read as
    // separate macro arguments.
    QCOMPARE(links(first), (QStringList{"moveTableUpAction:triang_u_16" + suffix + ".png",
                                        "moveTableDownAction:triang_d_16" + suffix + ".png",
                                        "tableWizSelectAction:plus_16" + suffix + ".png",
                                        "delTableAction:delete_16" + suffix + ".png"}));
    // QColor::name() gives lower-case "#rrggbb", so the colours of the data rows must be written
    // that way.
    QCOMPARE(first->format().background().color().name(), colour);
    QCOMPARE(first->cellAt(0, 0).firstCursorPosition().block().begin().fragment().charFormat().anchorHref(),
             QStringLiteral("I _geom_bond_distance tablenum"));
}

// Heading tables of every kind and state in the table area, numbered in
// document order; tables that name no table are passed over.
void CifeditTablesTest::headingsOfEveryKind()
{
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("t.cif"), twoBlocks()));
    window->buildCPreprint(QStringLiteral("C"), QString());
    // Appends a named frame with the given HTML to the table area. Calls add frames one after the
    // other, so their order here is the order in which they are numbered below.
    const auto add = [window](const QString &name, const QString &html) {
        QTextFrameFormat format;
        format.setPadding(5);
        QTextCursor end(window->textEditV->document());
        // The last position still lies inside the area, which makes the new frame a child of it;
        // tables() looks at direct children and would miss a frame put after the area.
        end.setPosition(window->tablesFrame->lastPosition());
        QTextFrame *frame = end.insertFrame(format);
        frame->setProperty("className", QStringLiteral("table"));
        frame->setProperty("cifName", name);
        QTextCursor(frame->firstCursorPosition()).insertFragment(QTextDocumentFragment::fromHtml(html));
        return frame;
    };
    // This href carries no block name, yet the table counts as a heading and its fourth link
    // becomes the options of the experimental table instead of deletion.
    add(QStringLiteral("_publ_exptl"),
        QStringLiteral("<table><tr><td><a href=\"_exptl_table\">Experimental details</a></td></tr></table>"));
    add(QStringLiteral("x1"), QStringLiteral("<table><tr><td><a href=\"elsewhere\">Not</a> a heading</td></tr></table>"));
    add(QStringLiteral("x2"), QStringLiteral("<table><tr><td>No link</td></tr></table>"));
    // Three columns: the table gets its number, but the cell "b" is not taken for a cell of links.
    add(QStringLiteral("x3"), QStringLiteral("<table><tr><td><a href=\"p _geom_extra_table_head_B\">Wide</a></td>"
                                             "<td>b</td><td>c</td></tr></table>"));
    // The link ending in "tablenum" wraps the old number text. Numbering replaces "Supplementary
    // Table" by "Table 6" and the words "old links" by the four action links.
    add(QStringLiteral("x4"), QStringLiteral("<table><tr><td><a href=\"p _geom_extra_table_head_C tablenum\">"
                                             "Supplementary Table</a> <a href=\"p _geom_extra_table_head_C\">"
                                             "Moved</a></td><td>old links</td></tr></table>"));
    window->numberHtmTables();
    // x1 and x2 keep their own words and use up no number, so x3 follows _publ_exptl directly, as
    // 5 after 4.
    QCOMPARE(tables(window->tablesFrame),
             QStringLiteral("I _geom_bond=Table 1|I _geom_hbond=Table 2|II _geom_bond=Table 3|_publ_exptl=Table 4|"
                            "x1=Not a|x2=No link|x3=Table 5|x4=Table 6"));
    // value(3) gives an empty string if there are fewer than four links, so a missing link fails
    // the comparison instead of stopping the program.
    QStringList options = links(headingTable(tableFrame(window->tablesFrame, QStringLiteral("_publ_exptl"))));
    QCOMPARE(options.value(3), QStringLiteral("exptlOptionsAction:info_16_c.png"));
    QVERIFY(links(headingTable(tableFrame(window->tablesFrame, QStringLiteral("x3")))).isEmpty());
    QCOMPARE(links(headingTable(tableFrame(window->tablesFrame, QStringLiteral("x4")))).size(), 4);
    // Numbering again changes nothing.
    const QString document = window->textEditV->toPlainText();
    window->numberHtmTables();
    QCOMPARE(window->textEditV->toPlainText(), document);
}

// The first build stores the order of the numbered tables at the end of the
// CIF; a build of the same tables leaves the CIF as it is.
void CifeditTablesTest::orderStoredOnce()
{
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("t.cif"), twoBlocks(true)));
    window->buildCPreprint(QStringLiteral("C"), QString());
    const QString text = cifText(window);
    // Rows name a block by its identifier, not by its data_ name, and a table by the first label
    // item of its loop.
    const QString stored = orderLoop + QStringLiteral("\"id-I\" \"_geom_bond_atom_site_label_1\"\n"
                                                      "\"id-I\" \"_geom_hbond_atom_site_label_D\"\n"
                                                      "\"id-II\" \"_geom_bond_atom_site_label_1\"\n");
    // The loop is expected at the end of the CIF, so its last 400 characters are shown on failure.
    QVERIFY2(text.contains(stored), qPrintable(text.right(400)));
    QCOMPARE(text.count(QStringLiteral("_kestrow_info_tables.block_id")), 1);
    QCOMPARE(window->writeHtmTableLoop(0), stored);
    // The first build has just written the loop and so modified the document. Without this reset
    // the last check could not tell whether the second build wrote anything.
    window->textEdit->document()->setModified(false);
    window->buildCPreprint(QStringLiteral("C"), QString());
    QCOMPARE(cifText(window), text);
    QVERIFY(!window->textEdit->document()->isModified());
}

void CifeditTablesTest::movesKeptAcrossBuilds()
{
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("t.cif"), twoBlocks(true)));
    window->buildCPreprint(QStringLiteral("C"), QString());
    QTextFrame *hbonds = tableFrame(window->tablesFrame, QStringLiteral("I _geom_hbond"));
    cursorInHeading(window, hbonds);
    window->moveTableDownAction_activated();
    const QString moved = QStringLiteral("I _geom_bond=Table 1|II _geom_bond=Table 2|I _geom_hbond=Table 3");
    QCOMPARE(tables(window->tablesFrame), moved);
    // The move puts a new frame in place of the old one, so hbonds must not be used as a frame
    // from here on.
    QTextFrame *now = tableFrame(window->tablesFrame, QStringLiteral("I _geom_hbond"));
    QCOMPARE(window->textEditV->textCursor().position(), now->firstPosition());
    // Index 1 is block I; its own pointer to the table has to follow the move too.
    QCOMPARE(window->datablocks.at(1).hbondFrame, now);
    // The old frame is gone from the page: compared by address only, since a
    // guarded pointer cannot be made from a deleted frame.
    QVERIFY(window->tableFrames.contains(now));
    QVERIFY(std::none_of(window->tableFrames.cbegin(), window->tableFrames.cend(),
                         [hbonds](const QPointer<QTextFrame> &frame) { return frame.data() == hbonds; }));
    QVERIFY(cifText(window).contains(QStringLiteral("\"id-II\" \"_geom_bond_atom_site_label_1\"\n"
                                                    "\"id-I\" \"_geom_hbond_atom_site_label_D\"\n")));
    // Past the ends nothing moves.
    cursorInHeading(window, now);
    window->moveTableDownAction_activated();
    cursorInHeading(window, tableFrame(window->tablesFrame, QStringLiteral("I _geom_bond")));
    window->moveTableUpAction_activated();
    QCOMPARE(tables(window->tablesFrame), moved);

    window->buildCPreprint(QStringLiteral("C"), QString());
    QCOMPARE(tables(window->tablesFrame), moved);
    cursorInHeading(window, tableFrame(window->tablesFrame, QStringLiteral("I _geom_hbond")));
    window->moveTableUpAction_activated();
    QCOMPARE(tables(window->tablesFrame),
             QStringLiteral("I _geom_bond=Table 1|I _geom_hbond=Table 2|II _geom_bond=Table 3"));
}

// A geometry table goes without a question, and a rebuild brings it back as
// a supplementary table, whose move-up link puts it last in the table area.
void CifeditTablesTest::removedAndSupplementary()
{
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("t.cif"), twoBlocks(true)));
    window->buildCPreprint(QStringLiteral("C"), QString());
    cursorInHeading(window, tableFrame(window->tablesFrame, QStringLiteral("I _geom_bond")));
    window->delTableAction_activated();
    QVERIFY(fixture.answers.asked.isEmpty());
    QCOMPARE(tables(window->tablesFrame), QStringLiteral("I _geom_hbond=Table 1|II _geom_bond=Table 2"));
    QVERIFY(!window->datablocks.at(1).bondFrame);
    // The row has to go from the stored order, since that is what keeps the next build from
    // numbering the table again.
    QVERIFY(!cifText(window).contains(QStringLiteral("\"id-I\" \"_geom_bond_atom_site_label_1\"")));

    window->buildCPreprint(QStringLiteral("C"), QString());
    QCOMPARE(tables(window->tablesFrame), QStringLiteral("I _geom_hbond=Table 1|II _geom_bond=Table 2"));
    QCOMPARE(tables(window->supTablesFrame), QStringLiteral("I _geom_bond=Supplementary Table"));
    QTextFrame *supplementary = tableFrame(window->supTablesFrame, QStringLiteral("I _geom_bond"));
    QCOMPARE(supplementary->property("className").toString(), QStringLiteral("suptable"));
    // A supplementary table has no move-down link; its move-up link brings it back among the
    // numbered tables.
    QCOMPARE(links(headingTable(supplementary)),
             (QStringList{"moveTableUpAction:triang_u_16_c.png", "tableWizSelectAction:plus_16_c.png",
                          "delTableAction:delete_16_c.png"}));
    cursorInHeading(window, supplementary);
    window->moveTableUpAction_activated();
    QCOMPARE(tables(window->tablesFrame),
             QStringLiteral("I _geom_hbond=Table 1|II _geom_bond=Table 2|I _geom_bond=Table 3"));
    // The table is moved, not copied: nothing stays behind in the supplementary area.
    QVERIFY(window->supTablesFrame->childFrames().isEmpty());
    QVERIFY(cifText(window).contains(QStringLiteral("\"id-I\" \"_geom_bond_atom_site_label_1\"\n")));
}

// rows is the stored order put into the CIF before the build, storedAfter the order expected there
// afterwards in the short form "identifier kind". An empty area means that the table area is not
// compared.
void CifeditTablesTest::orderRestored_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("area");
    QTest::addColumn<QString>("supplementary");
    QTest::addColumn<QString>("storedAfter");
    QTest::newRow("stored order")
        << "C"
        << QStringList{"id-II _geom_bond_atom_site_label_1", "id-I _geom_hbond_atom_site_label_D",
                       "id-I _geom_bond_atom_site_label_1"}
        << "II _geom_bond=Table 1|I _geom_hbond=Table 2|I _geom_bond=Table 3" << ""
        << "id-II bond, id-I hbond, id-I bond";
    QTest::newRow("unknown block, a table not named, a table named twice")
        << "C"
        << QStringList{"id-X _geom_bond_atom_site_label_1", "id-II _geom_bond_atom_site_label_1",
                       "id-I _geom_bond_atom_site_label_1", "id-II _geom_bond_atom_site_label_1",
                       "? _geom_hbond_atom_site_label_D"}
        << "II _geom_bond=Table 1|I _geom_bond=Table 2" << "I _geom_hbond=Supplementary Table"
        << "id-II bond, id-I bond";
    // The stored row stays as it is in this style, though the loop names just one of the tables.
    QTest::newRow("style C+ leaves the tables as built")
        << "C+" << QStringList{"id-II _geom_bond_atom_site_label_1"} << "" << ""
        << "id-II bond";
}

void CifeditTablesTest::orderRestored()
{
    QFETCH(QString, mode);
    QFETCH(QStringList, rows);
    QFETCH(QString, area);
    QFETCH(QString, supplementary);
    QFETCH(QString, storedAfter);
    windowFixture fixture;
    cifedit *window =
        fixture.open(fixture.file(QStringLiteral("t.cif"), twoBlocks(true, storedOrder(rows))));
    window->buildCPreprint(mode, QString());
    if (!area.isEmpty())
        QCOMPARE(tables(window->tablesFrame), area);
    // The supplementary area need not exist in every style, so it is compared where there is one.
    if (window->supTablesFrame)
        QCOMPARE(tables(window->supTablesFrame), supplementary);
    QStringList stored;
    // The text after the header. Without the header this is empty, so a lost loop shows as an
    // empty order.
    const QString loop = cifText(window).section(orderLoop, 1);
    for (const QString &line : loop.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // Rows begin with a quote, so the first other line ends the loop.
        if (!line.startsWith(QLatin1Char('"')))
            break;
        // A row such as "id-II" "_geom_bond_atom_site_label_1" shortens to: id-II bond. The search
        // is for "hbond", because "bond" is part of both kinds.
        stored.append(line.section(QLatin1Char(' '), 0, 0).remove(QLatin1Char('"')) +
                      (line.contains(QLatin1String("hbond")) ? " hbond" : " bond"));
    }
    QCOMPARE(stored.join(QStringLiteral(", ")), storedAfter);
}

// answer is the index of the button pressed, in the order Move to SUP, Delete, Cancel. area holds
// what follows the three geometry tables, and inCif says whether the table's items are still in
// the CIF text.
void CifeditTablesTest::extraTableDeleted_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("area");
    QTest::addColumn<QString>("supplementary");
    QTest::addColumn<bool>("inCif");
    QTest::newRow("Move to SUP") << 0 << "" << "global _extra_tableA=Supplementary Table" << true;
    QTest::newRow("Delete") << 1 << "" << "" << false;
    QTest::newRow("Cancel") << 2 << "global _extra_tableA=Table 4" << "" << true;
}

// An extra table of the table area asks whether to move or delete it;
// deleting takes its items out of the CIF, as the question says.
void CifeditTablesTest::extraTableDeleted()
{
    QFETCH(int, answer);
    QFETCH(QString, area);
    QFETCH(QString, supplementary);
    QFETCH(bool, inCif);
    windowFixture fixture;
    const QByteArray extra = "loop_\n_geom_extra_tableA_col_1\n_geom_extra_tableA_col_2\nx 1\n"
                             "_geom_extra_table_head_A\n;\nExtra heading\n;\n"
                             "_geom_table_footnote_A\n;\nA note.\n;\n";
    // Placed before the line data_I, the extra table belongs to the block ahead of it, hence
    // "global" in the expected names.
    cifedit *window = fixture.open(fixture.file(QStringLiteral("t.cif"), twoBlocks(true).replace(
                                                                          "data_I\n", extra + "\ndata_I\n")));
    window->buildCPreprint(QStringLiteral("C"), QString());
    QCOMPARE(window->extraTables.size(), 1);
    cursorInHeading(window, window->extraTables.first().frame);
    // The answer has to be set before the action, which asks its question while it runs.
    fixture.answers.answers = {answer};
    window->delTableAction_activated();
    QCOMPARE(fixture.answers.asked.size(), 1);
    QCOMPARE(fixture.answers.asked.first().buttons, (QStringList{"Move to SUP", "Delete", "Cancel"}));
    QString shown = tables(window->tablesFrame);
    // Cuts off the geometry tables and then the leading bar: "...|II _geom_bond=Table 3|global
    // _extra_tableA=Table 4" leaves "global _extra_tableA=Table 4". After a deletion or a move
    // nothing follows, and removing from an empty string does nothing.
    shown = shown.section(QStringLiteral("II _geom_bond=Table 3"), 1).remove(0, 1);
    QCOMPARE(shown, area);
    QCOMPARE(tables(window->supTablesFrame), supplementary);
    // The columns, the heading and the footnote go or stay together.
    for (const char *item : {"_geom_extra_tableA_col_1", "_geom_extra_table_head_A", "_geom_table_footnote_A"})
        QCOMPARE(cifText(window).contains(QLatin1String(item)), inCif);
    // Just the table moved to the supplementary area goes on to the second deletion.
    if (answer != 0)
        return;
    // A supplementary extra table is deleted from the CIF once confirmed.
    cursorInHeading(window, window->extraTables.first().frame);
    // Here 0 confirms: this question has its own buttons, and the list is replaced rather than
    // added to.
    fixture.answers.answers = {0};
    window->delTableAction_activated();
    QCOMPARE(fixture.answers.asked.last().text, QStringLiteral("Completely delete from CIF?"));
    QVERIFY(window->supTablesFrame->childFrames().isEmpty());
    // This prefix covers the column items as well as the heading item.
    QVERIFY(!cifText(window).contains(QStringLiteral("_geom_extra_table")));
}

void CifeditTablesTest::replacedByAnchor()
{
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("t.cif"), twoBlocks()));
    window->buildCPreprint(QStringLiteral("C"), QString());
    QTextFrame *frame = tableFrame(window->tablesFrame, QStringLiteral("I _geom_hbond"));
    // The anchor's block and item differ in case from the frame's name, and the contents are still
    // replaced. The frame itself stays, so the same pointer is read afterwards.
    window->replaceTableInFrame(frame, QStringLiteral("i _GEOM_HBOND_atom_site_label_d"),
                                QStringLiteral("<table><tr><td><a href=\"x\">Replaced</a></td></tr></table>"));
    QVERIFY2(frameText(window, frame).contains(QStringLiteral("Replaced")), qPrintable(frameText(window, frame)));
    QVERIFY(!frameText(window, frame).contains(QStringLiteral("Hydrogen-bond geometry")));
    // With this flag set the call must leave the frame as it is. The flag is put back before the
    // fixture closes the window.
    window->cifClosed = true;
    window->replaceTableInFrame(frame, QStringLiteral("x"), QStringLiteral("<p>Again</p>"));
    window->cifClosed = false;
    QVERIFY(!frameText(window, frame).contains(QStringLiteral("Again")));
}

KESTROW_TEST(CifeditTablesTest)
#include "cifedittablestest.moc"
