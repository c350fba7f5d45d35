#include "reader/zcifblock.h"
#include "reader/zcifloop.h"

#include "testrunner.h"

#include <QTest>

// The loop record: its fields built from the list form on first use, and
// the block's loop lookup.
class ZCifLoopTest : public QObject
{
    Q_OBJECT

private slots:
    void defaultLoop();
    void builtOnFirstUse();
    void noDots();
    void namesWithoutRows();
    void duplicateNames();
    void blockLookup();
};

void ZCifLoopTest::defaultLoop()
{
    zCifLoop loop;
    QCOMPARE(loop.namesLine, QString());
    QCOMPARE(loop.listForm, QStringList{QString()});
    QCOMPARE(loop.lineNumber, -1);
    QVERIFY(loop.rows().isEmpty());
    QVERIFY(loop.getValues("_a").isEmpty());
}

void ZCifLoopTest::builtOnFirstUse()
{
    zCifLoop loop;
    const QStringList list{"2", "_REFLN_INDEX_H", "_refln_index_k", "1", "", "3"};
    loop.listForm = list;
    QCOMPARE(loop.datanames(), (QStringList{"_refln_index_h", "_refln_index_k"}));
    QCOMPARE(loop.namesLine, QStringLiteral("_refln_index_h _refln_index_k "));
    QCOMPARE(loop.rows(), (QList<QStringList>{{"1", "."}}));
    QCOMPARE(loop.values(), (QStringList{"1", ".", "3"}));
    QCOMPARE(loop.columns(), (QList<QStringList>{{"1", "3"}, {"."}}));
    QCOMPARE(loop.getValues("_Refln_Index_H"), (QStringList{"1", "3"}));
    QCOMPARE(loop.listForm, list);
}

void ZCifLoopTest::noDots()
{
    zCifLoop loop(QStringList{"1", "_refln_index_h", ".", "?", "1"}, "nodots");
    QCOMPARE(loop.rows(), (QList<QStringList>{{""}, {""}, {"1"}}));
    QCOMPARE(loop.rows(), (QList<QStringList>{{""}, {""}, {"1"}}));
}

void ZCifLoopTest::namesWithoutRows()
{
    zCifLoop loop(QStringList{"1", "_refln_index_h"}, QString());
    QVERIFY(loop.rows().isEmpty());
    QCOMPARE(loop.datanames(), QStringList{"_refln_index_h"});
}

void ZCifLoopTest::duplicateNames()
{
    zCifLoop loop(QStringList{"2", "_refln_index_h", "_REFLN_INDEX_H", "1", "2"}, QString());
    QCOMPARE(loop.datanames(), (QStringList{"_refln_index_h", "_refln_index_h"}));
    QCOMPARE(loop.getValues("_refln_index_h"), QStringList{"2"});
}

void ZCifLoopTest::blockLookup()
{
    zCifBlock block("data_x", 1);
    zCifLoop first;
    first.namesLine = QStringLiteral("_diffrn_refln_index_h _diffrn_refln_index_k ");
    zCifLoop second;
    second.namesLine = QStringLiteral("_refln_index_h ");
    block.loops = {first, second};
    bool notFound = false;
    // The name may begin inside a longer name.
    QCOMPARE(block.getCifLoop({"_refln_index_h"}, &notFound).namesLine, first.namesLine);
    QVERIFY(!notFound);
    QCOMPARE(block.getCifLoop({"_none", "_REFLN_INDEX_K"}, &notFound).namesLine, first.namesLine);
    QCOMPARE(block.getCifLoop({"_refln_index"}, &notFound).listForm, QStringList{QString()});
    QVERIFY(notFound);
}

KESTROW_TEST(ZCifLoopTest)
#include "zciflooptest.moc"
