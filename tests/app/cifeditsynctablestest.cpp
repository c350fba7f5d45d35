/*
 * Tests that the preprint pane of a cifedit window follows its CIF pane, frame by frame. Most
 * tests open a CIF through windowFixture, change text in the CIF pane or call a window method
 * directly, and then read the plain text of one preprint frame. namedFrame turns the short frame
 * names of the data rows into frame pointers, and frameText reads what such a frame shows.
 * structureCif and paperCif supply small CIFs to which a test adds just the item it is about.
 * Updates that the window starts by itself are awaited with QTRY macros, while direct calls such
 * as updatePreprintC(1) are checked as soon as they return.
 */
#include "app/cifedit.h"
#include "dialogs/ciftextedit.h"
#include "dialogs/htmtextedit.h"
#include "dialogs/logform.h"

#include "preprintpanes.h"
#include "testrunner.h"
#include "windowfixture.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QFile>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>

namespace
{

// Reads the frame through a cursor of its own, so the preprint's visible cursor and selection stay
// where they are. toPlainText() turns both paragraph ends and line breaks into '\n', which the
// expected texts rely on.
QString frameText(cifedit *window, QTextFrame *frame)
{
    // A missing frame gives a readable text, so a comparison fails with a message instead of a
    // crash on a null pointer.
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
    // QTRY_VERIFY leaves the enclosing function with a plain return when it fails, so this helper
    // has to return void. A failure here ends the helper but not the test that called it.
    window->show();
    // A widget gets the keyboard focus only once its window is active, so the window is shown and
    // activated first. Activation can arrive through the event loop, which is why the focus is
    // awaited and not just checked.
    QApplication::setActiveWindow(window);
    pane->setFocus();
    QTRY_VERIFY(pane->hasFocus());
}

// The frame the test names: a section frame, or a table frame of a block.
QTextFrame *namedFrame(cifedit *window, const QString &name)
{
    // The first word picks the kind of frame: "extra t A", "item t _name", "exptl I" or a single
    // word such as "abstract". A name that matches nothing gives a null pointer, which callers
    // test before they go on.
    const QStringList words = name.split(QLatin1Char(' '));
    if (words.first() == QLatin1String("extra")) {
        for (QTextFrame *frame : qAsConst(window->tableFrames)) {
            // For "extra t A" the property has to read "t _extra_tableA": the block name, a space,
            // and the table's letter joined to the fixed text.
            if (frame->property("cifName").toString() == words.at(1) + QStringLiteral(" _extra_table") + words.at(2))
                return frame;
        }
        return nullptr;
    }
    if (words.first() == QLatin1String("item")) {
        for (const Cifblock &block : qAsConst(window->datablocks)) {
            for (const CifHtmFrame &entry : block.frames) {
                // Block name and data name are both compared exactly, so the row has to spell the
                // data name as the window stores it in dataName.
                if (block.name == words.at(1) && entry.dataName == words.at(2))
                    return entry.frame;
            }
        }
        return nullptr;
    }
    // The three-word forms have returned by now, so two words mean a frame kind and a block name.
    // The pointer found may itself be null when the block has no such frame.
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
        // Reached when no block has the name, and also when the block is found but the first word
        // is none of the four kinds.
        return nullptr;
    }
    // The table is filled from the window on every call, so a lookup after a rebuild gives the
    // current pointers and not those of an earlier build.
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

// One structure with an extra table and a text item of its own.
QByteArray structureCif()
{
    // The block is called t, the name that rows such as "extra t A" and "item t
    // _chemical_name_systematic" refer to. The letter A ties the heading item
    // _geom_extra_table_head_A to the columns of the _geom_extra_tableA loop. The date is that of
    // the day the test runs.
    return QByteArray("data_t\n_audit_update_record\n;\n") + QDate::currentDate().toString(Qt::ISODate).toLatin1() +
           QByteArray(" # Formatted by Kestrow\n;\n_chemical_name_systematic 'old name'\n_cell_length_a 5.0\n"
                      "_computing_structure_refinement 'SHELXL2018/3'\n"
                      "loop_\n_atom_site_label\n_atom_site_type_symbol\n_atom_site_fract_x\n_atom_site_fract_y\n"
                      "_atom_site_fract_z\nO1 O 0.1 0.2 0.3\n_geom_extra_table_head_A 'Table of things'\n"
                      "loop_\n_geom_extra_tableA_col_1\n_geom_extra_tableA_col_2\na 1.5\nb 2.5\n");
}

// A publication block that already carries the preprint's formatting line,
// so that builds leave its text as it is.
QByteArray paperCif(const QByteArray &items)
{
    // The block is called p and always has a title, so a test that passes its own title item would
    // create a duplicate. The items go on a new line after the ';' that closes the title's text
    // field, and empty items leave a paper with the title alone.
    return QByteArray("data_p\n_audit_update_record\n;\n") +
           QDate::currentDate().toString(Qt::ISODate).toLatin1() +
           QByteArray(" # Formatted by Kestrow\n;\n_publ_section_title\n;\nA title\n;\n") + items + "\n";
}

// The foreground colour of the first character of the link with href.
QString linkColour(cifedit *window, const QString &href)
{
    // Walks the text fragments, which are runs of one character format, in document order and
    // stops at the first with this exact href. An underlined link gets " u" after its colour, so
    // comparing with a bare "#000000" also proves that there is no underline.
    for (QTextBlock block = window->textEditV->document()->begin(); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isAnchor() && format.anchorHref() == href)
                return format.foreground().color().name() +
                       (format.underlineStyle() == QTextCharFormat::NoUnderline ? QString() : QStringLiteral(" u"));
        }
    }
    // No colour name can equal this text, so a link lost from the preprint fails the comparison.
    return QStringLiteral("none");
}

} // namespace

