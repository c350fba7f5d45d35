#include "app/cifedit.h"
#include "dialogs/ciftextedit.h"
#include "dialogs/htmtextedit.h"
#include "dialogs/logform.h"

#include "testrunner.h"
#include "windowfixture.h"

#include <QApplication>
#include <QDate>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>

namespace
{

QString frameText(cifedit *window, QTextFrame *frame)
{
    if (!frame)
        return QStringLiteral("NO FRAME");
    QTextCursor range(window->textEditV->document());
    range.setPosition(frame->firstPosition());
    range.setPosition(frame->lastPosition(), QTextCursor::KeepAnchor);
    return range.selection().toPlainText();
}

// The window shown and active, with the keyboard focus in pane.
void focus(cifedit *window, QWidget *pane)
{
    window->show();
    QApplication::setActiveWindow(window);
    pane->setFocus();
    QTRY_VERIFY(pane->hasFocus());
}

// The frame the test names: a section frame, or a table frame of a block.
QTextFrame *namedFrame(cifedit *window, const QString &name)
{
    const QStringList words = name.split(QLatin1Char(' '));
    if (words.size() == 2) {
        for (const Cifblock &block : qAsConst(window->datablocks)) {
            if (block.name != words.at(1))
                continue;
            if (words.first() == QLatin1String("exptl"))
                return block.exptlFrame;
            if (words.first() == QLatin1String("bond"))
                return block.bondFrame;
            if (words.first() == QLatin1String("hbond"))
                return block.hbondFrame;
            if (words.first() == QLatin1String("coordinates"))
                return block.geomFrame;
        }
        return nullptr;
    }
    const struct {
        const char *name;
        QTextFrame *frame;
    } frames[] = {{"title", window->titleFrame},       {"footnote", window->titleFootnoteFrame},
                  {"authors", window->authorsFrame},   {"email", window->contactEmailFrame},
                  {"keywords", window->keywordsFrame}, {"abstract", window->abstractFrame},
                  {"figures", window->figuresFrame},   {"computing", window->computingFrame}};
    for (const auto &entry : frames) {
        if (name == QLatin1String(entry.name))
            return entry.frame;
    }
    return nullptr;
}

// A publication block that already carries the preprint's formatting line,
// so that builds leave its text as it is.
QByteArray paperCif(const QByteArray &items)
{
    return QByteArray("data_p\n_audit_update_record\n;\n") +
           QDate::currentDate().toString(Qt::ISODate).toLatin1() +
           QByteArray(" # Formatted by Kestrow\n;\n_publ_section_title\n;\nA title\n;\n") + items + "\n";
}

// The foreground colour of the first character of the link with href.
QString linkColour(cifedit *window, const QString &href)
{
    for (QTextBlock block = window->textEditV->document()->begin(); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isAnchor() && format.anchorHref() == href)
                return format.foreground().color().name() +
                       (format.underlineStyle() == QTextCharFormat::NoUnderline ? QString() : QStringLiteral(" u"));
        }
    }
    return QStringLiteral("none");
}

} // namespace

class CifeditSyncTablesTest : public QObject
{
    Q_OBJECT

private slots:
    void updateMatchesRebuild_data();
    void updateMatchesRebuild();
    void sectionUpdates_data();
    void sectionUpdates();
    void linkColours_data();
    void linkColours();
    void replaceInFrameReplacesTheLinkedRun_data();
    void replaceInFrameReplacesTheLinkedRun();
    void cursorTagPlacesThePreprintCursor();
};

void CifeditSyncTablesTest::updateMatchesRebuild_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("frame");
    QTest::addColumn<QString>("shown");
    QTest::newRow("experimental-table item") << "C" << "_cell_length_a 5.0" << "_cell_length_a 5.25"
                                             << "exptl I" << "5.25";
    QTest::newRow("bond of the geometry loop") << "C" << "O1 H1 0.85(2) . yes" << "O1 H1 0.91(3) . yes"
                                               << "bond I" << "0.91 (3)";
    QTest::newRow("hydrogen bond") << "C" << "2.01(2)" << "2.11(2)" << "hbond I" << "2.11";
    QTest::newRow("author") << "C" << "'Kowalczyk, Marta'" << "'Nowak, Anna'" << "authors" << "Nowak";
    QTest::newRow("atom site in the supplementary style") << "C+" << "O1 O 0.1000" << "O1 O 0.1234"
                                                          << "coordinates I" << "0.1234";
}

