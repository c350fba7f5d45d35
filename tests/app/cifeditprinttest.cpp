#include "app/cifedit.h"
#include "dialogs/ciftextedit.h"
#include "dialogs/logform.h"
#include "dialogs/htmtextedit.h"
#include "common/procthread.h"
#include "print/trovhtmx.h"

#include "filetext.h"
#include "plantednames.h"
#include "programoutput.h"
#include "testrunner.h"
#include "windowfixture.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

// The preprint's Print command opens the print preview on the journal's
// printed documents of the paper in the style the preprint shows.
class CifeditPrintTest : public QObject
{
    Q_OBJECT

private slots:
    void printOpensThePreview();
    void printedPaperOfEachStyle_data();
    void printedPaperOfEachStyle();
    void comparisonTablePrint();
    void generalPreprintPdfShowsSymbols_data();
    void generalPreprintPdfShowsSymbols();
    void viewerFigureInEveryExport();
    void figureFileInEveryExport_data();
    void figureFileInEveryExport();
    void textPlacesNoPictureInTheRtf();
    void captionWrittenAfterTheImage_data();
    void captionWrittenAfterTheImage();
    void exportPdfWritesThePaper_data();
    void exportPdfWritesThePaper();
    void exportLeavesTheCif_data();
    void exportLeavesTheCif();
    void printedHeadingsHeadText_data();
    void printedHeadingsHeadText();
    void authorLineInOneFont_data();
    void authorLineInOneFont();
    void macromolecularPrintReadsNoSheetOfTheFolder();
};

namespace
{

QByteArray sampleBytes()
{
    QFile sample(QStringLiteral(KESTROW_SOURCE_DIR "/examples/sample.cif"));
    sample.open(QIODevice::ReadOnly);
    return sample.readAll();
}

QString run(const QString &program, const QStringList &arguments)
{
    return programOutput(program, arguments);
}

// Numbered section headings in their order: number ("S2.1" in a
// supporting part) and title.
using headingList = QList<QPair<QString, QString>>;

// The depth of a section number: 1 for "2", 2 for "S2.1".
int depthOf(const QString &number)
{
    return number.count(QLatin1Char('.')) + 1;
}

// Those of the paper's interactive page, which numbers every section; with
// shownOnly, only those that show something: a body section whose text and
// subsections' texts are all empty is left out, as the print leaves it out.
headingList pageHeadings(const QString &html, bool shownOnly = false)
{
    struct pageHeading {
        QString number, title;
        bool body = false;    // a section of the paper's text, which may be empty
        bool hasText = false; // text of its own before the next section
    };
    QList<pageHeading> found;
    const QRegularExpression heading(QStringLiteral("<p class=\"heading3\">(.*)</p>"),
                                     QRegularExpression::InvertedGreedinessOption);
    const QRegularExpression numbered(QStringLiteral("^(S?\\d+(?:\\.\\d+)*)\\. (\\S.*)$"));
    const QRegularExpression nextPart(QStringLiteral("<p class=\"heading3\">|<div id=\""));
    const QString bodyDiv = QStringLiteral("<div id=\"_publ_body_contents_");
    for (QRegularExpressionMatchIterator it = heading.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        QTextDocument text;
        text.setHtml(match.captured(1));
        const QRegularExpressionMatch parts = numbered.match(text.toPlainText().trimmed());
        if (!parts.hasMatch())
            continue;
        pageHeading entry{parts.captured(1), parts.captured(2).trimmed()};
        const int divStart = html.lastIndexOf(QLatin1String("<div id=\""), match.capturedStart());
        entry.body = divStart >= 0 && html.midRef(divStart).startsWith(bodyDiv);
        const int end = html.indexOf(nextPart, match.capturedEnd());
        QTextDocument own;
        own.setHtml(html.mid(match.capturedEnd(), end < 0 ? -1 : end - match.capturedEnd()));
        entry.hasText = !own.toPlainText().trimmed().isEmpty();
        found.append(entry);
    }
    headingList headings;
    for (int i = 0; i < found.size(); ++i) {
        bool shows = !found.at(i).body || found.at(i).hasText;
        for (int k = i + 1; !shows && k < found.size() && found.at(k).body &&
                            depthOf(found.at(k).number) > depthOf(found.at(i).number);
             ++k)
            shows = found.at(k).hasText;
        if (shows || !shownOnly)
            headings.append({found.at(i).number, found.at(i).title});
    }
    return headings;
}

// Those of the preprint pane: a body section's number stands in a cell
// before its title, a fixed section's before its title in one paragraph.
headingList paneHeadings(QTextDocument *document)
{
    headingList headings;
    const QRegularExpression number(QStringLiteral("^(\\d+(?:\\.\\d+)*)\\. ?$"));
    const QRegularExpression numbered(QStringLiteral("^(\\d+(?:\\.\\d+)*)\\. (\\S.*)$"));
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const QString text = block.text().trimmed() + (block.text().endsWith(QLatin1Char(' ')) ? " " : "");
        if (const QRegularExpressionMatch alone = number.match(text); alone.hasMatch()) {
            QTextBlock title = block.next();
            while (title.isValid() && title.text().trimmed().isEmpty())
                title = title.next();
            if (title.isValid())
                headings.append({alone.captured(1), title.text().trimmed()});
        } else if (const QRegularExpressionMatch match = numbered.match(block.text().trimmed()); match.hasMatch()) {
            headings.append({match.captured(1), match.captured(2).trimmed()});
        }
    }
    return headings;
}

