#include "reader/cif.h"
#include "reader/zcif.h"

#include "readertesthelpers.h"
#include "testrunner.h"

#include <QTemporaryDir>
#include <QTest>

// The document: load options, loading a file, and the CIF text back.
class CifTest : public QObject
{
    Q_OBJECT

private slots:
    void lineEnds_data();
    void lineEnds();
    void readerModeFromContent();
    void autocorrect_data();
    void autocorrect();
    void cacheList();
    void setAsideValuesWrittenBack_data();
    void setAsideValuesWrittenBack();
    void taggedRebuild();
    void blocksOfTheSameName();
    void unopenableFile();
    void secondLoad();
    void rawblock();

private:
    QString file(const QByteArray &content);
    QTemporaryDir dir;
    int files = 0;
};

QString CifTest::file(const QByteArray &content)
{
    return readertest::writeFile(dir, QString::number(++files) + ".cif", content);
}

void CifTest::lineEnds_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("CR") << QByteArray("data_a\r_x 1\r_y\r;\rtext\r;\r");
    QTest::newRow("CR LF") << QByteArray("data_a\r\n_x 1\r\n_y\r\n;\r\ntext\r\n;\r\n");
}

void CifTest::lineEnds()
{
    QFETCH(QByteArray, content);
    cif document;
    QVERIFY(document.loadCif(file(content), 0, true));
    QCOMPARE(document.rawCif(), QStringLiteral("data_a\n_x 1\n_y\n;\ntext\n;\n"));
    bool notFound = true;
    QCOMPARE(document.getCifDataItem(document.blockPointers.at(0), {"_y"}, &notFound).value, QStringLiteral("\ntext"));
}

void CifTest::readerModeFromContent()
{
    // Mode -1 reads a CIF that mentions _entry.id anywhere, even in a
    // comment, with the macromolecular dictionary.
    cif document(file("data_a\n# _entry.id\n_cell_length_a 1\n"));
    QVERIFY(document.dictionary.contains("_entry.id"));
    QVERIFY(!document.dictionary.contains("_cell_length_a"));
    cif core(file("data_a\n_cell_length_a 1\n"));
    QVERIFY(core.dictionary.contains("_cell_length_a"));
}

void CifTest::autocorrect_data()
{
    QTest::addColumn<QString>("instructions");
    QTest::addColumn<QString>("value");
    QTest::newRow("autocorrect") << "autocorrect" << "multi-scan";
    QTest::newRow("in capitals it is no instruction") << "AUTOCORRECT" << "MULTI_SCAN";
}

void CifTest::autocorrect()
{
    QFETCH(QString, instructions);
    QFETCH(QString, value);
    cif document(file("data_a\n_exptl_absorpt_correction_type MULTI_SCAN\n"), 1, instructions);
    QCOMPARE(document.rawCif(), "data_a\n_exptl_absorpt_correction_type " + value + "\n");
}

void CifTest::cacheList()
{
    const QString path = file("data_a\n_x 1\nloop_ _refln_index_h 1 2\n");
    cif byDefault(path, 0);
    QCOMPARE(byDefault.cachedItems.size(), 1);
    QVERIFY(byDefault.blocks.at(0).loops.isEmpty());

    cif own;
    own.setOnloadCacheList({"_x"});
    QVERIFY(own.loadCif(path, 0, true));
    QCOMPARE(own.cachedItems.size(), 1);
    QCOMPARE(own.cachedItems.at(0).text, QStringLiteral("1"));

    cif none;
    none.clearOnloadCacheList();
    none.setOnloadCacheList({"_x"});
    QVERIFY(none.loadCif(path, 0, true));
    QVERIFY(none.cachedItems.isEmpty());
    QCOMPARE(none.blocks.at(0).loops.size(), 1);
}

void CifTest::setAsideValuesWrittenBack_data()
{
    QTest::addColumn<bool>("untagged");
    QTest::newRow("untagged") << true;
    QTest::newRow("tagged") << false;
}