// Qt Test pairs each slot with the slot of the same name ending in _data and runs it once per row.
// The tests share no window: each run opens its own through a windowFixture.
class CifeditSyncTablesTest : public QObject
{
    Q_OBJECT

private slots:
    void updateMatchesRebuild_data();
    void updateMatchesRebuild();
    void sectionUpdates_data();
    void sectionUpdates();
    void authorsWithoutContactEmail();
    void linkColours_data();
    void linkColours();
    void replaceInFrameReplacesTheLinkedRun_data();
    void replaceInFrameReplacesTheLinkedRun();
    void cursorTagPlacesThePreprintCursor();
    void cifCursorBecomesThePreprintCursor();
    void frameTextCarriesThePreprintCursor();
    void typedMarkerCharacterStaysText();
    void replacementInTheCifUpdatesWithoutFocus();
    void readOnlyPreprintIsGrey();
    void comparisonViewFollowsItsItems();
    void macromolecularViewFollowsItsItems();
    void macromolecularViewFollowsEveryEdit_data();
    void macromolecularViewFollowsEveryEdit();
    void protectedItemKeepsTheCursorOut();
};

// Each row replaces the first match of before in the CIF pane with after, and expects shown in the
// named frame. For a row to work, before must occur in the CIF and shown must not be in the frame
// yet.
void CifeditSyncTablesTest::updateMatchesRebuild_data()
{
    QTest::addColumn<QByteArray>("cif"); // empty: the two structures of the preprint fixture
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("frame");
    QTest::addColumn<QString>("shown");
    QTest::newRow("experimental-table item") << QByteArray() << "C" << "_cell_length_a 5.0" << "_cell_length_a 5.25"
                                             << "exptl I" << "5.25";
    // The whole loop row is searched for, so that the right bond is hit. The CIF has 0.91(3),
    // while the table puts a space before the uncertainty, hence "0.91 (3)".
    QTest::newRow("bond of the geometry loop") << QByteArray() << "C" << "O1 H1 0.85(2) . yes" << "O1 H1 0.91(3) . yes"
                                               << "bond I" << "0.91 (3)";
    QTest::newRow("hydrogen bond") << QByteArray() << "C" << "2.01(2)" << "2.11(2)" << "hbond I" << "2.11";
    // Only the surname is expected, because the CIF writes "Nowak, Anna" while the preprint puts
    // the forename first.
    QTest::newRow("author") << QByteArray() << "C" << "'Kowalczyk, Marta'" << "'Nowak, Anna'" << "authors" << "Nowak";
    // Authors in the other forms the author layer reads.
    QTest::newRow("author of the structured loop")
        << paperCif("loop_\n_vexa_publ_author.id\n_vexa_publ_author.forename\n_vexa_publ_author.surname\n"
                    "1 Marta Kowalczyk\n")
        << "CE" << "Kowalczyk" << "Nowak" << "authors" << "Nowak";
    QTest::newRow("audit author") << paperCif("_audit_author_name 'Kowalczyk, Marta'\n") << "C"
                                  << "'Kowalczyk, Marta'" << "'Nowak, Anna'" << "authors" << "Nowak";
    QTest::newRow("author of a DDLm loop") << paperCif("loop_\n_publ_author.name\n'Kowalczyk, Marta'\n") << "C"
                                           << "'Kowalczyk, Marta'" << "'Nowak, Anna'" << "authors" << "Nowak";
    QTest::newRow("atom site in the supplementary style") << QByteArray() << "C+" << "O1 O 0.1000" << "O1 O 0.1234"
                                                          << "coordinates I" << "0.1234";
    QTest::newRow("extra-table cell") << structureCif() << "C" << "b 2.5" << "b 2.75" << "extra t A" << "2.75";
    QTest::newRow("extra-table heading") << structureCif() << "C" << "'Table of things'" << "'Table of others'"
                                         << "extra t A" << "others";
    QTest::newRow("computing program") << structureCif() << "C" << "'SHELXL2018/3'" << "'OLEX2 1.5'"
                                       << "computing" << "OLEX2 1.5";
    // A phase shows the agreement factors of its pattern block, which is
    // no structure of its own.
    QFile powder(testrunner::ownFixture(QStringLiteral("app/powderphases.cif")));
    // QVERIFY returns from the data function when the file can't be opened, so this row and those
    // below it would not be added.
    QVERIFY(powder.open(QIODevice::ReadOnly));
    const QByteArray phases = powder.readAll();
    // Both rows make the same edit in the pattern block and differ only in the phase whose table
    // is checked, so an update that reached just one phase would fail one row.
    for (const char *phase : {"phaseA", "phaseB"})
        QTest::newRow(QByteArray("pattern item in the table of ") + phase)
            << phases << "C" << "_pd_proc_ls_prof_wR_factor 0.103" << "_pd_proc_ls_prof_wR_factor 0.117"
            << QStringLiteral("exptl ") + phase << "0.117";
    // The comparison table shows it once for each phase.
    QTest::newRow("pattern item in the comparison table")
        << phases << "CE" << "_pd_proc_ls_prof_wR_factor 0.103" << "_pd_proc_ls_prof_wR_factor 0.117"
        << "exptl phaseB" << "0.117";
    // The item is inserted right behind the block id line, which puts it in that block. The
    // replacement works on a copy because phases itself is constant and shared with the rows
    // above.
    const QByteArray overall("_pd_block_id overall\n");
    // "GSAS-II" contains "GSAS" but not the reverse, so the text expected after the edit can't be
    // found in the frame before it.
    QTest::newRow("program of the overall block")
        << QByteArray(phases).replace(overall, overall + "_computing_structure_refinement GSAS\n") << "C"
        << "_computing_structure_refinement GSAS" << "_computing_structure_refinement 'GSAS-II'" << "computing"
        << "GSAS-II";
    QTest::newRow("item frame of the supplementary style")
        << structureCif() << "C+" << "'old name'" << "'new name'" << "item t _chemical_name_systematic"
        << "new name";
}