// An edit in the CIF pane shows in its frame exactly what a new build of the
// preprint shows there.
void CifeditSyncTablesTest::updateMatchesRebuild()
{
    QFETCH(QString, mode);
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(QString, frame);
    QFETCH(QString, shown);
    windowFixture fixture;
    cifedit *window = fixture.open(testrunner::ownFixture(QStringLiteral("preprint/twoblocks.cif")));
    window->buildCPreprint(mode, QString());
    QVERIFY(namedFrame(window, frame));
    QVERIFY(!frameText(window, namedFrame(window, frame)).contains(shown));

    focus(window, window->textEdit);
    window->textEdit->setTextCursor(window->textEdit->document()->find(before));
    window->textEdit->insertPlainText(after);
    QTRY_VERIFY2(frameText(window, namedFrame(window, frame)).contains(shown),
                 qPrintable(frameText(window, namedFrame(window, frame))));
    const QString updated = frameText(window, namedFrame(window, frame));

    window->buildCPreprint(mode, QString());
    QCOMPARE(updated, frameText(window, namedFrame(window, frame)));
}

void CifeditSyncTablesTest::sectionUpdates_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("frame");
    QTest::addColumn<QString>("shown"); // the frame's text after the update
    QTest::addColumn<QString>("logged");
    QTest::newRow("abstract ? is shown: no null test")
        << QByteArray("_publ_section_abstract\n;\nOld.\n;") << "_publ_section_abstract ?" << "abstract" << "?"
        << "";
    QTest::newRow("keywords ? change nothing") << QByteArray("_publ_section_keywords 'old words'")
                                               << "_publ_section_keywords ?" << "keywords" << "old words" << "";
    QTest::newRow("quoted footnote '.' is shown with its dagger")
        << QByteArray("_publ_section_title_footnote 'note'") << "_publ_section_title_footnote '.'" << "footnote"
        << "\u2020 ." << "";
    QTest::newRow("title in bold") << QByteArray("_publ_section_title\n;\nA title\n;") << "_PUBL_SECTION_TITLE 'New title'"
                                   << "title" << "New title" << "";
    QTest::newRow("mismatched tags keep the frame")
        << QByteArray("_publ_section_title\n;\nA title\n;") << "_publ_section_title '<i>open'" << "title" << "A title"
        << "Syntax error in _publ_section_title - see log";
    QTest::newRow("TeX is not converted")
        << QByteArray("_publ_section_abstract\n;\nOld.\n;") << "_publ_section_abstract\n;%T\n$x^2$\n;"
        << "abstract" << "Old."
        << "_publ_section_abstract is tagged (\"%T\") as containing TeX - not updating";
    QTest::newRow("figure captions numbered")
        << QByteArray("_publ_section_figure_captions\n;\nOld.\n;")
        << "_publ_section_figure_captions\n;\nFirst view.\n\nSecond view.\n;" << "figures"
        << "Figure 1\nFirst view.\nFigure 2\nSecond view." << "";
    QTest::newRow("contact e-mail") << QByteArray("_publ_contact_author_email old@example.org")
                                    << "_publ_contact_author_email new@example.org" << "email"
                                    << "Correspondence e-mail: new@example.org" << "";
    QTest::newRow("the same name a second time is not the item")
        << QByteArray("_publ_section_keywords 'old words'")
        << "_publ_section_keywords 'old words'\n_publ_section_keywords 'other words'" << "keywords" << "old words"
        << "";
}

// The section texts: what is written into their frames, and what is left.
void CifeditSyncTablesTest::sectionUpdates()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, after);
    QFETCH(QString, frame);
    QFETCH(QString, shown);
    QFETCH(QString, logged);
    QByteArray text = paperCif("");
    if (!text.contains(before))
        text = paperCif(before);
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("a.cif"), text));
    QTextFrame *target = namedFrame(window, frame);
    QVERIFY(target);

    const int start = window->textEdit->toPlainText().indexOf(QString::fromLatin1(before));
    QVERIFY(start > 0);
    QTextCursor item(window->textEdit->document());
    item.setPosition(start);
    item.setPosition(start + before.size(), QTextCursor::KeepAnchor);
    item.insertText(after);
    // The cursor at the start of the edited item's last data-name line.
    QTextCursor cursor(window->textEdit->document());
    const int last = after.lastIndexOf(QLatin1String("\n_"));
    cursor.setPosition(start + (last >= 0 ? last + 1 : 0));
    window->textEdit->setTextCursor(cursor);
    window->updatePreprintC(1);
    QCOMPARE(frameText(window, target).trimmed(), shown);
    if (!logged.isEmpty())
        QVERIFY2(window->logWindow->logText().contains(logged.toHtmlEscaped()) ||
                     window->logWindow->logText().contains(logged),
                 qPrintable(window->logWindow->logText()));
}

