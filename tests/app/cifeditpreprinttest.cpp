#include "app/cifedit.h"
#include "dialogs/ciftextedit.h"
#include "dialogs/htmtextedit.h"
#include "dialogs/logform.h"

#include "testrunner.h"
#include "windowfixture.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QColor>
#include <QDate>
#include <QHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QTest>
#include <QTextCursor>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>

namespace
{

QByteArray readFile(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// Every frame of the document below the root, in document order.
void collectFrames(QTextFrame *frame, QList<QTextFrame *> *frames)
{
    for (QTextFrame *child : frame->childFrames()) {
        frames->append(child);
        collectFrames(child, frames);
    }
}

// The "cifName" of every table frame, in document order.
QStringList tableNames(QTextDocument *document)
{
    QList<QTextFrame *> frames;
    collectFrames(document->rootFrame(), &frames);
    QStringList names;
    for (QTextFrame *frame : frames) {
        if (frame->property("className").toString() == QLatin1String("table"))
            names.append(frame->property("cifName").toString());
    }
    return names;
}

QString formattedLine()
{
    return QDate::currentDate().toString(Qt::ISODate) + QStringLiteral(" # Formatted by Kestrow");
}

const QStringList allModes{"C", "C+", "CE", "CB", "E", "EE", "EX"};

// The style a build records at the end of the CIF; a plain paper's is unknown.
QString paperType(const QString &mode)
{
    const QString code = mode == QLatin1String("C") || mode == QLatin1String("C+") ? QStringLiteral("?") : mode;
    return QStringLiteral("loop_\n_kestrow_info_cif.paper_type\n ") + code + QLatin1Char('\n');
}

// The CIF text without what a build of a paper with tables adds to keep the
// order of its tables: the blocks' identifiers and the stored table order
// (with the blank line that the paper type leaves when it moves after it).
QString withoutTableOrder(QString text)
{
    text.remove(QRegularExpression(QStringLiteral("_kestrow_datablock\\.id '[^']*'\\n")));
    text.remove(QRegularExpression(QStringLiteral("loop_\\n(_kestrow_info_datablock\\.\\w+\\n)+'[^']*'[ .y]*\\n\\n?")));
    text.remove(QRegularExpression(
        QStringLiteral("\\n?loop_\\n_kestrow_info_tables\\.block_id\\n_kestrow_info_tables\\.reference_item\\n(\"[^\"]*\" \"[^\"]*\"\\n)+")));
    return text;
}

} // namespace

class CifeditPreprintTest : public QObject
{
    Q_OBJECT

private slots:
    void layoutFramesPerStyle_data();
    void layoutFramesPerStyle();
    void tableFramesPerStyle_data();
    void tableFramesPerStyle();
    void cifTextLinksRunNoCommand();
    void infoLinksHaveAdvice();
    void buildsChangeOnlyTheAuditLine_data();
    void buildsChangeOnlyTheAuditLine();
    void styleKeptByRebuildAndLinkViews();
    void firstBuildShowsWhatARebuildShows();
    void oldStyleCommandBuildsStyleC();
    void refusalsAndNotices_data();
    void refusalsAndNotices();
    void unclosedMarkOnOpen_data();
    void unclosedMarkOnOpen();
    void blockNamesShownAsText();
    void macromolecularView();
    void scatteringTableInView();
    void nmrViewWithoutDiffraction();
    void sampleLaidOutLikeAPaper();
    void buildLeavesThePaneLaidOut();
    void realCifsBuildWithoutQuestions();
    void equationImagesFoundAfterRebuild();
    void abstractPictureOnlyFromTheCifsFolder_data();
    void abstractPictureOnlyFromTheCifsFolder();
    void buildsCorrectKnownWrongValues_data();
    void buildsCorrectKnownWrongValues();
};

void CifeditPreprintTest::layoutFramesPerStyle_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("rootFrames");
    QTest::addColumn<int>("listed");
    QTest::addColumn<int>("nulls");
    QTest::newRow("C") << "C" << 28 << 17 << 0;
    QTest::newRow("C+") << "C+" << 23 << 16 << 1;
    QTest::newRow("CE") << "CE" << 23 << 16 << 1;
    QTest::newRow("CB") << "CB" << 23 << 16 << 1;
    QTest::newRow("E: no figures") << "E" << 22 << 17 << 3;
    QTest::newRow("EE") << "EE" << 23 << 16 << 1;
    QTest::newRow("EX") << "EX" << 28 << 18 << 1;
    QTest::newRow("M") << "M" << 2 << 2 << 0;
}