// An edit in the CIF pane shows in its frame exactly what a new build of the
// preprint shows there.
void CifeditSyncTablesTest::updateMatchesRebuild()
{
    // The order matters: build, check that the new value is absent, edit, wait for the update,
    // keep its text, build again and compare. The second build is the reference, so the rows need
    // no full text of a table.
    QFETCH(QByteArray, cif);
    QFETCH(QString, mode);
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(QString, frame);
    QFETCH(QString, shown);
    windowFixture fixture;
    cifedit *window = fixture.open(cif.isEmpty() ? testrunner::ownFixture(QStringLiteral("preprint/twoblocks.cif"))
                                                 : fixture.file(QStringLiteral("t.cif"), cif));
    window->buildCPreprint(mode, QString());
    QVERIFY(namedFrame(window, frame));
    // Without this check the wait below could succeed at once on text that was there before the
    // edit.
    QVERIFY(!frameText(window, namedFrame(window, frame)).contains(shown));

    focus(window, window->textEdit);
    // find() returns a cursor with the match selected, so the insertion that follows replaces the
    // old text instead of adding to it.
    window->textEdit->setTextCursor(window->textEdit->document()->find(before));
    window->textEdit->insertPlainText(after);
    // The frame is looked up by name on each try, so the test doesn't depend on the update keeping
    // the same frame object.
    QTRY_VERIFY2(frameText(window, namedFrame(window, frame)).contains(shown),
                 qPrintable(frameText(window, namedFrame(window, frame))));
    // Kept as a string, since the build that follows writes the preprint anew and the frame would
    // then show the new build's text.
    const QString updated = frameText(window, namedFrame(window, frame));

    window->buildCPreprint(mode, QString());
    QCOMPARE(updated, frameText(window, namedFrame(window, frame)));
}

