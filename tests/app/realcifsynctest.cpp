#include "app/cifedit.h"
#include "dialogs/ciftextedit.h"
#include "dialogs/htmtextedit.h"
#include "dialogs/logform.h"

#include "parsedvalues.h"
#include "preprintpanes.h"
#include "testrunner.h"
#include "windowfixture.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QTest>
#include <QTextBlock>
#include <QTextFrame>

using namespace preprintPanes;

namespace
{

// One section frame of the preprint and the item it shows.
struct shownSection {
    QTextFrame *frame;
    QString dataName;
    QString block = QStringLiteral("BRELK");
};

QList<shownSection> editableSections(cifedit *window)
{
    const QList<shownSection> all{
        {window->titleFrame, QStringLiteral("_publ_section_title")},
        {window->keywordsFrame, QStringLiteral("_publ_section_keywords")},
        {window->synopsisFrame, QStringLiteral("_publ_section_synopsis")},
        {window->abstractFrame, QStringLiteral("_publ_section_abstract")},
        {window->commentFrame, QStringLiteral("_publ_section_comment")},
        {window->relatedLitFrame, QStringLiteral("_publ_section_related_literature")},
        {window->manuscriptTextFrame, QStringLiteral("_publ_manuscript_text")},
        {window->synthesisFrame, QStringLiteral("_publ_section_exptl_prep")},
        {window->refinementDetailsFrame, QStringLiteral("_publ_section_exptl_refinement")},
        {window->exptlPrepFrame, QStringLiteral("_publ_section_exptl_prep")},
        {window->exptlRefinementFrame, QStringLiteral("_publ_section_exptl_refinement")},
        {window->acknowledgementsFrame, QStringLiteral("_publ_section_acknowledgements")},
        {window->referencesFrame, QStringLiteral("_publ_section_references")},
        {window->figuresFrame, QStringLiteral("_publ_section_figure_captions")},
    };
    QList<shownSection> sections;
    for (const shownSection &section : all) {
        if (section.frame && window->sectionFrames.contains(section.frame))
            sections.append(section);
    }
    // The paper's texts that a style shows as sections of the body.
    for (const Cifblock &block : qAsConst(window->datablocks)) {
        for (const CifHtmFrame &shown : block.frames) {
            if (shown.frame && shown.dataName.startsWith(QLatin1String("_publ_section_")))
                sections.append({shown.frame, shown.dataName, block.name});
        }
    }
    return sections;
}

// The text of frame replaced by a word in plain letters: typed over a
// selection, a word would take the format of the selection's first
// character (a subscript of a formula, say).
void type(cifedit *window, QTextFrame *frame, const QString &word)
{
    focus(window, window->textEditV);
    QTextCursor range(window->textEditV->document());
    range.setPosition(frame->firstPosition());
    range.setPosition(frame->lastPosition(), QTextCursor::KeepAnchor);
    QTextCharFormat plain = range.charFormat();
    plain.setVerticalAlignment(QTextCharFormat::AlignNormal);
    plain.setFontItalic(false);
    plain.setFontUnderline(false);
    plain.setFontWeight(QFont::Normal);
    plain.setAnchor(false);
    plain.setAnchorHref(QString());
    plain.setAnchorNames(QStringList());
    window->textEditV->setTextCursor(range);
    window->textEditV->setCurrentCharFormat(plain);
    window->textEditV->insertPlainText(word);
}

// The value of the item that section shows, in its block.
QString valueIn(cifedit *window, const shownSection &section)
{
    return window->getCifData(section.block, section.dataName, QString(), QString(), 1, 1, 0).value.trimmed();
}

// The first item whose value differs between before and after, leaving out
// the names in skipped and the blocks that after adds; empty when none does.
QString firstChange(const QMap<QString, QString> &before, const QMap<QString, QString> &after,
                    const QStringList &skipped)
{
    QStringList keys = before.keys() + after.keys();
    keys.removeDuplicates();
    QStringList blocks;
    for (const QString &key : before.keys())
        blocks.append(key.section(QLatin1Char(' '), 0, 0));
    for (const QString &key : qAsConst(keys)) {
        if (skipped.contains(key.section(QLatin1Char(' '), 1, 1)) ||
            !blocks.contains(key.section(QLatin1Char(' '), 0, 0)))
            continue;
        if (before.value(key, QStringLiteral("<absent>")) != after.value(key, QStringLiteral("<absent>")))
            return key + QStringLiteral(": '") + before.value(key, QStringLiteral("<absent>")).left(200) +
                   QStringLiteral("' became '") + after.value(key, QStringLiteral("<absent>")).left(200) +
                   QLatin1Char('\'');
    }
    return QString();
}

// Where publication items spread over several blocks were gathered into one:
// the first value of before that no block of after still holds under its
// data name (merged values count as held); empty when none is lost.
QString firstLoss(const QMap<QString, QString> &before, const QMap<QString, QString> &after,
                  const QStringList &skipped)
{
    for (auto it = before.constBegin(); it != before.constEnd(); ++it) {
        const QString name = it.key().section(QLatin1Char(' '), 1, 1);
        if (skipped.contains(name) || after.value(it.key()) == it.value())
            continue;
        bool held = false;
        for (auto other = after.constBegin(); other != after.constEnd() && !held; ++other)
            held = other.key().section(QLatin1Char(' '), 1, 1) == name &&
                   other.value().simplified().contains(it.value().simplified());
        if (!held)
            return it.key() + QStringLiteral(": '") + it.value().left(200) + QStringLiteral("' is held nowhere");
    }
    return QString();
}

// The plain text of every section frame, in layout order.
QStringList sectionTexts(cifedit *window)
{
    QStringList texts;
    for (QTextFrame *frame : qAsConst(window->sectionFrames))
        texts.append(frame ? frameText(window, frame) : QString());
    return texts;
}

// Where the first text of after differs from its text in before; empty when
// none does.
QString firstTextChange(const QStringList &before, const QStringList &after)
{
    for (int k = 0; k < before.size(); ++k) {
        const QString was = before.at(k);
        const QString now = after.value(k);
        if (was == now)
            continue;
        int at = 0;
        while (at < was.size() && at < now.size() && was.at(at) == now.at(at))
            ++at;
        return QStringLiteral("frame %1: '%2' became '%3'")
            .arg(k)
            .arg(was.mid(qMax(0, at - 60), 120), now.mid(qMax(0, at - 60), 120));
    }
    return QString();
}

// The line of the CIF pane that starts with dataName and holds a value on
// the same line; null when there is none.
QTextCursor valueOnItsLine(cifedit *window, const QString &dataName)
{
    for (QTextBlock line = window->textEdit->document()->begin(); line.isValid(); line = line.next()) {
        const QStringList words = line.text().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        if (words.size() == 2 && words.at(0) == dataName) {
            QTextCursor cursor(line);
            cursor.setPosition(line.position() + line.text().lastIndexOf(words.at(1)));
            cursor.setPosition(cursor.position() + words.at(1).size(), QTextCursor::KeepAnchor);
            return cursor;
        }
    }
    return QTextCursor();
}

} // namespace

