/*
 * Feeds prepared check results into a cifedit window and verifies where they land: in the CIF
 * text, the preprint's frames, the log and the question about uncited references. The usual order
 * is to open a CIF, build the preprint for a style, enter the check view and call refCheckResults.
 * That call takes a report, a list as HTML, keys with their marked-up texts, and a sentence on
 * uncited references. The style decides where a citation can show. The last test starts the check
 * through its action instead.
 */
#include "app/cifedit.h"
#include "dialogs/ciftextedit.h"
#include "dialogs/htmtextedit.h"
#include "dialogs/logform.h"
#include "dialogs/refoptfm.h"
#include "refs/trovrefs.h"

#include "preprintpanes.h"
#include "testrunner.h"
#include "windowfixture.h"

#include <QAction>
#include <QCheckBox>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>

namespace
{

// The green form carries a complete id in its title and wraps no text, while the blue one below
// carries bare numbers. The double blank before class reappears in the expected texts, so a change
// here breaks those comparisons.
const QString greenAnchor =
    QStringLiteral("<a href=\"javascript:void()\" title=\"bbr003\"  class=\"citationquerygreen\"></a>");
const QString redAnchor = QStringLiteral(
    "<a href=\"javascript:void()\" title=\"Please check (looks like a year)\" class=\"citationqueryred\">2005</a>");
// Several candidates go into one title, separated by a blank, as in "002 005"; the numbers come
// without the bbr prefix.
QString blueAnchor(const QString &numbers, const QString &text = QString())
{
    return QLatin1String("<a href=\"javascript:void()\" title=\"") + numbers +
           QLatin1String("\" class=\"citationqueryblue\">") + text + QLatin1String("</a>");
}

const QByteArray references = "_publ_section_references\n"
                              ";\n"
                              "Zwoggins, A. & Plimbley, B. (2001). <i>J. Chem.</i> <b>3</b>, 1--9.\n"
                              "\n"
                              "Lee, C. (1999). <i>J. Phys.</i> <b>1</b>, 2--3.\n"
                              ";\n";

// A paper whose comment cites the first reference of two.
QByteArray paperCif(const QByteArray &more = QByteArray())
{
    // The text in more is pasted in front of the reference list as it stands, so it has to consist
    // of whole items and end with a line break. The comment does not cite Lee, the second
    // reference, which leaves one for the tests of uncited references.
    return QByteArray("data_paper\n") + preprintPanes::formattedRecord() +
           "_publ_section_title\n;\nA title\n;\n"
           "_publ_section_comment\n;\nAs Zwoggins & Plimbley (2001) found, the ring is flat.\n;\n" +
           more + references + "_cell_length_a 5\n";
}

// The anchors of the preprint with their texts, "href:text", in order.
QStringList links(cifedit *window, QTextFrame *frame = nullptr)
{
    QStringList found;
    QTextDocument *document = window->textEditV->document();
    // Without a frame the range is the whole document. characterCount() lies past the start of the
    // last block, so the comparison below cuts no block off.
    const int first = frame ? frame->firstPosition() : 0;
    const int last = frame ? frame->lastPosition() : document->characterCount();
    for (QTextBlock block = document->findBlock(first); block.isValid() && block.position() <= last;
         block = block.next()) {
        for (QTextBlock::iterator part = block.begin(); !part.atEnd(); ++part) {
            const QTextFragment fragment = part.fragment();
            // An anchor that still has only its javascript target is left out, so the result shows
            // just the converted citations.
            if (fragment.charFormat().isAnchor() && fragment.charFormat().anchorHref().startsWith(QLatin1String("bbr")))
                found.append(fragment.charFormat().anchorHref() + QLatin1Char(':') + fragment.text());
        }
    }
    return found;
}

// The reference check's view, with the paper's own list as the checked one.
void enterCheckView(cifedit *window)
{
    // The tests call refCheckResults directly, so the state is set by hand. getReferences has to
    // run before the last line, which copies paperRefs to the checker.
    window->refCheckActive = window->citationTagsShown = true;
    window->disableTextEditV(true);
    window->getReferences(0, QStringList());
    window->refChecker->references = window->paperRefs;
}

} // namespace