// Here before is the complete item as it stands in the CIF, not a fragment to search for. shown is
// the whole trimmed text of the frame, and an empty logged means that the log is not looked at.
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
    // Unlike the abstract in the row above, the keywords keep their old text when the new value is
    // "?".
    QTest::newRow("keywords ? change nothing") << QByteArray("_publ_section_keywords 'old words'")
                                               << "_publ_section_keywords ?" << "keywords" << "old words" << "";
    QTest::newRow("quoted footnote '.' is shown with its dagger")
        << QByteArray("_publ_section_title_footnote 'note'") << "_publ_section_title_footnote '.'" << "footnote"
        << "\u2020 ." << "";
    // The new data name is in capitals and the value changes from a text field to a quoted string;
    // the update has to recognise the item all the same.
    QTest::newRow("title in bold") << QByteArray("_publ_section_title\n;\nA title\n;") << "_PUBL_SECTION_TITLE 'New title'"
                                   << "title" << "New title" << "";
    // The <i> is never closed, so the old title stays in the frame and the reason goes to the log.
    QTest::newRow("mismatched tags keep the frame")
        << QByteArray("_publ_section_title\n;\nA title\n;") << "_publ_section_title '<i>open'" << "title" << "A title"
        << "Syntax error in _publ_section_title - see log";
    QTest::newRow("TeX is not converted")
        << QByteArray("_publ_section_abstract\n;\nOld.\n;") << "_publ_section_abstract\n;%T\n$x^2$\n;"
        << "abstract" << "Old."
        << "_publ_section_abstract is tagged (\"%T\") as containing TeX - not updating";
    // The blank line inside the text field separates two captions, which are numbered in turn:
    // "First view." becomes Figure 1 and "Second view." Figure 2.
    QTest::newRow("figure captions numbered")
        << QByteArray("_publ_section_figure_captions\n;\nOld.\n;")
        << "_publ_section_figure_captions\n;\nFirst view.\n\nSecond view.\n;" << "figures"
        << "Figure 1\nFirst view.\nFigure 2\nSecond view." << "";
    QTest::newRow("contact e-mail") << QByteArray("_publ_contact_author_email old@example.org")
                                    << "_publ_contact_author_email new@example.org" << "email"
                                    << "Correspondence e-mail: new@example.org" << "";
    QTest::newRow("contact e-mail ? leaves no stray mark") << QByteArray("_publ_contact_author_email old@example.org")
                                                           << "_publ_contact_author_email ?" << "email" << "" << "";
    // The cursor ends up on the second keywords item, whose text must not replace that of the
    // first.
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
    // For the title rows paperCif already holds the item, and adding it again would give the block
    // two titles. The other rows have their item added.
    if (!text.contains(before))
        text = paperCif(before);
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("a.cif"), text));
    // This pointer is used again after the update, so the test also requires that updatePreprintC
    // writes into the existing frame and does not replace it.
    QTextFrame *target = namedFrame(window, frame);
    QVERIFY(target);

    const int start = window->textEdit->toPlainText().indexOf(QString::fromLatin1(before));
    // -1 would mean that the item is missing, and 0 is impossible because the block header comes
    // first.
    QVERIFY(start > 0);
    QTextCursor item(window->textEdit->document());
    item.setPosition(start);
    // The size counts bytes but serves as a number of characters, which agrees because Latin-1 has
    // one byte for each character. A row with UTF-8 text in before would select too much.
    item.setPosition(start + before.size(), QTextCursor::KeepAnchor);
    item.insertText(after);
    // The cursor at the start of the edited item's last data-name line.
    QTextCursor cursor(window->textEdit->document());
    // With the doubled keywords the first item is 34 characters long, so "\n_" is found at 34 and
    // the cursor goes to start + 35, the second item's underscore. A single item gives -1 and the
    // cursor stays at start.
    const int last = after.lastIndexOf(QLatin1String("\n_"));
    cursor.setPosition(start + (last >= 0 ? last + 1 : 0));
    window->textEdit->setTextCursor(cursor);
    // The call is direct and its result is compared without a wait, so the frame has to be written
    // by the time it returns.
    window->updatePreprintC(1);
    QCOMPARE(frameText(window, target).trimmed(), shown);
    // The log may hold the message as HTML, where the quotes around "%T" become &quot;, so both
    // the escaped and the plain form are accepted.
    if (!logged.isEmpty())
        QVERIFY2(window->logWindow->logText().contains(logged.toHtmlEscaped()) ||
                     window->logWindow->logText().contains(logged),
                 qPrintable(window->logWindow->logText()));
}

