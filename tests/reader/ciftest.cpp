/*
 * Writes short CIF byte strings to numbered files in one temporary directory, loads each into a
 * document and compares the text rawCif() gives back, along with the blocks, cached items and
 * reports the load leaves behind. The _data slots fill tables whose columns the slot of the same
 * stem fetches by name, so a renamed column has to change in both places. The last argument of
 * loadCif chooses between the text as loaded (true) and a text rebuilt from a tagged skeleton
 * (false), and the rebuilt form has an extra line end before its first block. Apart from the
 * directory and the file counter, the tests share no state.
 */
#include "reader/cif.h"
#include "reader/zcif.h"
#include "common/uncodedcharacters.h"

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
    void encodingsKept_data();
    void encodingsKept();

private:
    QString file(const QByteArray &content);
    QTemporaryDir dir;
    // Counted up before use, so the first file is 1.cif. Tests that load two files in a row rely
    // on the second not overwriting the first.
    int files = 0;
};

QString CifTest::file(const QByteArray &content)
{
    return readertest::writeFile(dir, QString::number(++files) + ".cif", content);
}

void CifTest::lineEnds_data()
{
    QTest::addColumn<QByteArray>("content");
    // A text field opens with a semicolon at the start of a line, so the field in _y is found here
    // only if a lone CR counts as a line end.
    QTest::newRow("CR") << QByteArray("data_a\r_x 1\r_y\r;\rtext\r;\r");
    QTest::newRow("CR LF") << QByteArray("data_a\r\n_x 1\r\n_y\r\n;\r\ntext\r\n;\r\n");
}

void CifTest::lineEnds()
{
    QFETCH(QByteArray, content);
    cif document;
    QVERIFY(document.loadCif(file(content), 0, true));
    // Both rows come out with plain LF, which is why one expected text serves for CR and for CR
    // LF.
    QCOMPARE(document.rawCif(), QStringLiteral("data_a\n_x 1\n_y\n;\ntext\n;\n"));
    bool notFound = true;
    // The value keeps the line end after the opening semicolon, while the one before the closing
    // semicolon belongs to the delimiter: "\ntext", not "\ntext\n".
    QCOMPARE(document.getCifDataItem(document.blockPointers.at(0), {"_y"}, &notFound).value, QStringLiteral("\ntext"));
}

void CifTest::readerModeFromContent()
{
    // Mode -1 reads a CIF that mentions _entry.id anywhere, even in a
    // comment, with the macromolecular dictionary.
    cif document(file("data_a\n# _entry.id\n_cell_length_a 1\n"));
    // The one data name used as data here, _cell_length_a, belongs to the core dictionary, so the
    // comment alone decides the choice. The next check shows that one dictionary is loaded in
    // place of the other, not both together.
    QVERIFY(document.dictionary.contains("_entry.id"));
    QVERIFY(!document.dictionary.contains("_cell_length_a"));
    cif core(file("data_a\n_cell_length_a 1\n"));
    QVERIFY(core.dictionary.contains("_cell_length_a"));
}

