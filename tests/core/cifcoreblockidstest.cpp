#include "corefixture.h"

#include "testrunner.h"

#include <QRegExp>
#include <QTest>

namespace {

const QString registration = QStringLiteral("loop_\n_kestrow_info_datablock.id\n_kestrow_info_datablock.publ_exptl\n"
                                            "_kestrow_info_datablock.publ_geom\n_kestrow_info_datablock.structure\n");

bool isNewIdentifier(const QString &id)
{
    return QRegExp(QStringLiteral("\\{[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\\}")).exactMatch(id);
}

} // namespace

class CifCoreBlockIdsTest : public QObject
{
    Q_OBJECT

private slots:
    void newIdentifiers_data();
    void newIdentifiers();
    void keptIdentifier();
    void nullIdentifier();
    void duplicateIdentifierIsRenewed();
    void identifierThroughLinkIsNotShared();
    void unwrittenIdentifierChangesNothing();
    void emptyList();
    void publicationBlock_data();
    void publicationBlock();
    void publicationBlockSpread();
    void publicationBlockAfterRename();
};

void CifCoreBlockIdsTest::newIdentifiers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("before"); // the text before the new lines
    QTest::addColumn<QString>("after");  // the text after them
    QTest::addColumn<QString>("row");

    QTest::newRow("item after the heading") << "data_a\n_cell_length_a 5\n" << "data_a\n" << "\n_cell_length_a 5\n"
                                            << " . . .";
    QTest::newRow("empty line after the heading") << "data_a\n\n_cell_length_a 5\n" << "data_a\n"
                                                  << "\n_cell_length_a 5\n" << " . . .";
    QTest::newRow("structure") << "data_a\n_atom_site_label C1\n" << "data_a\n" << "\n_atom_site_label C1\n"
                               << " y y y";
    QTest::newRow("heading on the last line") << "_x_y 1\ndata_a" << "_x_y 1\ndata_a\n" << "" << " . . .";
    QTest::newRow("heading-like line in a text field first")
        << "_publ_section_comment\n;\ndata_a\n;\ndata_a\n_q_r 1\n"
        << "_publ_section_comment\n;\ndata_a\n;\ndata_a\n" << "\n_q_r 1\n" << " . . .";
}

void CifCoreBlockIdsTest::newIdentifiers()
{
    QFETCH(QString, text);
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(QString, row);
    CoreFixture cif(text);
    QList<Cifblock> blocks = cif.core.getDatablocks();
    cif.core.setBlockUuids(&blocks);
    const Cifblock &block = blocks.last();
    QCOMPARE(block.name, QStringLiteral("a"));
    QVERIFY(isNewIdentifier(block.blockUuid));
    const QString quoted = "'" + block.blockUuid + "'";
    QCOMPARE(cif.text(), before + "_kestrow_datablock.id " + quoted + "\n" + registration + quoted + row + "\n" + after);
    QCOMPARE(cif.core.blockNameById.value(block.blockUuid), QStringLiteral("a"));
    QCOMPARE(cif.core.blockIdByName.value("a"), block.blockUuid);

    // A second call reads the identifiers back and writes nothing.
    const QString once = cif.text();
    const QHash<QString, QString> ids = cif.core.blockIdByName;
    cif.core.setBlockUuids(&blocks);
    QCOMPARE(cif.text(), once);
    QCOMPARE(cif.core.blockIdByName, ids);
}

void CifCoreBlockIdsTest::keptIdentifier()
{
    const QString text = "data_a\n_kestrow_datablock.id '{my-own-id}'\n";
    CoreFixture cif(text);
    QList<Cifblock> blocks = cif.core.getDatablocks();
    cif.core.setBlockUuids(&blocks);
    QCOMPARE(blocks.first().blockUuid, QStringLiteral("{my-own-id}"));
    QCOMPARE(cif.text(), text);
    QCOMPARE(cif.core.blockNameById.value("{my-own-id}"), QStringLiteral("a"));
}

void CifCoreBlockIdsTest::nullIdentifier()
{
    CoreFixture cif(QStringList{"data_a", "_kestrow_datablock.id ?", ""});
    QList<Cifblock> blocks = cif.core.getDatablocks();
    cif.core.setBlockUuids(&blocks);
    const QString id = blocks.first().blockUuid;
    QVERIFY(isNewIdentifier(id));
    QCOMPARE(cif.text(), "data_a\n_kestrow_datablock.id '" + id + "'\n");
}

void CifCoreBlockIdsTest::duplicateIdentifierIsRenewed()
{
    // A copied block carries the identifier of the block it was copied
    // from; tables meant for one must not land on the other.
    CoreFixture cif(QStringList{"data_a", "_kestrow_datablock.id '{same}'", "data_b", "_kestrow_datablock.id '{same}'",
                                ""});
    QList<Cifblock> blocks = cif.core.getDatablocks();
    cif.core.setBlockUuids(&blocks);
    QCOMPARE(blocks.at(0).blockUuid, QStringLiteral("{same}"));
    const QString renewed = blocks.at(1).blockUuid;
    QVERIFY(isNewIdentifier(renewed));
    QCOMPARE(cif.core.blockNameById.value("{same}"), QStringLiteral("a"));
    QCOMPARE(cif.core.blockNameById.value(renewed), QStringLiteral("b"));
    QVERIFY(cif.text().contains("data_b\n_kestrow_datablock.id '" + renewed + "'"));
}