// A paper whose CIF gives no contact e-mail shows its authors and no stray
// "?" below them.
void CifeditSyncTablesTest::authorsWithoutContactEmail()
{
    windowFixture fixture;
    cifedit *window =
        fixture.open(fixture.file(QStringLiteral("a.cif"), paperCif("loop_\n_publ_author_name\n'Kowalczyk, Marta'\n")));
    // The CIF's "Kowalczyk, Marta" is shown with the forename first. This also proves that the
    // preprint was built, without which the empty e-mail frame below would mean little.
    QVERIFY(frameText(window, window->authorsFrame).contains(QLatin1String("Marta Kowalczyk")));
    QCOMPARE(frameText(window, window->contactEmailFrame).trimmed(), QString());
}

// During the check a bbr000 link is red with or without the suffix "check". Another number is blue
// with the suffix and green without it, and an item link such as "p _a" stays black. With the
// check off a citation is black too.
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
    // Set before the frame is written, because the colours are given to the links as the text goes
    // in.
    window->refCheckActive = referenceCheck;
    window->writeToFrame(window->abstractFrame,
                         QStringLiteral("<p>See <A href=\"") + href + QStringLiteral("\">here</A>.</p>"), 0);
    QCOMPARE(linkColour(window, href), colour);
    // A run replaced in place is restyled the same way.
    window->replaceInFrame(window->abstractFrame, href, QStringLiteral("there"));
    // The whole sentence is compared, so the text around the link must survive the replacement.
    QCOMPARE(frameText(window, window->abstractFrame), QStringLiteral("See there."));
    QCOMPARE(linkColour(window, href), colour);
}

// The frame starts as "x oldc tail y|old", with '|' for a line end. The first row also shows that
// the href is matched without regard to case, since "P _A" finds the link "p _a". In the last row
// no link matches and the text stays as it was.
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
    // The first paragraph has the item link twice with a citation between the two parts. Outside
    // the check the replaced run ends at the citation, so just "old" goes; during the check it
    // reaches over "c" to the end of " tail". The second paragraph has the same link again and
    // must keep its text.
    window->writeToFrame(window->abstractFrame,
                         QStringLiteral("<p>x <A href=\"p _a\">old</A><A href=\"bbr001\">c</A><A href=\"p _a\"> "
                                        "tail</A> y</p><p><A href=\"p _a\">old</A></p>"),
                         0);
    window->replaceInFrame(window->abstractFrame, href, QStringLiteral("<p>new</p><p>more</p>"));
    // A line break and a paragraph end both come out as '\n', so '|' stands for either and the
    // comparison doesn't tell them apart.
    QCOMPARE(frameText(window, window->abstractFrame).replace(QLatin1Char('\n'), QLatin1Char('|')), shown);
}

// The CIF cursor's place, carried as a cursor tag, becomes the preprint
// cursor: the character after it selected.
void CifeditSyncTablesTest::cursorTagPlacesThePreprintCursor()
{
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("a.cif"), paperCif("")));
    // With followInPreprint set, the tag moves the visible cursor of the preprint pane and
    // savedPreprintCursor stays null. With it off, the place is kept in savedPreprintCursor
    // instead.
    window->followInPreprint = true;
    window->writeToFrame(window->abstractFrame, QStringLiteral("<p>ab<A name=cursortag></A>cd</p>"), 0);
    // The tag marks a place between "ab" and "cd" and must leave no character of its own in the
    // text.
    QCOMPARE(frameText(window, window->abstractFrame), QStringLiteral("abcd"));
    QCOMPARE(window->textEditV->textCursor().selectedText(), QStringLiteral("c"));
    QVERIFY(window->savedPreprintCursor.isNull());

    window->followInPreprint = false;
    // Here the tag comes last, so there is no character after it to select and the saved cursor is
    // a bare position at the frame's end. The name is quoted this time, and both spellings have to
    // be recognised.
    window->writeToFrame(window->abstractFrame, QStringLiteral("<p>abcd<A name=\"cursortag\"></A></p>"), 0);
    QCOMPARE(window->savedPreprintCursor.position(), window->abstractFrame->lastPosition());
    QVERIFY(!window->savedPreprintCursor.hasSelection());
}

