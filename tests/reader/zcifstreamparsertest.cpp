#include "common/cifencoding.h"
#include "reader/zcif.h"
#include "reader/zcifparser.h"

#include "readertesthelpers.h"
#include "testrunner.h"

#include <QTest>
#include <QTextCodec>
#include <QTextStream>

#include <algorithm>

using readertest::lineReports;
using readertest::lines;
using readertest::read;

// The stream parser: blocks, the text laid out anew, the skeleton, the
// end-of-read reports.
class ZCifStreamParserTest : public QObject
{
    Q_OBJECT

private slots:
    void emptyStream();
    void cifVersion_data();
    void cifVersion();
    void layout_data();
    void layout();
    void fileLines_data();
    void fileLines();
    void saveFrames();
    void skeletonAndBlockTexts();
    void duplicatesAndSummary();
    void blockKindAndFlags();
    void reportOrder();
    void characterSet();
    void textBreakCharacters_data();
    void textBreakCharacters();
    void keptCharacterNotes_data();
    void keptCharacterNotes();
    void lineLimits_data();
    void lineLimits();
    void taggedHeader();
    void offsets();
};

void ZCifStreamParserTest::emptyStream()
{
    zCifParser parser(0, QString());
    parser.cifVersion = 7;
    QList<zCifReport> reports;
    QCOMPARE(read(&parser, QString(), &reports), QString());
    QVERIFY(parser.blocks.isEmpty());
    QCOMPARE(lines(reports), QStringList{"-1 ERROR : No. data blocks"});
    QCOMPARE(parser.cifVersion, 7);
}

void ZCifStreamParserTest::cifVersion_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("version");
    QTest::addColumn<QString>("laidOut");
    QTest::newRow("magic code on line 1") << "#\\#CIF_2.0\ndata_x\n_a 1\n" << 2 << "#\\#CIF_2.0\ndata_x\n_a 1\n";
    QTest::newRow("magic code behind a byte-order mark")
        << QString(QChar(0xFEFF)) + "#\\#CIF_2.0\ndata_x\n_a 1\n" << 2 << "#\\#CIF_2.0\ndata_x\n_a 1\n";
    QTest::newRow("magic code on line 2") << "\n#\\#CIF_2.0\ndata_x\n_a 1\n" << 1 << "\n#\\#CIF_2.0\ndata_x\n_a 1\n";
    QTest::newRow("CIF 1.1") << "#\\#CIF_1.1\ndata_x\n_a 1\n" << 1 << "#\\#CIF_1.1\ndata_x\n_a 1\n";
}

void ZCifStreamParserTest::cifVersion()
{
    QFETCH(QString, text);
    QFETCH(int, version);
    QFETCH(QString, laidOut);
    zCifParser parser(0, QString());
    QList<zCifReport> reports;
    QCOMPARE(read(&parser, text, &reports), laidOut);
    QCOMPARE(parser.cifVersion, version);
}

