/*
 * Checks the reference layer that reads a paper's reference list from a CIF document, numbers and
 * sorts the entries, adds or replaces built-in citations, and writes changes back to the text. The
 * fixture binds that layer to a text document; a test then calls one operation and looks at the
 * records in paperRefs, the document, the message log, or several of these. Records and document
 * are separate state: some tests fill paperRefs by hand to start from an already checked
 * reference. The full check reports its end by a signal, so that test has to wait for it.
 */
#include "answeringprompter.h"
#include "dialogs/logform.h"
#include "paper/kestrowrefs.h"
#include "refs/trovrefs.h"
#include "testrunner.h"

#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>
#include <QWidget>

namespace
{

// A reference layer bound to a document of CIF text.
struct RefsFixture {
    // The text is set before the document is bound and its data blocks are read, so the blocks
    // describe the text passed in. A test that changes the document later must fetch them again.
    explicit RefsFixture(const QString &text)
    {
        document.setPlainText(text);
        refs.setTextEdit(&document);
        refs.datablocks = refs.getDatablocks();
    }
    // Gives the ids in the order of the records, so a comparison checks both numbering and
    // sorting.
    QStringList ids() const
    {
        QStringList all;
        for (const CifReference &reference : refs.paperRefs)
            all.append(reference.id);
        return all;
    }
    // The references as the parser received them.
    QStringList typed() const
    {
        QStringList all;
        for (const CifReference &reference : refs.paperRefs)
            all.append(reference.originalText);
        return all;
    }
    // Members are built in this order and destroyed in reverse. The references hold the addresses
    // of the other two and therefore have to come last.
    QWidget owner;
    QTextDocument document;
    kestrowRefs refs{&owner};
};

// A small paper whose reference list is the text field of the item.
QString paper(const QString &list, const QString &item = QStringLiteral("_publ_section_references"))
{
    // The list stands between lines beginning with a semicolon, the CIF form of a text field.
    // Another item follows it, so reading past the end of the field would show up as an extra
    // reference.
    return "data_paper\n_publ_section_title 'A title'\n" + item + "\n;\n" + list + "\n;\n_cell_length_a 5.0\n";
}

// The result depends on nothing but the arguments, so two calls for the same name and year give
// identical references. The volume is the year modulo 90: 2001 gives 21.
QString dated(const QString &surname, int year)
{
    return surname + ", A. (" + QString::number(year) + "). <i>J. Chem.</i> <b>" + QString::number(year % 90) +
           "</b>, 1--9.";
}

} // namespace

class KestrowRefsTest : public QObject
{
    Q_OBJECT

private slots:
    void readList_data();
    void readList();
    void builtInCitations_data();
    void builtInCitations();
    void toggleVersions_data();
    void toggleVersions();
    void toggleRefusals_data();
    void toggleRefusals();
    void removeMarkers_data();
    void removeMarkers();
    void fullCheckHandsOverOptions();
};

