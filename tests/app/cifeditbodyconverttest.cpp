/*
 * Checks how the text of a paper moves from the classic _publ_section_ items into the body loop,
 * and how an existing body is recast into the six sections of a research communication. openShort
 * loads a CIF without converting it; a test then starts the conversion itself through
 * buildCPreprint or reformatTrovBody, answers the page that may come up, and reads the loop back
 * with bodyRows. The answer on the choice page also becomes a stored preference, which decides
 * whether later builds ask. The planning of the six sections is tested by itself, without a
 * window.
 */
#include "app/cifedit.h"
#include "app/webdialog.h"
#include "dialogs/ciftextedit.h"
#include "dialogs/logform.h"

#include "testrunner.h"
#include "windowfixture.h"

#include <QTest>
#include <QWebFrame>
#include <QWebPage>
#include <QWebView>

namespace
{

// All three items hold real text, so a build has something to ask about; an item with only "?"
// raises no question.
const QByteArray classic = "_publ_section_comment\n;\nThe comment.\n;\n"
                           "_publ_section_exptl_prep 'Made in water.'\n"
                           "_publ_section_exptl_refinement 'H atoms riding.'\n";

// The rows of the CIF's body loop as element|title|contents.
QStringList bodyRows(cifedit *window)
{
    const CifDataItem item = window->getCifData(QStringLiteral("BRELK"), QStringLiteral("_publ_body_title"),
                                                QStringLiteral("_publ_body_contents"), QString(), 1, 1, 0);
    // A CIF without a body loop gives an empty list, which the tests use as the sign that nothing
    // was converted.
    if (!item.looped)
        return {};
    const CifLoop loop(item, QString());
    QStringList rows;
    // The columns are asked for by name, so the rows come as element, title, contents whatever
    // their order in the CIF. Each row is a copy, which lets the values be changed in place.
    for (QStringList row : loop.getRows({QStringLiteral("_publ_body_element"), QStringLiteral("_publ_body_title"),
                                         QStringLiteral("_publ_body_contents")},
                                        QStringList(), 0)) {
        // Line breaks and runs of spaces become single spaces, so the way long text was wrapped
        // when written does not affect a comparison.
        for (QString &value : row)
            value = value.simplified();
        rows << row.join(QLatin1Char('|'));
    }
    return rows;
}

// A window on the CIF, loaded in the short-communication style (which
// converts nothing), so that the test's own build does the conversion.
cifedit *openShort(windowFixture &fixture, const QByteArray &cif)
{
    // The fragment is set between the heading data_b and a cell item, so it has to end with a line
    // break and must not bring a heading of its own.
    return fixture.open(fixture.file(QStringLiteral("b.cif"), "data_b\n" + cif + "_cell_length_a 5\n" +
                                                                  shortCommunication));
}

// The conversion puts this sentence in front of any refinement text: "H atoms riding." becomes
// this sentence, a space and "H atoms riding."
const QString refinementIntro =
    QStringLiteral("Crystal data, data collection and structure refinement details are summarized in Table 1.");

} // namespace

// The classic text sections carried into the body loop before a build, and
// a research communication's body rewritten into its six sections.
class CifeditBodyConvertTest : public QObject
{
    Q_OBJECT

private slots:
    void defaultRowsByStyle_data();
    void defaultRowsByStyle();
    void classicTextAsksFirst_data();
    void classicTextAsksFirst();
    void rowsAppendedToAnExistingBody_data();
    void rowsAppendedToAnExistingBody();
    void choicePageAnswers_data();
    void choicePageAnswers();
    void researchPlan_data();
    void researchPlan();
    void researchConversionWritten_data();
    void researchConversionWritten();
};

void CifeditBodyConvertTest::defaultRowsByStyle_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QStringList>("rows");
    // The question mark is the CIF sign for an unknown value and marks a section still to be
    // written. Refinement is the one row that starts with real text.
    const QStringList full{"section|Introduction|?", "section|Experimental|?",
                           "subsection|Synthesis and crystallization|?", "subsection|Refinement|" + refinementIntro,
                           "section|Results and discussion|?"};
    QTest::newRow("C") << "C" << full;
    QTest::newRow("CB") << "CB" << full;
    QTest::newRow("EE") << "EE"
                        << QStringList{"section|Chemical context|?",        "section|Structural commentary|?",
                                       "section|Supramolecular features|?", "section|Database survey|?",
                                       "section|Synthesis and crystallization|?",
                                       "section|Refinement|" + refinementIntro};
    // An empty list stands for no body loop at all, so here the classic item is expected to stay
    // in the CIF.
    QTest::newRow("E") << "E" << QStringList();
    QTest::newRow("EX") << "EX" << QStringList();
}