void ZCifStreamParserTest::layout_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("laidOut");
    QTest::addColumn<QStringList>("reports");
    QTest::newRow("header and item on one line") << "data_x _cell_length_a 5\n"
                                                 << "data_x\n _cell_length_a 5\n" << QStringList();
    QTest::newRow("second value on an item line")
        << "data_x\n_cell_length_a 5 6\n" << "data_x\n_cell_length_a 5 6\n"
        << QStringList{"2 ERROR _cell_length_a: Unexpected string 6"};
    QTest::newRow("comment after an item stays") << "data_x\n_a 1 # note\n" << "data_x\n_a 1 # note\n"
                                                 << QStringList();
    QTest::newRow("items on one line") << "data_x\n_a 1 _b 2\n" << "data_x\n_a 1\n _b 2\n" << QStringList();
    // Only a data name takes a text field; the stream parser reports one,
    // on the file's line, which the text gives a line of its own.
    QTest::newRow("text field after an item")
        << "data_x\n_a 1 ;x\n;\n" << "data_x\n_a 1\n;x\n;\n"
        << QStringList{"2 ERROR _a: Unexpected string ;x", "3 ERROR _a: Unexpected string ;"};
    // ";;" closes a text field and leaves a stray ";": an error (CIF 1.1
    // wants white space after the closing ";"), reported where it stands.
    QTest::newRow("second semicolon right after a closing one")
        << "data_x\n_a\n;\nx\n;;\n_b 1\n" << "data_x\n_a\n;\nx\n;\n;\n_b 1\n"
        << QStringList{"5 ERROR _a: Unexpected string ;"};
    QTest::newRow("stray text and keywords")
        << "data_x\n_a 1\nstop_\nglobal_\n" << "data_x\n_a 1\nstop_\nglobal_\n"
        << QStringList{"3 ERROR _a: Unexpected string stop_", "4 ERROR _a: Unexpected string global_"};
    QTest::newRow("text before the first block")
        << "# comment\n\nstray\ndata_x\n_a 1\n" << "# comment\n\nstray\ndata_x\n_a 1\n"
        << QStringList{"3 ERROR : Unexpected string before first data block"};
    QTest::newRow("save frame before the first block")
        << "save_f\ndata_x\n_a 1\n" << "save_f\ndata_x\n_a 1\n"
        << QStringList{"1 ERROR : Unexpected string before first data block"};
    QTest::newRow("nameless blocks") << "data_\n_a 1\ndata_\n_b 2\n" << "data_\n_a 1\ndata_\n_b 2\n"
                                     << QStringList{"1 ERROR data_: First data block has no name",
                                                    "3 ERROR data_: Data block has no name"};
}

void ZCifStreamParserTest::layout()
{
    QFETCH(QString, text);
    QFETCH(QString, laidOut);
    QFETCH(QStringList, reports);
    zCifParser parser(0, QString());
    QList<zCifReport> found;
    QCOMPARE(read(&parser, text, &found), laidOut);
    QCOMPARE(lineReports(found), reports);
}

void ZCifStreamParserTest::fileLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("deletion"); // a deletion rule, as the batch jobs read
    // Each report as "file's line/text's line level: message".
    QTest::addColumn<QStringList>("reports");
    const QString embedded = "data_x\n_shelx_res_file\n;\nTITL x\nEND\n;\n";
    const QString duplicate = "_cell_length_a 5.0\n_cell_length_a 5.0\n";
    QTest::newRow("embedded file set aside")
        << embedded + duplicate << QString()
        << QStringList{"8/5 ERROR: Duplicate data name _cell_length_a"};
    QTest::newRow("embedded file removed")
        << embedded + duplicate << "^_shelx_res_"
        << QStringList{"2/2 REMOVED: Removed _shelx_res_file", "8/4 ERROR: Duplicate data name _cell_length_a"};
    QTest::newRow("reflection loop set aside")
        << "data_x\nloop_\n_refln_index_h\n_refln_index_k\n1 0\n0 1\n" + duplicate << QString()
        << QStringList{"8/4 ERROR: Duplicate data name _cell_length_a"};
    QTest::newRow("items sharing a line")
        << "data_x\n_a 1 _b 2 _a 3\n_b 4\n" << QString()
        << QStringList{"2/4 ERROR: Duplicate data name _a", "3/5 ERROR: Duplicate data name _b"};
    // What the end of the read finds in the text laid out.
    QTest::newRow("character without a code after a value set aside")
        << embedded + "# " + QChar(0x0416) + "\n_a 1\n" << QString()
        << QStringList{"7/4 ERROR: The character U+0416 \"" + QString(QChar(0x0416)) +
                       "\" has no CIF code, and a CIF 1.1 file may hold only ASCII: it is kept as the file has it; "
                       "write it another way, or make the file a CIF 2.0 file"};
    QTest::newRow("control character after a value set aside")
        << embedded + "_a 1\v\n" << QString()
        << QStringList{"7/4 WARNING: Control character \\x0B (vertical tab) is not allowed in a CIF"};
    // A file that is UTF-8 but for a byte (a stray byte here, the byte
    // itself in the file read) names the line of the byte.
    const QString notUtf8 = " ERROR: The byte 0xFF is not UTF-8, which the rest of the file is: read as in "
                            "Windows-1252, as U+00FF \"\u00ff\"";
    QTest::newRow("byte that is not UTF-8 after a value set aside")
        << embedded + "# \u00c5 " + QChar(0xDCFF) + "\n_a 1\n" << QString() << QStringList{"7/4" + notUtf8};
    QTest::newRow("byte that is not UTF-8 in a value set aside")
        << QString(embedded).replace("TITL x", "TITL \u00c5 " + QString(QChar(0xDCFF))) + "_a 1\n" << QString()
        << QStringList{"4/3" + notUtf8};
}