// The results of a reference check written back: the CIF's reference list,
// the citations in the preprint, the report, and the uncited references.
class CifeditRefResultsTest : public QObject
{
    Q_OBJECT

private slots:
    void citationLinks_data();
    void citationLinks();
    void citationsReachTheFrameOfTheStyle_data();
    void citationsReachTheFrameOfTheStyle();
    void bodySectionsByRowNumber();
    void resultsWrittenBack();
    void emptyListChangesNothing();
    void uncitedReferences_data();
    void uncitedReferences();
    void checkFromTheCommandOffersUncitedReferences();
};

void CifeditRefResultsTest::citationLinks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("links");
    // The id is copied from the title into the target: title bbr003 gives href bbr003, and the
    // title stays.
    QTest::newRow("green") << "Smith (2001)" + greenAnchor + "."
                           << "Smith (2001)<a href=\"bbr003\" title=\"bbr003\"  class=\"citationquerygreen\"></a>.";
    // A suspicious year gets the id bbr000. The javascript target stays in the tag ahead of the
    // new one, and the preprint is expected to go by the later one, as resultsWrittenBack shows
    // with bbr000:2005.
    QTest::newRow("red") << "in " + redAnchor
                         << "in <a href=\"javascript:void()\"  href=\"bbr000\" title=\"Please check (looks like a "
                            "year)\" class=\"citationqueryred\"><font color=\"red\">2005</font></a>";
    // One anchor with two numbers becomes two links, 002 to bbr002 and 005 to bbr005, and each
    // shows its id as its text.
    QTest::newRow("blue, two candidates")
        << "Lee (1999)" + blueAnchor("002 005") + " and"
        << "Lee (1999)<a href=\"bbr002\"><font color=\"blue\">bbr002</font></a><a href=\"bbr005\"><font "
           "color=\"blue\">bbr005</font></a> and";
    // Text inside a blue anchor is put in front of the link: Lee becomes plain text and the link
    // bbr004 follows it.
    QTest::newRow("blue around text, then another")
        << blueAnchor("004", "Lee") + ", " + blueAnchor("001")
        << "Lee<a href=\"bbr004\"><font color=\"blue\">bbr004</font></a>, <a href=\"bbr001\"><font "
           "color=\"blue\">bbr001</font></a>";
    QTest::newRow("all three") << "A" + greenAnchor + " B " + redAnchor + " C" + blueAnchor("007")
                               << "A<a href=\"bbr003\" title=\"bbr003\"  class=\"citationquerygreen\"></a> B <a "
                                  "href=\"javascript:void()\"  href=\"bbr000\" title=\"Please check (looks like a "
                                  "year)\" class=\"citationqueryred\"><font color=\"red\">2005</font></a> C<a "
                                  "href=\"bbr007\"><font color=\"blue\">bbr007</font></a>";
}

void CifeditRefResultsTest::citationLinks()
{
    QFETCH(QString, text);
    QFETCH(QString, links);
    QCOMPARE(cifedit::citationLinks(text), links);
}

void CifeditRefResultsTest::citationsReachTheFrameOfTheStyle_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("frame"); // empty: no frame shows it
    QTest::newRow("comment, style C") << "C" << "data_paper _publ_section_comment" << "comment";
    QTest::newRow("comment, style E") << "E" << "data_paper _publ_section_comment" << "";
    QTest::newRow("related literature, style E") << "E" << "data_paper _publ_section_related_literature"
                                                 << "related literature";
    QTest::newRow("related literature, style C") << "C" << "data_paper _publ_section_related_literature" << "";
    // The key is in upper case while the CIF has the item in lower case; the frame has to be found
    // all the same.
    QTest::newRow("manuscript text, style EX") << "EX" << "data_paper _PUBL_MANUSCRIPT_TEXT" << "manuscript";
    // The CIF holds only data_paper, so a key with another block name must leave no link.
    QTest::newRow("experimental item of an unlisted block") << "C" << "data_other _diffrn_radiation_type" << "";
    QTest::newRow("anything else") << "C" << "data_paper _chemical_name_common" << "";
}