// Real CIFs written elsewhere, with a preprint built as a user opens them:
// typing in each text frame writes that item and nothing else, an edit in the
// CIF pane reaches the preprint, and the spelling marks and the reading of
// the reference list lose no text.
class RealCifSyncTest : public QObject
{
    Q_OBJECT

private slots:
    void editBothPanes_data();
    void editBothPanes();
    void titleFootnoteKeepsItsDagger();
    void pastedAbstractIsAllThatIsWritten_data();
    void pastedAbstractIsAllThatIsWritten();
    void deletedAbstractShowsItsPlaceholder_data();
    void deletedAbstractShowsItsPlaceholder();
    void emptiedCifEmptiesThePreprint_data();
    void emptiedCifEmptiesThePreprint();
};

void RealCifSyncTest::editBothPanes_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("style"); // empty: the style the load chose
    const QString root = testrunner::sharedFixtures();
    if (root.isEmpty()) {
        QTest::newRow("no shared fixtures") << QString() << QString();
        return;
    }
    const QDir dir(testrunner::sharedFixtures(QStringLiteral("cif")));
    for (const QString &name : dir.entryList({QStringLiteral("*.cif")}, QDir::Files, QDir::Name))
        QTest::newRow(qPrintable(name)) << dir.filePath(name) << QString();
    // The styles with other text sections: related literature, structure
    // description, synthesis and refinement details.
    for (const char *name : {"1000000_zunaC-submission-form.cif", "cm903170t_si_001.cif"}) {
        for (const char *style : {"E", "EX"})
            QTest::newRow(qPrintable(QLatin1String(name) + QLatin1String(", style ") + QLatin1String(style)))
                << dir.filePath(QLatin1String(name)) << QString::fromLatin1(style);
    }
}

