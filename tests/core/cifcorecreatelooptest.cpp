/*
 * Feeds short CIF texts to createCifLoop and createGlobalCifLoop and compares both the returned
 * loop and the text left behind. The mode number decides what happens to the text. With 0 it stays
 * as it was, with 1 the loop is written bare below the block heading, with 2 it stands between
 * marker comments, and with 3 the markers also name the block and an old loop is commented out.
 * With 99 the block call takes the data out, while the global call appends the gathered loop at
 * the end and needs 100 to remove only. Global tests with blocks fill core.datablocks before the
 * call.
 */
#include "corefixture.h"

#include "dialogs/dicform.h"
#include "testrunner.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// The first name of a request is also the one that appears in the marker lines of the written
// loop.
const QStringList threeNames{"_ab_x", "_ab_y", "_ab_z"};

// Builds the expected marker line. With block "a" the result is "# kestrow a _ab_x loop start";
// without a block the word and its blank are both left out, so the text is "# kestrow _ab_x loop
// start". Comparisons are exact, so a stray blank here would fail them.
QString marker(const QString &name, const QString &end, const QString &block = QString())
{
    return QStringLiteral("# kestrow ") + (block.isEmpty() ? QString() : block + QLatin1Char(' ')) + name
           + QStringLiteral(" loop ") + end;
}

// Gives the rows as the type the expected values are written in, because QCOMPARE needs both sides
// to have the same type.
QList<QStringList> rowsOf(const CifLoop &loop)
{
    return loop.rows;
}

} // namespace

// Qt Test runs the private slots one by one. Each slot builds its own CoreFixture, so no text or
// marker carries over from one test to the next.
class CifCoreCreateLoopTest : public QObject
{
    Q_OBJECT

private slots:
    void nothingFound();
    void separateItemsOnly();
    void loopAndSeparateItem();
    void twoLoops();
    void secondCallReplacesMarkedLoop();
    void gatherOnlyLeavesTextAlone();
    void nothingDeletedWithoutAPlaceToWrite_data();
    void nothingDeletedWithoutAPlaceToWrite();
    void markersOfOtherBlocksAndFieldsStay();
    void removalMode();
    void categoryInTheText();
    void categoryFromTheDictionary();
    void globalLoop();
    void globalRemoval();
    void globalLoopOfNullsIsNotAppended();
};

// A name that is nowhere in the block still gets a column, and the single row holds "?"
// throughout. Mode 2 writes even such a loop, with an empty line between heading and start marker.
void CifCoreCreateLoopTest::nothingFound()
{
    CoreFixture cif(QStringList{"data_a", "_zz_q 1", ""});
    const CifLoop loop = cif.core.createCifLoop("a", threeNames, "", 2, {});
    QCOMPARE(loop.datanames, threeNames);
    QCOMPARE(rowsOf(loop), (QList<QStringList>{{"?", "?", "?"}}));
    QCOMPARE(cif.text(), "data_a\n\n" + marker("_ab_x", "start") + "\n" + loop.printLoop() + "\n"
                             + marker("_ab_x", "end") + "\n_zz_q 1\n");

    // When nothing is found and a fallback list is given, the returned names come from that list
    // and not from the request. Mode 0 keeps the text as it was.
    CoreFixture defaults(QStringList{"data_a", ""});
    const CifLoop given = defaults.core.createCifLoop("a", threeNames, "", 0, {"1", "_q_q", "5"});
    QCOMPARE(given.datanames, QStringList{"_q_q"});
    QCOMPARE(defaults.text(), QStringLiteral("data_a\n"));
}

// Separate items share one row. The missing _ab_y becomes "." here, not "?", because other values
// were found. _AB_X is matched without regard to case and comes back in the requested spelling,
// and both old items are gone from the text.
void CifCoreCreateLoopTest::separateItemsOnly()
{
    CoreFixture cif(QStringList{"data_a", "_AB_X 1", "_ab_z 3", ""});
    const CifLoop loop = cif.core.createCifLoop("a", threeNames, "", 1, {});
    QCOMPARE(loop.datanames, threeNames);
    QCOMPARE(rowsOf(loop), (QList<QStringList>{{"1", ".", "3"}}));
    QCOMPARE(cif.text(), "data_a\n" + loop.printLoop() + "\n");
    QVERIFY(loop.printLoop().contains(QStringLiteral("1 . 3")));
}