// A CIF without a body loop or classic text gets the style's default
// sections, without a question; E and EX keep their text out of a body.
void CifeditBodyConvertTest::defaultRowsByStyle()
{
    QFETCH(QString, mode);
    QFETCH(QStringList, rows);
    windowFixture fixture;
    cifedit *window = openShort(fixture, "_publ_section_comment ?\n");
    window->buildCPreprint(mode, QString());
    QCOMPARE(bodyRows(window), rows);
    QVERIFY(fixture.answers.dialogsRun.isEmpty());
    // A classic item that held nothing goes with the conversion.
    QCOMPARE(window->textEdit->toPlainText().contains(QLatin1String("_publ_section_comment")), rows.isEmpty());
}

// The page answers 2 for this once, 1 for always, 0 for not now and -1 for never. Only 1 and -1
// are kept as a preference; the other two leave it at 0, so the user can be asked again.
void CifeditBodyConvertTest::classicTextAsksFirst_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("converted");
    QTest::addColumn<int>("preference");
    QTest::newRow("convert this time") << 2 << true << 0;
    QTest::newRow("convert always") << 1 << true << 1;
    QTest::newRow("not now") << 0 << false << 0;
    QTest::newRow("never") << -1 << false << -1;
}

// Text of the classic items moves into the body only when the choice page
// (or the stored preference) says so; the answer is kept as the preference.
void CifeditBodyConvertTest::classicTextAsksFirst()
{
    QFETCH(int, answer);
    QFETCH(bool, converted);
    QFETCH(int, preference);
    windowFixture fixture;
    cifedit *window = openShort(fixture, classic);
    fixture.answers.onDialog = [answer](QDialog *) { return answer; };
    window->buildCPreprint(QStringLiteral("C"), QString());
    QCOMPARE(fixture.answers.dialogsRun, QStringList{"webDialog"});
    // The preference is checked in the window and in the stored settings, since the answer has to
    // outlast this window.
    QCOMPARE(window->convertPreference, preference);
    QCOMPARE(cifeditSettings::prefsConvert(), preference);
    const QString text = window->textEdit->toPlainText();
    QCOMPARE(text.contains(QLatin1String("_publ_section_comment")), !converted);
    // The preparation goes to the synthesis subsection, the refinement text behind the standard
    // sentence, and the comment to the results. The introduction has no classic counterpart here
    // and stays open.
    if (converted)
        QCOMPARE(bodyRows(window),
                 QStringList({"section|Introduction|?", "section|Experimental|?",
                              "subsection|Synthesis and crystallization|Made in water.",
                              "subsection|Refinement|" + refinementIntro + " H atoms riding.",
                              "section|Results and discussion|The comment."}));
    else
        QVERIFY(bodyRows(window).isEmpty());
    // The next build asks again only when the answer was "not now".
    fixture.answers.dialogsRun.clear();
    // After 1 or -1 the preference answers. After 2 the preference is 0 as well, but the classic
    // items are gone and nothing is left to ask about. Only after 0 are both the text and the
    // question still there.
    window->buildCPreprint(QStringLiteral("C"), QString());
    QCOMPARE(fixture.answers.dialogsRun.size(), answer == 0 ? 1 : 0);
}