// A report names the line of the file, where the author looks for it,
// whatever the text laid out made of the lines before it; it also knows
// the line of that text, which the CIF pane shows.
void ZCifStreamParserTest::fileLines()
{
    QFETCH(QString, text);
    QFETCH(QString, deletion);
    QFETCH(QStringList, reports);
    zCifParser parser(0, QString());
    if (!deletion.isEmpty())
        parser.setDeletions({QRegExp(deletion)});
    QList<zCifReport> found;
    // Read from the file's bytes, as the program reads a file.
    const QByteArray bytes = CifEncoding::strayByteCodec()->fromUnicode(text);
    QTextStream stream(bytes, QIODevice::ReadOnly);
    CifEncoding::prepareStream(&stream, bytes);
    parser.cifStreamToString(&stream, &found, 1);
    QStringList named;
    for (const zCifReport &report : qAsConst(found)) {
        if (report.line >= 0)
            named.append(QStringLiteral("%1/%2 %3: %4")
                             .arg(report.line)
                             .arg(report.textLine)
                             .arg(report.level, report.message));
    }
    QCOMPARE(named, reports);
}

void ZCifStreamParserTest::saveFrames()
{
    zCifParser parser(0, QString());
    QList<zCifReport> reports;
    read(&parser, "data_d\n_a 1\nsave_frame\n_b 2\nsave_\n_c 3\nDATA_Second\n_d 4\n", &reports);
    QCOMPARE(parser.blocks.size(), 3);
    QCOMPARE(parser.blocks.at(0).name, QStringLiteral("data_d"));
    QCOMPARE(parser.blocks.at(1).name, QStringLiteral("save_frame"));
    QCOMPARE(parser.blocks.at(1).lineNumber, 3);
    // The bare "save_" ends the frame and opens nothing: _c belongs to the
    // data block again (as a second _a would, without being a duplicate of
    // the frame's items).
    QCOMPARE(parser.blocks.at(1).items.keys(), QStringList{"_b"});
    QCOMPARE(parser.blocks.at(0).items.size(), 2);
    QVERIFY(parser.blocks.at(0).items.contains("_c"));
    QCOMPARE(parser.blocks.at(1).blockText, QStringLiteral("save_frame\n_b 2\nsave_\n_c 3\n"));
    QCOMPARE(parser.blocks.at(2).name, QStringLiteral("DATA_Second"));
    QVERIFY(lineReports(reports).isEmpty());

    reports.clear();
    read(&parser, "data_d\n_b 1\nsave_frame\n_b 2\nsave_\nloop_ _l 3\n_b 3\n", &reports);
    QCOMPARE(lineReports(reports), QStringList{"7 ERROR _b: Duplicate data name _b"});
    QCOMPARE(parser.blocks.at(0).loops.size(), 1);
    // The report names the block that holds the item, not the frame before it.
    for (const zCifReport &report : qAsConst(reports)) {
        if (report.line >= 0)
            QCOMPARE(report.blockName, QStringLiteral("data_d"));
    }
}

