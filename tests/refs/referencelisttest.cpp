/*
 * Runs a cifRefs parser over whole reference lists given as plain text, as separate entries or as
 * article markup, and checks how they are split, numbered and sorted. One parser serves most
 * tests, set up with a small program list, a journal table of one title and a local stub in place
 * of the online service. It keeps state between calls, notably the EndNote records of the last
 * list, so the order of calls within a test matters. The last test takes its lists from real CIFs
 * and checks rules that hold for any list instead of fixed results.
 */
#include "refs/cifrefs.h"
#include "refs/refsettings.h"

#include "httpstub.h"
#include "journaltable.h"
#include "testrunner.h"

#include "reader/cif.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// Whole reference lists, EndNote records behind them, sorting and numbering.
class ReferenceListTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void plainText_data();
    void plainText();
    void stringList();
    void articleMarkup();
    void sorting();
    void endNoteRecords_data();
    void endNoteRecords();
    void endNoteDetailsRescueAReference();
    void realCifReferenceLists();

private:
    // Holds the program list and serves as the parser's data folder. Members are destroyed in
    // reverse order, so the folder outlives the parser that uses it.
    QTemporaryDir folder;
    std::unique_ptr<httpStub> service;
    std::unique_ptr<cifRefs> parser;
};

namespace
{
// Gives "bbr001 Smith, bbr000 -" for a dated reference followed by one without surnames, so a
// single string shows the order, the numbers and the first authors.
QString summary(const QList<CifReference> &references)
{
    QStringList parts;
    for (const CifReference &reference : references)
        parts << reference.id + QLatin1Char(' ') + reference.surnames.value(0, QStringLiteral("-"));
    return parts.join(QLatin1String(", "));
}

// The brackets and the hyphen in the title, and the three different names of the journal, are
// there for the patterns that endNoteRecords() expects.
const QString plainRecord = QStringLiteral(
    "<EndNote><Cite><record><titles><title>Crystal structure of (X)-test</title>"
    "<secondary-title>Test Chem.</secondary-title></titles><periodical><full-title>Journal of Foo</full-title>"
    "<abbr-1>J. Foo</abbr-1></periodical><pages>10-12</pages><volume>7</volume></record></Cite></EndNote>");
} // namespace

void ReferenceListTest::initTestCase()
{
    // Each request gets a 404 with an empty body, so no lookup can supply details and the results
    // rest on the parsing alone.
    service = std::make_unique<httpStub>(404, QByteArray());
    refSettings::setServicehost(service->host());
    QFile programs(folder.filePath("prog.map"));
    QVERIFY(programs.open(QIODevice::WriteOnly));
    programs.write("xyzsolve{XYZSOLVE}\n");
    // Closing the file flushes it to disk before the parser is pointed at the folder.
    programs.close();
    parser = std::make_unique<cifRefs>();
    parser->dataDir = folder.path();
    QVERIFY(loadJournalTable(parser.get(), folder.path(), "J. Foo # Journal of Foo\n", QByteArray()));
}

void ReferenceListTest::cleanupTestCase()
{
    // The stub must end up with exactly one path for the whole class. QTRY_COMPARE runs the event
    // loop while it waits, so a request still under way can arrive before the parser is destroyed.
    QTRY_COMPARE(service->paths.size(), 1);
    parser.reset();
}