void CifeditBodyConvertTest::rowsAppendedToAnExistingBody_data()
{
    QTest::addColumn<QByteArray>("cif");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QStringList>("added");
    QTest::addColumn<QStringList>("kept"); // classic items left in the CIF
    const QByteArray comment = "_publ_section_comment 'A remark.'\n";
    const QByteArray experimental = "_publ_section_exptl_prep 'Made.'\n_publ_section_exptl_refinement 'Riding.'\n";
    QTest::newRow("comment, C") << comment << "C" << QStringList{"section|Comment|A remark."} << QStringList();
    // The same comment gets another title in this style, because its place among the research
    // sections is the structural commentary.
    QTest::newRow("comment, EE") << comment << "EE" << QStringList{"section|Structural commentary|A remark."}
                                 << QStringList();
    // The two subsections need a section above them, so an open Experimental row is added first
    // although no classic item supplies its text.
    QTest::newRow("experimental texts, C")
        << experimental << "C"
        << QStringList{"section|Experimental|?", "subsection|Synthesis and crystallization|Made.",
                       "subsection|Refinement|" + refinementIntro + " Riding."}
        << QStringList();
    // With a manuscript text in the CIF only the comment moves; the two experimental items are
    // neither turned into rows nor removed.
    QTest::newRow("manuscript text keeps the experimental items")
        << comment + experimental + "_publ_manuscript_text 'Text.'\n" << "C" << QStringList{"section|Comment|A remark."}
        << QStringList{"_publ_section_exptl_prep", "_publ_section_exptl_refinement"};
}

// Rows for the classic texts are appended after the existing sections,
// whose empty values are written anew as ".".
void CifeditBodyConvertTest::rowsAppendedToAnExistingBody()
{
    QFETCH(QByteArray, cif);
    QFETCH(QString, mode);
    QFETCH(QStringList, added);
    QFETCH(QStringList, kept);
    windowFixture fixture;
    cifedit *window = openShort(fixture, cif + "loop_\n_publ_body_element\n_publ_body_title\n_publ_body_contents\n"
                                               "section Intro ?\n");
    // The preference for always converting is set directly, so the build goes ahead without
    // opening the choice page.
    window->convertPreference = 1;
    window->buildCPreprint(mode, QString());
    QCOMPARE(bodyRows(window), QStringList{"section|Intro|."} + added);
    // An item is found exactly when the row lists it as kept. This catches text left behind after
    // the move as well as text removed without one.
    for (const char *name : {"_publ_section_comment", "_publ_section_exptl_prep", "_publ_section_exptl_refinement"})
        QCOMPARE(window->findDataname(QStringLiteral("b"), QLatin1String(name)) >= 0,
                 kept.contains(QLatin1String(name)));
    // Done once: the next build appends nothing.
    window->buildCPreprint(mode, QString());
    // The one extra row is Intro, which was there before. A second run that appended again would
    // exceed this count.
    QCOMPARE(bodyRows(window).size(), added.size() + 1);
}

void CifeditBodyConvertTest::choicePageAnswers_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("answer");
    QTest::newRow("always") << "always" << 1;
    QTest::newRow("once") << "once" << 2;
    QTest::newRow("later") << "later" << 0;
    QTest::newRow("never") << "never" << -1;
}

// The shipped choice page ends the dialog with the answer of each button.
void CifeditBodyConvertTest::choicePageAnswers()
{
    QFETCH(QString, button);
    QFETCH(int, answer);
    windowFixture fixture;
    cifedit *window = openShort(fixture, classic);
    // The button must exist before it can be clicked, hence the wait. The click makes the page end
    // the dialog, and the result it set is passed on as the answer, so the code is tested as the
    // page sends it.
    fixture.answers.onDialog = [button](QDialog *dialog) {
        QWebFrame *frame = static_cast<webDialog *>(dialog)->view()->page()->mainFrame();
        const QString find = QStringLiteral("document.getElementById('%1') != null").arg(button);
        testwaits::until([frame, &find] { return frame->evaluateJavaScript(find).toBool(); });
        frame->evaluateJavaScript(QStringLiteral("document.getElementById('%1').click()").arg(button));
        return dialog->result();
    };
    QCOMPARE(window->askBodyConversion(), answer);
}