void CifeditRefResultsTest::citationsReachTheFrameOfTheStyle()
{
    QFETCH(QString, mode);
    QFETCH(QString, key);
    QFETCH(QString, frame);
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(
        QStringLiteral("paper.cif"),
        paperCif("_publ_section_related_literature\n;\nSee also Lee (1999).\n;\n"
                 "_publ_manuscript_text\n;\nThe structure.\n;\n")));
    window->buildCPreprint(mode, QString());
    enterCheckView(window);
    // Keys and texts are parallel lists. A key is the block name and the data name with a blank
    // between, and its text is what that item's frame is to show.
    window->refCheckResults(QString(), QString(), {key}, {"Text cited" + blueAnchor("002")}, QString());
    QTextFrame *expected = frame == QLatin1String("comment")              ? window->commentFrame
                           : frame == QLatin1String("related literature") ? window->relatedLitFrame
                           : frame == QLatin1String("manuscript")         ? window->manuscriptTextFrame
                                                                          : nullptr;
    const QStringList everywhere = links(window);
    if (!expected) {
        QVERIFY2(!everywhere.contains(QLatin1String("bbr002:bbr002")), qPrintable(everywhere.join(' ')));
        return;
    }
    QVERIFY2(links(window, expected).contains(QLatin1String("bbr002:bbr002")), qPrintable(everywhere.join(' ')));
    QVERIFY(preprintPanes::frameText(window, expected).contains(QLatin1String("Text cited")));
}

void CifeditRefResultsTest::bodySectionsByRowNumber()
{
    windowFixture fixture;
    // The section is the third row of the loop. Rows are counted from one and include the table
    // and the figure, so its frame is named _publ_body_contents_3.
    const QByteArray body = "loop_\n_publ_body_element\n_publ_body_title\n_publ_body_contents\n"
                            "table T1\n;\nA table.\n;\nfigure F1\n;\nA figure.\n;\nsection Results\n;\nFound.\n;\n";
    cifedit *window = fixture.open(fixture.file(QStringLiteral("paper.cif"), paperCif(body)));
    // The result for a looped item is the whole loop as text, not a single value. The figure gets
    // reference 001 and the section 002, so a link tells which row it came from.
    const QString loopText = QStringLiteral("loop_\n_publ_body_element\n_publ_body_title\n_publ_body_contents\n"
                                            "table T1\n;\nA table.\n;\nfigure F1\n;\nA figure")+
                             blueAnchor("001") + QStringLiteral(".\n;\nsection Results\n;\nFound") + blueAnchor("002") +
                             QStringLiteral(".\n;\n");
    for (const QString mode : {"C", "CE"}) {
        window->buildCPreprint(mode, QString());
        enterCheckView(window);
        window->refCheckResults(QString(), QString(), {"data_paper _publ_body_contents"}, {loopText}, QString());
        QTextFrame *third = nullptr;
        for (const CifHtmFrame &named : window->datablocks.first().frames) {
            if (named.dataName == QLatin1String("_publ_body_contents_3"))
                third = named.frame;
        }
        const QStringList shown = links(window);
        // Only the sections are written, and only where the style shows them.
        QVERIFY(!shown.contains(QLatin1String("bbr001:bbr001")));
        QCOMPARE(shown.contains(QLatin1String("bbr002:bbr002")), mode == QLatin1String("CE"));
        if (mode == QLatin1String("CE")) {
            // A null frame would make links() search the whole document, and the next line could
            // then pass for a link in another place.
            QVERIFY(third);
            QCOMPARE(links(window, third), QStringList{"bbr002:bbr002"});
        }
    }
}

