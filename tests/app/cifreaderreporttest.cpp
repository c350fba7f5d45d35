/*
 * Hands made-up lists of reader findings to cifReaderReport and compares the HTML or the one-line
 * summary with text spelled out here. The small cases are table rows: a _data slot fills them and
 * the slot of the same name fetches them. build answers in three ways, by the returned text, the
 * errors string and the show flag, and the tests check them between them. Two larger tests
 * generate thousands of findings to check the text's buffer and its content at size, one of them
 * passing the text on to a logStore.
 */
#include "app/cifreaderreport.h"
#include "common/logstore.h"

#include "testrunner.h"

#include <QTest>

// QTest stores a column's values by meta type, so the list type is declared before addColumn and
// QFETCH name it.
Q_DECLARE_METATYPE(QList<zCifReport>)

namespace
{

zCifReport finding(int line, const char *level, const QString &dataName, const QString &block, const QString &message)
{
    zCifReport report;
    report.line = line;
    report.level = QLatin1String(level);
    report.dataName = dataName;
    report.blockName = block;
    report.message = message;
    return report;
}

// A finding whose line stands elsewhere in the pane than in the file.
zCifReport inPane(zCifReport report, int textLine)
{
    // The finding came by value, so the caller's own is left as it was.
    report.textLine = textLine;
    return report;
}

// The paragraph opened here is closed by the "</p>\n" that ends the expected texts.
const QString frameStart =
    QStringLiteral("<p><b>LEXVETF output</b><br />");

} // namespace

class CifReaderReportTest : public QObject
{
    Q_OBJECT

private slots:
    void report_data();
    void report();
    void errorsAloneForMacromolecularCifs();
    void errorsInOneLine_data();
    void errorsInOneLine();
    void madeAtItsSize();
    void longReportReadsAsOneWrittenWhole();
};

void CifReaderReportTest::report_data()
{
    QTest::addColumn<QList<zCifReport>>("reports");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("show");
    // An INFO finding is left out of the report and does not ask for it to be shown, so a list of
    // nothing else reads as one without findings.
    QTest::newRow("nothing to report") << QList<zCifReport>{finding(3, "INFO", "_a", "data_x", "note")}
                                       << frameStart + "<b>No errors or warnings</b><br /></p>\n" << false;
    // The item link drops the "data_" of the block name: data_I with _cell_length_a gives "I
    // _cell_length_a". Of the two line breaks at the end, one closes the finding and one the
    // section.
    QTest::newRow("error with item and line links")
        << QList<zCifReport>{finding(12, "ERROR", "_cell_length_a", "data_I", "Bad value")}
        << frameStart +
               "<b>Errors</b>:<br />Bad value (<a href=\"item I _cell_length_a\">I _cell_length_a</a>) "
               "(<a href=\"line 12\">line 12</a>)<br /><br /></p>\n"
        << true;
    // The pane shows an embedded file set aside as one line: the finding
    // names the pane's line, where its link leads, and the file's beside it.
    QTest::newRow("line in the pane and in the file")
        << QList<zCifReport>{inPane(finding(200, "ERROR", "_cell_length_a", "data_I", "Duplicate"), 180),
                             inPane(finding(12, "ERROR", "_cell_length_b", "data_I", "Bad value"), 12)}
        << frameStart + "<b>Errors</b>:<br />Duplicate (<a href=\"item I _cell_length_a\">I _cell_length_a</a>) "
                        "(<a href=\"line 180\">line 180</a> [file line 200])<br />"
                        "Bad value (<a href=\"item I _cell_length_b\">I _cell_length_b</a>) "
                        "(<a href=\"line 12\">line 12</a>)<br /><br /></p>\n"
        << true;
    // A data name equal to the block name marks a finding about the block itself. Its link keeps
    // the whole "data_I", and line -1 gives no line link.
    QTest::newRow("block finding, no line")
        << QList<zCifReport>{finding(-1, "WARNING", "data_I", "data_I", "Empty block")}
        << frameStart +
               "<b>Warnings</b> (issues that may require attention):<br />Empty block (<a href=\"block "
               "data_I\">data_I</a>)<br /><br /></p>\n"
        << true;
    // With an empty data name there is no item link, even though a block is named. A bare & is
    // escaped, while the &amp; already in the message is not escaped twice.
    QTest::newRow("markup in a message is shown as text")
        << QList<zCifReport>{finding(-1, "REPLACED", "", "data_x", "<b>x</b> & y &amp; z")}
        << frameStart +
               "<b>Auto-corrections</b> (minor errors that have been fixed - to disable autocorrection see "
               "Preferences...):<br />&lt;b>x&lt;/b> &amp; y &amp; z<br /><br /></p>\n"
        << true;
    // An escaped anchor turns back into a working link. "&#39;" is kept as a whole reference, but
    // "&#1" has no semicolon and so becomes "&amp;#1".
    QTest::newRow("links and character references in a message survive, the rest is escaped")
        << QList<zCifReport>{finding(-1, "WARNING", "", "", "a &lt;a href=\"x\">y&lt;/a> &#39; &amp; &gt; &lt; &b <c &#1")}
        << frameStart +
               "<b>Warnings</b> (issues that may require attention):<br />"
               "a <a href=\"x\">y</a> &#39; &amp; &gt; &lt; &amp;b &lt;c &amp;#1<br /><br /></p>\n"
        << true;
    // The apostrophe is written as &#39; both in the link's target and in its visible text.
    QTest::newRow("apostrophe in the block name")
        << QList<zCifReport>{finding(-1, "ERROR", "_a", "data_it's", "m")}
        << frameStart + "<b>Errors</b>:<br />m (<a href=\"item it&#39;s _a\">it&#39;s _a</a>)<br /><br /></p>\n"
        << true;
    QTest::newRow("findings of one text, of items in turn")
        << QList<zCifReport>{finding(0, "WARNING", "_a", "data_x", "same"), finding(7, "WARNING", "_b", "data_x", "same"),
                             finding(1234567890, "WARNING", "_a", "data_x", "same"),
                             finding(-1, "WARNING", "_a", "data_y", "same"),
                             finding(-1, "WARNING", "_a", "data_y", "other &")}
        << frameStart +
               "<b>Warnings</b> (issues that may require attention):<br />"
               "same (<a href=\"item x _a\">x _a</a>) (<a href=\"line 0\">line 0</a>)<br />"
               "same (<a href=\"item x _b\">x _b</a>) (<a href=\"line 7\">line 7</a>)<br />"
               "same (<a href=\"item x _a\">x _a</a>) (<a href=\"line 1234567890\">line 1234567890</a>)<br />"
               "same (<a href=\"item y _a\">y _a</a>)<br />"
               "other &amp; (<a href=\"item y _a\">y _a</a>)<br /><br /></p>\n"
        << true;
    // The findings come in as correction, warning, error and must leave as errors, warnings,
    // corrections: the section order does not follow the list.
    QTest::newRow("sections in their order")
        << QList<zCifReport>{finding(-1, "REPLACED", "", "", "c"), finding(-1, "WARNING", "", "", "w"),
                             finding(-1, "ERROR", "", "", "e")}
        << frameStart +
               "<b>Errors</b>:<br />e<br /><br /><b>Warnings</b> (issues that may require attention):<br />w<br "
               "/><br /><b>Auto-corrections</b> (minor errors that have been fixed - to disable autocorrection see "
               "Preferences...):<br />c<br /><br /></p>\n"
        << true;
}

