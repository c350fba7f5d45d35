/*
 * Fills a temporary folder with small files and compares the HTML that getSupFileList returns for
 * it, given a stem and that folder. The CIF text handed to PreprintFixture supplies the data
 * blocks, and their number and names decide which file names count. The files have to be on disk
 * before the call, since the folder's content is the input. Two tests take their cases from the
 * rows of a _data function; the others carry their own names and expected paragraphs.
 */
#include "plantednames.h"
#include "preprintfixture.h"

#include <QDir>
#include <QTest>

namespace
{

// Stands in front of a list that has entries; an empty result comes without it. The line end
// belongs to it, so the exact comparisons append the first paragraph directly.
const QString heading = QStringLiteral("<p style=\"margin-top:720px;font-family:Optima,Cosmetica;font-size:20pt;"
                                       "color:#666;\"><b>other supporting information</b><br /></p>\n");

// The file is closed and its text written out when the local QFile goes out of scope, so a listing
// made after this call sees the whole content. Without a text the file is empty, which is enough
// where only the name matters.
void touch(const QString &folder, const QString &name, const QByteArray &text = QByteArray())
{
    QFile file(folder + QLatin1Char('/') + name);
    file.open(QIODevice::WriteOnly);
    file.write(text);
}

} // namespace

class SupFileListTest : public QObject
{
    Q_OBJECT

private slots:
    void workedExample();
    void oneFile_data();
    void oneFile();
    void twoBlocks();
    void nothingQualifies();
    void namesAreText();
    void noteOfTheFolderOnly_data();
    void noteOfTheFolderOnly();
};

// One block I, stem ab1234: the structure CIF, a block file, a file with a
// note; the hidden note and an unrelated file are not listed.
void SupFileListTest::workedExample()
{
    // With a single block its name is optional: ab1234Isup2.hkl carries the I, ab1234sup1.cif does
    // not, and both are listed.
    PreprintFixture f(QStringLiteral("data_I\n_cell_length_a 5\n"));
    const QString folder = f.folder.path();
    touch(folder, QStringLiteral("ab1234sup1.cif"));
    touch(folder, QStringLiteral("ab1234Isup2.hkl"));
    touch(folder, QStringLiteral("ab1234sup3.pdf"));
    touch(folder, QStringLiteral(".ab1234sup3.pdf_note"), "Synthesis details\nand spectra\n");
    touch(folder, QStringLiteral("readme.txt"));
    QCOMPARE(f.layer.getSupFileList(QString(), QString(), QStringLiteral("ab1234"), folder),
             heading + "<p class=\"ab1234Isup2.hkl\">Structure factors.  ab1234Isup2.hkl</p>\n"
                       "<p class=\"ab1234sup1.cif\">Crystal structure: ab1234sup1.cif</p>\n"
                       "<p class=\"ab1234sup3.pdf\">Supporting information file: Synthesis details and spectra "
                       "ab1234sup3.pdf</p>");
}

void SupFileListTest::oneFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("entry"); // empty: not listed
    // The stem is passed in lower case, so this row also shows that the stem and the sup part
    // match in either case.
    QTest::newRow("extension ignores case") << "AB1234SUP2.HKL" << "Structure factors.  AB1234SUP2.HKL";
    // The file is still listed, but under the general label, and it does not count as the
    // structure CIF: oneFile still expects the paragraph for ab1234.cif.
    QTest::newRow("structure CIF is case-sensitive") << "AB1234SUP1.CIF"
                                                      << "Crystallographic Information File.  AB1234SUP1.CIF";
    QTest::newRow("no digits after sup") << "ab1234sup.pdf" << "Portable Document Format (PDF) file.  ab1234sup.pdf";
    QTest::newRow("unknown extension") << "ab1234sup5.dat" << "Supporting information file.  ab1234sup5.dat";
    // This row and the next two bound the extension: one letter is too short, five are too long,
    // and a digit rules the name out.
    QTest::newRow("one-letter extension") << "ab1234sup5.c" << "";
    QTest::newRow("five-letter extension") << "ab1234sup5.abcde" << "";
    QTest::newRow("digit in the extension") << "ab1234sup5.mp4" << "";
}

// Without a structure CIF the list names the paper's CIF itself.
void SupFileListTest::oneFile()
{
    QFETCH(QString, name);
    QFETCH(QString, entry);
    PreprintFixture f(QStringLiteral("data_I\n_cell_length_a 5\n"));
    touch(f.folder.path(), name);
    const QString list = f.layer.getSupFileList(QString(), QString(), QStringLiteral("ab1234"), f.folder.path());
    // A file that does not qualify leaves the whole result empty; neither the heading nor the
    // paragraph for ab1234.cif appears by itself.
    if (entry.isEmpty()) {
        QCOMPARE(list, QString());
        return;
    }
    // The paragraph for the paper's CIF has no class and one blank after the full stop, while the
    // labels in the rows have two. The name is inserted here as it stands, so a row must not use
    // characters that HTML escapes.
    QCOMPARE(list, heading + "<p>Crystallographic Information File. ab1234.cif</p>\n<p class=\"" + name + "\">" + entry +
                       "</p>");
}

