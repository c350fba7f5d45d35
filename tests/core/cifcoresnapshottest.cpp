/*
 * Runs the same lookups through two cores, one that keeps a snapshot of the text and one with the
 * snapshot turned off, and demands equal results. The first test binds both cores to one document
 * and edits it between two rounds of lookups; the second loads each shared CIF twice and edits
 * both copies alike. The last one checks the text that the core gives out for a whole document.
 */
#include "corefixture.h"

#include "app/cifsyntaxhighlighter.h"
#include "common/cifencoding.h"
#include "core/ciffiletext.h"

#include <QRegExp>
#include <QSet>
#include <QTest>

namespace
{

// A CIF large enough that an edit is taken into the snapshot by reading the
// changed lines rather than the whole text anew.
QString sampleCif()
{
    // Blocks s1 and s2 hold the same names with different values, so an answer from the wrong
    // block shows: 10.1 against 20.2 for _cell_length_a. The long text field at the end of s1
    // keeps the two far apart.
    QString text = QStringLiteral("data_pub\n_publ_section_title\n;\n Old title\n;\n"
                                  "data_s1\n_cell_length_a 10.1\n_cell_volume 1000(2)\n"
                                  "loop_\n_atom_site_label\n_atom_site_fract_x\nC1 0.1\nC2 0.2\n"
                                  "_shelx_hkl_file\n;\n");
    // For h = 45 the first number is 45 % 40 - 20 = -15, set in four columns, and the second is 45
    // % 97 = 45. No line begins with a semicolon, which would close the field early.
    for (int h = 0; h < 3000; ++h)
        text += QStringLiteral("%1   2   3  %2.00   1.00\n").arg(h % 40 - 20, 4).arg(h % 97);
    return text + QStringLiteral(";\ndata_s2\n_cell_length_a 20.2\n_cell_volume 2000(3)\n");
}

// The positions are compared along with the texts, since one that is a character off would point a
// cursor at the wrong place even where the value is right. A failed QCOMPARE leaves just this
// helper; the calling test goes on.
void compareItems(const CifDataItem &cached, const CifDataItem &walked)
{
    QCOMPARE(cached.value, walked.value);
    QCOMPARE(cached.dataname, walked.dataname);
    QCOMPARE(cached.blockName, walked.blockName);
    QCOMPARE(cached.html, walked.html);
    QCOMPARE(cached.delimiter, walked.delimiter);
    QCOMPARE(cached.namePosition, walked.namePosition);
    QCOMPARE(cached.valueStart, walked.valueStart);
    QCOMPARE(cached.valueEnd, walked.valueEnd);
    QCOMPARE(cached.texTag, walked.texTag);
    QCOMPARE(cached.looped, walked.looped);
    QCOMPARE(cached.loopList, walked.loopList);
    QCOMPARE(cached.note, walked.note);
}

void compareBlocks(const QList<Cifblock> &cached, const QList<Cifblock> &walked)
{
    // The sizes come first: if they differ the helper returns here, so walked.at(i) in the loop
    // stays within its list.
    QCOMPARE(cached.size(), walked.size());
    for (int i = 0; i < cached.size(); ++i) {
        QCOMPARE(cached.at(i).name, walked.at(i).name);
        QCOMPARE(cached.at(i).startPos, walked.at(i).startPos);
        QCOMPARE(cached.at(i).endPos, walked.at(i).endPos);
        QCOMPARE(cached.at(i).structure, walked.at(i).structure);
        QCOMPARE(cached.at(i).powder, walked.at(i).powder);
        QCOMPARE(cached.at(i).density, walked.at(i).density);
        QCOMPARE(cached.at(i).modulated, walked.at(i).modulated);
    }
}

// The lookups of one block through both cores, result by result.
void compareLookups(cifCore *cached, cifCore *walked, const QString &block, const QStringList &names)
{
    QCOMPARE(cached->findDatablock(block), walked->findDatablock(block));
    for (int i = 0; i < names.size(); ++i) {
        const QString &name = names.at(i);
        QCOMPARE(cached->findDataname(block, name), walked->findDataname(block, name));
        // QList::value gives an empty string past the end, so the last name is looked up without
        // an alternative.
        const QString alternative = names.value(i + 1);
        // The strict loop mode: a long loop is given up on rather than made
        // into a table, which would only time the table.
        const int joinMode = i % 2;
        compareItems(cached->getCifData(block, name, alternative, QString(), joinMode, 1, 1),
                     walked->getCifData(block, name, alternative, QString(), joinMode, 1, 1));
        // The lookup just made leaves its loop list in the core, and the next one may change it,
        // so it is compared inside the loop.
        QCOMPARE(cached->lastLoopList, walked->lastLoopList);
    }
}

// The error marks the lookups put on the lines.
QStringList errorMarks(const QTextDocument &document)
{
    QStringList marks;
    for (QTextBlock line = document.begin(); line.isValid(); line = line.next()) {
        const auto *data = dynamic_cast<syntaxBlockData *>(line.userData());
        // Qt gives a line the state -1 until another is set; such a line without data is left out,
        // so an untouched document yields an empty list.
        if (line.userState() == -1 && !data)
            continue;
        QString mark = QStringLiteral("%1:%2").arg(line.blockNumber()).arg(line.userState());
        for (const cifError &error : data ? data->errors : QList<cifError>())
            mark += QStringLiteral(" %1+%2").arg(error.start).arg(error.length);
        marks << mark;
    }
    return marks;
}

} // namespace