// The first heading of some that does not stand, in the same order and
// under the same number, among the shown ones; empty when all do. A
// supporting part's "S" is not compared where shown has none.
QString unmatchedHeading(const headingList &some, const headingList &shown)
{
    int next = 0;
    for (const auto &heading : some) {
        while (next < shown.size() && shown.at(next).second != heading.second)
            ++next;
        QString number = heading.first;
        if (next < shown.size() && !shown.at(next).first.startsWith(QLatin1Char('S')))
            number.remove(QRegularExpression(QStringLiteral("^S")));
        if (next == shown.size() || shown.at(next).first != number)
            return heading.first + QStringLiteral(". ") + heading.second;
        ++next;
    }
    return QString();
}

// The titles of headings, in their order.
QStringList titlesOf(const headingList &headings)
{
    QStringList titles;
    for (const auto &heading : headings)
        titles << heading.second;
    return titles;
}

trovHtmX *openPreview(cifedit *window)
{
    window->printPreprintAction->trigger();
    const QList<trovHtmX *> previews = window->findChildren<trovHtmX *>();
    return previews.size() == 1 ? previews.first() : nullptr;
}

} // namespace

void CifeditPrintTest::printOpensThePreview()
{
    windowFixture fixture;
    const QString path = fixture.file(QStringLiteral("paper.cif"), "data_paper\n_cell_length_a 5.0\n");
    cifedit *window = fixture.open(path);
    QVERIFY(window->findChildren<trovHtmX *>().isEmpty());
    window->preprintEditable = false;
    trovHtmX *preview = openPreview(window);
    QVERIFY(preview);
    QVERIFY(preview->isVisible());
    QVERIFY(!preview->isModal());
    QVERIFY(preview->basePath.endsWith(QLatin1String("/paper")));
    QCOMPARE(preview->runningFoot, QStringLiteral("paper.cif"));
    QVERIFY(window->preprintEditable);
    QVERIFY(window->logWindow->isVisible());
    QVERIFY(!QApplication::overrideCursor());
    // Its HTML export is the journal's interactive page of the paper.
    QVERIFY2(preview->htmlExportText.contains(QLatin1String("<title>Kestrow folioview</title>")),
             qPrintable(preview->htmlExportText.left(300)));
    // "Export..." opens the same preview; "Export PDF" makes its PDF without
    // leaving one open.
    QCOMPARE(window->exportPreprintAction->statusTip(), QStringLiteral("Export the preprint as PDF, HTML, RTF..."));
    window->exportPreprintAction->trigger();
    QCOMPARE(window->findChildren<trovHtmX *>().size(), 2);
    window->exportPdfAction->trigger();
    QCOMPARE(window->findChildren<trovHtmX *>().size(), 2);

    // An mmCIF's export is its paper's page with the preview stylesheet.
    windowFixture mm;
    cifedit *mmWindow = mm.open(mm.file(QStringLiteral("mm.cif"), "data_1abc\n_entry.id 1ABC\n"
                                                                  "_struct.title 'A protein'\n"));
    trovHtmX *mmPreview = openPreview(mmWindow);
    QVERIFY(mmPreview);
    QVERIFY(mmPreview->htmlExportText.contains(QLatin1String("href=\"./preview.css\"")));
    QVERIFY(mmPreview->htmlExportText.contains(QLatin1String("<h1>A protein</h1>")));
    QVERIFY(mmPreview->htmlExportText.contains(QLatin1String("Table 3. Structure refinement and model validation")));
}

void CifeditPrintTest::printedPaperOfEachStyle_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("builderMode");
    QTest::addColumn<QString>("runningHead");
    QTest::addColumn<QStringList>("documents");
    const QStringList withSupplement{"art", "sup"};
    QTest::newRow("EE, the sample's own") << "EE" << "guiEE" << "research communications" << withSupplement;
    QTest::newRow("C") << "C" << "guiC" << "data reports" << withSupplement;
    QTest::newRow("C+") << "C+" << "guiG" << "data reports" << QStringList{"art"};
    QTest::newRow("CE") << "CE" << "guiCE" << "research papers" << withSupplement;
    QTest::newRow("E") << "E" << "guiE" << "data reports" << withSupplement;
    QTest::newRow("EX") << "EX" << "guiX" << "data reports" << withSupplement;
}