// The loop keeps its two rows, padded with "." for _ab_z, and the separate item adds a third row
// of its own instead of being copied into the others. The removed loop and item leave two empty
// lines before _q_r.
void CifCoreCreateLoopTest::loopAndSeparateItem()
{
    CoreFixture cif(QStringList{"data_a", "loop_", "_ab_x", "_ab_y", "1 2", "3 4", "_ab_z 5", "_q_r 6", ""});
    const CifLoop loop = cif.core.createCifLoop("a", threeNames, "", 2, {});
    QCOMPARE(loop.datanames, threeNames);
    QCOMPARE(rowsOf(loop), (QList<QStringList>{{"1", "2", "."}, {"3", "4", "."}, {".", ".", "5"}}));
    QCOMPARE(cif.text(), "data_a\n\n" + marker("_ab_x", "start") + "\n" + loop.printLoop() + "\n"
                             + marker("_ab_x", "end") + "\n\n\n_q_r 6\n");
}

// Rows of two loops are put below each other, not joined side by side. _ab_w was not asked for but
// shares a loop with _ab_y, so it comes along as a last column; otherwise its value 4 would be
// lost.
void CifCoreCreateLoopTest::twoLoops()
{
    CoreFixture cif(QStringList{"data_a", "loop_", "_ab_x", "1", "2", "_q_r 6", "loop_", "_ab_y", "_ab_w", "3 4",
                                ""});
    const CifLoop loop = cif.core.createCifLoop("a", {"_ab_x", "_ab_y"}, "", 3, {});
    QCOMPARE(loop.datanames, (QStringList{"_ab_x", "_ab_y", "_ab_w"}));
    QCOMPARE(rowsOf(loop), (QList<QStringList>{{"1", ".", "."}, {"2", ".", "."}, {".", "3", "4"}}));
    const QString text = cif.text();
    QVERIFY(text.contains(marker("_ab_x", "start", "a") + "\n" + loop.printLoop() + "\n"
                          + marker("_ab_x", "end", "a") + "\n"));
    QVERIFY(text.contains(QStringLiteral("# Following commented-out by Kestrow\n#loop_\n#_ab_y\n#_ab_w\n#3 4")));
}

// The second call has to read back the loop the first one wrote and replace it together with its
// markers. Counting one start marker, one end marker and one _ab_y shows that nothing was doubled.
void CifCoreCreateLoopTest::secondCallReplacesMarkedLoop()
{
    CoreFixture cif(QStringList{"data_a", "loop_", "_ab_x", "_ab_y", "1 2", "_q_r 6", ""});
    const CifLoop first = cif.core.createCifLoop("a", {"_ab_x", "_ab_y"}, "", 2, {});
    const QString once = cif.text();
    const CifLoop second = cif.core.createCifLoop("a", {"_ab_x", "_ab_y"}, "", 2, {});
    QCOMPARE(rowsOf(second), rowsOf(first));
    const QString twice = cif.text();
    QCOMPARE(twice.count(marker("_ab_x", "start")), 1);
    QCOMPARE(twice.count(marker("_ab_x", "end")), 1);
    QCOMPARE(twice.count(QStringLiteral("_ab_y")), 1);
    QVERIFY(twice.size() > once.size()); // the old marker lines stay as empty lines
    QVERIFY(twice.endsWith(QStringLiteral("_q_r 6\n")));
}

// Mode 0 must gather the same rows as a writing mode.
void CifCoreCreateLoopTest::gatherOnlyLeavesTextAlone()
{
    const QStringList lines{"data_a", "loop_", "_ab_x", "_ab_y", "1 2", "_ab_z 5", ""};
    CoreFixture cif(lines);
    const CifLoop gathered = cif.core.createCifLoop("a", threeNames, "", 0, {});
    QCOMPARE(cif.text(), lines.join('\n'));
    // Writing changes the text, so the comparison call gets a fresh fixture with the same lines.
    CoreFixture written(lines);
    QCOMPARE(rowsOf(written.core.createCifLoop("a", threeNames, ".", 2, {})), rowsOf(gathered));
}

void CifCoreCreateLoopTest::nothingDeletedWithoutAPlaceToWrite_data()
{
    QTest::addColumn<QString>("block");
    // Items found, but no heading that the loop could be written after: the
    // block in another letter case (data names compare without case, block
    // headings with it), or every block at once.
    QTest::newRow("heading not found") << "A";
    QTest::newRow("every block") << "BRELK";
}