void CifeditPreprintTest::layoutFramesPerStyle()
{
    QFETCH(QString, mode);
    QFETCH(int, rootFrames);
    QFETCH(int, listed);
    QFETCH(int, nulls);
    windowFixture fixture;
    cifedit *window = fixture.open();
    window->createDocLayout(QStringLiteral("C"));
    window->createDocLayout(mode);
    QTextFrame *root = window->textEditV->document()->rootFrame();
    QCOMPARE(root->childFrames().size(), rootFrames);
    for (QTextFrame *frame : window->sectionFrames)
        QVERIFY(!frame || frame->parentFrame() == root);
    QCOMPARE(window->sectionFrames.size(), listed);
    QCOMPARE(window->sectionFrames.count(nullptr), nulls);
    QVERIFY(window->tablesFrame);
    if (mode != QLatin1String("M"))
        QCOMPARE(window->extraTablesFrame, window->tablesFrame);
    QCOMPARE(window->figuresFrame == nullptr, mode == QLatin1String("E"));
    QCOMPARE(window->titleFrame == nullptr, mode == QLatin1String("M"));
    QVERIFY(!window->cifClosed);
    int funding = 0;
    for (QTextFrame *frame : root->childFrames()) {
        const QString name = frame->property("cifName").toString();
        QVERIFY(name.isEmpty() || name == QLatin1String("_kestrow_funding_html"));
        funding += !name.isEmpty();
    }
    QCOMPARE(funding, mode == QLatin1String("M") ? 0 : 2);
}

void CifeditPreprintTest::tableFramesPerStyle_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("header");
    QTest::newRow("C") << "C" << "Zuna C preprint";
    QTest::newRow("C+") << "C+" << "General preprint (includes supplementary data)";
    QTest::newRow("CE") << "CE" << "Zuna C research paper";
    QTest::newRow("CB") << "CB" << "Zuna B research paper";
    QTest::newRow("E") << "E" << "Zuna E data report";
    QTest::newRow("EE") << "EE" << "Zuna E research communication";
    QTest::newRow("EX") << "EX" << "VexaData report";
}

// Each style's tables carry the names that table numbering finds them by;
// the research-paper styles show one comparison table before the geometry.
void CifeditPreprintTest::tableFramesPerStyle()
{
    QFETCH(QString, mode);
    QFETCH(QString, header);
    windowFixture fixture;
    cifedit *window = fixture.open(testrunner::ownFixture(QStringLiteral("preprint/twoblocks.cif")));
    window->buildCPreprint(mode, QString());
    QStringList expected{"I _geom_bond", "I _geom_hbond", "II _geom_bond"};
    const bool comparison = QStringList{"CE", "CB", "EE", "EX"}.contains(mode);
    if (comparison)
        expected.prepend(QStringLiteral("_publ_exptl"));
    // Block II has no hydrogen bonds: its empty frame is no table to put in
    // order, and it stays where the stored order leaves it.
    QStringList names = tableNames(window->textEditV->document());
    QCOMPARE(names.removeAll(QStringLiteral("II _geom_hbond")), 1);
    QCOMPARE(names, expected);
    QCOMPARE(window->tableFrames.size(), comparison ? 5 : mode == QLatin1String("C+") ? 8 : 6);
    QTextFrame *first = window->textEditV->document()->rootFrame()->childFrames().first();
    QTextCursor cursor(first);
    cursor.setPosition(first->lastPosition(), QTextCursor::KeepAnchor);
    QCOMPARE(cursor.selectedText(), header);
    QCOMPARE(window->currentModeCode(), mode);
    // Several structures: each geometry caption names its block.
    const QString text = window->textEditV->toPlainText();
    QVERIFY2(text.contains(QLatin1String("for (I)")) && text.contains(QLatin1String("for (II)")), qPrintable(text));
}

// A link that CIF text writes never names a command of the pane, which
// would run it when clicked; the pane's own command links stay.
void CifeditPreprintTest::cifTextLinksRunNoCommand()
{
    windowFixture fixture;
    const QString path = fixture.file(
        QStringLiteral("links.cif"),
        "data_s\n_cell_length_a 5\n_publ_section_comment\n;\n<a href=\"tableWizSelectAction\">kqwiz</a> <a href=\"delSecAction 1\">kqdel</a> <a "
        "href=\"moveSecUpAction 2\">kqmove</a> <a href=\"http://example.org/\">kqweb</a>\n;\n");
    cifedit *window = fixture.open(path);
    // A classic section in a heading style carries the pane's links.
    window->buildCPreprint(QStringLiteral("CE"), QString());
    QHash<QString, QString> hrefs; // by the link's text
    QStringList commands;
    for (QTextBlock block = window->textEditV->document()->begin(); block.isValid(); block = block.next()) {
        for (auto part = block.begin(); !part.atEnd(); ++part) {
            const QString href = part.fragment().charFormat().anchorHref();
            for (const char *text : {"kqwiz", "kqdel", "kqmove", "kqweb"}) {
                if (part.fragment().text().contains(QLatin1String(text)))
                    hrefs.insert(QLatin1String(text), href);
            }
            if (!part.fragment().text().contains(QLatin1String("kq")) &&
                href.section(QLatin1Char(' '), 0, 0).endsWith(QLatin1String("Action")))
                commands.append(href);
        }
    }
    QVERIFY(hrefs.contains(QStringLiteral("kqwiz")));
    QCOMPARE(hrefs.value(QStringLiteral("kqwiz"), QStringLiteral("missing")), QString());
    QCOMPARE(hrefs.value(QStringLiteral("kqdel"), QStringLiteral("missing")), QString());
    QCOMPARE(hrefs.value(QStringLiteral("kqmove"), QStringLiteral("missing")), QString());
    QCOMPARE(hrefs.value(QStringLiteral("kqweb")), QStringLiteral("http://example.org/"));
    QVERIFY2(commands.contains(QStringLiteral("delCommentAction -1")), qPrintable(commands.join(QLatin1Char(','))));
}

