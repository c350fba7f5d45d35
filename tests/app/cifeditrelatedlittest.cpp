/*
 * Runs the related-literature command of a cifedit window on a small made-up paper and checks what
 * it writes or declines to write. Each data-driven test opens the paper through windowFixture,
 * builds the preprint in a given style, then calls getRelatedLiteratureItem with scripted answers.
 * The fixture's records of questions and dialogs, together with the CIF pane, give the result.
 */
#include "app/cifedit.h"
#include "dialogs/ciftextedit.h"
#include "dialogs/htmtextedit.h"

#include "testrunner.h"
#include "windowfixture.h"

#include <QComboBox>
#include <QTest>

namespace
{

// Ash is cited in the comment, Dale in a body section, Birch only in a body
// row that is a table.
QByteArray paper(const QByteArray &more = QByteArray())
{
    // The extra text follows the last loop row directly, so it has to start with something that
    // ends the loop, such as a data_ header; a bare value would be read as one more cell.
    return "data_paper\n_publ_section_title 'A title'\n"
           "_publ_section_comment\n;\nAs found by Ash (2001).\n;\n"
           "_publ_section_references\n;\nAsh, A. (2001). J. Chem. Soc. 1, 2--3.\n\n"
           "Birch, B. & Cedar, C. (1999). Zuna Cryst. C55, 10--12.\n\n"
           "Dale, D., Elm, E., Fir, F. & Gorse, G. (2005). Zuna Cryst. E61, 3--4.\n;\n"
           "loop_\n_publ_body_title\n_publ_body_contents\n_publ_body_element\n"
           "'Intro' 'Dale et al. (2005) report it.' section\n'Table 1' 'Birch & Cedar (1999) list it.' table\n" +
           more;
}

QString relatedValue(cifedit *window)
{
    return window->getCifData("BRELK", "_publ_section_related_literature", QString(), QString(), 0, 1, 1).value;
}

} // namespace

class CifeditRelatedLitTest : public QObject
{
    Q_OBJECT

private slots:
    void paragraphWrittenIntoCifAndPreprint_data();
    void paragraphWrittenIntoCifAndPreprint();
    void refusals_data();
    void refusals();
};

void CifeditRelatedLitTest::paragraphWrittenIntoCifAndPreprint_data()
{
    QTest::addColumn<int>("dialogAnswer");
    QTest::addColumn<QString>("expected");
    // Ash gets the keyword picked in the dialog and Dale, left without one, falls under "other".
    // Birch is expected in neither row, being cited only in the table.
    QTest::newRow("keywords chosen")
        << int(QDialog::Accepted)
        << "For polymorphs, see: Ash (2001).\nFor other related literature, see: Dale <i>et al.</i> (2005).";
    QTest::newRow("dialog quit") << int(QDialog::Rejected)
                                 << "For related literature, see: Ash (2001);\n Dale <i>et al.</i> (2005).";
}

void CifeditRelatedLitTest::paragraphWrittenIntoCifAndPreprint()
{
    QFETCH(int, dialogAnswer);
    QFETCH(QString, expected);
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("p.cif"), paper()));
    window->buildCPreprint(QStringLiteral("E"), QString());
    // Opening and building may have asked things too; cleared here, the records below count only
    // what the command does.
    fixture.answers.asked.clear();
    fixture.answers.dialogsRun.clear();
    fixture.answers.answers = {0};
    fixture.answers.onDialog = [&](QDialog *dialog) {
        QComboBox *first = dialog->findChildren<QComboBox *>().first();
        first->setCurrentIndex(5);
        // Qt emits activated only for a user's choice, not for setCurrentIndex, so the signal is
        // sent by hand.
        emit first->activated(5);
        return dialogAnswer;
    };
    window->getRelatedLiteratureItem();
    QCOMPARE(fixture.answers.dialogsRun, QStringList{"refInfoFm"});
    QCOMPARE(fixture.answers.asked.size(), 1);
    QVERIFY(window->textEdit->toPlainText().startsWith("data_paper\n\n_publ_section_related_literature\n;\n"));
    // The text field is written folded: a line loses its leading blank.
    const QString written = QString(expected).replace("\n ", "\n");
    QCOMPARE(relatedValue(window).trimmed(), written);
    // Only the first line is looked for, since the second carries italic tags that plain text does
    // not show.
    QVERIFY(window->textEditV->toPlainText().contains(expected.section('\n', 0, 0)));

    // Run again: everything is cited already, the value stays.
    fixture.answers.answers = {0};
    window->getRelatedLiteratureItem();
    // Still the one dialog of the first run: the second adds none.
    QCOMPARE(fixture.answers.dialogsRun.size(), 1);
    QCOMPARE(relatedValue(window).trimmed(), written);
}

void CifeditRelatedLitTest::refusals_data()
{
    QTest::addColumn<QByteArray>("cif");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("asked");
    QTest::newRow("style CE: explanation only") << paper() << "CE" << 0 << QStringList();
    QTest::newRow("cancelled") << paper() << "E" << 1 << QStringList{"This function will search"};
    // Answer 0 gets past the opening question, so the refusal comes from the second block's _publ_
    // item.
    QTest::newRow("publication items in two blocks")
        << paper("data_second\n_publ_section_title 'Another'\n") << "E" << 0
        << QStringList{"This function will search", "The _publ_ data items appear in more than one data block."};
}

void CifeditRelatedLitTest::refusals()
{
    QFETCH(QByteArray, cif);
    QFETCH(QString, mode);
    QFETCH(int, answer);
    QFETCH(QStringList, asked);
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("r.cif"), cif));
    window->buildCPreprint(mode, QString());
    // Taken after the build, so that only a change made by the command itself can fail the
    // comparison.
    const QString before = window->textEdit->toPlainText();
    fixture.answers.asked.clear();
    // The trailing 0 answers the second message, which only the two-block row brings up.
    fixture.answers.answers = {answer, 0};
    window->getRelatedLiteratureItem();
    QStringList texts;
    // The long opening question is cut to its first words; other messages are compared whole.
    for (const QString &text : fixture.answers.texts())
        texts.append(text.startsWith("This function") ? QStringLiteral("This function will search") : text);
    QCOMPARE(texts, asked);
    QCOMPARE(window->textEdit->toPlainText(), before);
}

KESTROW_TEST(CifeditRelatedLitTest)
#include "cifeditrelatedlittest.moc"