// Typing inside a text field puts the preprint cursor at the same place of
// the rewritten frame.
void CifeditSyncTablesTest::cifCursorBecomesThePreprintCursor()
{
    windowFixture fixture;
    cifedit *window = fixture.open(
        fixture.file(QStringLiteral("a.cif"), paperCif("_publ_section_abstract\n;\nThe first abstract.\n;")));
    // A precondition: the window must start with following switched on, or the visible cursor
    // would not be the one to check.
    QVERIFY(window->followInPreprint);
    focus(window, window->textEdit);
    QTextCursor cursor = window->textEdit->document()->find(QStringLiteral("first"));
    window->textEdit->setTextCursor(cursor);
    window->textEdit->insertPlainText(QStringLiteral("second"));
    QTRY_VERIFY(frameText(window, window->abstractFrame).contains(QLatin1String("The second abstract.")));
    // After the insertion the CIF cursor stands behind "second", so the character selected in the
    // preprint is the space that follows it, 10 characters into the frame.
    QCOMPARE(window->textEditV->textCursor().selectedText(), QStringLiteral(" "));
    QCOMPARE(window->textEditV->textCursor().selectionStart(),
             window->abstractFrame->firstPosition() + QStringLiteral("The second").size());
}

// A frame's HTML with the cursor image where the preprint cursor stands, at
// the start when it stands elsewhere; no HTML for a frame not in the preprint.
void CifeditSyncTablesTest::frameTextCarriesThePreprintCursor()
{
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("a.cif"), paperCif("")));
    // This text, with an underscore, comes from the window's own method and is not the "NO FRAME"
    // of the helper above.
    QCOMPARE(window->getTextFromFrame(nullptr), QStringLiteral("NO_FRAME"));
    QTextDocument other;
    // A valid frame, but one that belongs to another document, so a test for null alone would not
    // be enough to refuse it.
    QTextFrame *foreign = QTextCursor(&other).insertFrame(QTextFrameFormat());
    QCOMPARE(window->getTextFromFrame(foreign), QStringLiteral("NO_FRAME"));

    window->writeToFrame(window->abstractFrame, QStringLiteral("<p>abcd</p>"), 0);
    QTextCursor cursor(window->textEditV->document());
    // Two characters into "abcd", so the image is expected between "ab" and "cd".
    cursor.setPosition(window->abstractFrame->firstPosition() + 2);
    window->textEditV->setTextCursor(cursor);
    const QString image = QStringLiteral("<img src=\":/images/cursor.png\" />");
    QVERIFY2(window->getTextFromFrame(window->abstractFrame).contains(QStringLiteral("ab") + image + QStringLiteral("cd")),
             qPrintable(window->getTextFromFrame(window->abstractFrame)));
    // The cursor now stands in the title, outside the abstract, and the image falls back to the
    // start of the abstract's text.
    cursor.setPosition(window->titleFrame->firstPosition());
    window->textEditV->setTextCursor(cursor);
    QVERIFY(window->getTextFromFrame(window->abstractFrame).contains(image + QStringLiteral("abcd")));
}

// A cursor marker character typed into a frame is text, not the cursor.
void CifeditSyncTablesTest::typedMarkerCharacterStaysText()
{
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("a.cif"), paperCif("_publ_section_abstract\n;\nOld.\n;")));
    focus(window, window->textEditV);
    QTextCursor range(window->textEditV->document());
    // Selects the frame's content but not its borders, so typing replaces the text and the frame
    // itself stays.
    range.setPosition(window->abstractFrame->firstPosition());
    range.setPosition(window->abstractFrame->lastPosition(), QTextCursor::KeepAnchor);
    window->textEditV->setTextCursor(range);
    window->textEditV->insertPlainText(QStringLiteral("a \u2323 b"));
    // The edit has to travel from the preprint to the CIF before the rebuild, which then shows
    // whether the character came through both ways unchanged.
    QTRY_VERIFY(!window->textEdit->toPlainText().contains(QLatin1String("Old.")));
    preprintPanes::editsLanded(window);
    window->buildCPreprint(QStringLiteral("C"), QString());
    QCOMPARE(frameText(window, window->abstractFrame).trimmed(), QStringLiteral("a \u2323 b"));
}