void CifCoreBlockIdsTest::identifierThroughLinkIsNotShared()
{
    CoreFixture cif(QStringList{"data_p", "_kestrow_datablock.id '{parent}'", "data_c", "_x_y 1", ""});
    cif.core.datablocks = cif.core.getDatablocks();
    cif.core.datablocks[1].powderLink = true;
    cif.core.datablocks[1].linkListB = QStringList{"p"};
    cif.core.setBlockUuids(&cif.core.datablocks);
    const QString child = cif.core.datablocks.at(1).blockUuid;
    QVERIFY(isNewIdentifier(child));
    QCOMPARE(cif.core.blockNameById.value("{parent}"), QStringLiteral("p"));
    QCOMPARE(cif.core.blockNameById.value(child), QStringLiteral("c"));
    QVERIFY(cif.text().contains("data_c\n_kestrow_datablock.id '" + child + "'"));
}

void CifCoreBlockIdsTest::unwrittenIdentifierChangesNothing()
{
    CoreFixture cif(QStringList{"data_a", "_kestrow_datablock.id ?", ""});
    cif.core.updatesSuspended = true;
    QList<Cifblock> blocks = cif.core.getDatablocks();
    blocks[0].blockUuid = QStringLiteral("{before}");
    const QString text = cif.text();
    cif.core.setBlockUuids(&blocks);
    QCOMPARE(cif.text(), text);
    QCOMPARE(blocks.first().blockUuid, QStringLiteral("{before}"));
    QVERIFY(cif.core.blockNameById.isEmpty());
    QVERIFY(cif.core.blockIdByName.isEmpty());
}

void CifCoreBlockIdsTest::emptyList()
{
    CoreFixture cif(QStringList{"data_a", ""});
    cif.core.blockNameById.insert("x", "y");
    QList<Cifblock> none;
    cif.core.setBlockUuids(&none);
    QVERIFY(cif.core.blockNameById.isEmpty());
    QCOMPARE(cif.text(), QStringLiteral("data_a\n"));
}

void CifCoreBlockIdsTest::publicationBlock_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("answer");

    QTest::newRow("no blocks") << "# nothing\n" << "NO TROV";
    QTest::newRow("one publication block") << "data_a\n_x_y 1\ndata_p\n_publ_section_title 'T'\n" << "p";
    QTest::newRow("manuscript text is no publication item") << "data_a\n_publ_manuscript_text 'x'\n" << "NO TROV";
    QTest::newRow("item only inside a text field")
        << "data_a\n_refine_special_details\n;\n_publ_section_title x\n;\ndata_b\n_publ_author_name x\n" << "b";
    QTest::newRow("whole names only") << "data_a\n_publ_contact_author_name x\n" << "a";
}

void CifCoreBlockIdsTest::publicationBlock()
{
    QFETCH(QString, text);
    QFETCH(QString, answer);
    CoreFixture cif(text);
    cif.core.datablocks = cif.core.getDatablocks();
    QString first;
    const QString found = cif.core.getTrovBlock(&first);
    QCOMPARE(found, answer);
    QVERIFY(!cif.log().contains(QStringLiteral("Duplicate")));
    QVERIFY(first.isEmpty());
    QCOMPARE(cif.core.getTrovBlock(nullptr), found);
}

void CifCoreBlockIdsTest::publicationBlockSpread()
{
    CoreFixture cif(QStringList{"data_a", "_publ_section_title x", "data_b", "_publ_section_title y",
                                "_publ_author_name z", "data_c", "_publ_section_title w", ""});
    cif.core.datablocks = cif.core.getDatablocks();
    QString first;
    QCOMPARE(cif.core.getTrovBlock(&first), QStringLiteral("MULTIPLE TROV"));
    QCOMPARE(first, QStringLiteral("a"));
    QCOMPARE(cif.log(), QStringLiteral("Duplicate _publ_section_title<br>Duplicate _publ_section_title<br>"
                                       "The trov data items are spread over more than one block:\n\ndata_a\ndata_b"
                                       "\ndata_c<br>"));
    for (const Cifblock &block : cif.core.datablocks)
        QVERIFY(block.marked);
}

void CifCoreBlockIdsTest::publicationBlockAfterRename()
{
    CoreFixture cif(QStringList{"data_a", "_publ_section_title x", "data_b", "_publ_author_name z", ""});
    cif.core.datablocks = cif.core.getDatablocks();
    // The user renames block a; the block list follows with the name as the
    // pane now writes it.
    cif.document.setPlainText(cif.text().replace(QStringLiteral("data_a"), QStringLiteral("data_new")));
    cif.core.datablocks[0].altName = QStringLiteral("new");
    QString first;
    QCOMPARE(cif.core.getTrovBlock(&first), QStringLiteral("MULTIPLE TROV"));
    QCOMPARE(first, QStringLiteral("new"));
    QCOMPARE(cif.core.findDatablock(first), 0);

    cif.document.setPlainText(QStringLiteral("data_new\n_publ_section_title x\ndata_b\n_x_y 1\n"));
    QCOMPARE(cif.core.getTrovBlock(nullptr), QStringLiteral("new"));
}

KESTROW_TEST(CifCoreBlockIdsTest)
#include "cifcoreblockidstest.moc"
