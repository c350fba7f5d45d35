/*
 * Checks how the reference layer turns citations found in a text into the sentences of the
 * related-literature item. RefsFixture puts a CIF text into a document and binds a kestrowRefs
 * layer to it; related() then returns the new value of the item. The tests of the dialog answer it
 * from inside through the onDialog hook of answeringPrompter. sentence() needs no document: it
 * hands ready-made records to getReferenceSentence and compares the wording.
 */
#include "paper/kestrowrefs.h"

#include "answeringprompter.h"
#include "testrunner.h"

#include <QComboBox>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QWidget>

namespace
{

// The reference layer bound to a document of CIF text.
struct RefsFixture {
    explicit RefsFixture(const QString &text)
    {
        // The block list is taken last, once the document holds its text and the layer is bound to
        // it.
        document.setPlainText(text);
        layer.setTextEdit(&document);
        layer.datablocks = layer.getDatablocks();
    }
    QString related(const QString &text, const QString &mode = QString())
    {
        return layer.addRefsToCifitem(QStringLiteral("_publ_section_related_literature"), text, mode);
    }
    // The order of the members counts: owner must exist before layer, which takes its address, and
    // layer is destroyed first, while the widget and the document still exist.
    QWidget owner;
    QTextDocument document;
    kestrowRefs layer{&owner};
};

// Each semicolon that opens or closes a CIF text field must start a line, and a blank line parts
// the references. The closing newline lets a test append another item directly.
QString referenceList(const QStringList &references)
{
    return "_publ_section_references\n;\n" + references.join("\n\n") + "\n;\n";
}

// Ash; Birch & Cedar twice; Dale and three more; one without a year.
const QStringList fourPapers{"Ash, A. (2001). J. Chem. Soc. 1, 2--3.",
                             "Birch, B. & Cedar, C. (1999). Zuna Cryst. C55, 10--12.",
                             "Birch, B. & Cedar, C. (2003). Zuna Cryst. E59, 1--2.",
                             "Dale, D., Elm, E., Fir, F. & Gorse, G. (2005). Zuna Cryst. E61, 3--4.",
                             "Undated, U. Private communication."};

// Names all five papers, but Undated has no year in parentheses, so the sentences expected from
// this text list only four.
const QString citingAll = "As found by Ash (2001), Birch & Cedar (1999), Birch & Cedar (2003) and Dale et al. (2005); "
                          "see also Undated (private communication).";

// Papers with the same authors share one entry with their years joined, as 1999 and 2003 here;
// four authors are cut to the first and "et al.".
const QString allInOneSentence = "For related literature, see: Ash (2001);\n Birch & Cedar (1999, 2003);\n"
                                 " Dale <i>et al.</i> (2005).";

// split chooses which list takes the names: surnames when true, citeForms when false. etAl allows
// the short form with "et al.".
CifReference record(const QString &firstAuthor, const QStringList &names, bool split, bool etAl, const QString &year,
                    const QString &keyword = QString())
{
    CifReference reference;
    reference.firstAuthor = firstAuthor;
    (split ? reference.surnames : reference.citeForms) = names;
    reference.authorsIdentified = split;
    reference.shortCitationOk = etAl;
    reference.year = year;
    reference.litKeyword = keyword;
    return reference;
}

} // namespace

// QTest keeps the values of a column by metatype, so a list of references needs this before it can
// be one. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(QList<CifReference>)

class RelatedLiteratureTest : public QObject
{
    Q_OBJECT

private slots:
    void paragraph_data();
    void paragraph();
    void sameAuthorAndYearNamedInFull_data();
    void sameAuthorAndYearNamedInFull();
    void keywordsFromTheDialog_data();
    void keywordsFromTheDialog();
    void writesGoThroughWhileDialogOpen();
    void sentence_data();
    void sentence();
};

// item is CIF text that follows the reference list, and expected is the whole value returned. A
// new sentence comes after the old value and a blank line, so with no old value the result starts
// with two newlines.
void RelatedLiteratureTest::paragraph_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    const QString ashSentence = "For related literature, see: Ash (2001).";
    QTest::newRow("item absent") << "" << citingAll << "\n\n" + allInOneSentence;
    // The "?" counts as no value and does not appear in the result.
    QTest::newRow("null item") << "_publ_section_related_literature ?\n" << "Ash (2001) found it." << "\n\n" + ashSentence;
    // Ash stands in the old value already, so the added sentence names Dale alone.
    QTest::newRow("cited already, not again")
        << "_publ_section_related_literature\n;\n" + ashSentence + "\n;\n" << "Ash (2001) and Dale et al. (2005)."
        << ashSentence + "\n\nFor related literature, see: Dale <i>et al.</i> (2005).";
    QTest::newRow("nothing new: value unchanged")
        << "_publ_section_related_literature\n;\n" + ashSentence + "\n;\n" << "Ash (2001) found it." << ashSentence;
    // A year in parentheses without the author before it cites nothing, although Ash has that
    // year; the result then lacks even the blank line.
    QTest::newRow("no citation, item absent") << "" << "Nothing is cited here (2001)." << "";
}