// A replacement made by the find-and-replace dialog, which has the focus,
// reaches the preprint at once.
void CifeditSyncTablesTest::replacementInTheCifUpdatesWithoutFocus()
{
    windowFixture fixture;
    cifedit *window = fixture.open(
        fixture.file(QStringLiteral("a.cif"), paperCif("_publ_section_abstract\n;\nThe first abstract.\n;")));
    // The focus in the preprint pane plays the part of the dialog here: what counts is that the
    // CIF pane doesn't have it.
    focus(window, window->textEditV);
    // The text is changed through a document cursor and not through the widget, as no typing takes
    // place. The pane's own cursor is then set behind the new text, so that it stands in the
    // edited item.
    QTextCursor found = window->textEdit->document()->find(QStringLiteral("first"));
    found.insertText(QStringLiteral("replaced"));
    window->textEdit->setTextCursor(found);
    // Checked without a wait, so the preprint has to be updated before findrepUpdate returns.
    window->findrepUpdate(0);
    QVERIFY2(frameText(window, window->abstractFrame).contains(QLatin1String("The replaced abstract.")),
             qPrintable(frameText(window, window->abstractFrame)));
}

// A read-only preprint is grey; an editable one has the window's base colour.
void CifeditSyncTablesTest::readOnlyPreprintIsGrey()
{
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("a.cif"), paperCif("")));
    window->disableTextEditV(true);
    QVERIFY(window->textEditV->isReadOnly());
    // The preprintEditable flag and the widget's read-only state have to change together, so both
    // are checked in each direction.
    QVERIFY(!window->preprintEditable);
    QCOMPARE(window->textEditV->palette().color(QPalette::Inactive, QPalette::Base), QColor(Qt::gray));
    window->disableTextEditV(false);
    QVERIFY(!window->textEditV->isReadOnly());
    QVERIFY(window->preprintEditable);
    // The expected colour is read from the window's palette, since the base colour depends on the
    // style and colour scheme in use.
    QCOMPARE(window->textEditV->palette().color(QPalette::Active, QPalette::Base),
             window->palette().color(QPalette::Active, QPalette::Base));
}

// While the comparison table is shown, a structure item is replaced in it;
// a publication item changes nothing there.
void CifeditSyncTablesTest::comparisonViewFollowsItsItems()
{
    windowFixture fixture;
    cifedit *window = fixture.open(testrunner::ownFixture(QStringLiteral("preprint/twoblocks.cif")));
    window->buildCPreprint(QStringLiteral("EE"), QString());
    // Set by hand after the build, so that the edits below meet a window that takes the comparison
    // table as shown.
    window->comparisonTableView = true;
    // The frame is taken from the second structure, but the table in it has the values of both, as
    // the checks for 5.75 and 5.0 show.
    QTextFrame *table = window->datablocks.at(1).exptlFrame;
    QVERIFY(table);
    const QString abstract = frameText(window, window->abstractFrame);

    focus(window, window->textEdit);
    window->textEdit->setTextCursor(window->textEdit->document()->find(QStringLiteral("_cell_length_a 5.5")));
    window->textEdit->insertPlainText(QStringLiteral("_cell_length_a 5.75"));
    QTRY_VERIFY2(frameText(window, table).contains(QLatin1String("5.75")), qPrintable(frameText(window, table)));
    // The first structure's cell length has to stay in the table when the second one's changes.
    QVERIFY(frameText(window, table).contains(QLatin1String("5.0")));

    window->textEdit->setTextCursor(window->textEdit->document()->find(QStringLiteral("hydrogen bonding")));
    window->textEdit->insertPlainText(QStringLiteral("packing"));
    // That nothing changes can't be awaited as a condition, so an update gets 50 ms in which to
    // show itself before the text is compared.
    QTest::qWait(50);
    QCOMPARE(frameText(window, window->abstractFrame), abstract);
}