// The snapshot of the CIF pane's text against walks of the document itself:
// after every kind of edit between lookups, and over real-world CIFs.
class CifCoreSnapshotTest : public QObject
{
    Q_OBJECT

private slots:
    void lookupsSeeEdits_data();
    void lookupsSeeEdits();
    void sameResultsAsWalkingTheDocument_data();
    void sameResultsAsWalkingTheDocument();
    void fileTextAsTheFileHoldsIt_data();
    void fileTextAsTheFileHoldsIt();
};

void CifCoreSnapshotTest::lookupsSeeEdits_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("paneLayout");
    QTest::addColumn<QString>("block");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");

    // Each row names the edit, then the block and item looked up after it and the value expected.
    // Some look at an item the edit does not touch, because a stale position or block border would
    // show there.
    const QList<QStringList> rows{{"value typed", "s2", "_cell_length_a", "21.5"},
                                  {"value replaced by the core", "s2", "_cell_length_a", "22.25"},
                                  {"replacement undone", "s2", "_cell_length_a", "20.2"},
                                  {"block typed at the end", "s3", "_cell_length_a", "30.3"},
                                  {"item added by the core", "s2", "_cell_angle_beta", "95.1"},
                                  {"items added in every block in turn, then above", "s2", "_cell_angle_beta", "95.1"},
                                  {"heading typed over", "s1", "_cell_volume", "NOT FOUND"},
                                  {"item removed by the core", "s1", "_cell_volume", "NOT FOUND"},
                                  {"text field opened by typing", "s2", "_cell_volume", "2000(3)"},
                                  {"value typed longer in an earlier block", "s2", "_cell_volume", "2000(3)"},
                                  {"heading typed into a text field", "s2", "_cell_length_a", "20.2"},
                                  {"heading typed in capitals", "s2", "_cell_length_a", "20.2"}};
    for (const QStringList &row : rows) {
        for (bool paneLayout : {false, true})
            QTest::addRow("%s, %s", qPrintable(row.at(0)), paneLayout ? "pane layout" : "no layout")
                << row.at(0) << paneLayout << row.at(1) << row.at(2) << row.at(3);
    }
}