// The sample printed to PDF in each style: the journal's documents of the
// style (the paper, and its supporting information where the style has
// one), every page of the paper with the journal's running head, and no
// page a place to type, a note on a part not available yet or a picture of
// a control; the file carries the paper's title and authors.
void CifeditPrintTest::printedPaperOfEachStyle()
{
    QFETCH(QString, mode);
    QFETCH(QString, builderMode);
    QFETCH(QString, runningHead);
    QFETCH(QStringList, documents);
    windowFixture fixture;
    const QString path = fixture.file(QStringLiteral("sample.cif"), sampleBytes());
    cifedit *window = fixture.open(path);
    window->buildCPreprint(mode, QString());
    QCOMPARE(window->journalModeName(), builderMode);
    trovHtmX *preview = openPreview(window);
    QVERIFY(preview);
    QStringList kinds;
    for (const QTextDocument *doc : qAsConst(preview->oneColumnDocs))
        kinds << doc->property("doctype").toString();
    QCOMPARE(kinds, documents);
    QVERIFY(!preview->htmlTexts.first().contains(QLatin1String("/images/")));

    QTemporaryDir dir;
    QList<int> flags{0, 1};
    QVERIFY(preview->exportPdfFile(dir.filePath(QStringLiteral("sample")), flags, QStringList()));
    const QString pdf = dir.filePath(QStringLiteral("sample_paper.pdf"));
    const QString text = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    const QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    QVERIFY(pages.size() >= 2);
    for (const QString &page : pages)
        QVERIFY2(page.trimmed().startsWith(runningHead), qPrintable(page.left(200)));
    for (const char *control : {"type here", "not available yet", "structure report", "Funding information",
                                "Synopsis"})
        QVERIFY2(!text.contains(QLatin1String(control)), control);
    QVERIFY(text.contains(QLatin1String("Abstract")));
    QVERIFY(text.contains(QLatin1String("We thank the University of Greenhaven")));
    QVERIFY(text.contains(QLatin1String("Hydrogen-bond geometry")));

    const QString info = run(QStringLiteral("pdfinfo"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf});
    QVERIFY2(info.contains(QLatin1String("Title:           (4-Methoxyphenyl)(pyridin-2-yl)methanone monohydrate")),
             qPrintable(info));
    QVERIFY2(info.contains(QString::fromUtf8("Author:          Marta Kowalczyk, J\u00fcrgen M\u00fcller and Ra\u00fal Ni\u00f1o")),
             qPrintable(info));
}

// While a comparison table is the work in hand, the table and the geometry
// page are printed without links; the exported page's CIF items call the
// page script, with every block name kept inside its script string.
void CifeditPrintTest::comparisonTablePrint()
{
    windowFixture fixture;
    const QByteArray atoms = "loop_\n_atom_site_label\n_atom_site_fract_x\nO1 0.1\n";
    const QString path = fixture.file(QStringLiteral("two.cif"),
                                      "data_I\n_cell_length_a 5.0\n_chemical_formula_sum 'C2 H6 O'\n" + atoms +
                                          "data_x');alert('1\n_cell_length_a 6.0\n_chemical_formula_sum 'C H4 & O'\n" +
                                          atoms);
    cifedit *window = fixture.open(path);
    window->comparisonTableView = true;
    const QString title = window->windowTitle();
    const QString text = window->textEdit->toPlainText();
    const bool modified = window->textEdit->document()->isModified();
    trovHtmX *preview = openPreview(window);
    QVERIFY(preview);
    // The CIF and its state as they were.
    QCOMPARE(window->textEdit->toPlainText(), text);
    QCOMPARE(window->textEdit->document()->isModified(), modified);
    QCOMPARE(window->windowTitle(), title);
    QCOMPARE(preview->htmlTexts.size(), 2);
    for (const QString &document : preview->htmlTexts) {
        QVERIFY(!document.contains(QLatin1String("<a "), Qt::CaseInsensitive));
        QVERIFY(!document.contains(QLatin1String("<CIF")));
    }
    const QString page = preview->htmlExportText;
    QVERIFY(page.startsWith(QLatin1String("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\"")));
    QVERIFY(page.contains(QLatin1String("/css/preview.css\"")));
    QVERIFY2(page.contains(QLatin1String("<a class=\"cifitem\" name=\"cifitem\" onclick=\"cifitem('I', '_cell_length_a', "
                                         "this);return false;\" title=\"I _cell_length_a\">")),
             qPrintable(page));
    QVERIFY2(page.contains(QLatin1String("onclick=\"cifitem('x\\&#39;);alert(\\&#39;1', '_cell_length_a'")),
             qPrintable(page));
    // Read as the browser reads it, every handler is the one call.
    const QRegularExpression handler(QStringLiteral("onclick=\"([^\"]*)\""));
    const QRegularExpression call(QStringLiteral("^cifitem\\('(?:[^'\\\\]|\\\\.)*', '(?:[^'\\\\]|\\\\.)*', this\\);return false;$"));
    int handlers = 0;
    for (auto it = handler.globalMatch(page); it.hasNext(); ++handlers) {
        const QString script = it.next().captured(1).replace(QLatin1String("&#39;"), QLatin1String("'"));
        QVERIFY2(call.match(script).hasMatch(), qPrintable(script));
    }
    QVERIFY(handlers >= 2);
    QVERIFY(!page.contains(QRegularExpression(QStringLiteral("&(?!#\\d\\d|amp|lt;|gt;)"))));
    QVERIFY(window->preprintEditable);
}

void CifeditPrintTest::generalPreprintPdfShowsSymbols_data()
{
    QTest::addColumn<QString>("symbolFont");
    QTest::newRow("default symbol font") << QString();
    // The usual symbol font of Linux desktops, which the setup once
    // proposed: symbol-encoded, it draws none of these characters.
    QTest::newRow("Standard Symbols l") << QStringLiteral("Standard Symbols l");
}