void CifReaderReportTest::report()
{
    QFETCH(QList<zCifReport>, reports);
    QFETCH(QString, text);
    QFETCH(bool, show);
    QString errors;
    // Starts as the opposite of the expected value, so the test passes only if build sets the flag
    // itself, to false as well as to true.
    bool shown = !show;
    QCOMPARE(cifReaderReport::build(reports, &errors, &shown), text);
    QCOMPARE(shown, show);
}

void CifReaderReportTest::errorsAloneForMacromolecularCifs()
{
    QString errors;
    bool show = false;
    // Only the errors string matters here: it holds the errors section with its closing break, but
    // neither the heading of the whole report nor the warning.
    cifReaderReport::build({finding(2, "ERROR", "_a", "data_m", "bad"), finding(3, "WARNING", "_b", "data_m", "w")},
                           &errors, &show);
    QCOMPARE(errors, QStringLiteral("<b>Errors</b>:<br />bad (<a href=\"item m _a\">m _a</a>) (<a href=\"line "
                                    "2\">line 2</a>)<br /><br />"));
}

// A report of a finding for each of many thousand values is tens of MB: it
// is made once at its size, never grown (which copies all of it) nor left
// with room to spare.
void CifReaderReportTest::errorsInOneLine_data()
{
    QTest::addColumn<QList<zCifReport>>("reports");
    QTest::addColumn<QString>("line");
    // Neither INFO nor WARNING counts as an error, so nothing is said.
    QTest::newRow("warnings only") << QList<zCifReport>{finding(-1, "INFO", "-", "-", "1 data block(s)"),
                                                        finding(4, "WARNING", "_a", "data_x", "Unknown name")}
                                   << QString();
    // The end-of-read errors come first in the list, the line errors in
    // reading order after them.
    QTest::newRow("first in reading order")
        << QList<zCifReport>{finding(-1, "ERROR", "-", "-", "Characters outside ASCII"),
                             finding(9, "ERROR", "_b", "data_x", "Duplicate data name _b"),
                             finding(12, "WARNING", "_c", "data_x", "Unknown name"),
                             finding(31, "ERROR", "_a", "data_x", "Missing closing delimiter ' 'x")}
        << "3 errors; line 9: Duplicate data name _b";
    // When no error has a line, the message follows the count directly after a colon.
    QTest::newRow("one of the whole text")
        << QList<zCifReport>{finding(-1, "ERROR", "-", "-", "Characters outside ASCII")}
        << "1 error: Characters outside ASCII";
    // The line break inside the message becomes a space, which keeps the result to one line.
    QTest::newRow("a value of several lines quoted")
        << QList<zCifReport>{finding(5, "ERROR", "_a", "data_x", "Bad value first\nsecond")}
        << "1 error; line 5: Bad value first second";
}