void CifTest::setAsideValuesWrittenBack()
{
    // The text read holds placeholders for the bulky values; the text
    // written must hold the values themselves.
    QFETCH(bool, untagged);
    const QString path = file("data_a\n_shelx_hkl_file\n;\n 1 0 0 12.5 0.3\n;\n_x caf\xc3\xa9\n"
                              "loop_\n_refln_index_h\n_refln_index_k\n1 2\n3 4\n_y 2\n");
    cif kept;
    kept.clearOnloadCacheList();
    QVERIFY(kept.loadCif(path, 0, untagged));
    cif setAside;
    QVERIFY(setAside.loadCif(path, 0, untagged));
    QCOMPARE(setAside.cachedItems.size(), 2);
    QVERIFY(!setAside.cifText.contains("12.5"));
    QCOMPARE(setAside.rawCif(), kept.rawCif());
    QVERIFY(setAside.rawCif().contains("3 4\n_y 2"));
}

void CifTest::taggedRebuild()
{
    cif document(file("# lead \xc3\xa9\ndata_a\n_x 'a\\1b'\ndata_ab\n_y '\xc2\xb7\xc2\xb7\xc2\xb7\xc2\xb7'\n"), 0,
                 QString(), false);
    QVERIFY(document.tagged);
    QCOMPARE(document.skeletonText,
             "# lead " + QString(QChar(0xE9)) + "\n\n" + ZCIF::tag_db + "data_a\n" + ZCIF::tag_db + "data_ab");
    QCOMPARE(document.rawCif(), QStringLiteral("# lead \\'e\n\ndata_a\n_x 'a\\1b'\ndata_ab\n_y '...\\\\cdot'\n"));
    // An empty file has an empty skeleton: the text is the one loaded.
    cif empty(file(""), 0, QString(), false);
    QCOMPARE(empty.rawCif(), QString());
}

void CifTest::blocksOfTheSameName()
{
    cif document(file("data_a\n_x 1\ndata_a\n_x 2\n"), 0, QString(), false);
    QCOMPARE(document.rawCif(), QStringLiteral("\ndata_a\n_x 1\ndata_a\n_x 2\n"));
    QVERIFY(document.renameDatablock(document.blockPointers.at(1), "data_b"));
    QCOMPARE(document.rawCif(), QStringLiteral("\ndata_a\n_x 1\ndata_b\n_x 2\n"));
}

void CifTest::unopenableFile()
{
    cif document(file("data_a\n_x 1\n"), 0);
    QVERIFY(!document.loadCif(dir.filePath("missing.cif"), 0, true));
    QVERIFY(document.cifText.isEmpty());
    QCOMPARE(document.blocks.size(), 1);
    QCOMPARE(document.blockPointers.at(0), &document.blocks[0]);
}

void CifTest::secondLoad()
{
    cif document(file("data_a\n_x 1\n"), 0);
    QVERIFY(document.loadCif(file("data_b\n_x 1\ndata_c\n_x 2\n"), 0, true));
    QCOMPARE(document.blockPointers.size(), 2);
    QCOMPARE(document.blockPointers.at(1), &document.blocks[1]);
    QCOMPARE(document.blockPointers.at(1)->name, QStringLiteral("data_c"));
}

void CifTest::rawblock()
{
    zCifBlock block("data_a", 1);
    block.blockText = ZCIF::tag_db + ZCIF::tag_dn + QChar(0xFEFF) + QChar(0x0001) + QChar(0xE00D);
    QVERIFY(block.rawblock().isEmpty());
    block.blockText = ZCIF::tag_db + "data_a\n_x caf" + QChar(0xE9) + "\t\r\n";
    QCOMPARE(block.rawblock(), "data_a\n_x caf" + QString(QChar(0xE9)) + "\t\r\n");
}

KESTROW_TEST(CifTest)
#include "ciftest.moc"