void CifeditSyncTablesTest::linkColours_data()
{
    QTest::addColumn<bool>("referenceCheck");
    QTest::addColumn<QString>("href");
    QTest::addColumn<QString>("colour");
    QTest::newRow("citation, no check") << false << "bbr001" << "#000000";
    QTest::newRow("item link during the check") << true << "p _a" << "#000000";
    QTest::newRow("unmatched citation") << true << "bbr000" << "#ff0000";
    QTest::newRow("unmatched before check") << true << "bbr000check" << "#ff0000";
    QTest::newRow("citation to check") << true << "bbr002check" << "#0000ff";
    QTest::newRow("checked citation") << true << "bbr003" << "#008000";
}

// Links are black and not underlined; during the reference check citations
// are red, blue or green.
void CifeditSyncTablesTest::linkColours()
{
    QFETCH(bool, referenceCheck);
    QFETCH(QString, href);
    QFETCH(QString, colour);
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("a.cif"), paperCif("")));
    window->refCheckActive = referenceCheck;
    window->writeToFrame(window->abstractFrame,
                         QStringLiteral("<p>See <A href=\"") + href + QStringLiteral("\">here</A>.</p>"), 0);
    QCOMPARE(linkColour(window, href), colour);
    // A run replaced in place is restyled the same way.
    window->replaceInFrame(window->abstractFrame, href, QStringLiteral("there"));
    QCOMPARE(frameText(window, window->abstractFrame), QStringLiteral("See there."));
    QCOMPARE(linkColour(window, href), colour);
}

void CifeditSyncTablesTest::replaceInFrameReplacesTheLinkedRun_data()
{
    QTest::addColumn<bool>("referenceCheck");
    QTest::addColumn<QString>("href");
    QTest::addColumn<QString>("shown");
    QTest::newRow("up to the citation") << false << "P _A" << "x new|morec tail y|old";
    QTest::newRow("citations stay inside the run during the check") << true << "p _a" << "x new|more y|old";
    QTest::newRow("a link the frame lacks") << false << "p _b" << "x oldc tail y|old";
}

// Only the text one item link covers is replaced, in the frame's first block
// that has it, and two paragraphs become one with a line break.
void CifeditSyncTablesTest::replaceInFrameReplacesTheLinkedRun()
{
    QFETCH(bool, referenceCheck);
    QFETCH(QString, href);
    QFETCH(QString, shown);
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("a.cif"), paperCif("")));
    window->refCheckActive = referenceCheck;
    window->writeToFrame(window->abstractFrame,
                         QStringLiteral("<p>x <A href=\"p _a\">old</A><A href=\"bbr001\">c</A><A href=\"p _a\"> "
                                        "tail</A> y</p><p><A href=\"p _a\">old</A></p>"),
                         0);
    window->replaceInFrame(window->abstractFrame, href, QStringLiteral("<p>new</p><p>more</p>"));
    QCOMPARE(frameText(window, window->abstractFrame).replace(QLatin1Char('\n'), QLatin1Char('|')), shown);
}

// The CIF cursor's place, carried as a cursor tag, becomes the preprint
// cursor: the character after it selected.
void CifeditSyncTablesTest::cursorTagPlacesThePreprintCursor()
{
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("a.cif"), paperCif("")));
    window->followInPreprint = true;
    window->writeToFrame(window->abstractFrame, QStringLiteral("<p>ab<A name=cursortag></A>cd</p>"), 0);
    QCOMPARE(frameText(window, window->abstractFrame), QStringLiteral("abcd"));
    QCOMPARE(window->textEditV->textCursor().selectedText(), QStringLiteral("c"));
    QVERIFY(window->savedPreprintCursor.isNull());

    window->followInPreprint = false;
    window->writeToFrame(window->abstractFrame, QStringLiteral("<p>abcd<A name=\"cursortag\"></A></p>"), 0);
    QCOMPARE(window->savedPreprintCursor.position(), window->abstractFrame->lastPosition());
    QVERIFY(!window->savedPreprintCursor.hasSelection());
}

KESTROW_TEST(CifeditSyncTablesTest)
#include "cifeditsynctablestest.moc"