void CifTest::autocorrect_data()
{
    QTest::addColumn<QString>("instructions");
    QTest::addColumn<QString>("value");
    // The instruction is matched by case. The file is the same in both rows, and in the second its
    // value must come back untouched.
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
    // The _refln_index_h loop is on the list a new document starts with. Once set aside it is a
    // cached item and no longer a loop of its block, hence one item and no loops.
    QCOMPARE(byDefault.cachedItems.size(), 1);
    QVERIFY(byDefault.blocks.at(0).loops.isEmpty());

    cif own;
    // A list set before loading takes the place of the default one: the single cached item is now
    // the "1" of _x, and the loop is not among the cached items.
    own.setOnloadCacheList({"_x"});
    QVERIFY(own.loadCif(path, 0, true));
    QCOMPARE(own.cachedItems.size(), 1);
    QCOMPARE(own.cachedItems.at(0).text, QStringLiteral("1"));

    cif none;
    // Clearing outlasts a later call that sets a list: although _x is named again, nothing is
    // cached and the loop stays in its block.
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
    // Two values here are bulky by the default list, the reflection text field and the _refln_
    // loop. The small items _x and _y around them show that the text beside a placeholder
    // survives.
    const QString path = file("data_a\n_shelx_hkl_file\n;\n 1 0 0 12.5 0.3\n;\n_x caf\xc3\xa9\n"
                              "loop_\n_refln_index_h\n_refln_index_k\n1 2\n3 4\n_y 2\n");
    // The reference: the same file read with nothing set aside, so its text never depended on
    // putting a value back.
    cif kept;
    kept.clearOnloadCacheList();
    QVERIFY(kept.loadCif(path, 0, untagged));
    cif setAside;
    QVERIFY(setAside.loadCif(path, 0, untagged));
    QCOMPARE(setAside.cachedItems.size(), 2);
    // Shows that the reflection data really left the text; without this, the comparison of the two
    // texts would also hold if nothing had been set aside.
    QVERIFY(!setAside.cifText.contains("12.5"));
    QCOMPARE(setAside.rawCif(), kept.rawCif());
    // The line end between the last loop row and _y has to survive the putting back, or the 4 and
    // _y would run together.
    QVERIFY(setAside.rawCif().contains("3 4\n_y 2"));
    // Asked for, the text keeps the placeholders, each where its value stood.
    const QString placeholders = setAside.rawCif(cif::setAside::Placeholders);
    // The cached items stand in file order, the text field first and the loop second. The
    // placeholder of the text field takes the field's place below its name, while the whole loop
    // shrinks to one line of protected name, blank and placeholder. The comparison uses endsWith
    // because the tagged form puts a line end in front of data_a.
    const QString hkl = setAside.cachedItems.at(0).placeholder;
    const QString loop = setAside.cachedItems.at(1).protectedName + QLatin1Char(' ') + setAside.cachedItems.at(1).placeholder;
    QVERIFY2(placeholders.endsWith("data_a\n_shelx_hkl_file\n" + hkl + "\n_x caf\\'e\n" + loop + "\n_y 2\n"),
             qPrintable(placeholders));
}

void CifTest::taggedRebuild()
{
    // The input is awkward for a rebuild by substitution. The name data_a is also the start of
    // data_ab, so replacing it wherever it occurs would put the first block's text into the
    // second, and the \1 in the value would be taken for a back reference in a regular
    // expression's replacement text.
    cif document(file("# lead \xc3\xa9\ndata_a\n_x 'a\\1b'\ndata_ab\n_y '\xc2\xb7\xc2\xb7\xc2\xb7\xc2\xb7'\n"), 0,
                 QString(), false);
    QVERIFY(document.tagged);
    // The skeleton holds the text before the first block and one tagged name per block, without
    // items. The accented letter is still itself at this stage; its code \'e appears in the text
    // rawCif() returns.
    QCOMPARE(document.skeletonText,
             "# lead " + QString(QChar(0xE9)) + "\n\n" + ZCIF::tag_db + "data_a\n" + ZCIF::tag_db + "data_ab");
    QCOMPARE(document.rawCif(), QStringLiteral("# lead \\'e\n\ndata_a\n_x 'a\\1b'\ndata_ab\n_y '...\\\\cdot'\n"));
    // An empty file has an empty skeleton: the text is the one loaded.
    cif empty(file(""), 0, QString(), false);
    QCOMPARE(empty.rawCif(), QString());
}

void CifTest::blocksOfTheSameName()
{
    // Two equal names give two equal marks in the skeleton, so each block's text has to be matched
    // by position. Matching by name would write the same block twice or lose one.
    cif document(file("data_a\n_x 1\ndata_a\n_x 2\n"), 0, QString(), false);
    QCOMPARE(document.rawCif(), QStringLiteral("\ndata_a\n_x 1\ndata_a\n_x 2\n"));
    // The block to rename is given by pointer, since the name data_a would fit both. The first
    // block keeps its name.
    QVERIFY(document.renameDatablock(document.blockPointers.at(1), "data_b"));
    QCOMPARE(document.rawCif(), QStringLiteral("\ndata_a\n_x 1\ndata_b\n_x 2\n"));
}