// Numbers count dated references only: an undated one gets bbr000 and leaves no gap, so the next
// dated one after bbr001 is bbr002.
void ReferenceListTest::plainText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("references");
    QTest::newRow("empty") << "" << QStringList() << "";
    QTest::newRow("blank lines only") << "\n \n\t\n" << QStringList() << "";
    QTest::newRow("separators and numbering") << "Smith, J. (2005). A.\n \t\nNo year here.\n\n\n\nJones, K. (2001). B."
                                              << QStringList() << "bbr001 Smith, bbr000 -, bbr002 Jones";
    // Numbers are given after sorting, so Jones becomes bbr001. The undated entry goes by its
    // text, and "No year" falls between Jones and Smith.
    QTest::newRow("sorted") << "Smith, J. (2005). A.\n\nNo year here.\n\nJones, K. (2001). B." << QStringList{"-sort"}
                            << "bbr001 Jones, bbr000 -, bbr002 Smith";
    // The CIF null values "?" and "." are no references, whether they are the whole list or one
    // entry of it.
    QTest::newRow("null list") << "?" << QStringList() << "";
    QTest::newRow("null entry") << "Smith, J. (2005). A.\n\n." << QStringList() << "bbr001 Smith";
    // Without any blank line, a line that ends a dated reference and a line
    // that begins like one (author, organisation, program) part them.
    QTest::newRow("one reference a line")
        << "Smith, J. (2005). J. Foo 12, 3-4.\nJones K. L. (2001). B.\nBrown, L. (1999). C." << QStringList()
        << "bbr001 Smith, bbr002 Jones, bbr003 Brown";
    // The first line has no year yet, so the Jones line continues it although it begins like an
    // author. "276, 307-326." does not begin like a reference, and only Brown starts a new one.
    QTest::newRow("wrapped references stay whole")
        << "Smith, J., Green, A.,\nJones, K. (2001). Methods Enzymol.\n276, 307-326.\nBrown, L. (1999). C."
        << QStringList() << "bbr001 Smith, bbr002 Brown";
    // The first line ends with a full stop, but without a year the reference is not complete, so
    // the Prout line still belongs to it.
    QTest::newRow("initials end a line before the year")
        << "Betteridge, P. W., Cooper, R. I.\nProut, K. (2003). J. Foo 36, 1487." << QStringList()
        << "bbr001 Betteridge";
    // XYZSOLVE is in the program list written by initTestCase(). Its line starts a reference of
    // its own, but the year outside brackets does not date it, hence bbr000.
    QTest::newRow("organisation and program lines")
        << "Halvorsen, G. M. (1997). Program.\nXYZSOLVE 5.1, 1998. Madison, USA.\nOmnilab BV (1998). Software."
        << QStringList() << "bbr001 Halvorsen, bbr000 -, bbr002 Omnilab BV";
    // One blank line anywhere turns off the splitting by lines: the XYZSOLVE line stays with
    // Omnilab, although it would start a new reference in a list without blank lines.
    QTest::newRow("blank lines part a list alone") << "Omnilab (2005).\nXYZSOLVE 3.7.\n\nWatkin, D. (1996). X."
                                                   << QStringList() << "bbr001 Omnilab, bbr002 Watkin";
}

void ReferenceListTest::plainText()
{
    QFETCH(QString, text);
    QFETCH(QStringList, options);
    QFETCH(QString, references);
    QCOMPARE(summary(parser->getReferenceList(text, options)), references);
}

void ReferenceListTest::stringList()
{
    // The second argument here is the list of EndNote records, not of options as in
    // getReferenceList(), and this method sorts without being asked. Blank entries are dropped.
    QVERIFY(parser->getReferenceListL({"", "  "}, {}).isEmpty());
    const QList<CifReference> list = parser->getReferenceListL(
        {"Smith, J. (2005). A. <doi>10.1000/x1</doi>", "No year.", "Jones, K. (2001). B."}, {});
    // An undated reference sorts by its whole text.
    QCOMPARE(summary(list), QStringLiteral("bbr001 Jones, bbr000 -, bbr002 Smith"));
    QCOMPARE(list.at(1).sourceId, QStringLiteral("bb2"));
    // Smith is the first entry of the input but the third after sorting, and bb3 agrees with the
    // sorted place.
    QCOMPARE(list.at(2).sourceId, QStringLiteral("bb3"));
    QCOMPARE(list.at(2).doiText, QStringLiteral("<doi>10.1000/x1</doi>"));
    // The entry is cut just before its DOI element.
    QCOMPARE(list.at(2).originalText, QStringLiteral("Smith, J. (2005). A. "));

    // A DOI element ends its entry even within one line.
    const QList<CifReference> joined =
        parser->getReferenceList(QStringLiteral("Smith, J. (2005). A. <doi>10.1/x</doi> Jones, K. (2001). B."), {});
    QCOMPARE(summary(joined), QStringLiteral("bbr001 Smith, bbr002 Jones"));
    QCOMPARE(joined.at(0).doiText, QStringLiteral("<doi>10.1/x</doi>"));
}