// Every info link of a built preprint, in every style, opens advice.
void CifeditPreprintTest::infoLinksHaveAdvice()
{
    windowFixture fixture;
    cifedit *window = fixture.open(testrunner::ownFixture(QStringLiteral("preprint/twoblocks.cif")));
    window->setHelpInfo();
    for (const QString &mode : allModes) {
        window->buildCPreprint(mode, QString());
        QStringList links;
        for (QTextBlock block = window->textEditV->document()->begin(); block.isValid(); block = block.next()) {
            for (auto part = block.begin(); !part.atEnd(); ++part) {
                const QString href = part.fragment().charFormat().anchorHref();
                if (href.startsWith(QLatin1String("zunaCifINFO ")) && !links.contains(href))
                    links.append(href);
            }
        }
        QVERIFY2(links.size() >= 6, qPrintable(mode));
        for (const QString &href : qAsConst(links))
            QVERIFY2(window->helpInfo.contains(href.mid(12)), qPrintable(mode + QLatin1Char(' ') + href));
    }
}

void CifeditPreprintTest::buildsChangeOnlyTheAuditLine_data()
{
    QTest::addColumn<QByteArray>("cif");
    QTest::addColumn<QString>("expected"); // "DATE" stands for the dated line
    // Each CIF has its body sections already, which the builds leave alone.
    const QByteArray body = "loop_\n_publ_body_title\n_publ_body_contents\nIntroduction ?\n";
    const QString bodyText = QString::fromLatin1(body);
    QTest::newRow("no audit record: after the publication block's heading")
        << QByteArray("data_s\n_cell_length_a 5\ndata_p\n_publ_section_title 'A title'\n") + body
        << "data_s\n_cell_length_a 5\ndata_p\n\n_audit_update_record\n;\nDATE\n\n;\n_publ_section_title 'A title'\n" +
               bodyText;
    QTest::newRow("record in another block is extended")
        << QByteArray("data_s\n_audit_update_record\n;\n2001-01-01 written\n;\ndata_p\n_publ_section_title 'T'\n") + body
        << "data_s\n_audit_update_record\n;\n2001-01-01 written\n\nDATE\n;\ndata_p\n_publ_section_title 'T'\n" + bodyText;
    QTest::newRow("unknown record is replaced")
        << QByteArray("data_s\n_audit_update_record ?\n_cell_length_a 5\n") + body
        << "data_s\n_audit_update_record \n;\nDATE\n;\n\n_cell_length_a 5\n" + bodyText;
}

// A build changes the CIF in one place only, besides the style it records
// at the end: the first one adds the dated audit line; builds in every
// style, rebuilds, link views and full formatting after it leave the text as
// it is, but for the empty text items a data-journal paper needs.
void CifeditPreprintTest::buildsChangeOnlyTheAuditLine()
{
    QFETCH(QByteArray, cif);
    QFETCH(QString, expected);
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("a.cif"), cif));
    const QString built = window->textEdit->toPlainText();
    QCOMPARE(built, QString(expected).replace(QLatin1String("DATE"), formattedLine()) + paperType("C+"));
    const QString unrecorded = cifedit::withoutPaperType(built) + QLatin1Char('\n');

    fixture.answers.asked.clear();
    QString text;
    for (const QString &mode : allModes) {
        window->buildCPreprint(mode, QString());
        text = window->textEdit->toPlainText();
        QString withoutTextItems = text;
        if (mode == QLatin1String("EX")) {
            for (const char *name :
                 {"_publ_manuscript_text", "_publ_section_exptl_prep", "_publ_section_exptl_refinement"})
                QCOMPARE(withoutTextItems.count(QLatin1String(name)), 1);
            withoutTextItems.remove(QRegularExpression(QStringLiteral("\\n_publ_(manuscript_text|section_exptl_"
                                                                      "prep|section_exptl_refinement)\\n;\\n\\?\\n;\\n")));
        }
        QVERIFY2(withoutTextItems == unrecorded + paperType(mode), qPrintable(mode + ": " + text));
    }
    window->zunaCActionF_activated();
    window->rebuildCurrentPreprint();
    window->setMode(window->modeFiveAction);
    window->setMode(window->modeOneAction);
    window->setMode(window->modeSixAction);
    window->setMode(window->modeFourAction);
    QCOMPARE(window->textEdit->toPlainText(), text);
    QVERIFY(fixture.answers.asked.isEmpty());
}

