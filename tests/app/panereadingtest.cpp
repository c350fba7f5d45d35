#include "app/cifsyntaxhighlighter.h"
#include "core/corefixture.h"
#include "app/panereading.h"
#include "common/cifencoding.h"
#include "dialogs/ciflinelayout.h"
#include "reader/zcifparser.h"
#include "testrunner.h"

#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextStream>

namespace
{

// Items, loops and text fields with markup, in several blocks.
QByteArray sampleCif(int rows, const QByteArray &contact)
{
    QByteArray text = "data_one\n_cell_length_a 10.5(2) # a\n_symmetry_cell_setting Orthorhombic\n"
                      "_publ_contact_author_name '" +
                      contact +
                      "'\n_publ_section_title\n;<i>Open\nitalic words\n; _cell_length_b 9.1\n"
                      "loop_\n_geom_angle_atom_site_label_1\n_geom_angle_atom_site_label_2\n"
                      "_geom_angle_atom_site_label_3\n_geom_angle\n_geom_angle_publ_flag\n";
    for (int row = 0; row < rows; ++row) {
        text += "C" + QByteArray::number(row % 90 + 1) + " C2 C3 " + QByteArray::number(100 + row % 60) + ".4(2) " +
                (row % 7 == 0 ? "'y s'" : "yes") + "\n";
        if (row % 500 == 250)
            text += "_publ_section_comment\n;\nC~6~H^2 <b>bold\nwords\n;\ndata_block" + QByteArray::number(row) +
                    "\nloop_\n_x\n_y\n1 2\n";
    }
    return text + "_publ_section_exptl_refinement\n;\nClosing words\n;\n";
}

} // namespace

class PaneReadingTest : public QObject
{
    Q_OBJECT

private slots:
    void paneHoldsTheTextAsRead_data();
    void paneHoldsTheTextAsRead();
    void realCifsInSmallPieces_data();
    void realCifsInSmallPieces();
};

void PaneReadingTest::paneHoldsTheTextAsRead_data()
{
    QTest::addColumn<QByteArray>("cif");
    QTest::addColumn<int>("pieceSize"); // the reader's, in characters
    QTest::addColumn<bool>("highlighted");
    QTest::addColumn<int>("mode"); // the reader's check mode; 2 writes its corrections into the text
    QTest::newRow("one piece") << sampleCif(20, "A. Author") << (1 << 17) << true << 1;
    QTest::newRow("pieces of a line or two") << sampleCif(1200, "A. Author") << 300 << true << 1;
    QTest::newRow("pieces of a line or two, not highlighted") << sampleCif(1200, "A. Author") << 300 << false << 1;
    QTest::newRow("pieces as the pane gets them") << sampleCif(20000, "A. Author") << (1 << 17) << true << 1;
    QTest::newRow("pieces with corrections") << sampleCif(1200, "A. Author") << 300 << true << 2;
    // Read whole: the reader rewrites it once it is read to its end.
    QTest::newRow("beyond ASCII") << sampleCif(1200, "Jos\xc3\xa9 Ortiz") << 300 << true << 1;
}

// The document holds the text the reader returns, with the line states and
// formats of the text given whole, whether it came in pieces or not.
namespace
{

// Reads cif into a pane in pieces of pieceSize characters and checks that
// the pane holds the text the read returns, with the line states and
// formats of that text given whole. (Two reads of one CIF may differ: a
// reflection loop set aside is named anew at every read.)
void compareWithWhole(const QByteArray &cif, int pieceSize, bool highlighted, int mode, int readerMode = 1)
{
    // Laid out as the pane lays its document out: a document without a
    // layout announces no text it receives.
    QTextDocument pane;
    pane.setDocumentLayout(new cifLineLayout(&pane));
    pane.setPlainText(QStringLiteral("the CIF read before\n;<i>open"));
    cifSyntaxHighlighter highlighter(&pane, highlighted);
    zCifParser reader(readerMode, QString());
    reader.pieceSize = pieceSize;
    QList<zCifReport> reports;
    const QString read = paneReading::read(&reader, cif, mode, &reports, &pane, &highlighter);

    QTextDocument whole;
    whole.setDocumentLayout(new cifLineLayout(&whole));
    cifSyntaxHighlighter wholeHighlighter(&whole, highlighted);
    wholeHighlighter.highlightNewText(read, [&whole, &read] { whole.setPlainText(read); });

    QVERIFY(!read.isEmpty());
    QCOMPARE(pane.blockCount(), whole.blockCount());
    QVERIFY(pane.toPlainText() == whole.toPlainText());
    for (QTextBlock one = whole.firstBlock(), other = pane.firstBlock(); one.isValid();
         one = one.next(), other = other.next()) {
        QVERIFY2(one.userState() == other.userState() && one.layout()->formats() == other.layout()->formats(),
                 qPrintable(QStringLiteral("line %1: %2").arg(one.blockNumber() + 1).arg(one.text())));
    }
}

} // namespace

void PaneReadingTest::paneHoldsTheTextAsRead()
{
    QFETCH(QByteArray, cif);
    QFETCH(int, pieceSize);
    QFETCH(bool, highlighted);
    QFETCH(int, mode);
    compareWithWhole(cif, pieceSize, highlighted, mode);
    // The text the pane gets is the text a read returns.
    QTextDocument pane;
    zCifParser reader(1, QString());
    reader.pieceSize = pieceSize;
    QList<zCifReport> reports;
    const QString read = paneReading::read(&reader, cif, mode, &reports, &pane, nullptr);
    zCifParser wholeReader(1, QString());
    QTextStream stream(cif, QIODevice::ReadOnly);
    CifEncoding::prepareStream(&stream, cif);
    QList<zCifReport> wholeReports;
    QVERIFY(read == wholeReader.cifStreamToString(&stream, &wholeReports, mode));
    QCOMPARE(reports.size(), wholeReports.size());
    QVERIFY(pane.toPlainText() == read);
    if (mode == 2)
        QVERIFY2(read.contains(QLatin1String("_symmetry_cell_setting orthorhombic")), "the reader corrects the text");
}

void PaneReadingTest::realCifsInSmallPieces_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<int>("readerMode"); // 2 for a macromolecular CIF, as the window reads one
    bool any = false;
    for (const char *folder : {"cif", "cif2", "mmcif"}) {
        const QString dir = testrunner::sharedFixtures(QLatin1String(folder));
        if (dir.isEmpty())
            continue;
        for (const QString &name : QDir(dir).entryList({"*.cif"}, QDir::Files, QDir::Name)) {
            QTest::addRow("%s/%s", folder, qPrintable(name))
                << QDir(dir).filePath(name) << (qstrcmp(folder, "mmcif") ? 1 : 2);
            any = true;
        }
    }
    if (!any)
        QTest::newRow("no shared fixtures") << QString() << 1;
}

// Every real CIF of the shared fixtures, cut into pieces of a few lines.
void PaneReadingTest::realCifsInSmallPieces()
{
    QFETCH(QString, fileName);
    QFETCH(int, readerMode);
    if (fileName.isEmpty())
        QSKIP("shared fixtures folder ../shared/fixtures is absent");
    compareWithWhole(fixtureBytes(fileName), 200, true, 2, readerMode);
}

KESTROW_TEST(PaneReadingTest)
#include "panereadingtest.moc"