void ZCifStreamParserTest::skeletonAndBlockTexts()
{
    zCifParser parser(0, QString());
    QList<zCifReport> reports;
    const QString text = read(&parser, "#\\#CIF_1.1\ndata_a\n_x 1\n\ndata_b _y 2\n", &reports);
    QCOMPARE(text, QStringLiteral("#\\#CIF_1.1\ndata_a\n_x 1\n\ndata_b\n _y 2\n"));
    QCOMPARE(parser.skeletonText, "#\\#CIF_1.1\n\n" + ZCIF::tag_db + "data_a\n" + ZCIF::tag_db + "data_b");
    QCOMPARE(parser.blocks.at(0).blockText, QStringLiteral("data_a\n_x 1\n\n"));
    QCOMPARE(parser.blocks.at(1).blockText, QStringLiteral("data_b\n _y 2\n"));

    read(&parser, "data_first\n_x 1\n", &reports);
    QCOMPARE(parser.skeletonText, "\n" + ZCIF::tag_db + "data_first");
}

void ZCifStreamParserTest::duplicatesAndSummary()
{
    zCifParser parser(0, QString());
    QList<zCifReport> reports;
    read(&parser, "data_a\n_x 1\n_x 2\nloop_ _y _z 1 2\ndata_a\n_w 1\n", &reports);
    QCOMPARE(parser.blocks.size(), 2);
    QCOMPARE(parser.blocks.at(0).items.count("_x"), 2);
    QCOMPARE(parser.blocks.at(0).items.value("_x").value, QStringLiteral("2"));
    QCOMPARE(lines(reports), (QStringList{"-1 INFO : 2 data block(s): data_a (3 datanames),data_a (1 datanames)",
                                          "3 ERROR _x: Duplicate data name _x"}));
}

void ZCifStreamParserTest::blockKindAndFlags()
{
    zCifParser parser(0, QString());
    QList<zCifReport> reports;
    read(&parser,
         "data_single\n_atom_site_fract_x 0.1\n_pd_proc_ls_prof_R_factor 0.1\n"
         "data_looped\nloop_ _atom_site_label _Atom_Site_Fract_X C1 0.1\n_space_group_ssg_name x\n"
         "loop_ _atom_rho_multipole_atom_label C1\n",
         &reports);
    const zCifBlock &single = parser.blocks.at(0);
    QCOMPARE(single.kind, QString());
    QVERIFY(single.powder);
    const zCifBlock &looped = parser.blocks.at(1);
    QCOMPARE(looped.kind, QStringLiteral("STRUCTURE"));
    QVERIFY(looped.modulated);
    QVERIFY(looped.chargeDensity);
    QVERIFY(!looped.powder);
    QCOMPARE(looped.loops.size(), 2);
    QCOMPARE(looped.loops.at(0).namesLine, QStringLiteral("_atom_site_label _atom_site_fract_x "));
    const zCifData entry = looped.items.value("_atom_site_fract_x");
    QVERIFY(entry.looped);
    QCOMPARE(entry.lineOrLoop, 0);
    QCOMPARE(entry.startOffset, -1);
}

void ZCifStreamParserTest::reportOrder()
{
    zCifParser parser(0, QString());
    QList<zCifReport> reports{zCifReport{9, "INFO", QString(), QString(), "earlier"}};
    read(&parser, "data_a\n# only a comment\ndata_b\n_x 1 2\ndata_c\n_y " + QString(QChar(0xE9)) + "\n", &reports);
    QCOMPARE(lines(reports),
             (QStringList{"-1 ERROR : The CIF contains characters outside the permitted ASCII set",
                          "-1 INFO : 3 data block(s): data_a (0 datanames),data_b (1 datanames),data_c (1 datanames)",
                          "-1 ERROR data_a: data_a contains no data items", "9 INFO : earlier",
                          "4 ERROR _x: Unexpected string 2"}));
}