void CifeditRefResultsTest::resultsWrittenBack()
{
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("paper.cif"), paperCif()));
    window->buildCPreprint(QStringLiteral("C"), QString());
    enterCheckView(window);
    // A check that reordered the list: the CIF takes it as it comes.
    std::swap(window->refChecker->references[0], window->refChecker->references[1]);
    // Removed text is marked with del and new text with ins. This list holds less than the
    // checker's references, so the comparison of the CIF value below can tell the two sources
    // apart.
    const QString list = QStringLiteral("<p>Lee, C. <del style=\"background:#FFA07A;text-decoration:line-through;\">(1998)</del>"
                                        "<ins style=\"background:#E6FFE6;\">"
                                        "(1999)</ins>.</p><p>Zwoggins, A.</p>");
    window->refCheckResults(QStringLiteral("<p><b>The report</b></p>"), list,
                            {"data_paper _publ_section_comment"}, {"As Zwoggins (2001)" + redAnchor},
                            QStringLiteral("For related literature, see: Lee (1999)."));

    // The value comes from the checker's references in their swapped order, not from the HTML
    // list: the journals are there and the deleted (1998) is not.
    QCOMPARE(preprintPanes::cifValue(window, QStringLiteral("_publ_section_references")),
             QStringLiteral("Lee, C. (1999). <i>J. Phys.</i> <b>1</b>, 2--3.\n\n"
                            "Zwoggins, A. & Plimbley, B. (2001). <i>J. Chem.</i> <b>3</b>, 1--9."));
    // The differences of the online check are marks, not tag text.
    const QString shownList = preprintPanes::frameText(window, window->referencesFrame);
    QVERIFY2(!shownList.contains(QLatin1String("del")) && shownList.contains(QLatin1String("(1998)")),
             qPrintable(shownList));
    // find() leaves the cursor behind the match, and charFormat() gives the format of the
    // character before it, here the closing parenthesis inside del.
    QTextCursor deleted = window->textEditV->document()->find(QStringLiteral("(1998)"));
    QVERIFY(deleted.charFormat().fontStrikeOut());
    // A suspicious year is red and leads to no reference.
    QCOMPARE(links(window, window->commentFrame), QStringList{"bbr000:2005"});
    const QString log = window->logWindow->logText();
    QVERIFY(log.contains(QLatin1String("Reference checking")));
    QVERIFY(log.contains(QLatin1String("The preprint has been set as 'read only'")));
    QVERIFY(log.contains(QLatin1String("are highlighted in <font color=red>red</font> or <font color=blue>blue</font> "
                                       "in the preprint")));
    QVERIFY(log.contains(QLatin1String("unidentified journal names in the reference list will be highlighted")));
    QVERIFY(log.contains(QLatin1String("<p><b>The report</b></p>")));
    // Style C cites no uncited references in the text.
    QVERIFY(fixture.answers.asked.isEmpty());
    QVERIFY(window->textEditV->isReadOnly() && window->refCheckActive);
}

void CifeditRefResultsTest::emptyListChangesNothing()
{
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("paper.cif"), paperCif()));
    // The check view is not entered here, so the checker is given no references. That is the empty
    // list meant, not the empty second argument, which other tests pass too.
    window->buildCPreprint(QStringLiteral("E"), QString());
    const QString before = window->textEdit->toPlainText();
    // Style E would ask about the uncited sentence, but without a list neither the question nor a
    // change to the CIF may follow.
    window->refCheckResults(QString(), QString(), {"data_paper _publ_section_comment"}, {"x" + redAnchor},
                            QStringLiteral("For related literature, see: Lee (1999)."));
    QCOMPARE(window->textEdit->toPlainText(), before);
    QVERIFY(window->logWindow->logText().contains(QLatin1String("No reference list!")));
    QVERIFY(fixture.answers.asked.isEmpty());
}

void CifeditRefResultsTest::uncitedReferences_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QByteArray>("more");
    // The reply to the question about uncited references: 0 accepts, 1 declines.
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("value"); // of the style's item afterwards; empty: item absent
    QTest::addColumn<QString>("note");  // the message box after the write; empty: none
    const QString paragraph = QStringLiteral("For related literature, see: Lee (1999).");
    QTest::newRow("style E, item added after the data_ line") << "E" << QByteArray() << 0 << paragraph << "";
    QTest::newRow("style E, after the item's own sentence")
        << "E" << QByteArray("_publ_section_related_literature\n;\nSee also Qi (2000).\n;\n") << 0
        << "See also Qi (2000).\n\n" + paragraph << "";
    QTest::newRow("style E, declined") << "E" << QByteArray() << 1 << "" << "";
    // The item is looped with two values, so the write is refused and a message box reports it.
    // The value column plays no part in this row, because the test returns once the note is
    // compared.
    QTest::newRow("style EX, looped item cannot be written")
        << "EX" << QByteArray("loop_\n_publ_manuscript_text\n'one' 'two'\n") << 0 << "" << " Unable to write to _publ_manuscript_text.";
}