void CifTest::unopenableFile()
{
    cif document(file("data_a\n_x 1\n"), 0);
    // A failed load returns false and leaves the text empty, yet the document still has one block
    // with blockPointers aimed at it, so code that takes the first block keeps working.
    QVERIFY(!document.loadCif(dir.filePath("missing.cif"), 0, true));
    QVERIFY(document.cifText.isEmpty());
    QCOMPARE(document.blocks.size(), 1);
    QCOMPARE(document.blockPointers.at(0), &document.blocks[0]);
}

void CifTest::secondLoad()
{
    cif document(file("data_a\n_x 1\n"), 0);
    // The second load replaces the first: two blocks, not three. The pointers are compared with
    // the addresses of the elements because refilling or growing a container can move what it
    // holds, and a pointer taken earlier would then be stale.
    QVERIFY(document.loadCif(file("data_b\n_x 1\ndata_c\n_x 2\n"), 0, true));
    QCOMPARE(document.blockPointers.size(), 2);
    QCOMPARE(document.blockPointers.at(1), &document.blocks[1]);
    QCOMPARE(document.blockPointers.at(1)->name, QStringLiteral("data_c"));
}

void CifTest::rawblock()
{
    zCifBlock block("data_a", 1);
    // Tags, a byte order mark, a control character and a private use character are dropped, so a
    // block made of nothing else gives an empty text.
    block.blockText = ZCIF::tag_db + ZCIF::tag_dn + QChar(0xFEFF) + QChar(0x0001) + QChar(0xE00D);
    QVERIFY(block.rawblock().isEmpty());
    // Tab, CR and LF are control characters too but have to stay. The accented letter also stays
    // as it is here, whereas rawCif() writes it as a code.
    block.blockText = ZCIF::tag_db + "data_a\n_x caf" + QChar(0xE9) + "\t\r\n";
    QCOMPARE(block.rawblock(), "data_a\n_x caf" + QString(QChar(0xE9)) + "\t\r\n");
}