// The first build of a CIF (the one that adds the dated line) shows its
// text formatted as every later build does; full formatting is the user's
// choice ("Apply full formatting").
void CifeditPreprintTest::firstBuildShowsWhatARebuildShows()
{
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(
        QStringLiteral("a.cif"), "data_p\n_publ_section_title '(E)-1,2-Diphenylethene'\n_cell_length_a 5\n"));
    const auto titleHtml = [window]() {
        QTextCursor range(window->textEditV->document());
        range.setPosition(window->titleFrame->firstPosition());
        range.setPosition(window->titleFrame->lastPosition(), QTextCursor::KeepAnchor);
        return QTextDocumentFragment(range).toHtml();
    };
    QVERIFY(window->textEdit->toPlainText().contains(formattedLine()));
    const QString first = titleHtml();
    window->rebuildCurrentPreprint();
    QCOMPARE(titleHtml(), first);
    window->zunaCActionF_activated();
    QVERIFY2(titleHtml() != first, qPrintable(first));
}

void CifeditPreprintTest::styleKeptByRebuildAndLinkViews()
{
    windowFixture fixture;
    cifedit *window = fixture.open(testrunner::ownFixture(QStringLiteral("preprint/twoblocks.cif")));
    window->buildCPreprint(QStringLiteral("C"), QString());
    window->rebuildCurrentPreprint();
    QCOMPARE(window->currentModeCode(), QStringLiteral("C"));

    window->buildCPreprint(QStringLiteral("EE"), QString());
    QVERIFY(window->preprintLive);
    window->modeFiveAction->trigger(); // read-only
    QVERIFY(!window->preprintLive);
    QVERIFY(window->textEditV->isReadOnly());
    window->modeFourAction->trigger(); // rebuilds, in the style chosen
    QCOMPARE(window->currentModeCode(), QStringLiteral("EE"));
    QVERIFY(window->preprintLive);
    QVERIFY(!window->textEditV->isReadOnly());
    QVERIFY(window->modeOneAction->isChecked());
    QVERIFY(window->followInCif && window->followInPreprint);

    window->modeSixAction->trigger();
    QCOMPARE(window->navigationMode, 6);
    QVERIFY(window->textEdit->isReadOnly());
    window->zunaCEAction->trigger();
    QCOMPARE(window->navigationMode, -1);
    QCOMPARE(window->currentModeCode(), QStringLiteral("CE"));
    QVERIFY(!window->textEdit->isReadOnly());
}

// The old Zuna C style has a command of its own, which no menu holds: its
// picture is the Zuna C command's.
void CifeditPreprintTest::oldStyleCommandBuildsStyleC()
{
    windowFixture fixture;
    cifedit *window = fixture.open(testrunner::ownFixture(QStringLiteral("preprint/twoblocks.cif")));
    QAction *oldStyle = nullptr;
    for (QAction *action : window->findChildren<QAction *>()) {
        if (action->text() == QLatin1String("Zuna C preprint (old style)"))
            oldStyle = action;
    }
    QVERIFY(oldStyle);
    QCOMPARE(oldStyle->statusTip(), QStringLiteral("Generate Zuna C preprint in the old style"));
    const auto picture = [](const QAction *action) { return action->icon().pixmap(22, 22).toImage(); };
    QVERIFY(!oldStyle->icon().isNull());
    QCOMPARE(picture(oldStyle), picture(window->zunaCEAction));
    window->buildCPreprint(QStringLiteral("CE"), QString());
    QCOMPARE(window->currentModeCode(), QStringLiteral("CE"));
    oldStyle->trigger();
    QCOMPARE(window->currentModeCode(), QStringLiteral("C"));
    QVERIFY(window->preprintLive);
}

void CifeditPreprintTest::refusalsAndNotices_data()
{
    QTest::addColumn<QByteArray>("cif");
    QTest::addColumn<QString>("question");
    QTest::addColumn<bool>("live");
    QTest::newRow("mismatched tags")
        << QByteArray("data_p\n_publ_section_abstract '<i>open'\n# Formatted by Kestrow\n")
        << "The CIF contains mismatched formatting tags." << false;
    QTest::newRow("no data blocks") << QByteArray("# Formatted by Kestrow\n") << "There are no datablocks in the CIF."
                                    << false;
    QTest::newRow("abstract tagged as TeX")
        << QByteArray("data_p\n_publ_section_abstract\n;%T\n$x^2$\n;\n# Formatted by Kestrow\n")
        << "Data items containing TeX have been found" << true;
}