void CifeditRefResultsTest::uncitedReferences()
{
    QFETCH(QString, mode);
    QFETCH(QByteArray, more);
    QFETCH(int, answer);
    QFETCH(QString, value);
    QFETCH(QString, note);
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("paper.cif"), paperCif(more)));
    window->buildCPreprint(mode, QString());
    enterCheckView(window);
    fixture.answers.answers = {answer};
    // The tag after the year names the reference. It goes into the question and the CIF as it
    // stands; the log and the preprint show it as a link.
    window->refCheckResults(QString(), QString(), {}, {},
                            QStringLiteral("For related literature, see: Lee (1999)\\\\bbr002."));
    const QString dataName = mode == QLatin1String("E") ? QStringLiteral("_publ_section_related_literature")
                                                        : QStringLiteral("_publ_manuscript_text");
    QVERIFY(!fixture.answers.asked.isEmpty());
    QVERIFY(fixture.answers.asked.first().text.startsWith(
        QLatin1String("Reference list contains uncited references.\nWould you like to add them to the ")));
    QVERIFY(fixture.answers.asked.first().text.endsWith(QLatin1String("Lee (1999)\\\\bbr002.\"?\n")));
    if (!note.isEmpty()) {
        QCOMPARE(fixture.answers.asked.size(), 2);
        QCOMPARE(fixture.answers.asked.last().text, note);
        return;
    }
    QCOMPARE(fixture.answers.asked.size(), 1);
    if (value.isEmpty()) {
        // findDataname gives -1 for an absent item, so a declined offer must not leave even an
        // empty item behind.
        QCOMPARE(window->findDataname(QStringLiteral("BRELK"), dataName), -1);
        return;
    }
    // The table holds the paragraph without its tag, so the tag is put in here after (1999). An
    // earlier sentence with (2000) does not match and stays as it is.
    QCOMPARE(preprintPanes::cifValue(window, dataName), QString(value).replace(
                                                            QLatin1String("(1999)."), QLatin1String("(1999)\\\\bbr002.")));
    // Added beside the publication items, after the block's data_ line.
    if (more.isEmpty())
        QVERIFY(window->textEdit->toPlainText().startsWith(QLatin1String("data_paper\n\n") + dataName));
    // The log and the preprint show each citation tag as a blue link.
    QVERIFY(window->logWindow->logText().contains(
        QLatin1String("<p><b>The following has been added to the related literature (please check)</b></p><p>")));
    QVERIFY(links(window, window->relatedLitFrame).contains(QLatin1String("bbr002:bbr002")));
}

void CifeditRefResultsTest::checkFromTheCommandOffersUncitedReferences()
{
    // The whole way in style E: the check runs on the open CIF, its checked
    // list goes back into the CIF, and the reference nobody cites is offered
    // for the related literature.
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("paper.cif"), paperCif()));
    window->buildCPreprint(QStringLiteral("E"), QString());
    // Has to be set before the action is triggered, as the options dialog opens in the course of
    // it. Sorting is off to keep the order of the CIF, which the last comparison relies on, and
    // the online check is off so that the test needs no service.
    fixture.answers.onDialog = [](QDialog *dialog) {
        auto *options = qobject_cast<RefOptFm *>(dialog);
        options->sortBox->setChecked(false);
        options->onlineBox->setChecked(false);
        options->emitOpt();
        return options->result();
    };
    fixture.answers.answers = {0};
    window->checkRefsAction->trigger();
    // The question may come after trigger() has returned, so the event loop runs until one has
    // been recorded, for five seconds at most by default. Only then can first() be called.
    QTRY_VERIFY(!fixture.answers.asked.isEmpty());
    QVERIFY2(fixture.answers.asked.first().text.contains(QLatin1String("Lee")),
             qPrintable(fixture.answers.asked.first().text));
    const QString related = preprintPanes::cifValue(window, QStringLiteral("_publ_section_related_literature"));
    QVERIFY2(related.startsWith(QLatin1String("For related literature, see:")) && related.contains("Lee"),
             qPrintable(related));
    // With sorting off the list comes back in the order paperCif wrote it, still with an empty
    // line between the entries.
    QCOMPARE(preprintPanes::cifValue(window, QStringLiteral("_publ_section_references")),
             QStringLiteral("Zwoggins, A. & Plimbley, B. (2001). <i>J. Chem.</i> <b>3</b>, 1--9.\n\n"
                            "Lee, C. (1999). <i>J. Phys.</i> <b>1</b>, 2--3."));
}

KESTROW_TEST(CifeditRefResultsTest)
#include "cifeditrefresultstest.moc"