// What a job without a log window says of the reader's findings.
void CifReaderReportTest::errorsInOneLine()
{
    QFETCH(QList<zCifReport>, reports);
    QFETCH(QString, line);
    QCOMPARE(cifReaderReport::errorsLine(reports), line);
}

void CifReaderReportTest::madeAtItsSize()
{
    QList<zCifReport> reports;
    // Each third finding is an error, giving 1000 errors and 2000 warnings. The run of 0 to 6
    // ampersands makes the escaped length differ between findings, so the size cannot be had by
    // multiplying one finding's length.
    for (int line = 1; line <= 3000; ++line)
        reports.append(finding(line, line % 3 == 0 ? "ERROR" : "WARNING", "_geom_angle_publ_flag", "data_x",
                               QStringLiteral("maybe <not> & permitted\n") + QString(line % 7, QLatin1Char('&'))));
    QString errors;
    bool show = false;
    QString text = cifReaderReport::build(reports, &errors, &show);
    QVERIFY(text.endsWith(QLatin1String("(<a href=\"line 2999\">line 2999</a>)<br /><br /></p>\n")));
    // Made at its size, with a little room for the lines the log holds
    // before it: logged, its buffer becomes the log's, with no second one
    // of its size made.
    QVERIFY(text.capacity() - text.size() <= 1 << 16);
    logStore log;
    log.addKeyedMessage(QStringLiteral("Finished building preprint"), QString());
    // Address and size are noted before the move, since text must not be relied on afterwards.
    const QChar *buffer = text.constData();
    const int size = text.size();
    log.takeKeyedMessage(std::move(text), QString());
    QCOMPARE(log.logText().constData(), buffer);
    // The earlier message with its break has 30 characters, and the 4 added at the end match the
    // length of one more "<br>".
    QCOMPARE(log.logText().size(), int(qstrlen("Finished building preprint<br>")) + size + 4);
}

// A report of MB is written in pieces side by side, each piece into its own
// part of the text: the pieces meet anywhere, in a finding's text, its links
// or its line break, and the text reads as one written whole.
void CifReaderReportTest::longReportReadsAsOneWrittenWhole()
{
    QList<zCifReport> reports;
    QString errors = QStringLiteral("<b>Errors</b>:<br />");
    QString warnings = QStringLiteral("<b>Warnings</b> (issues that may require attention):<br />");
    // Each fifth row is an error: 6000 errors among 24000 warnings. Row 10, for example, is an
    // error on _b reading "value 2".
    for (int row = 0; row < 30000; ++row) {
        const bool error = row % 5 == 0;
        const QString item = row % 3 == 0 ? QStringLiteral("_a") : QStringLiteral("_b");
        const QString message = QStringLiteral("value %1 & <x>").arg(row % 4);
        reports.append(finding(row, error ? "ERROR" : "WARNING", item, "data_x", message));
        (error ? errors : warnings) += QStringLiteral("value %1 &amp; &lt;x> (<a href=\"item x %2\">x %2</a>) "
                                                      "(<a href=\"line %3\">line %3</a>)<br />")
                                           .arg(row % 4)
                                           .arg(item)
                                           .arg(row);
    }
    // The rows alternate between kinds, so the two sections were gathered apart and are joined
    // here in report order.
    const QString expected = frameStart + errors + QStringLiteral("<br />") + warnings + QStringLiteral("<br /></p>\n");
    // Makes sure the text exceeds 2097152 characters, so the case stays a long one if the rows are
    // changed.
    QVERIFY(expected.size() > 2 << 20);
    QString errorsText;
    bool show = false;
    const QString text = cifReaderReport::build(reports, &errorsText, &show);
    // Compared first because a mismatch here prints both lengths, while the check of the whole
    // text only says that it failed.
    QCOMPARE(text.size(), expected.size());
    QVERIFY(text == expected);
    QCOMPARE(errorsText, errors + QStringLiteral("<br />"));
    QVERIFY(show);
    QVERIFY(text.capacity() - text.size() <= 1 << 16);
}

KESTROW_TEST(CifReaderReportTest)
#include "cifreaderreporttest.moc"