// The plan is 0 when the body can stay as it is, 1 when some text has no place among the six
// sections and 2 when new rows were made. Only plan 2 comes with rows.
void CifeditBodyConvertTest::researchPlan_data()
{
    QTest::addColumn<QStringList>("body"); // element|title|contents
    QTest::addColumn<QString>("comment");
    QTest::addColumn<int>("plan");
    QTest::addColumn<QStringList>("rows"); // element|title|contents
    QTest::newRow("the six sections") << QStringList{"section|Chemical context|a", "section|Structural commentary|b",
                                                     "section|Supramolecular features|c", "section|Database survey|d",
                                                     "section|Synthesis and crystallization|e",
                                                     "section|Refinement details|f"}
                                      << "" << 0 << QStringList();
    QTest::newRow("a comment alone") << QStringList{"section|Comment|a"} << "" << 0 << QStringList();
    // In the case below, the introduction becomes the chemical context, the results become the
    // structural commentary, and the two experimental subsections rise to sections. The sections
    // without a source are added as open ones.
    const QStringList full{"section|Introduction|intro", "section|Experimental|?",
                           "subsection|Synthesis and crystallization|made", "subsection|Refinement|refined",
                           "section|Results and discussion|results"};
    QTest::newRow("a full paper's body")
        << full << "" << 2
        << QStringList{"section|Chemical context|intro",        "section|Structural commentary|results",
                       "section|Supramolecular features|?",     "section|Database survey|?",
                       "section|Synthesis and crystallization|made", "section|Refinement details|refined"};
    // The new layout has no section for text that stands directly under Experimental. The plan is
    // then 1 with no rows at all, rather than a conversion that drops the text.
    QTest::newRow("experimental text of its own: unplaced")
        << QStringList{"section|Introduction|intro", "section|Experimental|own text"} << "" << 1 << QStringList();
    QTest::newRow("conclusions with text: unplaced")
        << QStringList{"section|Introduction|i", "section|Conclusions|c"} << "" << 1 << QStringList();
    QTest::newRow("conclusions without text are left out")
        << QStringList{"section|Introduction|i", "section|Conclusions|?"} << "" << 2
        << QStringList{"section|Chemical context|i",           "section|Structural commentary|?",
                       "section|Supramolecular features|?",    "section|Database survey|?",
                       "section|Synthesis and crystallization|?", "section|Refinement details|?"};
    // The results text becomes the structural commentary, with their subsection kept below it.
    // Discussion turns into a further subsection under its own title, and the comment follows
    // under a title asking for a change. The paragraph row and the untouched template row do not
    // come back.
    QTest::newRow("results with subsections, discussion and the comment")
        << QStringList{"section|Results|r", "subsection|Hydrogen bonding|h", "section|Discussion|d",
                       "paragraph|Dropped|x", "section|(section title)|(type here to add)"}
        << "the comment" << 2
        << QStringList{"section|Chemical context|?",
                       "section|Structural commentary|r",
                       "subsection|Hydrogen bonding|h",
                       "subsection|Discussion|d",
                       "subsection|publ_section_comment (please ammend)|the comment",
                       "section|Supramolecular features|?",
                       "section|Database survey|?",
                       "section|Synthesis and crystallization|?",
                       "section|Refinement details|?"};
    // The subsection stays with the introduction and moves along under the chemical context, so
    // the section of the same name remains open. Nothing else claims the structural commentary
    // here, so the comment becomes its text directly and needs no subsection.
    QTest::newRow("supramolecular under the introduction joins it")
        << QStringList{"section|Introduction|i", "subsection|Supramolecular features|s"} << "the comment" << 2
        << QStringList{"section|Chemical context|i",           "subsection|Supramolecular features|s",
                       "section|Structural commentary|the comment", "section|Supramolecular features|?",
                       "section|Database survey|?",            "section|Synthesis and crystallization|?",
                       "section|Refinement details|?"};
}

// The placing of body rows into the six sections, by the worked examples.
void CifeditBodyConvertTest::researchPlan()
{
    QFETCH(QStringList, body);
    QFETCH(QString, comment);
    QFETCH(int, plan);
    QFETCH(QStringList, rows);
    QList<QStringList> bodyRows;
    for (const QString &row : body) {
        const QStringList parts = row.split(QLatin1Char('|'));
        // The rows are written as element, title, contents for reading, but the planner takes
        // title, contents, element. The rows it returns are already in the written order and are
        // joined as they are.
        bodyRows.append({parts.at(1), parts.at(2), parts.at(0)});
    }
    QList<QStringList> newRows;
    // The plan is compared first, so a wrong plan number is reported before any difference in the
    // rows.
    QCOMPARE(cifedit::planResearchBody(bodyRows, true, comment, QString(), QString(), &newRows), plan);
    QStringList written;
    for (const QStringList &row : qAsConst(newRows))
        written << row.join(QLatin1Char('|'));
    QCOMPARE(written, rows);
}