void CifCoreSnapshotTest::lookupsSeeEdits()
{
    QFETCH(QString, kind);
    QFETCH(bool, paneLayout);
    QFETCH(QString, block);
    QFETCH(QString, name);
    QFETCH(QString, value);
    CoreFixture cif(sampleCif());
    if (paneLayout)
        cif.document.documentLayout(); // the layout of the pane, a QTextEdit
    // The second core is bound to the same document, so no edit has to be made twice, and without
    // a snapshot it reads what the document holds now.
    cifCore walked(&cif.owner);
    walked.setTextEdit(&cif.document);
    walked.setTextSnapshotEnabled(false);
    const QStringList names{"_cell_length_a", "_cell_volume", "_cell_angle_beta", "_atom_site_fract_x",
                            "_publ_section_title"};
    const QStringList blocks{"pub", "s1", "s2", "s3"};
    // Lookups before the edit fill the snapshot.
    for (const QString &each : blocks)
        compareLookups(&cif.core, &walked, each, names);

    QTextCursor cursor(&cif.document);
    // The search selects the first match and insertText replaces it, so the old text must occur
    // first at the place meant. A failed QVERIFY returns from the lambda, not from the test.
    auto typeOver = [&](const QString &old, const QString &typed) {
        cursor = cif.document.find(old);
        QVERIFY(!cursor.isNull());
        cursor.insertText(typed);
    };
    if (kind == "value typed") {
        typeOver("20.2", "21.5");
    } else if (kind == "value replaced by the core") {
        cif.core.replaceCifItem("s2", "_cell_length_a", "22.25", QString(), &cursor);
    } else if (kind == "replacement undone") {
        cif.core.replaceCifItem("s2", "_cell_length_a", "22.25", QString(), &cursor);
        // This lookup makes the core read the text while 22.25 is in it. Without it the undo would
        // bring back the text of the last lookup, and an undo that went unnoticed would not show.
        QCOMPARE(cif.core.getCifData("s2", "_cell_length_a", "", "", 1, 1, 1).value, QStringLiteral("22.25"));
        cif.document.undo();
    } else if (kind == "block typed at the end") {
        cursor.movePosition(QTextCursor::End);
        cursor.insertText("data_s3\n_cell_length_a 30.3\n");
    } else if (kind == "item added by the core") {
        QVERIFY(cif.core.addDataItem("s2", "_cell_angle_beta 95.1"));
    } else if (kind == "items added in every block in turn, then above") {
        // Each addition looks its block up after the one before: the
        // headings below an edit move on, the last time from above the
        // edits before.
        for (const QString &each : {"pub", "s1", "s2", "s1", "pub"})
            QVERIFY(cif.core.addDataItem(each, each == "s2" ? "_cell_angle_beta 95.1" : "_cell_angle_gamma 90"));
    } else if (kind == "heading typed over") {
        // With s1 gone, neither the volume now under data_t1 nor the one of s2 may be offered in
        // its place.
        typeOver("data_s1", "data_t1");
    } else if (kind == "item removed by the core") {
        QVERIFY(cif.core.replaceEntireCifItem("s1", "_cell_volume", QString(), &cursor));
    } else if (kind == "text field opened by typing") {
        typeOver("_cell_volume 2000(3)", "_cell_volume\n;\n2000(3)");
    } else if (kind == "value typed longer in an earlier block") {
        // The new value is four characters longer, so every position behind it moves by four while
        // the number of lines stays the same.
        typeOver("10.1", "10.12345");
    } else if (kind == "heading typed into a text field") {
        // The typed line starts with data_s2 but lies between the semicolons of the title, so it
        // must not count as a heading and hide the real s2.
        typeOver(" Old title", "data_s2 in the title");
    } else if (kind == "heading typed in capitals") {
        typeOver("data_s2", "DATA_S2");
    }

    // The fixed value guards against both cores being wrong in the same way, which the comparisons
    // below cannot see.
    QCOMPARE(cif.core.getCifData(block, name, "", "", 1, 1, 1).value, value);
    compareBlocks(cif.core.getDatablocks(), walked.getDatablocks());
    for (const QString &each : blocks)
        compareLookups(&cif.core, &walked, each, names);
}

void CifCoreSnapshotTest::sameResultsAsWalkingTheDocument_data()
{
    addSharedCifRows();
}