void CifeditPreprintTest::refusalsAndNotices()
{
    QFETCH(QByteArray, cif);
    QFETCH(QString, question);
    QFETCH(bool, live);
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("r.cif"), cif));
    const QString before = window->textEdit->toPlainText();
    fixture.answers.asked.clear();
    window->buildCPreprint(QStringLiteral("C"), QString());
    QCOMPARE(fixture.answers.asked.size(), 1);
    QVERIFY2(fixture.answers.asked.first().text.startsWith(question), qPrintable(fixture.answers.asked.first().text));
    QCOMPARE(window->preprintLive, live);
    QCOMPARE(window->textEditV->isReadOnly(), !live);
    QCOMPARE(window->modeFiveAction->isChecked(), !live);
    QCOMPARE(window->updatesSuspended, !live);
    QCOMPARE(window->textEdit->toPlainText(), before);
    if (live)
        QVERIFY(!window->textEditV->toPlainText().contains(QLatin1String("x^2")));
}

void CifeditPreprintTest::unclosedMarkOnOpen_data()
{
    QTest::addColumn<QByteArray>("version");
    QTest::newRow("CIF 1.1") << QByteArray("#\\#CIF_1.1\n");
    QTest::newRow("CIF 2.0") << QByteArray("#\\#CIF_2.0\n");
}

// A superscript mark left open in one value: opening leaves the file
// unmodified (the title too while the message is shown), the message names
// the item and its line, and the mark ends with its value.
void CifeditPreprintTest::unclosedMarkOnOpen()
{
    QFETCH(QByteArray, version);
    windowFixture fixture;
    QFile sample(QStringLiteral(KESTROW_SOURCE_DIR "/examples/sample.cif"));
    QVERIFY(sample.open(QIODevice::ReadOnly));
    QByteArray cif = sample.readAll();
    cif.replace("#\\#CIF_1.1\n", version);
    cif.replace("'I > 2\\s(I)'", "'I > 2\\s(I), F^2'");
    const QString path = fixture.file(QStringLiteral("r.cif"), cif);
    QStringList titles;
    fixture.answers.onAsk = [&](const answeringPrompter::Question &) {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<cifedit *>(widget))
                titles << widget->windowTitle();
        }
    };
    cifedit *window = fixture.open(path);
    // The line as the pane numbers it, the lines the first build added too.
    const QString pane = window->textEdit->toPlainText();
    const int line = pane.left(pane.indexOf(QLatin1String("_reflns_threshold_expression"))).count('\n') + 1;
    QCOMPARE(fixture.answers.asked.size(), 1);
    const QString message = fixture.answers.asked.first().text;
    QVERIFY2(message.startsWith("The CIF contains mismatched formatting tags.") &&
                 message.contains(QStringLiteral("_reflns_threshold_expression (line %1)").arg(line)),
             qPrintable(message));
    QCOMPARE(titles, QStringList{QStringLiteral("Kestrow - ") + path});
    QVERIFY(!window->textEdit->document()->isModified());
    QCOMPARE(window->windowTitle(), QStringLiteral("Kestrow - ") + path);
    QVERIFY(window->logWindow->logText().contains(QStringLiteral("_reflns_threshold_expression (line %1)").arg(line)));
    // The value's superscript is its own: no longer text of the rows after
    // it is raised.
    QStringList raised;
    for (QTextBlock block = window->textEditV->document()->begin(); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().verticalAlignment() == QTextCharFormat::AlignSuperScript)
                raised << it.fragment().text();
        }
    }
    QVERIFY(raised.contains(QStringLiteral("2")));
    for (const QString &text : qAsConst(raised))
        QVERIFY2(text.size() <= 2, qPrintable(text));
}

// A block name is CIF text: its heading shows it as written, markup and all.
void CifeditPreprintTest::blockNamesShownAsText()
{
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(
        QStringLiteral("n.cif"), "data_x<b>y</b>\nloop_\n_atom_site_label\n_atom_site_fract_x\nC1 0.1\n"
                                 "# Formatted by Kestrow\n"));
    window->buildCPreprint(QStringLiteral("C"), QString());
    QVERIFY2(window->textEditV->toPlainText().contains(QLatin1String("(x<b>y</b>)")),
             qPrintable(window->textEditV->toPlainText()));
    QVERIFY(window->logWindow->logText().contains(QLatin1String("block x&lt;b&gt;y")));
}