void CifeditBodyConvertTest::researchConversionWritten_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("outcome"); // "looks OK", "notice", "converted" or "kept"
    // The results title carries markup with a script attribute, to see what reaches the page. The
    // section must still be recognised as the results and placed accordingly.
    const QByteArray full = "loop_\n_publ_body_element\n_publ_body_title\n_publ_body_contents\n"
                            "section Introduction intro\nsection 'Results <img src=x onerror=Kestrow.done(1)>' "
                            "results\n";
    QTest::newRow("converted") << full << 1 << "converted";
    QTest::newRow("kept") << full << 0 << "kept";
    // This loop has no element column. A comment as the only section is acceptable as it stands,
    // so no page opens and the answer of 1 is never asked for.
    QTest::newRow("looks OK") << QByteArray("loop_\n_publ_body_title\n_publ_body_contents\nComment c\n") << 1
                              << "looks OK";
    // Conclusions with text cannot be placed, so the page only informs. The answer is 1 all the
    // same, to show that confirming a notice changes nothing.
    QTest::newRow("notice") << QByteArray("loop_\n_publ_body_title\n_publ_body_contents\nConclusions c\n") << 1
                            << "notice";
}

// Only the user's consent on the conversion page rewrites the body and
// takes the classic items out; the page shows the CIF's text without any
// attribute that could run script.
void CifeditBodyConvertTest::researchConversionWritten()
{
    QFETCH(QByteArray, body);
    QFETCH(int, answer);
    QFETCH(QString, outcome);
    windowFixture fixture;
    cifedit *window = openShort(fixture, "_publ_section_comment 'The comment.'\n" + body);
    const QString before = window->textEdit->toPlainText();
    QString page;
    // The page's HTML is copied while the dialog is still open. Where no dialog runs, page stays
    // empty.
    fixture.answers.onDialog = [answer, &page](QDialog *dialog) {
        page = static_cast<webDialog *>(dialog)->view()->page()->mainFrame()->toHtml();
        return answer;
    };
    // Called directly and not through a build, so the default sections and the question about
    // classic text do not come into play.
    window->reformatTrovBody(QStringLiteral("EE"));
    if (outcome == QLatin1String("looks OK")) {
        QVERIFY(fixture.answers.dialogsRun.isEmpty());
        QVERIFY(window->logWindow->logText().contains(QLatin1String("looks OK")));
    } else if (outcome == QLatin1String("notice")) {
        QVERIFY(page.contains(QLatin1String("Publication requirements for Zuna E research communications")));
    } else {
        QVERIFY(page.contains(QLatin1String("Conversion to Zuna E research communications")));
        // The structural commentary is section 2 and the comment its first subsection, which gives
        // the number 2.1. The preview therefore shows the rows in the order in which they would be
        // written.
        QVERIFY(page.contains(QLatin1String("<b>2.1. publ_section_comment (please ammend)</b>")));
        // The title came from the CIF with an onerror attribute; the page must not contain it in
        // any form, not even as visible text.
        QVERIFY(!page.contains(QLatin1String("onerror")));
    }
    // In the three other outcomes the text has to be exactly as before, blank lines included, and
    // the checks of the new body are skipped.
    if (outcome != QLatin1String("converted")) {
        QCOMPARE(window->textEdit->toPlainText(), before);
        return;
    }
    // The marked-up title is replaced by the section's standard one, while its contents are kept.
    // The comment appears once as a subsection, and the check below makes sure that its classic
    // item is gone.
    QCOMPARE(bodyRows(window),
             QStringList({"section|Chemical context|intro", "section|Structural commentary|results",
                          "subsection|publ_section_comment (please ammend)|The comment.",
                          "section|Supramolecular features|?", "section|Database survey|?",
                          "section|Synthesis and crystallization|?", "section|Refinement details|?"}));
    QVERIFY(!window->textEdit->toPlainText().contains(QLatin1String("_publ_section_comment")));
}

KESTROW_TEST(CifeditBodyConvertTest)
#include "cifeditbodyconverttest.moc"