void RealCifSyncTest::editBothPanes()
{
    QFETCH(QString, path);
    QFETCH(QString, style);
    if (path.isEmpty())
        QSKIP("shared fixtures folder ../shared/fixtures is absent");

    windowFixture fixture;
    QFile in(path);
    QVERIFY(in.open(QIODevice::ReadOnly));
    const QString original = fixture.file(QFileInfo(path).fileName(), in.readAll());
    // A CIF that names no journal asks for the kind of paper: a full paper.
    fixture.answers.onDialog = [](QDialog *) { return 1; };
    cifedit *window = fixture.open(original);
    QVERIFY(window->currentFile == original);
    QVERIFY(!window->textEditV->toPlainText().trimmed().isEmpty());
    if (!style.isEmpty())
        window->buildCPreprint(style, QString());
    fixture.answers.asked.clear();

    int errorsBefore = 0;
    const QMap<QString, QString> before = parsedValues(fixture.folder.path(), heldText(window), &errorsBefore);

    // Typing in each text frame, then leaving it, writes the word into its
    // item. A CIF without a publication block asks where the items go: a
    // new block, and the preprint is built again. Where the items are spread
    // over several blocks, they are gathered into one first; an edit that
    // still cannot be written is logged.
    const QString publication = window->getTrovBlock(nullptr);
    QStringList edited;
    if (publication == QLatin1String("NO TROV")) {
        fixture.answers.answers = {1};
        // The new block comes first: the stored table order names it for
        // the comparison table, which every block shows.
        edited << QStringLiteral("_kestrow_info_tables.block_id") << QStringLiteral("_kestrow_info_tables.reference_item");
    }
    for (int k = 0; k < editableSections(window).size(); ++k) {
        const shownSection section = editableSections(window).at(k);
        const QString marker = QStringLiteral("Zqmarker") + QChar(QLatin1Char('a').unicode() + k);
        const QString refusal = QStringLiteral("The preprint edit of ") + section.dataName +
                                QStringLiteral(" was not written into the CIF");
        const int refusals = window->logWindow->logText().count(refusal);
        type(window, section.frame, marker);
        moveTo(window, 0);
        QTRY_VERIFY2(valueIn(window, section) == marker || (publication == QLatin1String("MULTIPLE TROV") &&
                                                            window->logWindow->logText().count(refusal) > refusals),
                     qPrintable(section.dataName + QStringLiteral(" holds: ") + valueIn(window, section)));
        if (valueIn(window, section) != marker)
            continue;
        QTextFrame *frame = editableSections(window).value(k).frame;
        QVERIFY2(
            frame && frameText(window, frame).trimmed() == marker,
            qPrintable(section.dataName + QStringLiteral(" shows: ") + (frame ? frameText(window, frame) : QString())));
        edited.append(section.dataName);
    }
    if (publication == QLatin1String("NO TROV")) {
        QCOMPARE(fixture.answers.asked.size(), 1);
        fixture.answers.asked.clear();
    }
    QTest::qWait(20);
    int errorsAfter = 0;
    const QMap<QString, QString> after = parsedValues(fixture.folder.path(), heldText(window), &errorsAfter);
    // Spread publication items are gathered into one block before an edit
    // is written: values may move between blocks, but none is lost.
    const QString changed = publication == QLatin1String("MULTIPLE TROV") ? firstLoss(before, after, edited)
                                                                          : firstChange(before, after, edited);
    QVERIFY2(changed.isEmpty(), qPrintable(changed));
    QVERIFY2(errorsAfter <= errorsBefore,
             qPrintable(QStringLiteral("%1 errors, %2 before").arg(errorsAfter).arg(errorsBefore)));
    QVERIFY2(fixture.answers.asked.isEmpty(), qPrintable(fixture.answers.texts().join(QLatin1String(" | "))));

    // An edit of the title in the CIF pane reaches its frame.
    if (window->titleFrame && edited.contains(QStringLiteral("_publ_section_title"))) {
        focus(window, window->textEdit);
        QTextCursor cursor = window->textEdit->document()->find(QStringLiteral("Zqmarkera"));
        QVERIFY(!cursor.isNull());
        cursor.setPosition(cursor.selectionStart());
        window->textEdit->setTextCursor(cursor);
        window->textEdit->insertPlainText(QStringLiteral("Retitled"));
        QTRY_VERIFY2(frameText(window, window->titleFrame).contains(QLatin1String("RetitledZqmarkera")),
                     qPrintable(frameText(window, window->titleFrame)));
    }
    // So does an edit of a cell length that the preprint shows.
    QTextCursor cell = valueOnItsLine(window, QStringLiteral("_cell_length_a"));
    if (!cell.isNull()) {
        const QString number = cell.selectedText().section(QLatin1Char('('), 0, 0);
        if (window->textEditV->toPlainText().contains(number)) {
            focus(window, window->textEdit);
            window->textEdit->setTextCursor(cell);
            window->textEdit->insertPlainText(QStringLiteral("71.2345(6)"));
            QTRY_VERIFY2(window->textEditV->toPlainText().contains(QLatin1String("71.2345")), qPrintable(number));
        }
    }
    QTest::qWait(20);
    QVERIFY2(fixture.answers.asked.isEmpty(), qPrintable(fixture.answers.texts().join(QLatin1String(" | "))));

    // The spelling marks and the reading of the reference list change no text.
    // A first build formats the text of a CIF not formatted before (bond
    // dashes, say), which later builds and the marks leave as written.
    window->rebuildCurrentPreprint();
    const QString cifText = window->textEdit->toPlainText();
    const QStringList shown = sectionTexts(window);
    window->spellCheckHtm();
    const QString marked = firstTextChange(shown, sectionTexts(window));
    QVERIFY2(marked.isEmpty(), qPrintable(marked));
    window->getReferences(0, QStringList());
    const QString references = cifValue(window, QStringLiteral("_publ_section_references"));
    if (!cifStringF::nullvalue(references))
        QVERIFY(!window->paperRefs.isEmpty());
    QCOMPARE(window->textEdit->toPlainText(), cifText);
    QVERIFY2(fixture.answers.asked.isEmpty(), qPrintable(fixture.answers.texts().join(QLatin1String(" | "))));
}