// Mode 0 keeps the order of the list and mode 1 sorts it. Ids are given after sorting, so they run
// upwards in both modes.
void KestrowRefsTest::readList_data()
{
    QTest::addColumn<QString>("cif");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<QStringList>("typed");

    const QString a = dated("Abc", 1990), b = dated("Ab", 2020), c = dated("Clark", 2001);
    QTest::newRow("line of blanks separates") << paper(a + "\n   \n" + c) << 0 << QStringList{"bbr001", "bbr002"}
                                              << QStringList{a, c};
    // An indented line continues the reference above it, whereas an unindented one starts a new
    // reference, as the next row shows. The indent of three blanks reaches the parser as two.
    QTest::newRow("two lines, indented continuation")
        << paper("Clark, A. &\n   Lee, B. (2001). <i>J. Chem.</i> <b>3</b>, 1--9.") << 0 << QStringList{"bbr001"}
        << QStringList{"Clark, A. &\n  Lee, B. (2001). <i>J. Chem.</i> <b>3</b>, 1--9."};
    QTest::newRow("one reference a line")
        << paper(a + "\n" + c) << 0 << QStringList{"bbr001", "bbr002"} << QStringList{a, c};
    QTest::newRow("runs of empty lines") << paper(a + "\n\n\n\n\n\n\n" + c) << 0 << QStringList{"bbr001", "bbr002"}
                                         << QStringList{a, c};

    // Three undated references among ten dated ones.
    QStringList list, ids, typed;
    int n = 0;
    // Indexes 1, 5 and 9 are undated and share the id bbr000. They use up no number, so the ten
    // dated ones run from bbr001 to bbr010 without a gap.
    for (int index = 0; index < 13; ++index) {
        const bool undated = index % 4 == 1;
        const QString reference = undated ? "Nobody, X. Unpublished work " + QString::number(index) + "."
                                          : dated("Smith" + QString(QChar('a' + index)), 1980 + index);
        list.append(reference);
        typed.append(reference);
        ids.append(undated ? QStringLiteral("bbr000") : QStringLiteral("bbr%1").arg(++n, 3, 10, QLatin1Char('0')));
    }
    QTest::newRow("undated ones carry bbr000") << paper(list.join("\n\n")) << 0 << ids << typed;

    // The name decides before the year: Ab (2020) comes ahead of Abc (1990), though the older year
    // and the order typed both speak for Abc.
    QTest::newRow("sorted: Ab before Abc whatever the years")
        << paper(a + "\n\n" + b) << 1 << QStringList{"bbr001", "bbr002"} << QStringList{b, a};
    // Sorting must not merge equal entries, and each of the two gets an id of its own.
    QTest::newRow("sorted: identical ones both stay")
        << paper(c + "\n\n" + a + "\n\n" + c) << 1 << QStringList{"bbr001", "bbr002", "bbr003"}
        << QStringList{a, c, c};
    QTest::newRow("mmCIF name") << paper(c, "_publ.section_references") << 0 << QStringList{"bbr001"}
                                << QStringList{c};
    QTest::newRow("null list") << "data_paper\n_publ_section_references ?\n" << 0 << QStringList() << QStringList();
    QTest::newRow("no list") << "data_paper\n_cell_length_a 5.0\n" << 0 << QStringList() << QStringList();
}

void KestrowRefsTest::readList()
{
    QFETCH(QString, cif);
    QFETCH(int, mode);
    QFETCH(QStringList, ids);
    QFETCH(QStringList, typed);
    RefsFixture fixture(cif);
    fixture.refs.paperRefs.append(CifReference()); // a read never keeps an earlier list
    fixture.refs.getReferences(mode, QStringList());
    QCOMPARE(fixture.typed(), typed);
    QCOMPARE(fixture.ids(), ids);
    // An undated reference is kept in the list, but the log has to say that its year was not
    // found.
    if (ids.contains("bbr000"))
        QVERIFY(fixture.refs.messageLog->logText().contains("Reference year not found:Nobody, X."));
}

// Each answer is the index of the button chosen, 0 for Yes and 1 for No. The value -1 in the
// column "replaced" means that no record may hold the built-in text.
void KestrowRefsTest::builtInCitations_data()
{
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<int>("questions");
    // Index of the record that must hold the built-in citation's text
    // afterwards, and the number of records.
    QTest::addColumn<int>("replaced");
    QTest::addColumn<int>("count");

    const QString clark = dated("Clark", 2001);
    const QString oldRefine = "Orsvik, G. M. (2008). <i>Zuna Cryst. Sect. A</i> <b>64</b>, 112--122. SHELX.";
    const QString placeholder = "Halven, K. (2018). Kestrow, in preparation.";
    QTest::newRow("own paper added last") << QStringList{clark} << QStringList{"addHalven"} << QList<int>() << 0 << 1
                                          << 2;
    // A dated paper by the same author counts as the citation already being there, so nothing is
    // added even though its text differs from the built-in one.
    QTest::newRow("own paper already cited") << QStringList{clark, dated("Halven", 2015)} << QStringList{"addHalven"}
                                             << QList<int>() << 0 << -1 << 2;
    QTest::newRow("placeholder of own paper corrected")
        << QStringList{clark, placeholder} << QStringList{"correctHalven"} << QList<int>() << 0 << 1 << 2;
    // With both options given, the placeholder is neither replaced nor joined by a second entry.
    QTest::newRow("placeholder kept when adding") << QStringList{clark, placeholder}
                                                  << QStringList{"addHalven", "correctHalven"} << QList<int>() << 0
                                                  << -1 << 2;
    QTest::newRow("refinement citation replaced on Yes")
        << QStringList{clark, oldRefine} << QStringList{"correctOrsvik"} << QList<int>{0} << 1 << 1 << 2;
    QTest::newRow("refinement citation kept on No")
        << QStringList{oldRefine} << QStringList{"correctOrsvik"} << QList<int>{1} << 1 << -1 << 1;
    // With two possible references there is no telling which one to replace, so both stay and the
    // user is not asked.
    QTest::newRow("two candidates: nothing asked")
        << QStringList{oldRefine, "Orsvik, G. M. (1997). SHELXL. Program."} << QStringList{"correctOrsvik"}
        << QList<int>() << 0 << -1 << 2;
    QTest::newRow("no options: nothing changed") << QStringList{oldRefine, placeholder} << QStringList()
                                                 << QList<int>() << 0 << -1 << 2;
}

