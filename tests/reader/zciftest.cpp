/*
 * Pins down the private-use characters that mark structure in the reader's text, and the regular
 * expressions built on them. A marker such as tag_db has a partner, tag_dbX, that holds the escape
 * QRegExp reads as the same character. The tests compare both forms, then run the class of tags
 * and the loop pattern over small texts assembled from markers.
 */
#include "reader/zcif.h"

#include "testrunner.h"

#include <QRegExp>
#include <QTest>

class ZCifTest : public QObject
{
    Q_OBJECT

private slots:
    void markerAndEscape();
    void allTagsClassStopsAtStructuralMarkers();
    void loopPattern_data();
    void loopPattern();
};

void ZCifTest::markerAndEscape()
{
    QCOMPARE(ZCIF::tag_db.size(), 1);
    QCOMPARE(ZCIF::tag_db.at(0).unicode(), ushort(0xE000));
    QCOMPARE(ZCIF::tag_colon.at(0).unicode(), ushort(0xE00D));
    QCOMPARE(ZCIF::tag_dbX, QStringLiteral("\\xe000"));
    QCOMPARE(ZCIF::tag_table_startX, QStringLiteral("\\xe00b"));
    QRegExp rx(ZCIF::tag_dbX);
    QVERIFY(rx.exactMatch(ZCIF::tag_db));
}

void ZCifTest::allTagsClassStopsAtStructuralMarkers()
{
    // Negated, the class must run over list, colon and table markers as if they were plain text,
    // yet halt at U+E000 to U+E008: from "ab", marker, "cd" it takes 2 characters.
    QRegExp rx("[^" + ZCIF::pattern_all_tags + "]*");
    const QString compound = "a" + ZCIF::tag_list_start + ZCIF::tag_colon + ZCIF::tag_table_end + "b";
    QVERIFY(rx.exactMatch(compound));
    for (ushort c = 0xE000; c <= 0xE008; ++c) {
        QCOMPARE(rx.indexIn("ab" + QString(QChar(c)) + "cd"), 0);
        QCOMPARE(rx.matchedLength(), 2);
    }
}

void ZCifTest::loopPattern_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("matchesFirstLoop");
    QTest::newRow("second name of the first loop") << "_atom_site_fract_x" << true;
    QTest::newRow("first name of the first loop") << "_atom_site_label" << true;
    QTest::newRow("a prefix of a name is no name") << "_atom_site_fract" << false;
}

void ZCifTest::loopPattern()
{
    QFETCH(QString, name);
    QFETCH(bool, matchesFirstLoop);

    using namespace ZCIF;
    const QString first = tag_loop + "loop_\n" + tag_loop_dn + "_atom_site_label\n" + tag_loop_dn
                          + "_atom_site_fract_x\n" + tag_loop_dv + "C1" + tag_loop_dv_end + " " + tag_loop_dv
                          + "0.1" + tag_loop_dv_end + tag_loop_end;
    const QString second = tag_loop + "loop_\n" + tag_loop_dn + "_refln_index_h\n" + tag_loop_dv + "1"
                           + tag_loop_dv_end + tag_loop_end;
    const QString block = tag_db + "data_x\n" + first + "\n" + second + "\n";

    QRegExp rx(pattern_loop_to_dn + name + pattern_loop_dn_to_loop_end);
    // The second loop offers a later end marker to run on to, so cap(0) being equal to first shows
    // that the match stops at the first loop's own end.
    const int at = rx.indexIn(block);
    if (!matchesFirstLoop) {
        QCOMPARE(at, -1);
        return;
    }
    QCOMPARE(rx.cap(0), first);
}

KESTROW_TEST(ZCifTest)
#include "zciftest.moc"