void CifCoreSnapshotTest::sameResultsAsWalkingTheDocument()
{
    QFETCH(QString, fileName);
    if (fileName.isEmpty())
        QSKIP("shared fixtures folder ../shared/fixtures is absent");
    const QByteArray bytes = fixtureBytes(fileName);
    QVERIFY(!bytes.isEmpty());
    const QString text = CifEncoding::decode(bytes);
    // Two documents are needed here, since the log and the error marks of each core are compared
    // at the end.
    CoreFixture cached(text);
    CoreFixture walked(text);
    walked.core.setTextSnapshotEnabled(false);

    // Data names the file holds, taken evenly from all of them (looped ones,
    // ones in text fields and the last one among them), and one it lacks.
    QStringList allNames;
    // Holds the names in lower case, as CIF data names ignore case; the first spelling found is
    // the one looked up.
    QSet<QString> seen;
    const QRegExp nameAtStart(QStringLiteral("^\\s*(_\\S+)"));
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (nameAtStart.indexIn(line) == 0 && !seen.contains(nameAtStart.cap(1).toLower())) {
            seen.insert(nameAtStart.cap(1).toLower());
            allNames << nameAtStart.cap(1);
        }
    }
    // Rounded up, so at most 30 names are taken: 95 names give (95 + 29) / 30 = 4, and the indices
    // 94, 90 and so on down to 2 make 24. Counting down from the end is what includes the last
    // name.
    const int step = qMax(1, (allNames.size() + 29) / 30);
    QStringList names;
    for (int i = allNames.size() - 1; i >= 0; i -= step)
        names << allNames.at(i);
    names << QStringLiteral("_kestrow_absent_item");

    const QList<Cifblock> blocks = cached.core.getDatablocks();
    compareBlocks(blocks, walked.core.getDatablocks());
    QStringList blockNames{"BRELK", "no_such_block"};
    for (const Cifblock &block : blocks) {
        blockNames << block.name;
        QCOMPARE(cached.core.findDatablock(block.name), walked.core.findDatablock(block.name));
    }
    // Probes from just before the text to its end or just past it: 2300 characters give steps of
    // 100, from -1 to 2299. For a text under 23 characters the division gives 0, and qMax keeps
    // the loop moving.
    for (int position = -1; position < cached.document.characterCount() + 2;
         position += qMax(1, cached.document.characterCount() / 23))
        QCOMPARE(cached.core.findCurrentDatablock(position), walked.core.findCurrentDatablock(position));
    for (const QString &block : qAsConst(blockNames))
        compareLookups(&cached.core, &walked.core, block, names);

    // An edit through the core, then the lookups again on the new text.
    if (!blocks.isEmpty()) {
        QTextCursor cachedCursor;
        QTextCursor walkedCursor;
        // The name may be missing from the last block or be looped there; both cores must then
        // refuse alike, down to the message in the log.
        const QString edited = names.value(names.size() / 2);
        cached.core.replaceCifItem(blocks.last().name, edited, "'edited'", QString(), &cachedCursor);
        walked.core.replaceCifItem(blocks.last().name, edited, "'edited'", QString(), &walkedCursor);
        QCOMPARE(cached.text(), walked.text());
        compareBlocks(cached.core.getDatablocks(), walked.core.getDatablocks());
        compareLookups(&cached.core, &walked.core, blocks.last().name, names);
    }
    QCOMPARE(cached.core.textFieldDatanames, walked.core.textFieldDatanames);
    QCOMPARE(cached.log(), walked.log());
    QCOMPARE(errorMarks(cached.document), errorMarks(walked.document));
}

KESTROW_TEST(CifCoreSnapshotTest)
void CifCoreSnapshotTest::fileTextAsTheFileHoldsIt_data()
{
    QTest::addColumn<QString>("typed");   // into the middle of the sample, or nothing
    QTest::addColumn<QString>("written"); // what the file's text holds of it
    QTest::newRow("as loaded") << QString() << QString();
    // QTextDocument::toPlainText would turn this character into a plain blank, so the row fails if
    // the text is taken that way.
    QTest::newRow("no-break space typed")
        << QStringLiteral("_cell_angle_beta\u00a095.1\n") << QStringLiteral("_cell_angle_beta\u00a095.1\n");
    // A line separator breaks a line within one text block, so a line feed must come out where the
    // document has no new block.
    QTest::newRow("line separator typed")
        << QStringLiteral("_cell_angle_beta\u2028 95.1\n") << QStringLiteral("_cell_angle_beta\n 95.1\n");
    QTest::newRow("lines typed") << QStringLiteral("_a 1\n_b 2\n\n") << QStringLiteral("_a 1\n_b 2\n\n");
}

// The core's copy serves for the pane's whole text as the file holds it:
// every character kept, the document's line marks as line feeds.
void CifCoreSnapshotTest::fileTextAsTheFileHoldsIt()
{
    QFETCH(QString, typed);
    QFETCH(QString, written);
    CoreFixture cif(sampleCif());
    cif.document.documentLayout();
    const QString loaded = cif.core.fileText(&cif.document);
    QCOMPARE(loaded, cifFileText::of(&cif.document));
    QVERIFY(!loaded.contains(QChar::ParagraphSeparator));
    QTextCursor cursor(&cif.document);
    // Moving to a line start keeps the typed lines from splitting an existing one. A block mark
    // counts as one character, so the position in the document is also the index in the loaded
    // text.
    cursor.setPosition(cif.document.characterCount() / 2);
    cursor.movePosition(QTextCursor::StartOfBlock);
    const int at = cursor.position();
    cursor.insertText(typed);
    const QString edited = cif.core.fileText(&cif.document);
    QCOMPARE(edited, loaded.left(at) + written + loaded.mid(at));
    QCOMPARE(edited, cifFileText::of(&cif.document));
    // A document the core is not bound to is read as it is.
    QTextDocument other(QStringLiteral("data_other\n_cell_length_a\u00a01"));
    QCOMPARE(cif.core.fileText(&other), QStringLiteral("data_other\n_cell_length_a\u00a01"));
    QCOMPARE(cif.core.fileText(&cif.document), edited);
}

#include "cifcoresnapshottest.moc"