void RelatedLiteratureTest::paragraph()
{
    QFETCH(QString, item);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    RefsFixture f("data_paper\n" + referenceList(fourPapers) + item);
    QCOMPARE(f.related(text), expected);
    // The layer keeps all five references, also the one without a year that no sentence names.
    QCOMPARE(f.layer.paperRefs.size(), fourPapers.size());
    QVERIFY(!f.layer.refsUpdating);
}

void RelatedLiteratureTest::sameAuthorAndYearNamedInFull_data()
{
    QTest::addColumn<QString>("secondYear");
    QTest::addColumn<QString>("expected");
    // Both papers would shorten to "Dale et al. (2005)", which could not tell them apart, so the
    // authors are written out. With different years the short form is clear and the two share one
    // entry.
    QTest::newRow("same year") << "2005" << "For related literature, see: Dale, Elm & Fir (2005);\n Dale, Oak & Pine (2005).";
    QTest::newRow("other year: one key, both years")
        << "2006" << "For related literature, see: Dale <i>et al.</i> (2005, 2006).";
}

void RelatedLiteratureTest::sameAuthorAndYearNamedInFull()
{
    QFETCH(QString, secondYear);
    QFETCH(QString, expected);
    RefsFixture f("data_paper\n" + referenceList({"Dale, D., Elm, E. & Fir, F. (2005). Zuna Cryst. E61, 3--4.",
                                                  "Dale, D., Oak, O. & Pine, P. (" + secondYear +
                                                      "). Zuna Cryst. E62, 5--6."}));
    QCOMPARE(f.related("Compare Dale, Elm & Fir (2005) with Dale, Oak & Pine (" + secondYear + ")."),
             "\n\n" + expected);
}

void RelatedLiteratureTest::keywordsFromTheDialog_data()
{
    // The keyword box items: 0 empty, 1 to 10 the keywords, 11 "other".
    QTest::addColumn<QList<int>>("choices");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("expected");
    // The choices go to Ash, Birch 1999, Birch 2003 and Dale in turn. Sentences follow the order
    // of the keywords, not of the papers, and 11 and 0 both end in the closing "other" sentence.
    QTest::newRow("keywords, other and none")
        << QList<int>{6, 11, 1, 0} << int(QDialog::Accepted)
        << "For general background, see: Birch & Cedar (2003).\nFor hydrogen bonding, see: Ash (2001).\n"
           "For other related literature, see: Birch & Cedar (1999);\n Dale <i>et al.</i> (2005).";
    QTest::newRow("all keywords") << QList<int>{5, 5, 5, 5} << int(QDialog::Accepted)
                                  << "For polymorphs, see: Ash (2001);\n Birch & Cedar (1999, 2003);\n"
                                     " Dale <i>et al.</i> (2005).";
    // With no real keyword chosen the wording is that of a run without the dialog, not "other
    // related literature".
    QTest::newRow("only other") << QList<int>{11, 11, 0, 11} << int(QDialog::Accepted) << allInOneSentence;
    QTest::newRow("Quit discards the keywords") << QList<int>{6, 11, 1, 0} << int(QDialog::Rejected)
                                                << allInOneSentence;
}

void RelatedLiteratureTest::keywordsFromTheDialog()
{
    QFETCH(QList<int>, choices);
    QFETCH(int, answer);
    QFETCH(QString, expected);
    RefsFixture f("data_paper\n" + referenceList(fourPapers));
    answeringPrompter prompts;
    int rows = 0;
    prompts.onDialog = [&](QDialog *dialog) {
        const QList<QComboBox *> boxes = dialog->findChildren<QComboBox *>();
        rows = boxes.size();
        for (int i = 0; i < boxes.size() && i < choices.size(); ++i) {
            boxes.at(i)->setCurrentIndex(choices.at(i));
            // setCurrentIndex does not emit activated, which Qt keeps for a choice by the user, so
            // the signal is sent by hand.
            emit boxes.at(i)->activated(choices.at(i));
        }
        return answer;
    };
    QCOMPARE(f.related(citingAll, "interaction"), "\n\n" + expected);
    QCOMPARE(prompts.dialogsRun, QStringList{"refInfoFm"});
    // One box for each cited paper: the two by Birch have their own, Undated has none.
    QCOMPARE(rows, 4);
    // The keywords serve this one call; none stays on the layer's references, even after the
    // dialog was accepted.
    for (const CifReference &reference : qAsConst(f.layer.paperRefs))
        QVERIFY(reference.litKeyword.isEmpty());
}