// The second element holds nothing but a PMID instruction and gives no reference, so four elements
// make three. Text after the last element is ignored.
void ReferenceListTest::articleMarkup()
{
    const QString bibl = QStringLiteral(
        "<bb id=\"b1\"><bbau>Smith, J.</bbau> (2005). <it>J. Foo</it> <b>12</b>, 345-350.<?[DOI10.1/x]></bb>\n"
        "<bb>  <?[PMID123]></bb><bb>Brown, L. &amp; Green, M. (1999). X.</bb>"
        "<bb class=\"x\" id=\"b4\"><?[ORIG:Jones, K. (2001). As typed.]>Jones, K. (2001). Corrected.</bb> after");
    const QList<CifReference> list = parser->getReferenceListS(bibl);
    QCOMPARE(summary(list), QStringLiteral("bbr001 Brown, bbr002 Jones, bbr003 Smith"));
    // Entities are decoded: "&amp;" in the markup is "&" in the text.
    QCOMPARE(list.at(0).originalText, QStringLiteral("Brown, L. & Green, M. (1999). X."));
    QCOMPARE(list.at(0).sourceId, QString());
    // The text inside the ORIG instruction is taken as the original, not the corrected text that
    // follows it.
    QCOMPARE(list.at(1).originalText, QStringLiteral("Jones, K. (2001). As typed."));
    // This element does have an id, b4, but another attribute stands before it, and the source id
    // stays empty.
    QCOMPARE(list.at(1).sourceId, QString());
    QCOMPARE(list.at(2).sourceId, QStringLiteral("b1"));
    // The parser adds the commas around the journal and volume, turns "it" into "i" and writes the
    // page range with a double hyphen.
    QCOMPARE(list.at(2).markedText, QStringLiteral("Smith, J. (2005). <i>J. Foo</i>, <b>12</b>, 345--350."));
}

void ReferenceListTest::sorting()
{
    QList<CifReference> list;
    for (const QString &text : {"Smithers, A. (2001). X.", "Smith, J. & Jones, K. (2001). X.", "Smith, J. (2001). X.",
                                "Smith, J. (2001). <i>X</i>.", "SMITH, J. (2001). X"}) {
        CifReference reference = parser->parseRef(text);
        list.append(reference);
    }
    // The last three entries have equal keys and must come out reversed, so a stable sort would
    // fail here. Smith alone comes before Smith with a second author, and both come before
    // Smithers.
    parser->sortReferences(&list);
    QStringList order;
    for (const CifReference &reference : list)
        order << reference.originalText;
    // Equal keys (case, tags, punctuation) in reverse input order.
    QCOMPARE(order, (QStringList{"SMITH, J. (2001). X", "Smith, J. (2001). <i>X</i>.", "Smith, J. (2001). X.",
                                 "Smith, J. & Jones, K. (2001). X.", "Smithers, A. (2001). X."}));
}

void ReferenceListTest::endNoteRecords_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("journal");
    QTest::addColumn<QString>("details");
    // Blanks in the title become \s+ and the brackets and the hyphen become optional, so a
    // reference that writes "X-test" for "(X)-test" still matches.
    const QString title = QStringLiteral("Crystal\\s+structure\\s+of\\s+\\(?X\\)?\\-?test");
    // The full title, the secondary title and the abbreviation become alternatives in this order,
    // each with its full stops optional.
    const QString journal = QStringLiteral("(Journal\\s+of\\s+Foo|Test\\s+Chem\\.?|J\\.?\\s+Foo)");
    QString encoded = QStringLiteral("Cited here: ") + plainRecord;
    // The break is inserted last, so its own angle brackets are not encoded and a real tag stands
    // between encoded ones.
    encoded.replace("<", "&lt;").replace(">", "&gt;").replace("&gt;&lt;", "&gt;<br />&lt;");
    QTest::newRow("plain XML") << plainRecord << title << journal << "<i>Journal of Foo</i> <b>7</b>, 10-12.";
    QTest::newRow("encoded XML with breaks") << encoded << title << journal << "<i>Journal of Foo</i> <b>7</b>, 10-12.";
    // The periodical "Old" of the first element must appear neither in the journal pattern nor in
    // the details.
    QTest::newRow("second EndNote element read")
        << "<EndNote><periodical><full-title>Old</full-title></periodical></EndNote>" + plainRecord << title << journal
        << "<i>Journal of Foo</i> <b>7</b>, 10-12.";
    // The volume and the pages may be missing one at a time: a volume alone ends without a full
    // stop, and pages alone are introduced by "pp.".
    QTest::newRow("volume only") << "<periodical><full-title>J</full-title></periodical><volume>7</volume>"
                                 << ""
                                 << "(J)"
                                 << "<i>J</i> <b>7</b>";
    QTest::newRow("pages only") << "<alt-periodical><full-title>J</full-title></alt-periodical><pages>5</pages>"
                                << ""
                                << "(J)"
                                << "<i>J</i> pp. 5.";
    // The journal alone still gives a pattern to match, but no details to put in its place.
    QTest::newRow("neither") << "<periodical><full-title>J</full-title></periodical>"
                             << ""
                             << "(J)"
                             << "";
    // Without a journal the title gives no pattern either, yet the record still takes up one entry
    // in the lists.
    QTest::newRow("no journal") << "<title>T</title><volume>7</volume><pages>5</pages>"
                                << ""
                                << ""
                                << "";
}