// The footnote of the title is shown after the dagger that the title ends
// with; text added to the footnote in the preprint is written without it.
void RealCifSyncTest::titleFootnoteKeepsItsDagger()
{
    windowFixture fixture;
    cifedit *window = fixture.open(
        fixture.file(QStringLiteral("a.cif"),
                     paperCif(fieldAbstract + QByteArray("\n_publ_section_title_footnote\n;\nA note.\n;"))));
    QVERIFY(window->titleFootnoteFrame);
    QCOMPARE(frameText(window, window->titleFootnoteFrame).trimmed(), QString::fromUtf8("\u2020 A note."));
    QVERIFY(frameText(window, window->titleFrame).endsWith(QChar(0x2020)));

    focus(window, window->textEditV);
    moveTo(window, window->titleFootnoteFrame->lastPosition());
    window->textEditV->insertPlainText(QStringLiteral(" More."));
    moveTo(window, 0);
    QTRY_VERIFY2(cifValue(window, QStringLiteral("_publ_section_title_footnote")) == QLatin1String("A note. More."),
                 qPrintable(cifValue(window, QStringLiteral("_publ_section_title_footnote"))));
    QVERIFY(
        window->textEdit->toPlainText().contains(QLatin1String("_publ_section_title_footnote\n;\nA note. More.\n;")));

    // The title, edited with its dagger in place, is written without it.
    moveTo(window, window->titleFrame->lastPosition() - 1);
    window->textEditV->insertPlainText(QStringLiteral(" again"));
    moveTo(window, 0);
    QTRY_VERIFY2(cifValue(window, QStringLiteral("_publ_section_title")) == QLatin1String("A title again"),
                 qPrintable(cifValue(window, QStringLiteral("_publ_section_title"))));
}

