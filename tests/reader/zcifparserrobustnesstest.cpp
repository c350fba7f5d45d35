/*
 * Feeds damaged, cut-off and very large CIF input, and then a folder of sample files, to
 * zCifParser. The helper readBytes carries the bytes through the decoding rule into the parser and
 * also hands back the decoded text, so that a slot can compare what went in with what the parser
 * wrote. The parser made in initTestCase serves all rows of badInput and the non-macromolecular
 * samples, so a read must also cope with what the one before it left behind.
 */
#include "reader/cif_unicode.h"
#include "common/cifencoding.h"
#include "reader/zcifparser.h"

#include "readertesthelpers.h"
#include "testrunner.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTest>
#include <QTextStream>

// Bad input never stops or breaks a read: every case ends with report lines
// and a finished read, and no character is dropped without a report.
class ZCifParserRobustnessTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void badInput_data();
    void badInput();
    void sharedFixtures();

private:
    // Points to a static object inside initTestCase, so it is not owned here and must not be
    // deleted.
    zCifParser *parser = nullptr;
};

namespace {

// Drops all white space, so that two texts can be compared without regard to line breaks and
// indents.
QString significant(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        if (!c.isSpace())
            result.append(c);
    }
    return result;
}

// Reads bytes as a file is read: line ends made LF, decoded by the rule.
QString readBytes(zCifParser *parser, QByteArray bytes, QList<zCifReport> *reports, QString *decoded)
{
    // The pair has to go first: with the lone CR replaced first, a CR LF would become two line
    // ends and every line would gain an empty one.
    bytes.replace("\r\n", "\n");
    bytes.replace('\r', '\n');
    *decoded = CifEncoding::decode(bytes);
    // The stream reads from the local copy of the bytes, so the whole read has to finish before
    // this function returns. The decoding is set before the first character is taken.
    QTextStream stream(&bytes, QIODevice::ReadOnly);
    CifEncoding::prepareStream(&stream, bytes);
    return parser->cifStreamToString(&stream, reports, 1);
}

// Gives the same bytes on each run, so that a failure can be repeated.
QByteArray binary(int size)
{
    QByteArray bytes;
    bytes.reserve(size);
    quint32 state = 12345;
    for (int k = 0; k < size; ++k) {
        // The unsigned product wraps at 32 bits, which is well defined and part of how the
        // sequence is made.
        state = state * 1103515245u + 12345u;
        // Takes bits 16 to 23, since the lowest bits of such a generator repeat after very few
        // steps.
        bytes.append(char(state >> 16));
    }
    return bytes;
}

} // namespace

void ZCifParserRobustnessTest::initTestCase()
{
    // Static, so that the parser outlives this slot and is built only once for all the rows.
    static zCifParser core(1, QString());
    core.cacheList.clear(); // so that every character stays in the text read
    parser = &core;
}