void ZCifStreamParserTest::characterSet()
{
    const QString text = "data_x\n_a caf" + QString(QChar(0xE9)) + "\n";
    zCifParser parser(0, QString());
    QList<zCifReport> reports;
    QCOMPARE(read(&parser, text, &reports), QStringLiteral("data_x\n_a caf\\'e\n"));
    QCOMPARE(reports.first().message, QStringLiteral("The CIF contains characters outside the permitted ASCII set"));
    QCOMPARE(parser.blocks.at(0).blockText, text);

    // Written as CIF 2.0 the characters stay, and nothing is reported.
    parser.targetVersion = 2;
    reports.clear();
    QCOMPARE(read(&parser, text, &reports), text);
    QCOMPARE(reports.size(), 1);

    // A character without a code stays in CIF 1.1 as the file has it, and a
    // report names it: "?" in its place would lose it at the next save.
    parser.targetVersion = 1;
    reports.clear();
    const QString zhe(QChar(0x0416));
    QCOMPARE(read(&parser, "data_x\n_a " + zhe + "a" + zhe + "\n", &reports), "data_x\n_a " + zhe + "a" + zhe + "\n");
    QCOMPARE(lines(reports).mid(0, 2),
             (QStringList{"-1 ERROR : The CIF contains characters outside the permitted ASCII set",
                          "2 ERROR : The character U+0416 \"" + zhe +
                              "\" has no CIF code, and a CIF 1.1 file may hold only ASCII: it is kept as the file "
                              "has it; write it another way, or make the file a CIF 2.0 file"}));
    QCOMPARE(parser.blocks.at(0).items.value(QStringLiteral("_a")).value, zhe + "a" + zhe);
}

void ZCifStreamParserTest::textBreakCharacters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("laidOut");
    QTest::addColumn<QStringList>("reports");
    const QString frameStart(QChar(0xFDD0));
    const QString frameEnd(QChar(0xFDD1));
    const QString left = " is not allowed in a CIF: it was left out";
    const QString blank = " is white space that the program's text panes would take for a line end: it was written "
                          "as a blank";
    QTest::newRow("frame marks, CIF 1.1") << "data_x\n_a 'KQA" + frameStart + "KQB" + frameEnd + "KQC'\n"
                                          << "data_x\n_a 'KQAKQBKQC'\n"
                                          << QStringList{"2 ERROR : The noncharacter U+FDD0" + left,
                                                         "2 ERROR : The noncharacter U+FDD1" + left};
    QTest::newRow("frame mark in a loop") << "data_x\nloop_ _a\n'x" + frameEnd + "y' z\n"
                                          << "data_x\nloop_ _a\n'xy' z\n"
                                          << QStringList{"3 ERROR : The noncharacter U+FDD1" + left};
    QTest::newRow("frame mark, CIF 2.0") << "#\\#CIF_2.0\ndata_x\n_a 'KQA" + frameStart + "KQB'\n"
                                         << "#\\#CIF_2.0\ndata_x\n_a 'KQAKQB'\n"
                                         << QStringList{"3 ERROR : The noncharacter U+FDD0" + left};
    // The reader takes them for white space, and the blank keeps the
    // values it read.
    QTest::newRow("separators, CIF 1.1")
        << "data_x\n_a" + QString(QChar(0x2028)) + "1\n_b 'x" + QChar(0x2029) + "y'\n" << "data_x\n_a 1\n_b 'x y'\n"
        << QStringList{"2 ERROR : The line separator U+2028" + blank,
                       "3 ERROR : The paragraph separator U+2029" + blank};
    QTest::newRow("separator in a text field, CIF 2.0")
        << "#\\#CIF_2.0\ndata_x\n_a\n;\nx" + QString(QChar(0x2029)) + "y\n;\n"
        << "#\\#CIF_2.0\ndata_x\n_a\n;\nx y\n;\n"
        << QStringList{"5 ERROR : The paragraph separator U+2029" + blank};
}