// The mmCIF view: read-only, the paper first, then each table in a frame
// found by its data name; a second run replaces the first; no view while a
// journal style is shown.
void CifeditPreprintTest::macromolecularView()
{
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("mm.cif"), "data_1abc\n_entry.id 1ABC\n"));
    QVERIFY(window->mmCifView);
    const QStringList keys{"_pdbx_entity_prod_protocol.protocol_type",
                           "_exptl_crystal_grow.method",
                           "_pdbx_exptl_crystal_grow_sol.crystal_id",
                           "_pdbx_exptl_crystal_cryo_treatment.final_solution_details",
                           "_exptl_crystal.id",
                           "_diffrn.ambient_temp",
                           "_diffrn_measurement.diffrn_id",
                           "_diffrn_source.diffrn_id",
                           "_diffrn_radiation.diffrn_id",
                           "_diffrn_detector.diffrn_id",
                           "_reflns.d_resolution_low",
                           "_pdbx_feature_sequence_range.feature_name"};
    for (int run = 0; run < 2; ++run) {
        window->mmCifAction->trigger();
        QStringList recorded;
        for (const CifHtmFrame &frame : window->datablocks.first().frames) {
            recorded.append(frame.dataName);
            QCOMPARE(frame.frame->parentFrame(), window->tablesFrame);
        }
        QCOMPARE(recorded, keys);
        QVERIFY(window->textEditV->isReadOnly());
        QVERIFY(window->preprintLive && window->followInCif && !window->followInPreprint);
        const QString shown = window->textEditV->toPlainText();
        QVERIFY2(shown.contains(QLatin1String("Table 1. Sample information")), qPrintable(shown.left(400)));
        QVERIFY(shown.indexOf(QLatin1String("Table 3. Structure refinement")) < shown.indexOf(QLatin1String("Data of the tables")));
        QVERIFY(!shown.contains(QLatin1String("not available yet")));
        // The notes for the author show as values, not as the builders' marks.
        QVERIFY2(!shown.contains(QLatin1String("#KJZ")) && !shown.contains(QLatin1String("//#")), qPrintable(shown));
    }
    window->buildCPreprint(QStringLiteral("C"), QString());
    const QString journal = window->textEditV->toPlainText();
    window->mmCifAction->trigger();
    QCOMPARE(window->textEditV->toPlainText(), journal);
}

// A small-angle-scattering CIF: its summary table ends the view, built from
// the pane's text as edited; an mmCIF without scattering results has none.
void CifeditPreprintTest::scatteringTableInView()
{
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(
        QStringLiteral("sas.cif"), "data_s\n_entry.id S1\n_sas_result.id 1\n_sas_result.SASBDB_code SASDX1\n"));
    QVERIFY(window->mmCifView);
    window->mmCifAction->trigger();
    QString text = window->textEditV->toPlainText();
    QVERIFY2(text.contains(QLatin1String("Small-angle scattering")), qPrintable(text.right(400)));
    QVERIFY(text.contains(QLatin1String("SASDX1")));
    QVERIFY(text.contains(QLatin1String("(g) Data and model deposition IDs")));

    QTextCursor cursor = window->textEdit->document()->find(QStringLiteral("SASDX1"));
    QVERIFY(!cursor.isNull());
    cursor.insertText(QStringLiteral("SASDX2"));
    window->mmCifAction->trigger();
    QVERIFY(window->textEditV->toPlainText().contains(QLatin1String("SASDX2")));

    windowFixture other;
    cifedit *plain = other.open(other.file(QStringLiteral("mm.cif"), "data_1abc\n_entry.id 1ABC\n"));
    plain->mmCifAction->trigger();
    QVERIFY(!plain->textEditV->toPlainText().contains(QLatin1String("Small-angle scattering")));
}

// An NMR entry has no crystal, no diffraction data and no phasing: the
// data of its tables holds none of their sections, and no unknown value.
void CifeditPreprintTest::nmrViewWithoutDiffraction()
{
    windowFixture fixture;
    cifedit *window = fixture.open(QStringLiteral(KESTROW_SOURCE_DIR "/tests/fixtures/mmcif/nmr.cif"));
    QVERIFY(window->mmCifView);
    window->mmCifAction->trigger();
    QStringList recorded;
    for (const CifHtmFrame &frame : window->datablocks.first().frames)
        recorded.append(frame.dataName);
    QCOMPARE(recorded, (QStringList{"_pdbx_entity_prod_protocol.protocol_type",
                                    "_pdbx_feature_sequence_range.feature_name"}));
    const QString shown = window->textEditV->toPlainText();
    const QString data = shown.mid(shown.indexOf(QLatin1String("Data of the tables")));
    QVERIFY2(data.contains(QLatin1String("XPLOR-NIH 2.53")) && data.contains(QLatin1String("Expression host")),
             qPrintable(data));
    for (const char *section : {"Number of crystals", "Crystallization", "Crystal data", "Unit-cell data",
                                "Data collection", "Reflection data", "Phasing method", "Resolution range"})
        QVERIFY2(!data.contains(QLatin1String(section)), section);
    for (const QString &line : data.split(QLatin1Char('\n')))
        QVERIFY2(line.trimmed() != QLatin1String("?") && !line.endsWith(QLatin1String(" ?")), qPrintable(line));
}