namespace
{

// Rows of the shared CIFs named; one row that skips when they are absent.
void sharedCifRows(const QStringList &names)
{
    QTest::addColumn<QString>("path");
    const QString folder = testrunner::sharedFixtures(QStringLiteral("cif"));
    if (folder.isEmpty()) {
        QTest::newRow("no shared fixtures") << QString();
        return;
    }
    for (const QString &name : names)
        QTest::newRow(qPrintable(name)) << QDir(folder).filePath(name);
}

// Select All and Delete in the focused pane, as a user empties it.
void selectAllAndDelete(QWidget *pane)
{
    QTest::keyClick(pane, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(pane, Qt::Key_Delete);
}

// The window of a row's CIF, or of a short paper of ours for "own". A CIF
// that names no journal asks for the kind of paper: a full paper.
cifedit *openRow(windowFixture *fixture, const QString &path)
{
    fixture->answers.onDialog = [](QDialog *) { return 1; };
    return fixture->open(path == QLatin1String("own") ? fixture->file(QStringLiteral("a.cif"), paperCif(fieldAbstract))
                                                      : path);
}

} // namespace

void RealCifSyncTest::pastedAbstractIsAllThatIsWritten_data()
{
    // Papers without an abstract, in a publication block of their own
    // beside the structure; one with the line ends of another system.
    sharedCifRows({QStringLiteral("at2246.cif"), QStringLiteral("cu3182sup1.cif"), QStringLiteral("br6138.cif"),
                   QStringLiteral("C13H22O3.cif")});
}

// An abstract pasted into the empty abstract of a paper that has none adds
// the item with what was pasted, and nothing else: no comment, no blank
// lines around it.
void RealCifSyncTest::pastedAbstractIsAllThatIsWritten()
{
    QFETCH(QString, path);
    if (path.isEmpty())
        QSKIP("shared fixtures folder ../shared/fixtures is absent");
    windowFixture fixture;
    cifedit *window = openRow(&fixture, path);
    QVERIFY(window->abstractFrame);
    const QString before = window->textEdit->toPlainText();
    QVERIFY(!before.contains(QLatin1String("_publ_section_abstract")));
    QApplication::clipboard()->setText(QStringLiteral("A pasted abstract."));
    focus(window, window->textEditV);
    moveTo(window, window->abstractFrame->firstPosition());
    window->editPasteAction->trigger();
    moveTo(window, 0);
    QTRY_COMPARE(cifValue(window, QStringLiteral("_publ_section_abstract")), QStringLiteral("A pasted abstract."));
    QString after = window->textEdit->toPlainText();
    const QString item = QStringLiteral("_publ_section_abstract\n;\nA pasted abstract.\n;\n");
    const int at = after.indexOf(item);
    QVERIFY2(at > 0, qPrintable(after.mid(after.indexOf(QLatin1String("_publ_section_abstract")) - 100, 300)));
    // At the start of the line after the publication block's data_ line.
    const QString dataLine = after.left(at - 1).section(QLatin1Char('\n'), -1);
    QVERIFY2(dataLine.startsWith(QLatin1String("data_")), qPrintable(dataLine));
    after.remove(at, item.size());
    QCOMPARE(after, before);
}

void RealCifSyncTest::deletedAbstractShowsItsPlaceholder_data()
{
    // An abstract with a temperature (its unit space a picture), a
    // template's text never filled in, and a short one of ours.
    sharedCifRows({QStringLiteral("1000000_zunaC-submission-form.cif"), QStringLiteral("ja063963ssi20060606_082513.cif")});
    QTest::newRow("a short abstract") << QStringLiteral("own");
}

// Select All and Delete in the abstract, as a user empties it: the item
// holds the null value, as every emptied section that may be empty does,
// the frame shows its placeholder again, and typing there writes the new
// abstract.
void RealCifSyncTest::deletedAbstractShowsItsPlaceholder()
{
    QFETCH(QString, path);
    if (path.isEmpty())
        QSKIP("shared fixtures folder ../shared/fixtures is absent");
    windowFixture fixture;
    cifedit *window = openRow(&fixture, path);
    QVERIFY(window->abstractFrame);
    focus(window, window->textEditV);
    moveTo(window, window->abstractFrame->firstPosition() + 1);
    selectAllAndDelete(window->textEditV);
    QCOMPARE(frameText(window, window->abstractFrame).trimmed(), QString());
    moveTo(window, 0);
    QTRY_VERIFY2(window->textEdit->toPlainText().contains(QLatin1String("\n_publ_section_abstract\n.\n")),
                 qPrintable(cifValue(window, QStringLiteral("_publ_section_abstract"))));
    QTRY_COMPARE(frameText(window, window->abstractFrame).trimmed(), QStringLiteral("(type here to add)"));

    moveTo(window, window->abstractFrame->firstPosition() + 1);
    QTest::keyClicks(window->textEditV, QStringLiteral("New"));
    moveTo(window, 0);
    QTRY_COMPARE(cifValue(window, QStringLiteral("_publ_section_abstract")), QStringLiteral("New"));
    QCOMPARE(frameText(window, window->abstractFrame).trimmed(), QStringLiteral("New"));
}

void RealCifSyncTest::emptiedCifEmptiesThePreprint_data()
{
    sharedCifRows({QStringLiteral("at2246.cif"), QStringLiteral("Burford_2000_p152.cif")});
    QTest::newRow("a short paper") << QStringLiteral("own");
}

// Select All and Delete in the CIF pane leave no paper to show: the
// preprint follows, empty and closed to edits, as for a CIF without data
// blocks; the next build of a CIF shows its paper again.
void RealCifSyncTest::emptiedCifEmptiesThePreprint()
{
    QFETCH(QString, path);
    if (path.isEmpty())
        QSKIP("shared fixtures folder ../shared/fixtures is absent");
    windowFixture fixture;
    cifedit *window = openRow(&fixture, path);
    QVERIFY(!window->textEditV->toPlainText().trimmed().isEmpty());
    focus(window, window->textEdit);
    selectAllAndDelete(window->textEdit);
    QVERIFY(window->textEdit->document()->isEmpty());
    QTRY_COMPARE(window->textEditV->toPlainText().trimmed(), QString());
    QVERIFY(window->textEditV->isReadOnly());
    QVERIFY(fixture.answers.asked.isEmpty());

    QTest::keyClick(window->textEdit, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(window->textEdit->toPlainText().contains(QLatin1String("data_")));
    window->rebuildCurrentPreprint();
    QVERIFY(!window->textEditV->toPlainText().trimmed().isEmpty());
    QVERIFY(!window->textEditV->isReadOnly());
}

KESTROW_TEST(RealCifSyncTest)
#include "realcifsynctest.moc"