// Qt's text documents take these characters for the end of a line or of a
// paragraph: the text laid out holds none of them, so that the pane and the
// pages hold no line the file does not have, and a report says what became
// of each.
void ZCifStreamParserTest::textBreakCharacters()
{
    QFETCH(QString, text);
    QFETCH(QString, laidOut);
    QFETCH(QStringList, reports);
    zCifParser parser(0, QString());
    QList<zCifReport> found;
    QCOMPARE(read(&parser, text, &found), laidOut);
    QStringList named;
    for (const zCifReport &report : qAsConst(found)) {
        if (report.line >= 0)
            named.append(readertest::line(report));
    }
    QCOMPARE(named, reports);
    // The values read are those of the text, for pages made of them.
    const zCifBlock &block = parser.blocks.constFirst();
    QStringList values;
    for (const zCifData &item : block.items) {
        if (!item.looped)
            values.append(item.value);
    }
    for (const zCifLoop &loop : block.loops)
        values += loop.listForm.mid(2);
    for (const QString &value : qAsConst(values))
        QVERIFY2(laidOut.contains(value.trimmed()), qPrintable(value));
}

void ZCifStreamParserTest::keptCharacterNotes_data()
{
    QTest::addColumn<QByteArray>("bytes"); // the file, decoded as the program decodes CIFs
    QTest::addColumn<QString>("note");
    const QString start = "2 ERROR : The character ";
    const QString noCode = " has no CIF code, and a CIF 1.1 file may hold only ASCII: it is ";
    const QString end = "; write it another way, or make the file a CIF 2.0 file";
    QTest::newRow("UTF-8 file") << QByteArray("data_x\n# \xc2\xa9 2020\n_a 1\n")
                                << start + "U+00A9 \"\u00a9\"" + noCode + "kept as the file has it" + end;
    // Files are written in UTF-8: the byte of a Latin-1 file does not stay.
    QTest::newRow("Latin-1 file")
        << QByteArray("data_x\n# \xa9 2020\n_a 1\n")
        << start + "U+00A9 \"\u00a9\"" + noCode + "kept, and a file written holds it as the UTF-8 bytes C2 A9 in place "
                   "of this file's byte A9" + end;
    QTest::newRow("Windows-1252 byte of a Latin-1 file")
        << QByteArray("data_x\n# \x99\n_a 1\n")
        << start + "U+2122 \"\u2122\"" + noCode + "kept, and a file written holds it as the UTF-8 bytes E2 84 A2 in "
                   "place of this file's byte 99" + end;
}

// The note of a character kept without a code says what a file written
// holds of it.
void ZCifStreamParserTest::keptCharacterNotes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, note);
    QTextStream stream(bytes, QIODevice::ReadOnly);
    CifEncoding::prepareStream(&stream, bytes);
    zCifParser parser(0, QString());
    QList<zCifReport> reports;
    const QString text = parser.cifStreamToString(&stream, &reports, 1);
    QCOMPARE(lineReports(reports).mid(1), QStringList{note});
    QVERIFY(text.contains(note.mid(note.indexOf(QLatin1Char('"')) + 1, 1)));
}

void ZCifStreamParserTest::lineLimits_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("warnings");
    QTest::addColumn<int>("kept"); // the control characters that the text read holds
    const QString longest = "_a " + QString(2045, QLatin1Char('x'));
    QTest::newRow("2048 characters") << "data_x\n" + longest + "\n" << QStringList() << 0;
    QTest::newRow("2049 characters") << "data_x\n" + longest + "y\n"
                                     << QStringList{"2 WARNING : Line longer than 2048 characters (2049)"} << 0;
    QTest::newRow("long line of a text field")
        << "data_x\n_a\n;\n" + QString(3000, QLatin1Char('x')) + "\n;\n"
        << QStringList{"4 WARNING : Line longer than 2048 characters (3000)"} << 0;
    QTest::newRow("tab") << "data_x\n_a\t1\n" << QStringList() << 0;
    // White space to the reader, alone it leaves the text as it is.
    QTest::newRow("vertical tab")
        << "data_x\n_a 1\v\n" << QStringList{"2 WARNING : Control character \\x0B (vertical tab) is not allowed in a CIF"}
        << 1;
    QTest::newRow("form feed in a text field")
        << "data_x\n_a\n;\nx\fy\n;\n"
        << QStringList{"4 WARNING : Control character \\x0C (form feed) is not allowed in a CIF"} << 1;
    // The others are left out, and the author is told so, each character
    // once a line, shown as every message shows it.
    const QString left = " is not allowed in a CIF: it was left out";
    QTest::newRow("Ctrl-Z at the end, once a line")
        << "data_x\n_a 1\n\x1a\x1a\n" << QStringList{"3 WARNING : Control character \\x1A (Ctrl-Z)" + left} << 0;
    QTest::newRow("escape sequences and a bell")
        << "data_x\n_a 'red \x1b[31mtext\x1b[0m\a'\n"
        << QStringList{"2 WARNING : Control character \\x1B" + left, "2 WARNING : Control character \\x07" + left}
        << 0;
    QTest::newRow("vertical tab beside an escape")
        << "data_x\n_a 1\v\x1b\n"
        << QStringList{"2 WARNING : Control character \\x0B (vertical tab)" + left,
                       "2 WARNING : Control character \\x1B" + left}
        << 0;
    // Kept, with the note of a character that has no CIF code.
    QTest::newRow("delete") << "data_x\n_a 1\x7f\n"
                            << QStringList{"2 WARNING : Control character \\x7F is not allowed in a CIF"} << 1;
}