// Minus signs, Greek letters and the minus of a unit's exponent reach the
// PDF of the General preprint as characters.
void CifeditPrintTest::generalPreprintPdfShowsSymbols()
{
    QFETCH(QString, symbolFont);
    windowFixture fixture;
    if (!symbolFont.isEmpty())
        cifeditSettings::setSymfont(symbolFont);
    const QString path = fixture.file(
        QStringLiteral("symbols.cif"),
        "# Formatted by Kestrow\ndata_s\n_diffrn_radiation_type 'Mo K\\a'\n_diffrn_radiation_wavelength 0.71073\n"
        "_exptl_absorpt_coefficient_mu 0.123\n_exptl_crystal_density_diffrn 1.456\n_diffrn_reflns_limit_h_min -12\n"
        "_diffrn_reflns_limit_h_max 11\n_diffrn_reflns_limit_k_min -5\n_diffrn_reflns_limit_k_max 5\n"
        "_diffrn_reflns_limit_l_min -9\n_diffrn_reflns_limit_l_max 9\n_refine_diff_density_max 0.45\n"
        "_refine_diff_density_min -0.61\nloop_\n_atom_site_label\n_atom_site_fract_x\nC1 0.1\n");
    cifedit *window = fixture.open(path);
    window->buildCPreprint(QStringLiteral("C+"), QString());
    window->printPreprintAction->trigger();
    const QList<trovHtmX *> previews = window->findChildren<trovHtmX *>();
    QCOMPARE(previews.size(), 1);
    QList<int> flags{1};
    QVERIFY(previews.first()->exportPdfFile(fixture.folder.path() + QStringLiteral("/paper"), flags, QStringList()));
    const QString text = run(QStringLiteral("pdftotext"),
                             {fixture.folder.path() + QStringLiteral("/paper_papsup.pdf"), QStringLiteral("-")});
    // Dx = 1.456 Mg m-3, Mo K-alpha radiation, lambda = 0.71073, mu = 0.12 mm-1,
    // h = -12 (an arrow picture) 11, Delta-rho min = -0.61.
    for (const QString &shown : {QStringLiteral("Mg m\u22123"), QStringLiteral("K\u03B1 radiation, \u03BB = 0.71073"),
                                 QStringLiteral("mm\u22121"), QStringLiteral("h = \u221212"),
                                 QStringLiteral("\u0394\u03C1"), QStringLiteral("\u22120.61")})
        QVERIFY2(text.contains(shown), qPrintable(shown + QStringLiteral(" in:\n") + text));
}

// A paper with one figure drawn by the viewer: every export of the print
// preview shows it, from files that outlive the CIF's working folder (which
// goes when the CIF is closed).
void CifeditPrintTest::viewerFigureInEveryExport()
{
    windowFixture fixture;
    QFile structure(testrunner::ownFixture(QStringLiteral("app/molecule.cif")));
    QVERIFY(structure.open(QIODevice::ReadOnly));
    const QByteArray cif = structure.readAll() +
                           "loop_\n_kestrow_jmolscript.group\n_kestrow_jmolscript.id\n_kestrow_jmolscript.model\n"
                           "_kestrow_jmolscript.model_type\n_kestrow_jmolscript.type\n_kestrow_jmolscript.type_group\n"
                           "_kestrow_jmolscript.caption\n_kestrow_jmolscript.script\n"
                           "fig1 . 1 o jmolApplet . 'The two molecules.' 'select all; rotate y 30;'\n";
    cifedit *window = fixture.open(fixture.file(QStringLiteral("paper.cif"), cif));
    for (int i = 0; i < 60 && window->jmolProcess; ++i) {
        if (window->jmolProcess->getOutput() != QLatin1String(procThread::stillRunning))
            break;
    }
    window->buildCPreprint(QStringLiteral("C"), QString());
    if (window->logWindow->logText().contains(QLatin1String("Jmol reported: jmol.sh:")))
        QSKIP("the viewer cannot run here");
    QCOMPARE(window->figureList.value(0).frames.size(), 1);
    const QString rendering = window->figureList.first().frames.first().file;
    QCOMPARE(window->figureList.first().caption, QStringLiteral("The two molecules."));
    trovHtmX *preview = openPreview(window);
    QVERIFY(preview);
    QTemporaryDir out;

    // HTML: the picture copied beside the page, which names the copy.
    fixture.answers.files << out.filePath(QStringLiteral("paper.htm"));
    preview->exportHtmlAction->trigger();
    QFile page(out.filePath(QStringLiteral("paper.htm")));
    QVERIFY(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    const QString copy = QLatin1String("paper_") + QFileInfo(rendering).fileName();
    QVERIFY2(html.contains(QLatin1String("src=\"") + copy + QLatin1Char('"')), qPrintable(copy));
    QVERIFY(!html.contains(window->scratchFolder));
    QCOMPARE(QImage(out.filePath(copy)).size(), QImage(rendering).size());

    // RTF: the picture in the file itself.
    fixture.answers.files << out.filePath(QStringLiteral("paper.rtf"));
    preview->exportRtfAction->trigger();
    QFile rtf(out.filePath(QStringLiteral("paper.rtf")));
    QVERIFY(rtf.open(QIODevice::ReadOnly));
    const QByteArray rtfText = rtf.readAll();
    const int picture = rtfText.indexOf("{\\pict\\pngblip");
    QVERIFY(picture >= 0);
    QVERIFY(rtfText.indexOf("89504e470d0a1a0a", picture) > picture);
    QVERIFY(!rtfText.contains(window->scratchFolder.toUtf8()));

    // PDF: an image on the page that carries the figure's caption.
    QList<int> flags{0, 1};
    QVERIFY(preview->exportPdfFile(out.filePath(QStringLiteral("paper")), flags, QStringList()));
    const QString pdf = out.filePath(QStringLiteral("paper_paper.pdf"));
    QStringList imagePages;
    for (const QString &line : run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}).split(QLatin1Char('\n')).mid(2)) {
        const QString number = line.simplified().section(QLatin1Char(' '), 0, 0);
        if (!number.isEmpty())
            imagePages.append(number);
    }
    QVERIFY(!imagePages.isEmpty());
    bool captionWithImage = false;
    for (const QString &number : imagePages)
        captionWithImage = captionWithImage ||
                           run(QStringLiteral("pdftotext"), {QStringLiteral("-f"), number, QStringLiteral("-l"), number, pdf,
                                                             QStringLiteral("-")})
                               .contains(QLatin1String("The two molecules."));
    QVERIFY2(captionWithImage, qPrintable(imagePages.join(QLatin1Char(' '))));
}