void KestrowRefsTest::builtInCitations()
{
    QFETCH(QStringList, list);
    QFETCH(QStringList, options);
    QFETCH(QList<int>, answers);
    QFETCH(int, questions);
    QFETCH(int, replaced);
    QFETCH(int, count);
    // The answers are set before the list is read, because the question comes up inside
    // getReferences. Questions are recorded too, so one that should not have been asked is
    // noticed.
    answeringPrompter answering;
    answering.answers = answers;
    RefsFixture fixture(paper(list.join("\n\n")));
    fixture.refs.getReferences(0, options);
    QCOMPARE(answering.asked.size(), questions);
    if (questions)
        QVERIFY(answering.asked.first().text.startsWith("Replace Orsvik"));
    QCOMPARE(fixture.refs.paperRefs.size(), count);
    for (int index = 0; index < count; ++index) {
        const CifReference &reference = fixture.refs.paperRefs.at(index);
        const QString builtIn = options.contains("correctOrsvik") ? fixture.refs.refinementCitation.text
                                                                  : fixture.refs.ownPaperCitation.text;
        // The equality must hold at the expected index and fail at all the others, so a citation
        // written to the wrong record, or to two of them, is caught as well.
        QCOMPARE(reference.text == builtIn, index == replaced);
        // An added citation is parsed like any other; a replaced one keeps
        // the built-in text in every rendering.
        const QString marked = options.contains("addHalven") && index == replaced
                                   ? fixture.refs.refChecker->parseRef(builtIn).markedText
                                   : builtIn;
        QCOMPARE(reference.markedText == marked, index == replaced);
    }
    // The added citation takes the next free number after the references that were read.
    if (options == QStringList{"addHalven"} && replaced == 1)
        QCOMPARE(fixture.refs.paperRefs.last().id, QStringLiteral("bbr002"));
}

// Writing back has to find the list under either name of the item, the core one and the mmCIF one
// with a dot.
void KestrowRefsTest::toggleVersions_data()
{
    QTest::addColumn<QString>("item");
    QTest::newRow("core CIF") << "_publ_section_references";
    QTest::newRow("mmCIF") << "_publ.section_references";
}

void KestrowRefsTest::toggleVersions()
{
    QFETCH(QString, item);
    const QString typed = "Clark, A. (2001). J. Chem. 3, 1-9.";
    const QString corrected = "Clark, A. (2001). <i>J. Chem.</i> <b>3</b>, 1--9.";
    const QString other = "\\\\bb002 Lee, B. (1999). <i>J. Phys.</i> <b>1</b>, 2--3.";
    RefsFixture fixture(paper("\\\\bb001 " + typed + "\n \n" + other, item));
    // The records are filled by hand, with bbr002 ahead of bbr001, so a lookup by position instead
    // of by id would change the wrong reference. The document uses the shorter tag bb001 for the
    // record bbr001.
    CifReference checked;
    checked.id = "bbr001";
    checked.text = checked.originalText = typed;
    checked.correctedText = corrected;
    fixture.refs.paperRefs = {CifReference(), checked};
    fixture.refs.paperRefs[0].id = "bbr002";

    QCOMPARE(fixture.refs.toggleRefVersion("bbr001"), "\\\\bb001 " + corrected);
    QCOMPARE(fixture.refs.paperRefs.at(1).text, corrected);
    // Only the chosen reference changes. The separating line, typed with a blank in it, is written
    // back empty, and the other entry keeps its tag and text.
    QVERIFY(fixture.document.toPlainText().contains(item + "\n;\n\\\\bb001 " + corrected + "\n\n" + other + "\n;"));
    // A second call returns to the typed text, which works because originalText is kept apart from
    // the current text.
    QCOMPARE(fixture.refs.toggleRefVersion("bbr001"), "\\\\bb001 " + typed);
    QVERIFY(fixture.document.toPlainText().contains("\\\\bb001 " + typed + "\n\n" + other));
    QVERIFY(!fixture.refs.messageLog->logText().contains("Unable to find"));
}