// The old items may be removed only if the new loop can be written. Mode 2 asks for writing, yet
// the text must stay the same, while the value 1 is still gathered and returned.
void CifCoreCreateLoopTest::nothingDeletedWithoutAPlaceToWrite()
{
    QFETCH(QString, block);
    const QStringList lines{"data_a", "_ab_x 1", "_ab_z 3", "data_b", "loop_", "_ab_y", "7", ""};
    CoreFixture cif(lines);
    const CifLoop loop = cif.core.createCifLoop(block, threeNames, "", 2, {});
    QCOMPARE(cif.text(), lines.join('\n'));
    QVERIFY(loop.values.contains(QStringLiteral("1")));
}

// Marker lines are cleared only in the block being written, and only outside text fields. The same
// marker line therefore stands in three places here, and just the first may be replaced.
void CifCoreCreateLoopTest::markersOfOtherBlocksAndFieldsStay()
{
    const QString start = marker("_ab_x", "start");
    const QString end = marker("_ab_x", "end");
    CoreFixture cif(QStringList{"data_a", start, "loop_", "_ab_x", "1", end, "_publ_section_comment", ";", start,
                                ";", "data_b", start, "loop_", "_ab_x", "2", end, ""});
    cif.core.createCifLoop("a", {"_ab_x"}, "", 2, {});
    const QString text = cif.text();
    const int blockB = text.indexOf(QStringLiteral("data_b"));
    QCOMPARE(text.mid(blockB), "data_b\n" + start + "\nloop_\n_ab_x\n2\n" + end + "\n");
    QVERIFY(text.contains(";\n" + start + "\n;\n"));
    // One of the two is the newly written marker, the other is the line inside the text field.
    QCOMPARE(text.left(blockB).count(start), 2);
}

// Mode 99 returns the gathered rows but writes nothing back. The empty lines around the removed
// loop shrink to one, whereas the removed single item leaves two between _q_s and _q_t.
void CifCoreCreateLoopTest::removalMode()
{
    CoreFixture cif(QStringList{"data_a", "_q_r 1", "", "", "loop_", "_ab_x", "_ab_y", "1 2", "", "", "_q_s 2",
                                "_ab_z 3", "_q_t 4"});
    const CifLoop loop = cif.core.createCifLoop("a", threeNames, "", 99, {});
    QCOMPARE(rowsOf(loop), (QList<QStringList>{{"1", "2", "."}, {".", ".", "3"}}));
    QCOMPARE(cif.text(), QStringLiteral("data_a\n_q_r 1\n\n_q_s 2\n\n\n_q_t 4"));
}

// A name with a dot draws in other names of its category found in the text. The commented-out name
// and the one in capitals are not taken, and the extra loop column comes after the separate item
// although it stands earlier in the text.
void CifCoreCreateLoopTest::categoryInTheText()
{
    CoreFixture cif(QStringList{"data_a", "loop_", "_atom_site.label", "_atom_site.fract_x", "C1 0.1",
                                "_atom_site.occupancy_note 'one'", "#_atom_site.hidden 1", "_ATOM_SITE.upper 2",
                                ""});
    const CifLoop loop = cif.core.createCifLoop("a", {"_atom_site.label"}, "", 0, {});
    QCOMPARE(loop.datanames,
             (QStringList{"_atom_site.label", "_atom_site.occupancy_note", "_atom_site.fract_x"}));
    QCOMPARE(rowsOf(loop), (QList<QStringList>{{"C1", ".", "0.1"}, {".", "one", "."}}));

    // Without a dot there is no category to go by, so _atom_site_type is not drawn in.
    CoreFixture none(QStringList{"data_a", "_atom_site_label C1", "_atom_site_type C", ""});
    QCOMPARE(none.core.createCifLoop("a", {"_atom_site_label"}, "", 0, {}).datanames,
             QStringList{"_atom_site_label"});
}