// In the macromolecular view an item with a table frame of its own is
// written there; with the focus elsewhere only a forced update acts.
void CifeditSyncTablesTest::macromolecularViewFollowsItsItems()
{
    windowFixture fixture;
    cifedit *window = fixture.open(
        fixture.file(QStringLiteral("mm.cif"), "data_1abc\n_entry.id 1ABC\n_exptl_crystal_grow.method 'batch'\n"));
    // Opening the file must already have recognised it as macromolecular, because the action
    // triggered next is meant for such a file.
    QVERIFY(window->mmCifView);
    window->mmCifAction->trigger();
    // Looked up after the view is switched, so that the pointer belongs to the view now shown.
    QTextFrame *own = nullptr;
    for (const CifHtmFrame &entry : window->datablocks.first().frames) {
        if (entry.dataName == QLatin1String("_exptl_crystal_grow.method"))
            own = entry.frame;
    }
    QVERIFY(own);
    QTextCursor value = window->textEdit->document()->find(QStringLiteral("'batch'"));
    // Changed through a document cursor, which leaves the focus where it is. The CIF pane is never
    // given the focus in this test, so the call with 0 has to do nothing.
    value.insertText(QStringLiteral("'vapour diffusion'"));
    window->textEdit->setTextCursor(value);
    window->updatePreprintM(0);
    QTest::qWait(50);
    // The growth table writes the method with a capital.
    QVERIFY(!frameText(window, own).contains(QLatin1String("vapour diffusion"), Qt::CaseInsensitive));
    window->updatePreprintM(1);
    QTRY_VERIFY2(frameText(window, own).contains(QLatin1String("Vapour diffusion")), qPrintable(frameText(window, own)));
}

void CifeditSyncTablesTest::macromolecularViewFollowsEveryEdit_data()
{
    // The two rows reach the preprint by different ways: keys typed in the focused CIF pane, and a
    // change in the document followed by findrepUpdate(0).
    QTest::addColumn<bool>("typed");
    QTest::newRow("typed in the CIF pane") << true;
    QTest::newRow("replaced by find and replace") << false;
}

// A value that the view shows only inside a composed text (the cell's
// lengths in one cell of a table and in the paper) follows an edit too.
void CifeditSyncTablesTest::macromolecularViewFollowsEveryEdit()
{
    QFETCH(bool, typed);
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("mm.cif"),
                                                "data_1abc\n_entry.id 1ABC\n_exptl.method 'X-RAY DIFFRACTION'\n"
                                                "_cell.length_a 63.740\n_cell.length_b 63.540\n_cell.length_c 68.930\n"
                                                "_symmetry.space_group_name_H-M 'P 21 21 21'\n"));
    QVERIFY(window->mmCifView);
    window->mmCifAction->trigger();
    // The whole preprint is read anew on each call, because the composed text has no frame of its
    // own for this item to look in.
    const auto shown = [window]() { return window->textEditV->document()->toPlainText(); };
    // The lengths appear with two decimals, so 63.740 shows as 63.74. The new value 63.7560 rounds
    // to 63.76; one such as 63.7401 would show no difference and the test could not see the
    // update.
    QVERIFY2(shown().contains(QLatin1String("63.74, 63.54, 68.93")), qPrintable(shown()));
    QTextCursor value = window->textEdit->document()->find(QStringLiteral("63.740"));
    if (typed) {
        focus(window, window->textEdit);
        window->textEdit->setTextCursor(value);
        // The first key replaces the selected number and the rest follow as edits of their own, so
        // the preprint may pass through partial values. The wait below ends only when the complete
        // number is shown.
        QTest::keyClicks(window->textEdit, QStringLiteral("63.7560"));
    } else {
        focus(window, window->textEditV);
        value.insertText(QStringLiteral("63.7560"));
        window->textEdit->setTextCursor(value);
        window->findrepUpdate(0);
    }
    QTRY_VERIFY2(shown().contains(QLatin1String("63.76, 63.54, 68.93")), qPrintable(shown()));
    // One place with the new value satisfies the wait above. This check makes sure that the old
    // lengths are gone from the table and the paper alike.
    QVERIFY(!shown().contains(QLatin1String("63.74, 63.54")));
}

// A cursor inside a protected item is put at the end of the line before it,
// and the update goes on.
void CifeditSyncTablesTest::protectedItemKeepsTheCursorOut()
{
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("a.cif"),
                                                paperCif("_kestrow_protected_note\n;\nTITL x\nEND\n;")));
    const QString text = window->textEdit->toPlainText();
    QTextCursor inside(window->textEdit->document());
    // Between "TI" and "TL", well inside the protected text field.
    inside.setPosition(text.indexOf(QLatin1String("TITL")) + 2);
    window->textEdit->setTextCursor(inside);
    window->updatePreprintC(1);
    // The character before the data name is the line feed that ends the previous line, so its
    // index is the position at the end of that line. The data name itself counts as part of the
    // protected item.
    QCOMPARE(window->textEdit->textCursor().position(), text.indexOf(QLatin1String("_kestrow_protected_note")) - 1);
}

KESTROW_TEST(CifeditSyncTablesTest)
#include "cifeditsynctablestest.moc"