// The messages name a reference by its number alone, without the letters bbr.
void KestrowRefsTest::toggleRefusals_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("corrected");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown id") << "bbr007" << "Clark (2001)." << "Unable to locate reference 007";
    QTest::newRow("no corrected text") << "bbr001" << "" << "No other version of reference 001 to switch to";
}

void KestrowRefsTest::toggleRefusals()
{
    QFETCH(QString, id);
    QFETCH(QString, corrected);
    QFETCH(QString, message);
    const QString cif = paper("\\\\bb001 Clark, A. (2001). J. Chem. 3, 1-9.");
    RefsFixture fixture(cif);
    CifReference checked;
    checked.id = "bbr001";
    checked.text = checked.originalText = "Clark, A. (2001). J. Chem. 3, 1-9.";
    checked.correctedText = corrected;
    fixture.refs.paperRefs = {checked};
    // A refusal returns an empty string and must leave both the record and the document exactly as
    // they were. The reason appears only in the log.
    QCOMPARE(fixture.refs.toggleRefVersion(id), QString());
    QCOMPARE(fixture.refs.paperRefs.first().text, checked.text);
    QCOMPARE(fixture.document.toPlainText(), cif);
    QVERIFY(fixture.refs.messageLog->logText().contains(message));
}

void KestrowRefsTest::removeMarkers_data()
{
    QTest::addColumn<bool>("inHouse");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // Covers markers with three and four digits, a scheme marker before a full stop, and a tag at
    // the start of a reference. The three blanks after that tag have to go with it, or the
    // reference would begin with an indent.
    const QString marked = "_publ_section_comment\n;\nAs Clark (2001)\\\\bbr9001 and Lee (1999)\\\\bbr002 "
                           "show\\\\sch1.\n;\n_publ_section_references\n;\n\\\\bb001   Clark, A. (2001).\n;\n";
    QTest::newRow("in house") << true << marked
                              << "_publ_section_comment\n;\nAs Clark (2001) and Lee (1999) show.\n;\n"
                                 "_publ_section_references\n;\nClark, A. (2001).\n;\n";
    QTest::newRow("outside house mode") << false << marked << marked;
}

void KestrowRefsTest::removeMarkers()
{
    QFETCH(bool, inHouse);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    RefsFixture fixture("data_paper\n" + text);
    // Markers are removed only in house mode. Outside it the same call must leave the text
    // untouched, as the second row expects.
    fixture.refs.inHouseMode = inHouse;
    fixture.refs.removeBbrTags();
    QCOMPARE(fixture.document.toPlainText(), "data_paper\n" + expected);
}

void KestrowRefsTest::fullCheckHandsOverOptions()
{
    // The comment section cites Clark (2001), which is what lets the check mark the only reference
    // as cited.
    RefsFixture fixture(paper(dated("Clark", 2001)) + "_publ_section_comment\n;\nAs Clark (2001) showed.\n;\n");
    // The spy has to be connected before the check starts, or a signal sent during the call would
    // be missed.
    QSignalSpy done(fixture.refs.refChecker, &trovRefs::kestrowRefsDone);
    fixture.refs.fullReferenceCheck({"-nolookup", "-nosort"});
    // The caller's options are passed on in their order, after one that tells the checker who is
    // calling.
    QCOMPARE(fixture.refs.refChecker->options, (QStringList{"-kestrow", "-nolookup", "-nosort"}));
    // wait() only notices signals that arrive after it is called, so a check that finished inside
    // the call is recognised by its count first.
    QVERIFY(done.count() == 1 || done.wait(testwaits::guardMs));
    const QList<CifReference> checked = fixture.refs.refChecker->kestrowReferences();
    QCOMPARE(checked.size(), 1);
    QVERIFY(checked.first().cited);
}

KESTROW_TEST(KestrowRefsTest)
#include "kestrowrefstest.moc"