void CifCoreCreateLoopTest::categoryFromTheDictionary()
{
    QTemporaryDir dir;
    QFile file(dir.filePath("cif_mm.dic"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("data_mm\nsave_refine\nsave_\nsave__refine.B_iso_max\nsave_\n;\nsave__refine.hidden\n;\n"
               "save__refine.ls_R_factor\nsave_\nsave__refine\nsave_\n");
    // Closing flushes the text to disk before dicForm reads the file.
    file.close();
    CoreFixture cif(QStringList{"data_a", "_refine.ls_R_factor 0.05", ""});
    dicForm browser(&cif.owner, file.fileName());
    // The frames without a dot and the one inside the text field are left out, and the names come
    // back in lower case and in file order.
    QCOMPARE(browser.getDatanamesInCategory("_REFINE."),
             (QStringList{"_refine.b_iso_max", "_refine.ls_r_factor"}));
    cif.core.dicForms.append(&browser);
    // The names known to the dictionary become columns even if the text lacks them. The value 0.05
    // is found although the CIF spells the name with a capital R.
    const CifLoop loop = cif.core.createCifLoop("a", {"_refine.entry_id"}, "_refine.", 0, {});
    QCOMPARE(loop.datanames, (QStringList{"_refine.entry_id", "_refine.b_iso_max", "_refine.ls_r_factor"}));
    QCOMPARE(rowsOf(loop), (QList<QStringList>{{".", ".", "0.05"}}));
}

// Each block that holds one of the names gives one row, with "." for what it lacks; blocks a and c
// hold neither and give none.
void CifCoreCreateLoopTest::globalLoop()
{
    CoreFixture cif(QStringList{"data_a", "_q_r 1", "data_b", "_ab_x 1", "_ab_y 2", "data_c", "_q_r 3", "data_d",
                                "_ab_x 4", ""});
    cif.core.datablocks = cif.core.getDatablocks();
    const QString text = cif.text();
    const CifLoop loop = cif.core.createGlobalCifLoop({"_ab_x", "_ab_y"}, "", 0);
    QCOMPARE(rowsOf(loop), (QList<QStringList>{{"1", "2"}, {"4", "."}}));
    QCOMPARE(cif.text(), text);
}

// Mode 100 must clear the separate item, the marked loop and the markers that name block c.
void CifCoreCreateLoopTest::globalRemoval()
{
    const QString lastStart = marker("_ab_x", "start", "c");
    const QStringList lines{"data_a", "_ab_x 1", "data_b", "_q_r 2", "data_c", lastStart, "loop_", "_ab_x", "3",
                            marker("_ab_x", "end", "c"), ""};
    CoreFixture kept(lines);
    kept.core.datablocks = kept.core.getDatablocks();
    const CifLoop loop = kept.core.createGlobalCifLoop({"_ab_x"}, "", 100);
    QCOMPARE(rowsOf(loop), (QList<QStringList>{{"1"}, {"3"}}));
    QVERIFY(!kept.text().contains(QStringLiteral("_ab_x")));
    QVERIFY(!kept.text().contains(QStringLiteral("# kestrow")));

    // Mode 99 appends the loop without markers. They would contain _ab_x too, so a count of one
    // proves that neither old data nor marker lines remain.
    CoreFixture appended(lines);
    appended.core.datablocks = appended.core.getDatablocks();
    appended.core.createGlobalCifLoop({"_ab_x"}, "", 99);
    QVERIFY(appended.text().endsWith("\n" + loop.printLoop().trimmed() + "\n"));
    QCOMPARE(appended.text().count(QStringLiteral("_ab_x")), 1);
}

// A row of "?" carries no data, so unlike the block call in mode 2 the global call returns it
// without writing it, also when the text has no blocks at all.
void CifCoreCreateLoopTest::globalLoopOfNullsIsNotAppended()
{
    const QStringList lines{"data_a", "_q_r 1", "data_b", "_q_r 2", ""};
    CoreFixture cif(lines);
    cif.core.datablocks = cif.core.getDatablocks();
    const CifLoop loop = cif.core.createGlobalCifLoop({"_ab_x", "_ab_y"}, "", 99);
    QCOMPARE(rowsOf(loop), (QList<QStringList>{{"?", "?"}}));
    QCOMPARE(cif.text(), lines.join('\n'));

    CoreFixture noBlocks(QStringList{"# nothing", ""});
    QCOMPARE(rowsOf(noBlocks.core.createGlobalCifLoop({"_ab_x"}, ".", 99)), (QList<QStringList>{{"?"}}));
    QCOMPARE(noBlocks.text(), QStringLiteral("# nothing\n"));
}

KESTROW_TEST(CifCoreCreateLoopTest)
#include "cifcorecreatelooptest.moc"