void ReferenceListTest::endNoteRecords()
{
    QFETCH(QString, record);
    QFETCH(QString, title);
    QFETCH(QString, journal);
    QFETCH(QString, details);
    cifRefs reader;
    reader.processExtraRefData({record});
    // The three lists run in step, one entry for each record, so an empty pattern has to keep its
    // place.
    QCOMPARE(reader.extraTitleREs.size(), 1);
    QCOMPARE(reader.extraTitleREs.first().pattern(), title);
    QCOMPARE(reader.extraJournalREs.first().pattern(), journal);
    QCOMPARE(reader.extraJournalDetails.first(), details);
    if (!title.isEmpty())
        QCOMPARE(reader.extraTitleREs.first().caseSensitivity(), Qt::CaseInsensitive);
}

void ReferenceListTest::endNoteDetailsRescueAReference()
{
    const QString typed = QStringLiteral("Smith, J. (2005). crystal structure of X-test, in Journal of Foo 7.");
    // This call has to come first: the records given to the next one stay with the parser and
    // would rescue this parse too.
    const QList<CifReference> without = parser->getReferenceListL({typed}, {});
    QVERIFY(without.first().queryText.contains("Parsing journal details failed"));

    const QList<CifReference> with = parser->getReferenceListL({typed}, {plainRecord});
    // The record supplies the pages, which the typed text lacks, and the journal table turns
    // "Journal of Foo" into "J. Foo". The title keeps the typed small "c", as the title pattern
    // ignores case.
    QCOMPARE(with.first().markedText, QStringLiteral("Smith, J. (2005). <i>J. Foo</i>, <b>7</b>, 10--12."));
    QCOMPARE(with.first().title, QStringLiteral("crystal structure of X-test"));
    QVERIFY(parser->logText.contains("<p>Trying EndNote ref: <i>Journal of Foo</i> <b>7</b>, 10-12.</p>"));
    // The records stay in force for later parses, until the next list.
    QVERIFY(parser->parseRef(typed).isJournal);
    // Even an empty list replaces the records, so the same text fails again afterwards.
    parser->getReferenceListL({}, {});
    QVERIFY(!parser->parseRef(typed).isJournal);
}

// The reference list of every real CIF parses into numbered references, and
// tagging the paper's comment with it finishes.
void ReferenceListTest::realCifReferenceLists()
{
    // The macro provides a local folder with the path of the fixtures, which hides the temporary
    // folder of the class.
    KESTROW_REQUIRE_SHARED_FIXTURES(folder, QStringLiteral("cif"))
    const QRegularExpression identifier(QStringLiteral("^bbr\\d{3,}$"));
    int lists = 0;
    for (const QString &name : QDir(folder).entryList({QStringLiteral("*.cif")}, QDir::Files, QDir::Name)) {
        cif document;
        QVERIFY2(document.loadCif(QDir(folder).filePath(name), 0, true), qPrintable(name));
        for (zCifBlock *block : document.blockPointers) {
            zCifData item;
            bool notFound = true;
            // Both spellings of the data name are tried, with an underscore and with a dot after
            // "_publ".
            const QString text = document.getCifDataValue(
                block, {QStringLiteral("_publ_section_references"), QStringLiteral("_publ.section_references")}, &item,
                &notFound);
            if (notFound || text.trimmed().isEmpty() || text.trimmed() == QLatin1String("?"))
                continue;
            ++lists;
            QList<CifReference> references = parser->getReferenceList(text, {});
            QVERIFY2(!references.isEmpty(), qPrintable(name));
            int dated = 0;
            for (const CifReference &reference : references) {
                QVERIFY2(identifier.match(reference.id).hasMatch(), qPrintable(name + ": " + reference.id));
                // The year 9999 marks an undated reference. The others must count 1, 2, 3 without
                // a gap in list order; mid(3) drops "bbr", so "bbr012" gives 12.
                if (reference.year != QLatin1String("9999"))
                    QCOMPARE(reference.id.mid(3).toInt(), ++dated);
            }
            const QString comment = document.getCifDataValue(block, {QStringLiteral("_publ_section_comment")}, &item,
                                                              &notFound);
            QString report;
            // The same list is handed on by pointer, which is why it is not const. The report must
            // name the item unless the paper has no comment.
            parser->tagItem(QStringLiteral("_publ_section_comment"), comment, &references, &report);
            QVERIFY2(report.contains(QLatin1String("_publ_section_comment")) || comment.isEmpty(), qPrintable(name));
        }
    }
    // Without this check the test would pass even if no fixture had a reference list.
    QVERIFY(lists > 0);
}

KESTROW_TEST(ReferenceListTest)
#include "referencelisttest.moc"