void CifTest::encodingsKept_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("untagged");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QStringList>("errors");
    const QByteArray cif2("#\\#CIF_2.0\ndata_t\n_publ_section_title \"Caf\xc3\xa9 \xce\xb1\xce\xb2 test\"\n");
    const QString title = QString::fromUtf8("_publ_section_title \"Caf\xc3\xa9 \xce\xb1\xce\xb2 test\"\n");
    const QString cif2Text = "#\\#CIF_2.0\ndata_t\n" + title;
    const QByteArray badComment("_publ_section_comment \"bad byte \xff here\"\n");
    // The gap before the colon is where the report line shows a data name, which is empty for
    // these reports.
    const QString badByte = "4 ERROR : The byte 0xFF is not UTF-8, which a CIF 2.0 file is: "
                            "it was left out";
    const QString outsideAscii = "-1 ERROR : The CIF contains characters outside the permitted ASCII set";
    const auto bytesRead = [](int line, const QString &bytes, const QString &read) {
        return QString::number(line) + " ERROR : The " + bytes +
               " not UTF-8, which the rest of the file is: read as in Windows-1252, as " + read;
    };
    // Each case runs in both forms with the same expected text; encodingsKept() adds the line end
    // that sets the rebuilt form apart.
    for (const bool untagged : {true, false}) {
        const QByteArray how = untagged ? " as loaded" : " rebuilt";
        QTest::newRow("CIF 2.0 in UTF-8" + how) << cif2 << untagged << cif2Text << QStringList();
        QTest::newRow("CIF 2.0 with a byte that is not UTF-8" + how)
            << cif2 + badComment << untagged << cif2Text + "_publ_section_comment \"bad byte  here\"\n"
            << QStringList{badByte};
        // Both characters are well-formed UTF-8, so they are turned down for what they are and not
        // for their bytes. Each gets its own report.
        QTest::newRow("CIF 2.0 with noncharacters" + how)
            << cif2 + "_publ_section_comment \"a\xef\xbf\xbe b\xef\xbf\xbf\"\n" << untagged
            << cif2Text + "_publ_section_comment \"a b\"\n"
            << QStringList{"4 ERROR : The noncharacter U+FFFE is not allowed in a CIF: it was left out",
                           "4 ERROR : The noncharacter U+FFFF is not allowed in a CIF: it was left out"};
        // A character beyond U+FFFF is two UTF-16 units, and text all the same.
        QTest::newRow("CIF 2.0, a character beyond U+FFFF" + how)
            << cif2 + "_publ_section_comment 'smile \xf0\x9f\x98\x80 \xf0\x9d\x9b\xbc'\n" << untagged
            << cif2Text + QString::fromUtf8("_publ_section_comment 'smile \xf0\x9f\x98\x80 \xf0\x9d\x9b\xbc'\n")
            << QStringList();
        // The same character passes without a report in CIF 2.0. In CIF 1.1 it is kept as well,
        // but it counts as outside ASCII and gets a note of its own.
        QTest::newRow("CIF 1.1, a character beyond U+FFFF" + how)
            << QByteArray("data_t\n_x 1\n_publ_section_comment 'smile \xf0\x9f\x98\x80'\n") << untagged
            << QString::fromUtf8("data_t\n_x 1\n_publ_section_comment 'smile \xf0\x9f\x98\x80'\n")
            << QStringList{"-1 ERROR : The CIF contains characters outside the permitted ASCII set",
                           "3 ERROR : " + uncodedCharacters::keptNote(0x1F600)};
        // 0xCE opens a two-byte sequence and the file ends there. The byte goes, and the last
        // line, which had no line end, gains one.
        QTest::newRow("CIF 2.0, a sequence cut off at the end" + how)
            << cif2 + "_x 1 # \xce" << untagged << cif2Text + "_x 1 # \n"
            << QStringList{"4 ERROR : The byte 0xCE is not UTF-8, which a CIF 2.0 file is: it was left out"};
        // A CIF 1.1 file in an 8-bit encoding: a Windows-1252 byte is the
        // character it stands for there, kept, and named with its line and
        // with the UTF-8 bytes a file written holds in its place.
        QTest::newRow("CIF 1.1, Windows-1252 apostrophe" + how)
            << QByteArray("data_t\n_x 1\n_publ_author_name 'O\x92Neill H St C'\n") << untagged
            << QString::fromUtf8("data_t\n_x 1\n_publ_author_name 'O\xe2\x80\x99Neill H St C'\n")
            << QStringList{"-1 ERROR : The CIF contains characters outside the permitted ASCII set",
                           "3 ERROR : " + uncodedCharacters::keptFromLatin1Note(0x2019)};
        // The file is UTF-8 but for its last byte: the doubly encoded sign
        // is the two characters its UTF-8 writes.
        QTest::newRow("CIF 1.1, doubly encoded micro sign" + how)
            << QByteArray("data_t\n_x '\xc3\x82\xc2\xb5" "2 \xe9'\n") << untagged
            << QString::fromUtf8("data_t\n_x '\\^A\\m2 \\'e'\n")
            << QStringList{outsideAscii, bytesRead(2, "byte 0xE9 is", "U+00E9 \"\u00e9\"")};
        // The literal is split after \x81 because a hexadecimal escape takes in all hex digits
        // that follow, and the b would become part of it.
        QTest::newRow("CIF 1.1, byte without a Windows-1252 character" + how)
            << QByteArray("data_t\n_x 'a\x81" "b \xe9'\n") << untagged
            << QString::fromUtf8("data_t\n_x 'a\xc2\x81" "b \\'e'\n")
            << QStringList{"-1 ERROR : The CIF contains characters outside the permitted ASCII set",
                           "2 ERROR : " + uncodedCharacters::keptFromLatin1Note(0x81)};
        // A CIF 1.1 file that is UTF-8 but for a few bytes: every character
        // its UTF-8 writes is that character, each other byte its
        // Windows-1252 character, and each line that holds such bytes is
        // named.
        const QByteArray title("_publ_section_title 'The \xc3\x85ngstr\xc3\xb6m salt'\n");
        const QString titleCodes("_publ_section_title 'The \\%Angstr\\\"om salt'\n");
        QTest::newRow("CIF 1.1, UTF-8 but for one byte" + how)
            << "data_t\n" + title + "_x 'bad \xff byte'\n" << untagged
            << "data_t\n" + titleCodes + "_x 'bad \\\"y byte'\n"
            << QStringList{outsideAscii, bytesRead(3, "byte 0xFF is", "U+00FF \"\u00ff\"")};
        // 0xC0 0xAF would decode to 0x2F, a slash, in more bytes than needed, which UTF-8 forbids.
        // The two bytes are therefore read one by one, and no slash appears.
        QTest::newRow("CIF 1.1, UTF-8 but for an overlong form" + how)
            << "data_t\n" + title + "_x 'a\xc0\xaf" "b'\n" << untagged
            << "data_t\n" + titleCodes + "_x 'a\\`A\\=b'\n"
            << QStringList{outsideAscii, bytesRead(3, "bytes 0xC0 0xAF are", "U+00C0 \"\u00c0\", U+00AF \"\u00af\"")};
        // The three bytes would decode to U+DFFF, half of a surrogate pair. Read singly, the first
        // has a code and is written \'i, while U+00BF is kept as a character; it occurs twice but
        // is noted once.
        QTest::newRow("CIF 1.1, UTF-8 but for an encoded surrogate" + how)
            << "data_t\n" + title + "_x 'a\xed\xbf\xbf" "b'\n" << untagged
            << "data_t\n" + titleCodes + QString::fromUtf8("_x 'a\\'i\xc2\xbf\xc2\xbf" "b'\n")
            << QStringList{outsideAscii, "3 ERROR : " + uncodedCharacters::keptNote(0xBF),
                           bytesRead(3, "bytes 0xED 0xBF 0xBF are",
                                     "U+00ED \"\u00ed\", U+00BF \"\u00bf\", U+00BF \"\u00bf\"")};
        QTest::newRow("CIF 1.1, UTF-8 but for a lone continuation byte" + how)
            << "data_t\n_x 'a\x96" "b'\n" + title << untagged
            << "data_t\n_x 'a--b'\n" + titleCodes
            << QStringList{outsideAscii, bytesRead(2, "byte 0x96 is", "U+2013 \"\u2013\"")};
        // The bytes are read whole, so a line end of CR LF makes no other
        // line.
        QTest::newRow("CIF 1.1, UTF-8 but for a sequence cut off at the end" + how)
            << "data_t\r\n" + QByteArray(title).replace("\n", "\r\n") + "_x 1 # \xe2\x82" << untagged
            << "data_t\n" + titleCodes + QString::fromUtf8("_x 1 # \\^a\xe2\x80\x9a\n")
            << QStringList{outsideAscii, "3 ERROR : " + uncodedCharacters::keptNote(0x201A),
                           bytesRead(3, "bytes 0xE2 0x82 are", "U+00E2 \"\u00e2\", U+201A \"\u201a\"")};
    }
}

void CifTest::encodingsKept()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, untagged);
    QFETCH(QString, written);
    QFETCH(QStringList, errors);
    const QString path = file(content);
    cif document;
    QVERIFY(document.loadCif(path, 0, untagged));
    // The rebuilt text sets its first block apart by a line end.
    if (!untagged)
        written.insert(written.indexOf("data_t"), QLatin1Char('\n'));
    // Reports of other levels are left out, and the rest must match in number and in order.
    QStringList found;
    for (const zCifReport &report : qAsConst(document.reports)) {
        if (report.level == QLatin1String("ERROR"))
            found.append(readertest::line(report));
    }
    QCOMPARE(found, errors);
    QCOMPARE(document.rawCif(), written);

    // What was written reads back as it is.
    cif again;
    // Loaded as text in both kinds of row, so the line end already inserted for a rebuilt one is
    // expected back unchanged.
    QVERIFY(again.loadCif(file(written.toUtf8()), 0, true));
    QCOMPARE(again.rawCif(), written);
}

KESTROW_TEST(CifTest)
#include "ciftest.moc"