void RelatedLiteratureTest::writesGoThroughWhileDialogOpen()
{
    RefsFixture f("data_paper\n_publ_section_title 'Old <i>title'\n" + referenceList(fourPapers));
    answeringPrompter prompts;
    // Stays true to the end, so the same kind of write is tried under it twice: while the dialog
    // is open, and after it has closed.
    f.layer.updatesSuspended = true;
    prompts.onDialog = [&](QDialog *) {
        QTextCursor cursor;
        f.layer.replaceCifItem("BRELK", "_publ_section_title", "New title", QString(), &cursor);
        return int(QDialog::Rejected);
    };
    f.related("Ash (2001).", "interaction");
    // The title written during the dialog stays, although the dialog was rejected.
    QVERIFY(f.document.toPlainText().contains("_publ_section_title 'New title'\n"));
    QVERIFY(!f.layer.refsUpdating);
    QTextCursor cursor;
    // With the dialog closed the suspension holds again, and this write must leave the document as
    // it is.
    f.layer.replaceCifItem("BRELK", "_publ_section_title", "Later title", QString(), &cursor);
    QVERIFY(!f.document.toPlainText().contains("Later title"));
}

void RelatedLiteratureTest::sentence_data()
{
    QTest::addColumn<QList<CifReference>>("references");
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QString>("sentenceTemplate");
    QTest::addColumn<QString>("expected");
    // Capitals come before small letters, so "Zu" precedes "de Vries". Names that are not split
    // are joined by spaces, without commas or "&".
    QTest::newRow("keys in code-unit order")
        << QList<CifReference>{record("de Vries", {"de Vries"}, true, false, "2000"),
                               record("Zu", {"Zu"}, true, false, "2000"),
                               record("Alpha", {"Alpha", "Beta", "Gamma"}, false, false, "2000")}
        << "" << "See: %1"
        << "See: Alpha Beta Gamma (2000);\n Zu (2000);\n de Vries (2000).";
    // "2001" is the beginning of "2001a" and so sorts before it.
    QTest::newRow("years sorted as text")
        << QList<CifReference>{record("Ash", {"Ash"}, true, false, "2001b"), record("Ash", {"Ash"}, true, false, "1999"),
                               record("Ash", {"Ash"}, true, false, "2001"), record("Ash", {"Ash"}, true, false, "2001a")}
        << "" << "%1" << "Ash (1999, 2001, 2001a, 2001b).";
    QTest::newRow("three split names, full list and et al.")
        << QList<CifReference>{record("Dale", {"Dale", "Elm", "Fir"}, true, false, "2005"),
                               record("Oak", {"Oak", "Pine", "Yew"}, true, true, "2006")}
        << "" << "%1" << "Dale, Elm & Fir (2005);\n Oak <i>et al.</i> (2006).";
    // Birch has no keyword and is left out. The full stop belongs to the inserted list, so it
    // appears at both places.
    QTest::newRow("only the keyword's references, every %1")
        << QList<CifReference>{record("Ash", {"Ash"}, true, false, "2001", "polymorphs"),
                               record("Birch", {"Birch", "Cedar"}, true, false, "1999")}
        << "polymorphs" << "%1 / %1" << "Ash (2001). / Ash (2001).";
    // A keyword that no reference has gives an empty string, not the template with a gap in it.
    QTest::newRow("no reference with the keyword")
        << QList<CifReference>{record("Ash", {"Ash"}, true, false, "2001")} << "polymorphs" << "For %1" << "";
}

void RelatedLiteratureTest::sentence()
{
    QFETCH(QList<CifReference>, references);
    QFETCH(QString, keyword);
    QFETCH(QString, sentenceTemplate);
    QFETCH(QString, expected);
    QWidget owner;
    kestrowRefs layer(&owner);
    QCOMPARE(layer.getReferenceSentence(&references, keyword, sentenceTemplate), expected);
}

KESTROW_TEST(RelatedLiteratureTest)
#include "relatedliteraturetest.moc"
