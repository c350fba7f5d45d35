/*
 * Checks how caret and tilde markers become paired tags, and how marked or tagged text is judged
 * balanced. The table-driven tests feed each row to one call and compare the returned text or
 * verdict; the replacement test also compares the flag and the log. Replacement needs a cifToHtm
 * object with an owner widget, whereas closing markers and both balance checks are static calls.
 * The last test compares a many-name check with single-name checks on generated text.
 */
#include "convert/ciftohtm.h"

#include "dialogs/logform.h"

#include "generatedtext.h"
#include "testrunner.h"

#include <QTest>
#include <QWidget>

// Paired superscript and subscript markers and the balance checks.
class CifToHtmPairsTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs a slot once per row of the slot that has the same name plus _data, so both
    // names must change together.
    void findreplacepair_data();
    void findreplacepair();
    void subscriptsFirstThenSuperscripts();
    void cifsupsubpairsOK_data();
    void cifsupsubpairsOK();
    void withMarkersClosed_data();
    void withMarkersClosed();
    void tagpairsOK_data();
    void tagpairsOK();
    void tagpairsOKNamedTags();
    void tagpairsOKJudgesEachNameAlone();
};

void CifToHtmPairsTest::findreplacepair_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("result");
    QTest::addColumn<bool>("paired");
    QTest::addColumn<QString>("log");
    const QString warning = QStringLiteral("Warning: mismatched ^<br>");
    QTest::newRow("empty") << "" << "" << true << "";
    QTest::newRow("no marker") << "abc" << "abc" << true << "";
    QTest::newRow("one pair") << "a^2^b" << "a<sup>2</sup>b" << true << "";
    QTest::newRow("two pairs") << "^2^ and ^3^" << "<sup>2</sup> and <sup>3</sup>" << true << "";
    // The superscript is closed before the italic tag and reopened inside it, so that the tags
    // nest properly.
    QTest::newRow("italic inside is split")
        << "x^a<i>b</i>c^" << "x<sup>a</sup><i><sup>b</sup></i><sup>c</sup>" << true << "";
    // Splitting at a tag right beside a marker leaves empty superscript pairs, and these are
    // expected output.
    QTest::newRow("bold fills the pair") << "^<b>B</b>^" << "<sup></sup><b><sup>B</sup></b><sup></sup>" << true << "";
    QTest::newRow("capital italic is not split") << "x^a<I>b</I>c^" << "x<sup>a<I>b</I>c</sup>" << true << "";
    // Each paragraph holds one caret, but the total of two is even, so the pair spans the
    // paragraph break without a warning.
    QTest::newRow("even total pairs across paragraphs")
        << "a^b</p><p>c^d" << "a<sup>b</p><p>c</sup>d" << true << "";
    QTest::newRow("single marker") << "a^b" << "a<sup>b" << false << warning + "Mismatched ^ in paragraph 1<br>";
    // Five carets make the total odd, so pairing restarts in each paragraph: the third caret stays
    // open in paragraph 1, and the fourth opens a new pair in paragraph 2 instead of closing the
    // third.
    QTest::newRow("odd paragraph among even ones")
        << "a^2^ b^3</p><p>c^<i>4</i>^" << "a<sup>2</sup> b<sup>3</p><p>c<sup></sup><i><sup>4</sup></i><sup></sup>"
        << false << warning + "Mismatched ^ in paragraph 1<br>";
    // Paragraphs are numbered from 1, and the empty text before the first break counts as one.
    QTest::newRow("empty first paragraph counts")
        << "</p><p>a^b" << "</p><p>a<sup>b" << false << warning + "Mismatched ^ in paragraph 2<br>";
}

void CifToHtmPairsTest::findreplacepair()
{
    QFETCH(QString, text);
    QFETCH(QString, result);
    QFETCH(bool, paired);
    QFETCH(QString, log);
    QWidget owner;
    cifToHtm layer(&owner);
    // Starting from the opposite value makes the test fail if the call leaves the flag untouched.
    bool flag = !paired;
    QCOMPARE(layer.findreplacepair(text, "^", "<sup>", "</sup>", &flag), result);
    QCOMPARE(flag, paired);
    QCOMPARE(layer.messageLog->logText(), log);
}

void CifToHtmPairsTest::subscriptsFirstThenSuperscripts()
{
    // The superscript call splits italic and bold tags, not subscript tags.
    QWidget owner;
    cifToHtm layer(&owner);
    bool paired = false;
    const auto both = [&](const QString &text) {
        const QString sub = layer.findreplacepair(text, "~", "<sub>", "</sub>", &paired);
        return layer.findreplacepair(sub, "^", "<sup>", "</sup>", &paired);
    };
    // The tilde pass gives ^a<sub>b^c</sub>, and the caret pass then replaces its markers around
    // the subscript tag, so overlapping tags are the expected result.
    QCOMPARE(both("^a~b^c~"), QStringLiteral("<sup>a<sub>b</sup>c</sub>"));
    QCOMPARE(both("~a^b^c~"), QStringLiteral("<sub>a<sup>b</sup>c</sub>"));
    QVERIFY(paired);
}