void CifeditPreprintTest::buildLeavesThePaneLaidOut()
{
    // The build writes into a document that is not laid out; the pane gets
    // it back at its own width, or the preprint would show nothing at all.
    windowFixture fixture;
    cifedit *window = fixture.open();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window, testwaits::guardMs));
    QVERIFY(window->loadFile(
        fixture.file(QStringLiteral("sample.cif"), readFile(KESTROW_SOURCE_DIR "/examples/sample.cif"))));
    QVERIFY(window->preprintLive);
    QTextDocument *document = window->textEditV->document();
    QVERIFY(document->pageSize().width() > 0);
    // Laid out to its end, a step at a time while the window takes input.
    QTRY_VERIFY(document->documentLayout()->blockBoundingRect(document->lastBlock()).bottom() >
                3 * window->textEditV->viewport()->height());
}

// What a new user sees: the sample's preprint in the order of a paper.
void CifeditPreprintTest::sampleLaidOutLikeAPaper()
{
    windowFixture fixture;
    const QString path = fixture.file(QStringLiteral("sample.cif"), readFile(KESTROW_SOURCE_DIR "/examples/sample.cif"));
    cifedit *window = fixture.open(path);
    QVERIFY(window->preprintLive);
    const QString text = window->textEditV->toPlainText();
    const QStringList order{"Zuna E research communication",
                            "(4-Methoxyphenyl)(pyridin-2-yl)methanone monohydrate",
                            "Marta Kowalczyk",
                            "Department of Chemistry",
                            "Abstract",
                            "In the title compound",
                            "Chemical context",
                            "Aryl pyridyl ketones",
                            "Structural commentary",
                            "Supramolecular features",
                            "Synthesis and crystallization",
                            "Crystal data",
                            "Refinement",
                            "geometric parameters",
                            "Hydrogen-bond geometry",
                            "Acknowledgements",
                            "References",
                            "Allen, F. H."};
    int at = 0;
    for (const QString &part : order) {
        const int found = text.indexOf(part, at);
        QVERIFY2(found >= 0, qPrintable(part + QStringLiteral(" after ") + text.mid(at, 400)));
        at = found + part.size();
    }
}

// Every real CIF gives its preprint in a research-paper and a general style
// without stopping to ask.
void CifeditPreprintTest::realCifsBuildWithoutQuestions()
{
    KESTROW_REQUIRE_SHARED_FIXTURES(folder, QStringLiteral("cif"));
    windowFixture fixture;
    cifedit *window = fixture.open();
    for (const QString &name : QDir(folder).entryList({QStringLiteral("*.cif")}, QDir::Files, QDir::Name)) {
        const QString path = fixture.file(name, readFile(folder + QLatin1Char('/') + name));
        window->textEdit->document()->setModified(false);
        fixture.answers.answers = {1, 1, 1, 1};
        QVERIFY2(window->loadFile(path), qPrintable(name));
        for (const QString &mode : {QStringLiteral("C+"), QStringLiteral("EE")}) {
            fixture.answers.asked.clear();
            window->buildCPreprint(mode, QString());
            QStringList asked;
            for (const auto &question : fixture.answers.asked)
                asked.append(question.text);
            QVERIFY2(asked.isEmpty(), qPrintable(name + QStringLiteral(": ") + asked.join(QStringLiteral(" | "))));
            QVERIFY2(!window->textEditV->toPlainText().isEmpty(), qPrintable(name));
            for (const Cifblock &block : qAsConst(window->datablocks)) {
                if (!block.structure)
                    continue;
                const auto text = [window](QTextFrame *frame) {
                    QTextCursor range(window->textEditV->document());
                    range.setPosition(frame->firstPosition());
                    range.setPosition(frame->lastPosition(), QTextCursor::KeepAnchor);
                    return range.selection().toPlainText();
                };
                // The comparison table of the style, and a geometry table for
                // a block with geometry loops, whatever their length.
                QVERIFY(block.exptlFrame && block.bondFrame);
                if (mode == QLatin1String("EE"))
                    QVERIFY2(text(block.exptlFrame).contains(QLatin1String("Experimental details")), qPrintable(name));
                const QStringList angles = window->findDatavalueLoop(
                    QStringLiteral("_geom_angle_atom_site_label_1"),
                    window->findDataname(block.name, QStringLiteral("_geom_angle_atom_site_label_1")), 0);
                if (mode == QLatin1String("C+") && angles.size() > angles.value(0).toInt() + 1)
                    QVERIFY2(text(block.bondFrame).contains(QLatin1String("angles")) ||
                                 text(block.bondFrame).contains(QLatin1String("parameters")),
                             qPrintable(name + QLatin1Char(' ') + block.name));
            }
        }
    }
}

