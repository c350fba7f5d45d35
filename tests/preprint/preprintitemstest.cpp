/*
 * Checks both directions between a CIF document and the HTML of its text items: getCifDataHtml
 * turns an item into HTML, and formatCifItem puts edited HTML back. Each test builds a small CIF
 * in a PreprintFixture, makes its calls on the fixture's layer and then reads the fixture's
 * document, so that changes made as a side effect show up too.
 */
#include "common/cifdataitem.h"
#include "preprintfixture.h"

#include <QTest>

// Qt Test runs a slot once for each row filled in by the slot of the same name with _data added;
// the column names there must match the QFETCH names.
class PreprintItemsTest : public QObject
{
    Q_OBJECT

private slots:
    void shown_data();
    void shown();
    void writtenBackInFullFormat();
    void writeBack_data();
    void writeBack();
};

void PreprintItemsTest::shown_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("html");
    // An absent item, the placeholder text and a question mark all come out as one non-breaking
    // space.
    QTest::newRow("absent") << QString() << "&#160;";
    QTest::newRow("placeholder") << "' (type here to add) '" << "&#160;";
    QTest::newRow("unknown") << "?" << "&#160;";
    QTest::newRow("ampersand escaped") << "'A & B'" << "A &amp; B";
    QTest::newRow("link removed") << "'<a href=\"x\">y</a> z'" << "y z";
}

// Without the journal format nothing is written back, whatever the value.
void PreprintItemsTest::shown()
{
    QFETCH(QString, value);
    QFETCH(QString, html);
    // The absent row leaves the item's line out altogether; the cell length keeps the block from
    // being empty then.
    const QString cif = QStringLiteral("data_p\n_cell_length_a 5\n") +
                        (value.isEmpty() ? QString() : QStringLiteral("_publ_section_comment ") + value + "\n");
    PreprintFixture f(cif);
    CifDataItem item;
    QCOMPARE(f.layer.getCifDataHtml(&item, QStringLiteral("BRELK"), QStringLiteral("_publ_section_comment"), QString(),
                                    QString(), QString()),
             html);
    QCOMPARE(f.document.toPlainText(), cif);
}

// In the journal format a shown item is written back in journal form; an
// empty one is not.
void PreprintItemsTest::writtenBackInFullFormat()
{
    PreprintFixture f(QStringLiteral("data_p\n_publ_section_comment 'The C1-N2 bond'\n_publ_section_synopsis ?\n"));
    CifDataItem item;
    const QString html = f.layer.getCifDataHtml(&item, QStringLiteral("BRELK"), QStringLiteral("_publ_section_comment"),
                                                QString(), QString(), QStringLiteral("fullformat"));
    // The single hyphen between C1 and N2 is shown as a long dash, accepted here as entity or
    // character; the document gets three hyphens for it.
    QVERIFY2(html.contains(QStringLiteral("C1&#8212;N2")) || html.contains(QStringLiteral("C1\u2014N2")), qPrintable(html));
    QVERIFY2(f.document.toPlainText().contains(QStringLiteral("C1---N2")), qPrintable(f.document.toPlainText()));
    f.layer.getCifDataHtml(&item, QStringLiteral("BRELK"), QStringLiteral("_publ_section_synopsis"), QString(), QString(),
                           QStringLiteral("fullformat"));
    QVERIFY(f.document.toPlainText().contains(QStringLiteral("_publ_section_synopsis ?")));
}

void PreprintItemsTest::writeBack_data()
{
    QTest::addColumn<QString>("dataName");
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("present"); // in the CIF afterwards; empty: the item is gone
    QTest::addColumn<QString>("absent");  // not in the CIF afterwards
    QTest::newRow("title loses bold and dagger") << "_publ_section_title" << "<b>New title</b> &#8224;" << "New title"
                                                 << "<b>";
    QTest::newRow("blank synopsis removed") << "_publ_section_synopsis" << " " << "" << "_publ_section_synopsis";
    // A blank abstract, and a blank synopsis under the dotted mmCIF name, leave the old text in
    // place, unlike the row above.
    QTest::newRow("blank abstract kept") << "_publ_section_abstract" << " " << "Old text" << "";
    QTest::newRow("blank mmCIF synopsis kept") << "_publ.section_synopsis" << " " << "Old text" << "";
}

void PreprintItemsTest::writeBack()
{
    QFETCH(QString, dataName);
    QFETCH(QString, html);
    QFETCH(QString, present);
    QFETCH(QString, absent);
    PreprintFixture f(QStringLiteral("data_p\n_cell_length_a 5\n") + dataName + QStringLiteral("\n;\nOld text\n;\n"));
    f.layer.formatCifItem(QStringLiteral("BRELK"), dataName, html);
    const QString text = f.document.toPlainText();
    if (!present.isEmpty())
        QVERIFY2(text.contains(present), qPrintable(text));
    if (!absent.isEmpty())
        QVERIFY2(!text.contains(absent), qPrintable(text));
    // Holds for each row: the title row's dagger entity must not reach the CIF as a character.
    QVERIFY(!text.contains(QChar(0x2020)));
}

KESTROW_TEST(PreprintItemsTest)
#include "preprintitemstest.moc"