// A label as a geometry loop writes it keeps its markup to itself.
void CifToHtmPairsTest::withMarkersClosed_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("closed");
    QTest::newRow("no marker") << "C1" << "C1";
    QTest::newRow("part marker left open") << "N1^a" << "N1^a^";
    QTest::newRow("part marker closed") << "N1'^b^" << "N1'^b^";
    // Closing runs in reverse order of opening: the caret came after the tilde, so it is closed
    // first.
    QTest::newRow("the one opened last closes first") << "C1~2^a" << "C1~2^a^~";
    QTest::newRow("the other way round") << "C1^a~2" << "C1^a~2~^";
    // The first two carets form a pair and the third opens another, so one more caret is appended.
    QTest::newRow("third marker opens again") << "a^b^c^" << "a^b^c^^";
    QTest::newRow("escaped marker is no marker") << "C\\^o" << "C\\^o";
    QTest::newRow("marker first") << "^a" << "^a^";
}

void CifToHtmPairsTest::withMarkersClosed()
{
    QFETCH(QString, text);
    QFETCH(QString, closed);
    QCOMPARE(cifToHtm::withMarkersClosed(text), closed);
    // The expected text must itself pass the balance check, which ties the two functions together.
    QVERIFY(cifToHtm::cifsupsubpairsOK(closed));
}

void CifToHtmPairsTest::cifsupsubpairsOK_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::newRow("empty") << "" << true;
    QTest::newRow("subscript pair") << "H~2~O" << true;
    QTest::newRow("single caret") << "x^2" << false;
    QTest::newRow("escaped caret not counted") << "a\\^b" << true;
    // The backslash takes the second caret out of the count, leaving one unpaired.
    QTest::newRow("only the first caret counts") << "^2\\^" << false;
    QTest::newRow("adjacent tildes") << "~~" << true;
    QTest::newRow("tildes paired, caret not") << "a~b~c^" << false;
    // The cursor character is disregarded before escapes are judged, so the backslash still
    // escapes the tilde; otherwise a single tilde would be left over.
    QTest::newRow("cursor marker between backslash and tilde")
        << "a\\" + QString(QChar(0x2323)) + "~b" << true;
    QTest::newRow("cursor anchor disregarded") << "x^<A name=cursortag></A>2^" << true;
}

void CifToHtmPairsTest::cifsupsubpairsOK()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QCOMPARE(cifToHtm::cifsupsubpairsOK(text), ok);
}

void CifToHtmPairsTest::tagpairsOK_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::newRow("empty") << "" << true;
    QTest::newRow("one pair") << "<i>a</i>" << true;
    QTest::newRow("left open") << "<i>a" << false;
    // Equal numbers of tags are not enough, since a closing tag may not come before its opening
    // one.
    QTest::newRow("closed before opened") << "</i>a<i>" << false;
    // Two openings and two closings, yet the running count goes 1, 0, -1 at the second closing
    // tag, which fails the text.
    QTest::newRow("one closing too many") << "<i>a</i></i><i>" << false;
    QTest::newRow("nested") << "<i>a<i>b</i>c</i>" << true;
    // Each name is counted separately, so overlap between different names is accepted.
    QTest::newRow("bold and italic overlap") << "<b>a<i>b</b>c</i>" << true;
    QTest::newRow("bold left open behind closed italics") << "<i>a</i><b>b" << false;
    QTest::newRow("slash without its bracket closes nothing") << "<i>a/i>" << false;
    QTest::newRow("capitals not counted") << "<I>a" << true;
    // The opening tag with an attribute is skipped while its closing tag counts, so the closing
    // tag has no partner.
    QTest::newRow("attribute not counted") << "<i class=x>a</i>" << false;
    QTest::newRow("cursor marker inside the tag") << "<" + QString(QChar(0x2323)) + "i>a</i>" << true;
    QTest::newRow("line break inside") << "<i>a\nb</i>" << true;
    QTest::newRow("cursor anchor of another form") << "<i>a<a  id=x name=cursortag></A></i>" << true;
}

void CifToHtmPairsTest::tagpairsOK()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QCOMPARE(cifToHtm::tagpairsOK(text, QStringList()), ok);
}

void CifToHtmPairsTest::tagpairsOKNamedTags()
{
    QVERIFY(!cifToHtm::tagpairsOK("<sup>a", {"sup"}));
    // A tag whose name is not in the list is ignored, even when left open.
    QVERIFY(cifToHtm::tagpairsOK("<sup>a", {"i", "b"}));
    QVERIFY(cifToHtm::tagpairsOK("<sub>a</sub><sup>b</sup>", {"sub", "sup"}));
}

// All names are checked in one scan of the text; the text passes when it
// passes for each name on its own.
void CifToHtmPairsTest::tagpairsOKJudgesEachNameAlone()
{
    // The lone "<" and the unfinished "<i" put broken tags among the whole ones.
    const QStringList pieces = {"<i>", "</i>", "<b>", "</b>", "<sup>", "</sup>", "<I>", "<", "x", "<i",
                                QString(QChar(0x2323))};
    // The empty list stands for i and b, and the doubled sup shows that repeating a name must not
    // change the verdict.
    const QList<QStringList> nameLists = {{}, {"i", "b"}, {"b", "i", "sup"}, {"sup", "sup"}};
    // The fixed seed yields the same random sequence on every run, so a failing text can be
    // reproduced.
    QRandomGenerator random(4711);
    for (int round = 0; round < 2000; ++round) {
        const QString text = generatedText(random, pieces, 10);
        for (const QStringList &names : nameLists) {
            bool each = true;
            for (const QString &name : names.isEmpty() ? QStringList{"i", "b"} : names)
                each = each && cifToHtm::tagpairsOK(text, {name});
            QCOMPARE(cifToHtm::tagpairsOK(text, names), each);
        }
    }
}

// The moc include has to follow the class, because a Q_OBJECT class defined in a source file needs
// its generated code compiled in the same file.
KESTROW_TEST(CifToHtmPairsTest)
#include "ciftohtmpairstest.moc"