// The image of an equation is found by its name through a search path that
// every build registers again, whatever happened to the paths before.
void CifeditPreprintTest::equationImagesFoundAfterRebuild()
{
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(
        QStringLiteral("q.cif"), "data_q\n_publ_body_contents\n;\nAs \\\\object_42_tex shows.\n;\n"
                                 "loop_\n_vexa_publ_object.id\n_vexa_publ_object.type\n_vexa_publ_object.content\n"
                                 "'42' 'tex'\n;\nx^2\n;\n"));
    const QString image = QStringLiteral("tex42://object_42_tex.png");
    const QString file = window->texEngine.workDir + QStringLiteral("/object_42_tex.png");
    QVERIFY(QFile::exists(file));
    QDir::setSearchPaths(QStringLiteral("tex42"), {});
    QVERIFY(QImage(image).isNull());
    window->buildCPreprint(QStringLiteral("C"), QString());
    QVERIFY(window->logWindow->logText().contains(QStringLiteral("adding: ") + image + QStringLiteral(" from ") + file));
    QVERIFY(!QImage(image).isNull());
}

void CifeditPreprintTest::abstractPictureOnlyFromTheCifsFolder_data()
{
    QTest::addColumn<bool>("besideTheCif");
    QTest::newRow("planted in the working folder") << false;
    QTest::newRow("beside the CIF") << true;
}

// A picture the abstract names by a relative path is the one beside the
// CIF, never one of the folder the program was started in.
void CifeditPreprintTest::abstractPictureOnlyFromTheCifsFolder()
{
    QFETCH(bool, besideTheCif);
    windowFixture fixture;
    QTemporaryDir working;
    QVERIFY(working.isValid());
    const QColor planted(12, 200, 34);
    QImage image(24, 24, QImage::Format_RGB32);
    image.fill(planted);
    QVERIFY(image.save((besideTheCif ? fixture.folder.path() : working.path()) + QStringLiteral("/planted.png"), "PNG"));
    const QString started = QDir::currentPath();
    QVERIFY(QDir::setCurrent(working.path()));
    cifedit *window = fixture.open(fixture.file(
        QStringLiteral("a.cif"), "data_a\n_publ_section_abstract\n;\nSee <img src=\"planted.png\"> here.\n;\n"));
    QTextDocument *pane = window->textEditV->document();
    const QPixmap shown = pane->resource(QTextDocument::ImageResource, QUrl(QStringLiteral("planted.png"))).value<QPixmap>();
    QDir::setCurrent(started);
    QVERIFY(pane->toHtml().contains(QLatin1String("planted.png")));
    QCOMPARE(shown.size() == image.size() && shown.toImage().pixelColor(0, 0) == planted, besideTheCif);
}

// Every table style puts known wrong values of the structure blocks right
// before reading them, and says so in the log; other blocks are left alone.
void CifeditPreprintTest::buildsCorrectKnownWrongValues_data()
{
    QTest::addColumn<QString>("mode");
    for (const char *mode : {"C", "C+", "E", "CE", "EE"})
        QTest::newRow(mode) << mode;
}

void CifeditPreprintTest::buildsCorrectKnownWrongValues()
{
    QFETCH(QString, mode);
    // Body sections of its own, so that no style adds its defaults.
    const QByteArray body = "loop_\n_publ_body_title\n_publ_body_contents\nIntroduction ?\n";
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(
        QStringLiteral("w.cif"), "# Formatted by Kestrow\ndata_s\n_atom_sites_solution_hydrogens none\n"
                                 "_exptl_crystal_density_meas 'not measured'\nloop_\n_atom_site_label\n"
                                 "_atom_site_fract_x\nC1 0.1\ndata_p\n_atom_sites_solution_hydrogens none\n" +
                                     body));
    window->buildCPreprint(mode, QString());
    QCOMPARE(withoutTableOrder(window->textEdit->toPlainText()),
             QStringLiteral("# Formatted by Kestrow\ndata_s\n_atom_sites_solution_hydrogens .\n"
                            "_exptl_crystal_density_meas ?\nloop_\n_atom_site_label\n_atom_site_fract_x\nC1 0.1\n"
                            "data_p\n_atom_sites_solution_hydrogens none\n") +
                 QString::fromLatin1(body) + paperType(mode));
    QVERIFY(window->logWindow->logText().contains(
        QLatin1String("Changed _atom_sites_solution_hydrogens from 'none' to '.'")));
}

KESTROW_TEST(CifeditPreprintTest)
#include "cifeditpreprinttest.moc"