void CifeditPrintTest::figureFileInEveryExport_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<QString>("format");
    QTest::newRow("style EE, PNG") << "EE" << "png";
    QTest::newRow("style C, PNG") << "C" << "png";
    QTest::newRow("style EE, JPEG") << "EE" << "jpg";
}

// A figure the author put beside the CIF ("<name>fig1.png"): the RTF of the
// print preview and the window's own RTF carry it, as the HTML export shows it.
void CifeditPrintTest::figureFileInEveryExport()
{
    QFETCH(QString, style);
    QFETCH(QString, format);
    windowFixture fixture;
    QImage picture(120, 80, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QVERIFY(picture.save(fixture.folder.filePath(QStringLiteral("paperfig1.") + format)));
    // The figures are looked for beside the CIF.
    cifeditSettings::setFigsearch(1);
    cifedit *window = fixture.open(fixture.file(QStringLiteral("paper.cif"), sampleBytes()));
    window->buildCPreprint(style, QString());
    trovHtmX *preview = openPreview(window);
    QVERIFY(preview);
    QVERIFY(!preview->paperImages.isEmpty());
    QTemporaryDir out;
    fixture.answers.files << out.filePath(QStringLiteral("paper.htm")) << out.filePath(QStringLiteral("paper.rtf"))
                          << out.filePath(QStringLiteral("window.rtf"));
    // A link under the name of the figure's copy beside the page, leading
    // to a file that is not there: the copy replaces the link.
    QTemporaryDir elsewhere;
    const QString copy = out.filePath(QStringLiteral("paper_paperfig1.") + format);
    QVERIFY(QFile::link(elsewhere.filePath(QStringLiteral(".profile")), copy));
    preview->exportHtmlAction->trigger();
    QFile page(out.filePath(QStringLiteral("paper.htm")));
    QVERIFY(page.open(QIODevice::ReadOnly));
    QVERIFY(page.readAll().contains("src=\"paper_paperfig1."));
    QVERIFY(QFileInfo(copy).isFile() && !QFileInfo(copy).isSymLink());
    QCOMPARE(QDir(elsewhere.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    preview->exportRtfAction->trigger();
    window->exportRtfAction->trigger();
    for (const QString &name : {QStringLiteral("paper.rtf"), QStringLiteral("window.rtf")}) {
        QFile rtf(out.filePath(name));
        QVERIFY2(rtf.open(QIODevice::ReadOnly), qPrintable(name));
        const QByteArray rtfText = rtf.readAll();
        const int at = rtfText.indexOf("{\\pict\\pngblip");
        QVERIFY2(at >= 0, qPrintable(name));
        QVERIFY(rtfText.indexOf("89504e470d0a1a0a", at) > at);
        QVERIFY(!rtfText.contains("INCLUDEPICTURE"));
        QVERIFY(!rtfText.contains(fixture.folder.path().toUtf8()));
    }
}

// The marker behind which a picture waits during the conversion, spelt by
// the abstract or put together in the funding statement around markup the
// conversion leaves out: the RTF of the print preview and the window's own
// carry the paper's one figure once and show the texts as they are.
void CifeditPrintTest::textPlacesNoPictureInTheRtf()
{
    windowFixture fixture;
    QImage picture(120, 80, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QVERIFY(picture.save(fixture.folder.filePath(QStringLiteral("paperfig1.png"))));
    cifeditSettings::setFigsearch(1);
    QByteArray cif = sampleBytes();
    const QByteArray abstractEnd = "is 1.221\\%A.\n;\n";
    QVERIFY(cif.contains(abstractEnd));
    cif.replace(abstractEnd, "is 1.221\\%A. Plain [kestrow-picture-0] marker.\n;\n_kestrow_funding_html\n;\n"
                             "<p>Funded by [kestrow<span></span>-picture-0] split.</p>\n;\n");
    cifedit *window = fixture.open(fixture.file(QStringLiteral("paper.cif"), cif));
    window->buildCPreprint(QStringLiteral("C"), QString());
    trovHtmX *preview = openPreview(window);
    QVERIFY(preview);
    QCOMPARE(preview->paperImages.size(), 1);
    QTemporaryDir out;
    fixture.answers.files << out.filePath(QStringLiteral("paper.rtf")) << out.filePath(QStringLiteral("window.rtf"));
    preview->exportRtfAction->trigger();
    window->exportRtfAction->trigger();
    for (const QString &name : {QStringLiteral("paper.rtf"), QStringLiteral("window.rtf")}) {
        const QString rtf = fileText(out.filePath(name));
        QCOMPARE(rtf.count(QLatin1String("{\\pict\\pngblip")), 1);
        QVERIFY2(rtf.contains(QLatin1String("Plain [kestrow-picture-0] marker")),
                 qPrintable(name));
        QVERIFY2(rtf.contains(QLatin1String("Funded by [kestrow-picture-0] split")), qPrintable(name));
    }
}

void CifeditPrintTest::captionWrittenAfterTheImage_data()
{
    QTest::addColumn<QString>("style");
    QTest::newRow("style C") << "C";
    QTest::newRow("style EE") << "EE";
}

// An image added without a caption holds a place ("[ADD CAPTION]") until the
// author types the caption into the preprint, which writes it into the CIF:
// the printed paper of the same session takes the caption the CIF holds.
void CifeditPrintTest::captionWrittenAfterTheImage()
{
    QFETCH(QString, style);
    windowFixture fixture;
    QImage picture(120, 80, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    const QString image = fixture.folder.filePath(QStringLiteral("packing.png"));
    QVERIFY(picture.save(image));
    cifedit *window = fixture.open(fixture.file(QStringLiteral("paper.cif"), sampleBytes()));
    window->buildCPreprint(style, QString());
    window->addFig(image, 3);
    QCOMPARE(window->figureList.value(2).caption, QStringLiteral("[ADD CAPTION]"));
    const QString typed = QStringLiteral("The packing, viewed along the a axis.");
    window->writeFigureCaptions(QStringLiteral("The molecule.\n\nThe chains.\n\n") + typed + QLatin1Char('\n'));
    trovHtmX *preview = openPreview(window);
    QVERIFY(preview);
    const QString printed = preview->htmlTexts.join(QLatin1Char('\n'));
    QVERIFY2(printed.contains(typed), qPrintable(printed.right(2000)));
    QVERIFY(!printed.contains(QLatin1String("[ADD CAPTION]")));
    QVERIFY(preview->htmlExportText.contains(typed));
    QVERIFY(!preview->htmlExportText.contains(QLatin1String("[ADD CAPTION]")));
}

void CifeditPrintTest::exportPdfWritesThePaper_data()
{
    QTest::addColumn<QString>("cif");
    QTest::addColumn<QString>("answer"); // the name given in the file dialog; empty: cancelled
    QTest::addColumn<QString>("written"); // the file then written; empty: none
    QTest::addColumn<QString>("title"); // words of the title the PDF shows
    const QString sample = QStringLiteral(KESTROW_SOURCE_DIR "/examples/sample.cif");
    QTest::newRow("sample") << sample << "paper.pdf" << "paper.pdf" << "(4-Methoxyphenyl)(pyridin-2-yl)methanone";
    QTest::newRow("a name without suffix") << sample << "paper" << "paper.pdf" << "(4-Methoxyphenyl)(pyridin-2-yl)methanone";
    QTest::newRow("cancelled") << sample << "" << "" << "";
    const QString shared = testrunner::sharedFixtures(QStringLiteral("cif"));
    if (shared.isEmpty())
        return;
    QTest::newRow("submission form") << shared + QStringLiteral("/1000000_zunaC-submission-form.cif") << "form.pdf"
                                     << "form.pdf" << "One-Dimensional Aluminophosphate";
    QTest::newRow("publication and structure blocks") << shared + QStringLiteral("/at2246.cif") << "at2246.pdf"
                                                      << "at2246.pdf" << "pyrazoline";
}

// "Export PDF" with a CIF open asks for a file name, proposing the CIF's
// own, and writes the PDF of the paper the print preview shows.
void CifeditPrintTest::exportPdfWritesThePaper()
{
    QFETCH(QString, cif);
    QFETCH(QString, answer);
    QFETCH(QString, written);
    QFETCH(QString, title);
    windowFixture fixture;
    fixture.answers.onDialog = [](QDialog *) { return 1; };
    cifedit *window = fixture.open(cif);
    QTemporaryDir out;
    if (!answer.isEmpty())
        fixture.answers.files << out.filePath(answer);
    fixture.answers.fileDialogs.clear();
    window->exportPdfAction->trigger();
    QCOMPARE(fixture.answers.fileDialogs.size(), 1);
    const QString proposed = QFileInfo(window->currentFile).completeBaseName() + QStringLiteral(".pdf");
    QVERIFY2(fixture.answers.fileDialogs.first().endsWith(QLatin1Char('/') + proposed),
             qPrintable(fixture.answers.fileDialogs.first()));
    // The preview that made it is gone again.
    QVERIFY(window->findChildren<trovHtmX *>().isEmpty());
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(window->preprintEditable);
    const QStringList files = QDir(out.path()).entryList(QDir::Files | QDir::Hidden);
    if (written.isEmpty()) {
        QVERIFY2(files.isEmpty(), qPrintable(files.join(QLatin1Char(' '))));
        return;
    }
    QCOMPARE(files, QStringList{written});
    QFile pdf(out.filePath(written));
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    QVERIFY(pdf.read(5) == "%PDF-");
    const QString text = run(QStringLiteral("pdftotext"), {out.filePath(written), QStringLiteral("-")});
    QVERIFY2(text.simplified().contains(title), qPrintable(text.left(500)));
    QVERIFY(text.contains(QLatin1String("Abstract")) || text.contains(QLatin1String("Experimental")));
}

void CifeditPrintTest::exportLeavesTheCif_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<bool>("identified"); // whether the export gives the blocks their identifiers
    QTest::newRow("general") << "C+" << true;
    for (const char *style : {"C", "E", "CB"})
        QTest::newRow(style) << QString::fromLatin1(style) << false;
}

// An export that changes nothing in the CIF leaves its modified flag and
// the window's title as they were. The general preprint's page gives each
// block its lasting identifier, which is written into the CIF and kept
// there: the CIF is then modified, and a second export finds the
// identifiers and changes nothing. The sample names no journal here and
// records its style, so that it opens in it unmodified (style C records
// what the general preprint does, and is chosen after).
void CifeditPrintTest::exportLeavesTheCif()
{
    QFETCH(QString, style);
    QFETCH(bool, identified);
    windowFixture fixture;
    QByteArray cif = sampleBytes();
    cif.replace("_publ_requested_journal           'Zuna Section E'\n", "");
    cif += "\nloop_\n_kestrow_info_cif.paper_type\n " + (style == "C" || style == "C+" ? QByteArray("?") : style.toLatin1()) + "\n";
    const QString path = fixture.file(QStringLiteral("paper.cif"), cif);
    cifedit *window = fixture.open(path);
    if (style == "C") {
        window->buildCPreprint(style, QString());
        QVERIFY(window->save());
    }
    QCOMPARE(window->currentModeCode(), style);
    const QString text = window->textEdit->toPlainText();
    QVERIFY(!window->textEdit->document()->isModified());
    const QString title = QStringLiteral("Kestrow - ") + path;
    QCOMPARE(window->windowTitle(), title);
    QTemporaryDir out;
    const auto exportPdf = [&]() {
        QFile::remove(out.filePath(QStringLiteral("paper.pdf")));
        fixture.answers.files << out.filePath(QStringLiteral("paper.pdf"));
        window->exportPdfAction->trigger();
        QVERIFY(QFileInfo(out.filePath(QStringLiteral("paper.pdf"))).size() > 0);
    };
    exportPdf();
    const QString exported = window->textEdit->toPlainText();
    if (identified) {
        const QRegularExpression heading(QStringLiteral("^data_"), QRegularExpression::MultilineOption);
        QCOMPARE(exported.count(QLatin1String("_kestrow_datablock.id '{")), text.count(heading));
        QCOMPARE(exported.count(QLatin1String("_kestrow_info_datablock.publ_exptl")), exported.count(QLatin1String("_kestrow_datablock.id")));
        QVERIFY(window->textEdit->document()->isModified());
        QCOMPARE(window->windowTitle(), title + QStringLiteral(" (modified)"));
        // Saved, the identifiers stay, and the next export finds them.
        QVERIFY(window->save());
        QCOMPARE(window->windowTitle(), title);
        exportPdf();
        QCOMPARE(window->textEdit->toPlainText(), exported);
    } else {
        QCOMPARE(exported, text);
    }
    QVERIFY(!window->textEdit->document()->isModified());
    QCOMPARE(window->windowTitle(), title);
}

void CifeditPrintTest::printedHeadingsHeadText_data()
{
    QTest::addColumn<QString>("cif");
    QTest::addColumn<QString>("style");
    QTest::addColumn<QString>("emptied"); // the title of a body section whose text is taken out
    const QString sample = QStringLiteral(KESTROW_SOURCE_DIR "/examples/sample.cif");
    QTest::newRow("the sample, its own style") << sample << "EE" << QString();
    QTest::newRow("the sample, style E") << sample << "E" << QString();
    QTest::newRow("the sample without its first section's text") << sample << "EE" << "Chemical context";
    QTest::newRow("the sample without its first section's text, style C") << sample << "C" << "Chemical context";
    const QString shared = testrunner::sharedFixtures(QStringLiteral("cif"));
    if (shared.isEmpty())
        return;
    // The style's six body sections are made for it, all of them empty.
    QTest::newRow("refinement output, style E") << shared + QStringLiteral("/2019572.cif") << "E" << QString();
    QTest::newRow("refinement output, style EE") << shared + QStringLiteral("/2019572.cif") << "EE" << QString();
    QTest::newRow("template never filled in, style E") << shared + QStringLiteral("/ja063963ssi20060606_082513.cif")
                                                       << "E" << QString();
}

// The printed paper has no numbered heading without text under it, numbers
// the sections it prints from 1 without a gap, and its supporting pages say
// "supporting information" once at the top.
void CifeditPrintTest::printedHeadingsHeadText()
{
    QFETCH(QString, cif);
    QFETCH(QString, style);
    QFETCH(QString, emptied);
    windowFixture fixture;
    fixture.answers.onDialog = [](QDialog *) { return 1; };
    if (!emptied.isEmpty()) {
        QFile original(cif);
        QVERIFY(original.open(QIODevice::ReadOnly));
        QString text = QString::fromUtf8(original.readAll());
        const QRegularExpression section("section '" + emptied + "'\\n;\\n[^;]*\\n;\\n");
        QVERIFY(text.contains(section));
        text.replace(section, "section '" + emptied + "' ?\n");
        cif = fixture.file(QStringLiteral("emptied.cif"), text.toUtf8());
    }
    cifedit *window = fixture.open(cif);
    // As the style's command builds it: a style with sections of its own
    // offers them, and they are taken.
    QVERIFY(QMetaObject::invokeMethod(window, qPrintable(QStringLiteral("zuna%1Action_activated").arg(style))));
    trovHtmX *preview = openPreview(window);
    QVERIFY(preview);
    QTemporaryDir out;
    fixture.answers.files << out.filePath(QStringLiteral("p.pdf"));
    preview->exportPdfAction->trigger();
    const QStringList pages =
        run(QStringLiteral("pdftotext"), {out.filePath(QStringLiteral("p.pdf")), QStringLiteral("-")}).split(QLatin1Char('\f'));
    QVERIFY(pages.size() > 1);
    QStringList lines;
    for (const QString &page : pages) {
        for (const QString &line : page.split(QLatin1Char('\n'))) {
            if (!line.trimmed().isEmpty())
                lines << line.trimmed();
        }
    }
    // A numbered heading is followed by text or by a heading within it.
    const QRegularExpression numbered(QStringLiteral("^S?(\\d+(?:\\.\\d+)*)\\. \\S"));
    const auto level = [&numbered](const QString &line) {
        const QRegularExpressionMatch heading = numbered.match(line);
        return heading.hasMatch() ? heading.captured(1).count(QLatin1Char('.')) + 1 : 0;
    };
    for (int i = 0; i < lines.size(); ++i) {
        if (level(lines.at(i)) > 0)
            QVERIFY2(i + 1 < lines.size() && (level(lines.at(i + 1)) == 0 || level(lines.at(i + 1)) > level(lines.at(i))),
                     qPrintable(lines.at(i) + QStringLiteral(" | ") + lines.value(i + 1)));
    }
    // The numbers run from 1 without a gap: a paper in print has none,
    // whatever sections it leaves out. The paper's sections and those of
    // its supporting information ("S1.") are counted apart.
    QStringList printed;
    QHash<QString, QList<int>> last;
    for (const QString &line : qAsConst(lines)) {
        const QRegularExpressionMatch heading = numbered.match(line);
        if (!heading.hasMatch())
            continue;
        printed << line.section(QLatin1String(". "), 1, -1).trimmed();
        const QString series = line.startsWith(QLatin1Char('S')) ? QStringLiteral("S") : QString();
        QList<int> number;
        for (const QString &part : heading.captured(1).split(QLatin1Char('.')))
            number << part.toInt();
        QList<int> next = last.value(series).mid(0, number.size());
        while (next.size() < number.size())
            next << 0;
        ++next.last();
        QVERIFY2(number == next, qPrintable(line));
        last.insert(series, number);
    }
    // They are the page's sections that show something, in the page's order.
    QVERIFY(!printed.isEmpty());
    QCOMPARE(printed, titlesOf(pageHeadings(preview->htmlExportText, true)));
    // The page and the preprint keep numbering every section, an empty one
    // too. The preprint shows the body sections in the styles with section
    // headings; E and C show the paper's text in frames of their own.
    if (style != QLatin1String("E") && style != QLatin1String("C")) {
        const QString notOnThePage = unmatchedHeading(paneHeadings(window->textEditV->document()),
                                                      pageHeadings(preview->htmlExportText));
        QVERIFY2(notOnThePage.isEmpty(), qPrintable(notOnThePage));
    }
    for (const QString &page : pages) {
        if (page.contains(QLatin1String("supporting information"))) {
            QCOMPARE(page.count(QLatin1String("supporting information")), 1);
            break;
        }
    }
}

void CifeditPrintTest::authorLineInOneFont_data()
{
    QTest::addColumn<QString>("style");
    QTest::newRow("EE, the sample's own") << "EE";
    QTest::newRow("C") << "C";
}

// The printed author line is set in one font: its accented letters
// (J\"urgen M\"uller, Ra\'ul Ni\~no) in the bold sans of the names around
// them, not in the serif of the symbols.
void CifeditPrintTest::authorLineInOneFont()
{
    QFETCH(QString, style);
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("sample.cif"), sampleBytes()));
    window->buildCPreprint(style, QString());
    trovHtmX *preview = openPreview(window);
    QVERIFY(preview);
    QTextBlock line = preview->oneColumnDocs.first()->begin();
    while (line.isValid() && !line.text().contains(QLatin1String("Kowalczyk")))
        line = line.next();
    QVERIFY(line.isValid());
    QVERIFY(line.text().contains(QString::fromUtf8("J\u00fcrgen M\u00fcller")));
    const QFont names = line.begin().fragment().charFormat().font();
    for (QTextBlock::iterator run = line.begin(); !run.atEnd(); ++run) {
        const QFont font = run.fragment().charFormat().font();
        QVERIFY2(font.family() == names.family() && font.weight() == names.weight(),
                 qPrintable(run.fragment().text() + QStringLiteral(": ") + font.family() + QStringLiteral(" beside ") +
                            names.family()));
    }
}

// The macromolecular print page links "./preview.css", which Qt's own
// loader opened in the working folder, in the window the opened CIF's: a
// FIFO of that name beside the CIF kept the window waiting for ever. The
// print reads a style sheet from the program's folder only.
void CifeditPrintTest::macromolecularPrintReadsNoSheetOfTheFolder()
{
    KESTROW_REQUIRE_SHARED_FIXTURES(entries, QStringLiteral("mmcif"));
    windowFixture fixture;
    const QString cif = fixture.ownCopy(entries + QStringLiteral("/1A8O.cif"));
    const QString sheet = fixture.folder.path() + QStringLiteral("/preview.css");
    QVERIFY(plantedNames::plant(QStringLiteral("FIFO"), sheet, QString()));
    const QString started = QDir::currentPath();
    QVERIFY(QDir::setCurrent(fixture.folder.path()));
    const plantedNames::fifoWatch watch(sheet);
    trovHtmX *preview = openPreview(fixture.open(cif));
    QDir::setCurrent(started);
    QVERIFY2(!watch.waited(), "the print opened the FIFO beside the CIF");
    QVERIFY(preview);
    QVERIFY(preview->htmlExportText.contains(QLatin1String("href=\"./preview.css\"")));
    QVERIFY(preview->oneColumnDocs.value(0)->toPlainText().contains(QLatin1String("HIV CAPSID")));
}

KESTROW_TEST(CifeditPrintTest)
#include "cifeditprinttest.moc"