// With two blocks the block name is required; the structure CIF is listed
// in each block's group.
void SupFileListTest::twoBlocks()
{
    PreprintFixture f(QStringLiteral("data_I\n_cell_length_a 5\ndata_II\n_cell_length_a 6\n"));
    const QString folder = f.folder.path();
    for (const char *name : {"ab1234Isup2.hkl", "ab1234IIsup3.hkl", "ab1234sup4.pdf", "ab1234sup1.cif"})
        touch(folder, QLatin1String(name));
    const QString list = f.layer.getSupFileList(QString(), QString(), QStringLiteral("ab1234"), folder);
    QCOMPARE(list.count(QStringLiteral("Crystal structure: ab1234sup1.cif")), 2);
    QVERIFY(list.contains(QStringLiteral(">Structure factors.  ab1234Isup2.hkl</p>")));
    QVERIFY(list.contains(QStringLiteral(">Structure factors.  ab1234IIsup3.hkl</p>")));
    QVERIFY(!list.contains(QStringLiteral("ab1234sup4.pdf")));
}

void SupFileListTest::nothingQualifies()
{
    // Built without a CIF text: even a file named like a structure CIF yields nothing here.
    PreprintFixture none;
    touch(none.folder.path(), QStringLiteral("ab1234sup1.cif"));
    QCOMPARE(none.layer.getSupFileList(QString(), QString(), QStringLiteral("ab1234"), none.folder.path()), QString());
    PreprintFixture f(QStringLiteral("data_I\n_cell_length_a 5\n"));
    touch(f.folder.path(), QStringLiteral("readme.txt"));
    QCOMPARE(f.layer.getSupFileList(QString(), QString(), QStringLiteral("ab1234"), f.folder.path()), QString());
    // The folder /none is never created, so a missing folder has to give an empty string as well.
    QCOMPARE(f.layer.getSupFileList(QString(), QString(), QStringLiteral("ab1234"), f.folder.path() + "/none"),
             QString());
}

// The stem and block name are names, not patterns, and file names and
// notes are text of the page, not markup.
void SupFileListTest::namesAreText()
{
    // The dot of the stem and the plus of the block name have a meaning in regular expressions.
    // Read as a pattern, x.1 would also accept xa1sup2.hkl, and a+ would no longer match the
    // literal plus in the PDF's name.
    PreprintFixture f(QStringLiteral("data_a+<i>\n_cell_length_a 5\n"));
    const QString folder = f.folder.path();
    touch(folder, QStringLiteral("x.1sup2.hkl"));
    touch(folder, QStringLiteral("xa1sup2.hkl"));
    touch(folder, QStringLiteral("x.1a+<i>sup3.pdf"));
    // The note is found by the raw file name, with a dot before it and _note after it; escaping
    // applies only to what goes into the page.
    touch(folder, QStringLiteral(".x.1a+<i>sup3.pdf_note"), "<script>alert(1)</script> & more");
    const QString list = f.layer.getSupFileList(QString(), QString(), QStringLiteral("x.1"), folder);
    QVERIFY(list.contains(QStringLiteral("x.1sup2.hkl")));
    QVERIFY(!list.contains(QStringLiteral("xa1sup2.hkl")));
    QVERIFY(list.contains(QStringLiteral("<p class=\"x.1a+&lt;i&gt;sup3.pdf\">Supporting information file: "
                                         "&lt;script&gt;alert(1)&lt;/script&gt; &amp; more x.1a+&lt;i&gt;sup3.pdf</p>")));
    QVERIFY(!list.contains(QStringLiteral("<script")));
    QVERIFY(!list.contains(QStringLiteral("<i>")));
    // The heading is markup of the list itself and must come through unescaped.
    QCOMPARE(list.left(heading.size()), heading);
}

void SupFileListTest::noteOfTheFolderOnly_data()
{
    // The kind is both the row's name and its data, and the rows follow plantedNames::kinds(), so
    // a kind added there is tested without a change here.
    QTest::addColumn<QString>("kind");
    for (const QString &kind : QStringList{"plain file"} + plantedNames::kinds())
        QTest::newRow(qPrintable(kind)) << kind;
}

// A file's note in a received folder is read only as a plain file inside
// it: a FIFO is not waited on, a device not read, a link out of the folder
// not followed.
void SupFileListTest::noteOfTheFolderOnly()
{
    QFETCH(QString, kind);
    PreprintFixture f(QStringLiteral("data_I\n_cell_length_a 5\n"));
    QTemporaryDir elsewhere;
    const QString folder = f.folder.path();
    const QString note = folder + QStringLiteral("/.ab1234sup3.pdf_note");
    // For the plain file the text lies in the folder itself. For the other kinds it lies in a
    // second temporary folder, and plant() then puts something else under the note's name.
    touch(kind == "plain file" ? folder : elsewhere.path(), QStringLiteral(".ab1234sup3.pdf_note"), "Planted");
    if (kind != "plain file")
        QVERIFY(plantedNames::plant(kind, note, elsewhere.filePath(QStringLiteral(".ab1234sup3.pdf_note"))));
    touch(folder, QStringLiteral("ab1234sup3.pdf"));
    // Set up after the note exists and before the listing, so that it covers the call; it is asked
    // only once the call is over.
    const plantedNames::fifoWatch watch(note);
    const QString list = f.layer.getSupFileList(QString(), QString(), QStringLiteral("ab1234"), folder);
    QVERIFY2(!watch.waited(), "a FIFO was opened");
    // The comparison works both ways: the text must appear for the plain file and must be absent
    // for each planted kind.
    QCOMPARE(list.contains(QLatin1String("Supporting information file: Planted ab1234sup3.pdf")), kind == "plain file");
}

KESTROW_TEST(SupFileListTest)
#include "supfilelisttest.moc"