void ZCifParserRobustnessTest::badInput_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("report"); // one report the read must give

    // The size is 10485760 characters. The row of loop values below has the same length, as
    // 1048576 times ten characters.
    const QByteArray longWord(10 * 1024 * 1024, 'x');
    QByteArray longRow;
    for (int k = 0; k < 1024 * 1024; ++k)
        longRow += "abcdefghi ";
    // Lines of many elements: each is read at once, not the rest of the
    // line again for every element.
    const QByteArray word(90, 'w');
    // The counts expected in the reports further down follow from these texts. An item takes 103
    // characters plus the digits of its number: the first 10000 items fill 1068890 characters, and
    // 87194 more of 108 pass the limit, giving 97194. A change to a name, the word or the limit
    // changes the count.
    QByteArray itemsLine;
    // Each loop here has one name and 50 values, the first 500 characters of the long row.
    QByteArray loopsLine;
    for (int k = 0; itemsLine.size() < 10 * 1024 * 1024; ++k)
        itemsLine += "_publ_item_" + QByteArray::number(k) + " " + word + " ";
    for (int k = 0; loopsLine.size() < 10 * 1024 * 1024; ++k)
        loopsLine += "loop_ _publ_loop_" + QByteArray::number(k) + " " + longRow.left(500);
    QByteArray listsLine;
    for (int k = 0; listsLine.size() < 10 * 1024 * 1024; ++k)
        listsLine += "_publ_list_" + QByteArray::number(k) + " [1 [2 3] {'a':4}] ";

    QTest::newRow("binary data") << binary(64 * 1024) << "ERROR: No. data blocks";
    QTest::newRow("binary data in a text field")
        << "data_x\n_a\n;\n" + binary(64 * 1024) << "ERROR: The CIF contains characters outside the permitted ASCII set";
    // The length is passed because a plain C string would end at the NUL. The space after \0 also
    // matters: a digit right behind it would be read as part of the escape.
    QTest::newRow("NUL bytes") << QByteArray("data_x\n_cell_length_a 1\0 2\n", 26)
                               << "ERROR: The CIF contains characters outside the permitted ASCII set";
    // The byte e9 announces a sequence of several bytes in UTF-8 but a space follows it, and fc
    // cannot occur in UTF-8 at all.
    QTest::newRow("invalid UTF-8") << QByteArray("data_x\n_publ_section_title 'caf\xe9 M\xfcller'\n")
                                   << "ERROR: The CIF contains characters outside the permitted ASCII set";
    QTest::newRow("10 MB line") << "data_x\n_publ_section_title " + longWord + "\n"
                                << "INFO: 1 data block(s): data_x (1 datanames)";
    QTest::newRow("10 MB line of loop values") << "data_x\nloop_ _atom_type_symbol _atom_type_description\n" + longRow
                                               << "INFO: 1 data block(s): data_x (2 datanames)";
    // Each item adds a data name to the count, whereas the loop above counts its two names however
    // many values follow.
    QTest::newRow("10 MB line of items") << "data_x\n" + itemsLine + "\n" << "INFO: 1 data block(s): data_x (97194 datanames)";
    QTest::newRow("10 MB line of loops") << "data_x\n" + loopsLine + "\n" << "INFO: 1 data block(s): data_x (20071 datanames)";
    QTest::newRow("10 MB line of CIF 2.0 lists") << "#\\#CIF_2.0\ndata_x\n" + listsLine + "\n"
                                                << "INFO: 1 data block(s): data_x (294358 datanames)";
    // The 600000 repeats hold two values each and make as many rows, in about 9.6 million bytes.
    QTest::newRow("10 MB line of looped CIF 2.0 lists")
        << "#\\#CIF_2.0\ndata_x\nloop_ _publ_a _publ_b\n" + QByteArray("[1 2] {'k':[3]} ").repeated(600000) + "\n"
        << "INFO: 1 data block(s): data_x (2 datanames)";
    QTest::newRow("10 MB line of looped CIF 2.0 triple-quoted values")
        << "#\\#CIF_2.0\ndata_x\nloop_ _publ_a _publ_b\n" + QByteArray("'''ab''' ").repeated(1200000) + "\n"
        << "INFO: 1 data block(s): data_x (2 datanames)";
    // The quote ends with its line, so the report shows only the text up to there and not the item
    // on the next line.
    QTest::newRow("unterminated quote") << QByteArray("data_x\n_publ_section_title 'open\n_cell_length_a 1\n")
                                        << "ERROR: Missing closing delimiter '  'open";
    QTest::newRow("unterminated text field")
        << QByteArray("data_x\n_publ_section_title\n;\nno end\n")
        << "ERROR: End of file reached while looking for value of _publ_section_title";
    QTest::newRow("unterminated looped text field")
        << QByteArray("data_x\nloop_ _publ_author_name\n;\nno end\n")
        << "ERROR: End of file reached while looking for value of _publ_author_name [looped item]";
    // The values 1 and 2 belong to no name and are not stored, but the comparison in badInput
    // still wants them in the text for a CIF 1.1 read.
    QTest::newRow("loop_ with no names") << QByteArray("data_x\nloop_\n1 2\n_cell_length_a 1\n")
                                         << "ERROR: Loop without data names - its values are not stored";
    QTest::newRow("loop_ with no values") << QByteArray("data_x\n_cell_length_a 1\nloop_ _a _b\n")
                                          << "ERROR: End of file reached while looking for loop data";
    QTest::newRow("file of comments only") << QByteArray("# one\n#two\n") << "ERROR: No. data blocks";
    QTest::newRow("empty file") << QByteArray() << "ERROR: No. data blocks";
}

void ZCifParserRobustnessTest::badInput()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, report);
    QList<zCifReport> reports;
    QString decoded;
    const QString text = readBytes(parser, bytes, &reports, &decoded);
    QStringList shown;
    for (const zCifReport &found : qAsConst(reports))
        shown.append(found.level + ": " + found.message);
    // Looks for one exact report among possibly very many, so a failure prints just the first
    // five, cut to 2000 characters.
    QVERIFY2(shown.contains(report), qPrintable(shown.mid(0, 5).join('\n').left(2000)));
    // What the reader wrote holds every character of the input, as CIF
    // text; only the layout of white space may differ (a CIF 2.0 text gains
    // the CIF 1.1 forms of its values).
    if (parser->cifVersion == 1)
        QVERIFY(significant(text) == significant(CIF_UNICODE::uniToCifText(decoded)));
}

void ZCifParserRobustnessTest::sharedFixtures()
{
    KESTROW_REQUIRE_SHARED_FIXTURES(folder, QString());
    // A second parser, in the mode for macromolecular files, with its cache list emptied for the
    // same reason as in initTestCase.
    zCifParser macromolecular(2, QString());
    macromolecular.cacheList.clear();
    int files = 0;
    for (const char *sub : {"cif", "cif2", "mmcif", "sas", "suites"}) {
        QDirIterator it(folder + "/" + sub, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray bytes = file.readAll();
            // The kind of a file is judged by its content, not by its folder: either of these two
            // names anywhere in the bytes is enough.
            const bool mmcif = bytes.contains("_entry.id") || bytes.contains("_atom_site.id");
            zCifParser *reader = mmcif ? &macromolecular : parser;
            QList<zCifReport> reports;
            QString decoded;
            const QString text = readBytes(reader, bytes, &reports, &decoded);
            // A good file must give reports as well, at least the line that counts its data
            // blocks.
            QVERIFY2(!reports.isEmpty(), qPrintable(path));
            // The version is what the latest read left in the reader, so it has to be looked at
            // after readBytes and on the parser that did the read.
            if (reader->cifVersion == 1)
                QVERIFY2(significant(text) == significant(CIF_UNICODE::uniToCifText(decoded)), qPrintable(path));
            ++files;
        }
    }
    // A missing or empty folder makes the loop above run zero times, which would otherwise count
    // as success.
    QVERIFY(files > 50);
}

KESTROW_TEST(ZCifParserRobustnessTest)
#include "zcifparserrobustnesstest.moc"