// The file is still read; each line that breaks a limit is named once.
void ZCifStreamParserTest::lineLimits()
{
    QFETCH(QString, text);
    QFETCH(QStringList, warnings);
    QFETCH(int, kept);
    zCifParser parser(0, QString());
    QList<zCifReport> reports;
    const QString laidOut = read(&parser, text, &reports);
    QStringList found;
    for (const QString &line : lineReports(reports)) {
        if (line.contains(" WARNING "))
            found.append(line);
    }
    QCOMPARE(found, warnings);
    QVERIFY(parser.blocks.first().items.contains("_a"));
    const auto controls = std::count_if(laidOut.cbegin(), laidOut.cend(), [](QChar c) {
        return (c.unicode() < 0x20 && c != QLatin1Char('\t') && c != QLatin1Char('\n')) || c.unicode() == 0x7F;
    });
    QCOMPARE(int(controls), kept);
}

void ZCifStreamParserTest::taggedHeader()
{
    zCifParser parser(0, QString());
    parser.tagging = true;
    QList<zCifReport> reports;
    const QString text = read(&parser, "data_x\n_a 1\n", &reports);
    QCOMPARE(text, ZCIF::tag_db + "data_x\n" + ZCIF::tag_dn + "_a " + ZCIF::tag_dv + "1" + ZCIF::tag_dv_end + "\n");
    QCOMPARE(parser.blocks.at(0).blockText, text);
    QCOMPARE(reports.size(), 1);

    // A dictionary read (check mode 0) never carries markers.
    QCOMPARE(read(&parser, "data_x\n_a 1\n", &reports, 0), QStringLiteral("data_x\n_a 1\n"));
}

void ZCifStreamParserTest::offsets()
{
    zCifParser parser(0, QString());
    QList<zCifReport> reports;
    const QString text = read(&parser, "data_x\n_a 1 # c\n  loop_ _b 2\n_c\n;\nt\n;\n", &reports);
    const zCifBlock &block = parser.blocks.at(0);
    const zCifData a = block.items.value("_a");
    QCOMPARE(text.mid(a.startOffset, a.endOffset - a.startOffset), QStringLiteral("_a 1"));
    QCOMPARE(a.lineOrLoop, 2);
    const zCifData c = block.items.value("_c");
    QCOMPARE(text.mid(c.startOffset, c.endOffset - c.startOffset), QStringLiteral("_c\n;\nt\n;"));
    QCOMPARE(c.value, QStringLiteral("\nt"));
    const zCifLoop &loop = block.loops.first();
    QCOMPARE(text.mid(loop.startOffset, loop.endOffset - loop.startOffset), QStringLiteral("loop_ _b 2\n"));
    QCOMPARE(loop.lineNumber, 4);
}

KESTROW_TEST(ZCifStreamParserTest)
#include "zcifstreamparsertest.moc"
