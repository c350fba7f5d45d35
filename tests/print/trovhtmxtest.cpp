#include "print/ciftexengine.h"
#include "print/flowpieces.h"
#include "print/longwords.h"
#include "print/trovhtmx.h"
#include "print/talllayout.h"
#include "print/trovhtmxready.h"

#include "answeringprompter.h"
#include "printedwords.h"
#include "programoutput.h"
#include "testrunner.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QLineEdit>
#include <QMap>
#include <QPrintPreviewWidget>
#include <QToolBar>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QSet>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextBlock>
#include <QTest>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <sys/stat.h>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>

#include <memory>
#include <set>
#include <tuple>
#include <utility>

// The print preview's documents, its paginated PDF and PostScript exports
// (read back with pdftotext) and its RTF export.
class TrovHtmXTest : public QObject
{
    Q_OBJECT

private slots:
    void documentTypes_data();
    void documentTypes();
    void twoColumnTextGetsTwoDocuments();
    void eachDocumentReadAndLaidOutOnce();
    void documentsStyledByTheWholeSheet_data();
    void documentsStyledByTheWholeSheet();
    void sheetThatIsNoPlainFilePassedOver_data();
    void sheetThatIsNoPlainFilePassedOver();
    void viewControls();
    void tablePropertiesFromBorders_data();
    void tablePropertiesFromBorders();
    void softHyphensOfJustifiedText();
    void softHyphensBreakAsInTheDocument_data();
    void softHyphensBreakAsInTheDocument();
    void readiedLayoutIsAFreshLayout_data();
    void readiedLayoutIsAFreshLayout();
    void longWordsBreakAsTheLayoutWould_data();
    void longWordsBreakAsTheLayoutWould();
    void tallDocumentLaidOutWhole_data();
    void tallDocumentLaidOutWhole();
    void tallPageOnlyWhereNeeded_data();
    void tallPageOnlyWhereNeeded();
    void keptHeadingMovesWithWhatFollows_data();
    void keptHeadingMovesWithWhatFollows();
    void lastRowNeverStandsAlone_data();
    void lastRowNeverStandsAlone();
    void cellRunsKeepTheCellSize_data();
    void cellRunsKeepTheCellSize();
    void longTableFillsItsPages();
    void ruledTableRowsPrintOnceInOrder_data();
    void ruledTableRowsPrintOnceInOrder();
    void spannedRowsPrintEachCellOnce_data();
    void spannedRowsPrintEachCellOnce();
    void rowsTallerThanAPageGoOn_data();
    void rowsTallerThanAPageGoOn();
    void longTablesInPiecesPrintAsWhole_data();
    void longTablesInPiecesPrintAsWhole();
    void printNamesTextThatMissedThePage_data();
    void printNamesTextThatMissedThePage();
    void printCountsEachItemOfThePaperOnce_data();
    void printCountsEachItemOfThePaperOnce();
    void longFlowPrintsEveryLetterOnce_data();
    void longFlowPrintsEveryLetterOnce();
    void spacedLinesPrintEveryLetterOnce_data();
    void spacedLinesPrintEveryLetterOnce();
    void cellOfManyLinesPrintsEveryLine_data();
    void cellOfManyLinesPrintsEveryLine();
    void exportWritesPapersWithRunningHeads();
    void printedOriginalsPrintAsClones();
    void supplementaryPagesContinue();
    void twoColumnLongTableKeepsEveryRow();
    void framedSectionsArePrinted();
    void lineNumbersRestartThenContinue();
    void imageLabels_data();
    void imageLabels();
    void picturesLargerThanThePageKeepTheirText_data();
    void picturesLargerThanThePageKeepTheirText();
    void preformattedLinesCutAreNamed_data();
    void preformattedLinesCutAreNamed();
    void tableTextPrintsWithinItsColumn_data();
    void tableTextPrintsWithinItsColumn();
    void narrowCellTextStaysInItsCell_data();
    void narrowCellTextStaysInItsCell();
    void equationStandsOnItsBaseLine_data();
    void equationStandsOnItsBaseLine();
    void listTableIsBalanced();
    void listTableGoesOnAcrossPages_data();
    void listTableGoesOnAcrossPages();
    void runningFootAndBanner_data();
    void runningFootAndBanner();
    void simplePageLoop();
    void postScriptFromThePdf();
    void exportToMissingFolderFails();
    void htmToRtf_data();
    void htmToRtf();
    void rtfOfThePaperOpensInAReader();
    void rtfExportAddsSuffix();
    void exportedFileIsItsFormat_data();
    void exportedFileIsItsFormat();
    void commandsVisibleAtTheOpeningSize();
    void renamedExportAsksBeforeReplacing();
};

namespace
{

QString fixture(const QString &name)
{
    QFile file(testrunner::ownFixture(QStringLiteral("print/") + name));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

QString pdfText(const QString &pdf)
{
    // The fonts join "fi" into one glyph; read it as the two letters.
    return programOutput(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")})
        .replace(QChar(0xFB01), QLatin1String("fi"));
}

// Prints the dialog's one-column documents into a PDF and returns its text.
QString printedText(trovHtmX &dialog, const QString &folder)
{
    dialog.printer->setOutputFormat(QPrinter::PdfFormat);
    dialog.printer->setOutputFileName(folder + QStringLiteral("/printed.pdf"));
    dialog.printdocs(dialog.oneColumnDocs, dialog.printer);
    return pdfText(folder + QStringLiteral("/printed.pdf"));
}

int pdfPages(const QString &pdf)
{
    return pdfText(pdf).count(QLatin1Char('\f'));
}

const QString paperHtml = QStringLiteral("<html><body><p>Paper text</p></body></html>");

// A place a line may break, which the print puts into words too long for
// any column.
const QChar zeroWidthSpace(0x200B);

// count letters from a on, each step letters after the one before.
QString letterCycle(int count, int step)
{
    QString letters;
    for (int i = 0; i < count; ++i)
        letters += QLatin1Char(char('a' + i * step % 26));
    return letters;
}

// Each letter on a line of its own.
QString letterLines(const QString &letters)
{
    QString text;
    for (const QChar c : letters)
        text += c + QStringLiteral("<br>");
    return text;
}

// The letters a to z of html's text, in its order.
QString lettersOf(const QString &html)
{
    QString letters;
    for (const QChar c : QTextDocumentFragment::fromHtml(html).toPlainText()) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            letters += c;
    }
    return letters;
}

// The letters a to z of the words a PDF shows, as pdftotext places them:
// by page, column, line and place in it. The text area lies between the
// running head and foot, 72 pt above the foot of the 793.7 pt page.
QString lettersInReadingOrder(const QString &pdf, bool twoColumns)
{
    const QString boxes =
        programOutput(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")}).remove(zeroWidthSpace);
    const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"[\\d.]+\" yMax=\"([\\d.]+)\">([a-z]+)</word>"));
    QMap<std::tuple<int, bool, double, double>, QString> read;
    const QStringList pages = boxes.split(QStringLiteral("<page "), Qt::SkipEmptyParts).mid(1);
    for (int p = 0; p < pages.size(); ++p) {
        for (auto it = word.globalMatch(pages.at(p)); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            const double x = match.captured(1).toDouble();
            const double bottom = match.captured(3).toDouble();
            if (bottom >= 58 && bottom <= 793.7 - 72 + 1)
                read.insert({p, twoColumns && x > 300, match.captured(2).toDouble(), x}, match.captured(4));
        }
    }
    QString printed;
    for (const QString &letters : read)
        printed += letters;
    return printed;
}

} // namespace

void TrovHtmXTest::documentTypes_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("types");

    const QString plain = QStringLiteral("<p>text</p>");
    QTest::newRow("by position") << QStringList{plain, plain, plain}
                                 << QStringList{"art", "", "sup"};
    QTest::newRow("supx marker at any index")
        << QStringList{plain, QStringLiteral("<!-- vexadoctype:supx --><p>x</p>")} << QStringList{"art", "supx"};
    QTest::newRow("sup marker at index 0")
        << QStringList{QStringLiteral("<!-- vexadoctype:sup --><p>x</p>")} << QStringList{"sup"};
}

void TrovHtmXTest::documentTypes()
{
    QFETCH(QStringList, texts);
    QFETCH(QStringList, types);
    trovHtmX dialog(texts, QStringLiteral("/nonexistent/folder/paper.cif"), QString());
    QCOMPARE(dialog.oneColumnDocs.size(), types.size());
    for (int i = 0; i < types.size(); ++i) {
        QCOMPARE(dialog.oneColumnDocs.at(i)->property("doctype").toString(), types.at(i));
        QCOMPARE(dialog.oneColumnDocs.at(i)->property("pagecols").toInt(), 1);
        QCOMPARE(dialog.twoColumnDocs.at(i), dialog.oneColumnDocs.at(i));
    }
    QCOMPARE(dialog.basePath, QStringLiteral("/paper"));
    QCOMPARE(dialog.runningFoot, QStringLiteral("paper.cif"));
}

void TrovHtmXTest::twoColumnTextGetsTwoDocuments()
{
    const QString two = QStringLiteral("<!-- Kestrow two column output --><!-- vexarunhead: research papers "
                                       "/vexarunhead --><!-- vexarunfoot: Foot one /vexarunfoot --><p>x</p>");
    const QString second = QStringLiteral("<!-- vexarunfoot: Foot two /vexarunfoot --><p>y</p>");
    trovHtmX dialog({two, second}, QStringLiteral("Kestrow"), QString());
    QTextDocument *twoColumns = dialog.twoColumnDocs.at(0);
    QTextDocument *oneColumn = dialog.oneColumnDocs.at(0);
    QVERIFY(twoColumns != oneColumn);
    QCOMPARE(twoColumns->property("pagecols").toInt(), 2);
    QCOMPARE(oneColumn->property("pagecols").toInt(), 1);
    QCOMPARE(twoColumns->property("runninghead").toString(), QStringLiteral("research papers"));
    QCOMPARE(oneColumn->property("runninghead").toString(), QStringLiteral("research papers"));
    QCOMPARE(twoColumns->property("doctype").toString(), QStringLiteral("art"));
    QCOMPARE(oneColumn->property("doctype").toString(), QStringLiteral("art"));
    // The last running-foot marker read wins.
    QCOMPARE(dialog.runningFoot, QStringLiteral("Foot two"));
    QCOMPARE(dialog.htmlExportText, two);
}

// A document is read once and laid out once for a printer: a two-column
// document when it is first printed, and the layout of the paper serves the
// combined file, the paper alone and a later export on the same page. The
// paper read twice over and laid out for each file made each shape of
// markup that Qt reads and lays out slowly cost a print the more.
void TrovHtmXTest::eachDocumentReadAndLaidOutOnce()
{
    const QString paper = QStringLiteral("<!-- Kestrow two column output --><p>Paper</p>");
    trovHtmX dialog({paper, QStringLiteral("<p>Cover</p>"), QStringLiteral("<!-- vexadoctype:sup --><p>Sup</p>")},
                    QStringLiteral("Kestrow"), QString());
    QTextDocument *twoColumns = dialog.twoColumnDocs.at(0);
    QTextDocument *oneColumn = dialog.oneColumnDocs.at(0);
    QCOMPARE(oneColumn->toPlainText(), QStringLiteral("Paper"));
    QVERIFY(twoColumns->isEmpty());
    QTemporaryDir dir;
    QList<int> flags{1, 1, 0};
    QVERIFY(dialog.exportPdfFile(dir.filePath(QStringLiteral("a")), flags, QStringList()));
    const std::shared_ptr<trovHtmX::Readied> readied = dialog.readiedDocs.value(oneColumn);
    QVERIFY(readied);
    QVERIFY(dialog.exportPdfFile(dir.filePath(QStringLiteral("b")), flags, QStringList()));
    QCOMPARE(dialog.readiedDocs.value(oneColumn), readied);
    QCOMPARE(pdfText(dir.filePath(QStringLiteral("b_paper.pdf"))), pdfText(dir.filePath(QStringLiteral("a_paper.pdf"))));
    QVERIFY(twoColumns->isEmpty());
    dialog.layoutColumns = 2;
    QVERIFY(dialog.exportPdfFile(dir.filePath(QStringLiteral("c")), flags, QStringList()));
    QCOMPARE(twoColumns->toPlainText(), QStringLiteral("Paper"));
    QVERIFY(pdfText(dir.filePath(QStringLiteral("c_paper.pdf"))).contains(QLatin1String("Paper")));
}

void TrovHtmXTest::documentsStyledByTheWholeSheet_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("sheet");

    const QString cells = QStringLiteral("<table border=\"2\" class=\"tabledata\"><tr><td class=\"tabledata\">C1</td>"
                                         "<td class=\"tabledatax\"><i>U</i><sub>iso</sub></td></tr></table>");
    QTest::newRow("built-in sheet") << QStringLiteral("<div class=\"heading2\">Heading</div><p>Text</p>") + cells +
                                           QStringLiteral("<p class=\"trovref\">A reference</p>")
                                    << QString();
    QTest::newRow("class names written otherwise")
        << QStringLiteral("<p CLASS=tablefootnote>Note</p><span class = 'fignum auemail'>Figure 1</span>"
                          "<p>tablehead heading3 in the text</p>")
        << QString();
    QTest::newRow("sheet of a file") << QStringLiteral("<div class=\"box\"><p class=\"Lead\">First</p><p id=\"x\">Second</p>"
                                                       "<p class=\"a&#32;wide\">Third</p></div>")
                                     << QStringLiteral("p {color:#123456}\n.lead {font-size:20pt}\ndiv .box p {margin-left:9px}\n"
                                                       "#x, .gone {font-weight:bold}\np.gone {color:red}\n.wide {margin-top:7px}\n");
    QTest::newRow("sheet with comments and rules of media")
        << QStringLiteral("<p class=\"b\">Text</p>")
        << QStringLiteral("/* .b is written below */ @media print { .b {font-size:30pt} }\n.b {color:#00ff00}\n");
}

// Each document is styled by its whole style sheet, though it is read with
// the rules alone that can match it.
void TrovHtmXTest::documentsStyledByTheWholeSheet()
{
    QFETCH(QString, html);
    QFETCH(QString, sheet);

    QTemporaryDir dir;
    QString page = QStringLiteral("<html><body>") + html;
    if (!sheet.isEmpty()) {
        QFile file(dir.filePath(QStringLiteral("sheet.css")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(sheet.toUtf8());
        file.close();
        page += QStringLiteral("<!-- vexastylesheet: %1 /vexastylesheet -->").arg(file.fileName());
    }
    page += QStringLiteral("</body></html>");
    trovHtmX dialog({page}, QStringLiteral("Kestrow"), QString());
    QTextDocument whole;
    whole.setDefaultFont(QFont(QStringLiteral("Times New Roman"), 10));
    whole.setDefaultStyleSheet(dialog.oneColumnSheet);
    whole.setHtml(page);
    QCOMPARE(dialog.oneColumnDocs.at(0)->toHtml(), whole.toHtml());
}

// A style sheet is read only as a plain file of its size: a FIFO, which a
// plain read waits on for ever, or a device is passed over, and the
// document keeps the sheet it had.
void TrovHtmXTest::sheetThatIsNoPlainFilePassedOver_data()
{
    QTest::addColumn<QString>("sheet");
    QTest::newRow("FIFO") << QStringLiteral("fifo.css");
    QTest::newRow("device") << QStringLiteral("/dev/zero");
}

void TrovHtmXTest::sheetThatIsNoPlainFilePassedOver()
{
    QFETCH(QString, sheet);
    QTemporaryDir dir;
    QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("fifo.css"))).constData(), 0600), 0);
    const QString path = sheet.startsWith(QLatin1Char('/')) ? sheet : dir.filePath(sheet);
    trovHtmX plain({paperHtml}, QStringLiteral("Kestrow"), QString());
    trovHtmX marked({QStringLiteral("<html><body><p>Paper text</p><!-- vexastylesheet: %1 /vexastylesheet -->"
                                    "</body></html>")
                         .arg(path)},
                    QStringLiteral("Kestrow"), QString());
    QCOMPARE(marked.oneColumnSheet, plain.oneColumnSheet);
}

void TrovHtmXTest::viewControls()
{
    trovHtmX dialog({paperHtml}, QStringLiteral("Kestrow"), QString());
    QVERIFY(dialog.fitPageAction->isChecked());
    QVERIFY(dialog.singleModeAction->isChecked());
    QVERIFY(dialog.singleColumnAction->isChecked());
    QVERIFY(dialog.portraitAction->isChecked());
    QCOMPARE(dialog.layoutColumns, 1);
    QStringList items;
    for (int i = 0; i < dialog.zoomFactor->count(); ++i)
        items << dialog.zoomFactor->itemText(i);
    QCOMPARE(items, QStringList({"12.5%", "25%", "50%", "100%", "125%", "150%", "200%", "400%", "800%"}));

    // A typed zoom turns fitting off; more than four digits are refused.
    QString entry = QStringLiteral("12345");
    int position = entry.size();
    QCOMPARE(dialog.zoomFactor->lineEdit()->validator()->validate(entry, position), QValidator::Invalid);
    dialog.zoomFactor->lineEdit()->setText(QStringLiteral("150%"));
    QMetaObject::invokeMethod(&dialog, "_q_zoomFactorChanged");
    QCOMPARE(dialog.preview->zoomFactor(), 1.5);
    QVERIFY(!dialog.fitPageAction->isChecked() && !dialog.fitWidthAction->isChecked());
    dialog.fitWidthAction->trigger();
    QVERIFY(dialog.fitWidthAction->isChecked());
    QVERIFY(dialog.fitGroup->isExclusive());

    // The column choice is offered only when a text has a two-column form.
    const auto offered = [](trovHtmX &preview) {
        return preview.findChild<QToolBar *>()->widgetForAction(preview.twoColumnAction) != nullptr;
    };
    QVERIFY(!offered(dialog));
    trovHtmX twoColumns({QStringLiteral("<!-- Kestrow two column output --><p>x</p>")}, QStringLiteral("Kestrow"),
                        QString());
    QVERIFY(offered(twoColumns));
    QMetaObject::invokeMethod(&twoColumns, "changeLayout", Q_ARG(QAction *, twoColumns.twoColumnAction));
    QCOMPARE(twoColumns.layoutColumns, 2);
}

void TrovHtmXTest::tablePropertiesFromBorders_data()
{
    QTest::addColumn<QString>("border");
    QTest::addColumn<QVariant>("list");
    QTest::addColumn<QVariant>("topbot");
    QTest::addColumn<QVariant>("headrow");

    QTest::newRow("list") << "10" << QVariant(1) << QVariant() << QVariant();
    QTest::newRow("one head row") << "2" << QVariant() << QVariant(1) << QVariant(1);
    QTest::newRow("no whole head row") << "1.5" << QVariant() << QVariant(1) << QVariant();
    QTest::newRow("no border") << "0" << QVariant() << QVariant() << QVariant();
}

void TrovHtmXTest::tablePropertiesFromBorders()
{
    QFETCH(QString, border);
    QFETCH(QVariant, list);
    QFETCH(QVariant, topbot);
    QFETCH(QVariant, headrow);

    trovHtmX dialog({paperHtml}, QStringLiteral("Kestrow"), QString());
    QTextDocument doc;
    doc.setHtml(QStringLiteral("<p style=\"margin-right:100px\">hanging</p><table border=\"%1\"><tr><td>a</td></tr>"
                               "</table>")
                    .arg(border));
    QImage image(800, 1000, QImage::Format_RGB32);
    QPainter painter(&image);
    dialog.prepareDoc(&doc, dialog.printer, &painter, 1);
    QTextTable *table = nullptr;
    for (auto it = doc.rootFrame()->begin(); !it.atEnd() && !table; ++it)
        table = qobject_cast<QTextTable *>(it.currentFrame());
    QVERIFY(table);
    QCOMPARE(table->property("list"), list);
    QCOMPARE(table->property("topbot"), topbot);
    QCOMPARE(table->property("headrow"), headrow);
    QCOMPARE(table->format().border(), 0.0);
    QCOMPARE(table->format().cellSpacing(), 0.0);
    QCOMPARE(doc.begin().userState(), 1);
}

void TrovHtmXTest::softHyphensOfJustifiedText()
{
    // One long word that can only break at its soft hyphens.
    QString word;
    for (int i = 0; i < 600; ++i)
        word += QStringLiteral("abcd&shy;");
    trovHtmX dialog({paperHtml}, QStringLiteral("Kestrow"), QString());
    QImage image(800, 1000, QImage::Format_RGB32);
    QPainter painter(&image);
    const QChar softHyphen(0x00AD);
    for (const char *align : {"justify", "left"}) {
        QTextDocument doc;
        doc.setHtml(QStringLiteral("<p align=\"%1\">%2</p><p style=\"margin-right:100px\">after</p>")
                        .arg(QLatin1String(align), word));
        dialog.prepareDoc(&doc, dialog.printer, &painter, 2);
        const QString text = doc.toPlainText();
        // The paragraph after a shortened one is still found and prepared.
        QCOMPARE(doc.lastBlock().text(), QStringLiteral("after"));
        QCOMPARE(doc.lastBlock().userState(), 1);
        if (QLatin1String(align) == QLatin1String("justify")) {
            QVERIFY(!text.contains(softHyphen));
            QCOMPARE(doc.blockCount(), 2);
            QVERIFY(doc.begin().blockFormat().alignment() & Qt::AlignJustify);
            QVERIFY(text.count(QLatin1Char('-')) >= 2);
            QCOMPARE(text.count(QStringLiteral("abcd")), 600);
        } else {
            QCOMPARE(text.count(softHyphen), 600);
        }
    }
}

namespace
{

// Where the layout put every paragraph, line and table of a document.
QStringList layoutOf(QTextDocument *doc)
{
    QAbstractTextDocumentLayout *layout = doc->documentLayout();
    QStringList places;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        const QRectF box = layout->blockBoundingRect(block);
        QString place = QStringLiteral("%1 %2,%3 %4x%5:").arg(block.blockNumber()).arg(box.x()).arg(box.y())
                            .arg(box.width()).arg(box.height());
        for (int i = 0; i < block.layout()->lineCount(); ++i) {
            const QTextLine line = block.layout()->lineAt(i);
            place += QStringLiteral(" %1+%2@%3,%4").arg(line.textStart()).arg(line.textLength()).arg(line.x()).arg(line.y());
        }
        places << place;
    }
    for (QTextFrame *frame : doc->rootFrame()->childFrames()) {
        const QRectF box = layout->frameBoundingRect(frame);
        places << QStringLiteral("frame %1,%2 %3x%4").arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height());
    }
    return places;
}

} // namespace

void TrovHtmXTest::softHyphensBreakAsInTheDocument_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<int>("columns");

    QString words;
    for (int i = 0; i < 40; ++i)
        words += QStringLiteral("Tetra&shy;hydro&shy;furan%1 di&shy;chloro&shy;methane ").arg(i);
    const QString table = QStringLiteral("<table border=\"2\"><tr><td>C1</td><td>1.234 (5)</td></tr></table>");
    const auto paragraph = [&words](const QString &attributes) {
        return QStringLiteral("<p align=\"justify\" %1>%2</p>").arg(attributes, words);
    };
    QTest::newRow("plain") << paragraph(QString()) << 1;
    QTest::newRow("two columns") << paragraph(QString()) << 2;
    QTest::newRow("indents and margins")
        << paragraph(QStringLiteral("style=\"text-indent:24px; margin-left:30px; margin-right:12px\"")) << 1;
    QTest::newRow("runs of other fonts")
        << QStringLiteral("<p align=\"justify\"><b>Bold&shy;face</b> <span style=\"font-size:16pt\">large&shy;type</span> ") +
               words + QStringLiteral("<sub>sub&shy;script</sub></p>")
        << 1;
    QTest::newRow("between tables") << table + paragraph(QString()) + table + paragraph(QStringLiteral("style=\"font-size:8pt\""))
                                    << 2;
    // A table beside the text shortens its lines: the document's own layout
    // breaks them.
    QTest::newRow("beside a floating table")
        << QStringLiteral("<table style=\"float:left\" border=\"1\"><tr><td>A cell beside<br>the text<br>of the next<br>paragraph</td></tr></table>") +
               paragraph(QString())
        << 1;
}

// Soft hyphens become hyphens exactly at the line ends of the document's
// own layout of the paragraph, wherever the lines are found.
void TrovHtmXTest::softHyphensBreakAsInTheDocument()
{
    QFETCH(QString, html);
    QFETCH(int, columns);

    trovHtmX dialog({paperHtml}, QStringLiteral("Kestrow"), QString());
    QTemporaryDir dir;
    dialog.printer->setOutputFormat(QPrinter::PdfFormat);
    dialog.printer->setOutputFileName(dir.filePath(QStringLiteral("breaks.pdf")));
    QPainter painter(dialog.printer);
    const QChar softHyphen(0x00AD);

    // The paragraphs as the document lays them out, indents in device units.
    QTextDocument reference;
    reference.setHtml(html);
    reference.setDefaultFont(QFont(QStringLiteral("Times New Roman"), 10));
    const int dpiX = painter.device()->logicalDpiX();
    for (QTextBlock block = reference.begin(); block.isValid(); block = block.next()) {
        QTextBlockFormat format = block.blockFormat();
        if (format.textIndent() > 0) {
            format.setTextIndent(format.textIndent() * dpiX / 72);
            QTextCursor(block).setBlockFormat(format);
        }
    }
    reference.documentLayout()->setPaintDevice(painter.device());
    const QRect page = dialog.printer->pageRect();
    const int pageWidth = page.width();
    reference.setTextWidth(columns == 2 ? (pageWidth - 200) / 2 : pageWidth);
    QStringList expected;
    int hyphens = 0;
    for (auto it = reference.rootFrame()->begin(); !it.atEnd(); ++it) {
        const QTextBlock block = it.currentBlock();
        if (!block.isValid() || !block.text().contains(softHyphen))
            continue;
        reference.documentLayout()->blockBoundingRect(block);
        QString text = block.text();
        for (int i = block.layout()->lineCount() - 1; i >= 0; --i) {
            const QTextLine line = block.layout()->lineAt(i);
            const int end = line.textStart() + line.textLength() - 1;
            if (end > 0 && text.at(end) == softHyphen) {
                text[end] = QLatin1Char('-');
                ++hyphens;
            }
        }
        expected << text.remove(softHyphen);
    }
    QVERIFY(hyphens >= 2);

    QTextDocument doc;
    doc.setHtml(html);
    dialog.prepareDoc(&doc, dialog.printer, &painter, columns);
    QStringList printed;
    for (auto it = doc.rootFrame()->begin(); !it.atEnd(); ++it) {
        const QTextBlock block = it.currentBlock();
        if (block.isValid() && block.text().contains(QLatin1String("chloro")))
            printed << block.text();
    }
    QCOMPARE(printed, expected);
}

void TrovHtmXTest::readiedLayoutIsAFreshLayout_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<bool>("tableFirst");

    QTest::newRow("one column") << 1 << false;
    QTest::newRow("two columns") << 2 << false;
    // A table within the first characters is laid out as soon as the
    // document has a layout.
    QTest::newRow("table first") << 1 << true;
}

// A document is readied for print (tables, indents, soft hyphens) and laid
// out once at the width of its column: the page must be the one a whole new
// layout of the readied document gives, which a layout changed by the
// readying is not.
void TrovHtmXTest::readiedLayoutIsAFreshLayout()
{
    QFETCH(int, columns);
    QFETCH(bool, tableFirst);

    QString word;
    for (int i = 0; i < 80; ++i)
        word += QStringLiteral("abcd&shy;");
    QString rows;
    for (int i = 0; i < 400; ++i)
        rows += QStringLiteral("<tr><td width=\"30%\">C%1&#8203;&#8212;&#8203;C%2</td><td>1.39%1 (2)</td></tr>").arg(i).arg(i + 1);
    const QString table = QStringLiteral("<table border=\"2\" width=\"100%\">") + rows + QStringLiteral("</table>");
    QString text;
    for (int i = 0; i < 6; ++i)
        text += QStringLiteral("<p align=\"justify\" style=\"text-indent:20px\">Text %1 with ").arg(i) + word +
                QStringLiteral(" in it.</p><p style=\"margin-right:100px\">A hanging paragraph %1</p>").arg(i);
    const QString html = tableFirst ? table + text + table : text + table + text;

    trovHtmX dialog({paperHtml}, QStringLiteral("Kestrow"), QString());
    QTemporaryDir dir;
    dialog.printer->setOutputFormat(QPrinter::PdfFormat);
    dialog.printer->setOutputFileName(dir.filePath(QStringLiteral("readied.pdf")));
    QPainter painter(dialog.printer);
    QTextDocument doc;
    doc.setHtml(html);
    dialog.prepareDoc(&doc, dialog.printer, &painter, columns);
    doc.documentLayout()->documentSize();
    QVERIFY(!doc.toPlainText().contains(QChar(0x00AD)));
    const QStringList readied = layoutOf(&doc);

    doc.setTextWidth(doc.textWidth()); // all of it laid out anew
    doc.documentLayout()->documentSize();
    QCOMPARE(readied, layoutOf(&doc));
}

void TrovHtmXTest::longWordsBreakAsTheLayoutWould_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("breaks"); // at least so many places a line may break put into its words
    // Words of 64 runs of bold and italics, as the print's bounds cut a
    // longer word of runs.
    const QString runs = (QStringLiteral("<b>q</b><i>q</i>").repeated(32) + QStringLiteral("&#8203;")).repeated(5);
    const QString narrow = QStringLiteral("<table border=\"1\"><tr><td width=\"1%\">%1</td><td width=\"99%\">x</td></tr>%2</table>");
    QTest::newRow("a plain word in a column of 1 %") << narrow.arg(QString(300, QLatin1Char('q')), QString()) << 290;
    QTest::newRow("runs in a column of 1 %") << narrow.arg(runs, QString()) << 5 * 56;
    // A wider letter in the column makes it as wide: a line holds several
    // letters, and each word begins a line of its own.
    QTest::newRow("beside a large letter")
        << narrow.arg(runs, QStringLiteral("<tr><td><span style=\"font-size:60pt\">W</span></td><td>y</td></tr>")) << 5 * 20;
    // Lines of some 36 letters: each word begins a line.
    QTest::newRow("runs in a column of 30 %")
        << QStringLiteral("<table border=\"1\"><tr><td width=\"30%\">%1 %1</td><td width=\"70%\">x</td></tr></table>").arg(runs)
        << 10 * 8;
    // What does not break (a pre) may make the column wider than its
    // share, and a column without a share is as wide as its text.
    QTest::newRow("beside a pre") << narrow.arg(runs, QStringLiteral("<tr><td><pre>aaaaaaaaaa</pre></td><td>y</td></tr>")) << 0;
    QTest::newRow("a column without a share")
        << QStringLiteral("<table border=\"1\"><tr><td>%1</td><td width=\"1%\">x</td></tr></table>").arg(runs) << 0;
}

// The print puts places a line may break into the words of a table's
// cells that are wider than their column could be: the layout must set
// the lines it sets without them.
void TrovHtmXTest::longWordsBreakAsTheLayoutWould()
{
    QFETCH(QString, table);
    QFETCH(int, breaks);
    trovHtmX dialog({paperHtml}, QStringLiteral("Kestrow"), QString());
    QPrinter *printer = dialog.printer;
    const double width = printer->pageLayout().paintRectPixels(printer->resolution()).width();
    const auto lines = [&](bool readied, int *added) {
        QTextDocument doc;
        doc.setDefaultStyleSheet(QStringLiteral("td {font-family: \"Times New Roman\", Times, Serif; padding:1px; font-size: 9pt}"));
        doc.setDefaultFont(QFont(QStringLiteral("Times New Roman"), 10));
        doc.setHtml(table);
        doc.documentLayout()->setPaintDevice(printer);
        const int before = doc.toPlainText().count(zeroWidthSpace);
        if (readied)
            longWords::breakInCells(&doc, width);
        *added = doc.toPlainText().count(zeroWidthSpace) - before;
        doc.setTextWidth(width);
        QStringList laidOut;
        for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
            for (int i = 0; i < block.layout()->lineCount(); ++i) {
                const QTextLine line = block.layout()->lineAt(i);
                laidOut << block.text().mid(line.textStart(), line.textLength()).remove(zeroWidthSpace);
            }
        }
        return laidOut;
    };
    int added = 0;
    const QStringList asGiven = lines(false, &added);
    const QStringList readied = lines(true, &added);
    QVERIFY2(added >= breaks, qPrintable(QString::number(added)));
    QCOMPARE(readied, asGiven);
}

// A document taller than the 2^23 device units that Qt's layout takes for
// a document without a page height (about 630 pages at the printer's 1200
// dpi) is laid out whole and in order, and a heading's page break is left
// to the paginator, which still reads it.
void TrovHtmXTest::tallDocumentLaidOutWhole_data()
{
    QTest::addColumn<QString>("html");
    QTest::newRow("40 000 paragraphs") << QStringLiteral("<p>x</p>").repeated(40000);
}

void TrovHtmXTest::tallDocumentLaidOutWhole()
{
    QFETCH(QString, html);
    trovHtmX dialog({paperHtml}, QStringLiteral("Kestrow"), QString());
    QTextDocument doc;
    doc.setHtml(html + QStringLiteral("<p style=\"page-break-before:always\">kept heading</p>"));
    dialog.prepareDoc(&doc, {dialog.printer, dialog.printer->pageRect(), false}, 1);
    QAbstractTextDocumentLayout *layout = doc.documentLayout();
    const QTextBlock last = doc.lastBlock();
    const QRectF heading = layout->blockBoundingRect(last);
    const QRectF before = layout->blockBoundingRect(last.previous());
    QVERIFY2(heading.top() > 8388607, qPrintable(QString::number(heading.top())));
    // Right below what comes before it, as the paginator expects.
    QVERIFY2(heading.top() >= before.bottom() && heading.top() < before.bottom() + 2 * before.height(),
             qPrintable(QStringLiteral("%1 after %2").arg(heading.top()).arg(before.bottom())));
    QCOMPARE(tallLayout::pageBreaks(last.blockFormat()), QTextFormat::PageBreak_AlwaysBefore);
}

// Qt lays out the tables of a document on a page of any height again and
// again: only a document that could reach past the 2^23 units of a
// document without a page height is laid out on the tall page.
void TrovHtmXTest::tallPageOnlyWhereNeeded_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<bool>("tall");
    QString rows;
    for (int i = 0; i < 2000; ++i)
        rows += QStringLiteral("<tr><td>C%1</td><td>0.1234 (3)</td><td>-0.5678 (4)</td><td>1.0(2)</td></tr>").arg(i);
    QTest::newRow("a paper") << paperHtml << false;
    QTest::newRow("a table of 2 000 rows") << QStringLiteral("<table>") + rows + QStringLiteral("</table>") << false;
    QTest::newRow("40 000 paragraphs") << QStringLiteral("<p>x</p>").repeated(40000) << true;
    QTest::newRow("a table of 45 000 rows")
        << QStringLiteral("<table>") + QStringLiteral("<tr><td>r</td></tr>").repeated(45000) + QStringLiteral("</table>")
        << true;
    QTest::newRow("40 tall pictures")
        << QStringLiteral("<p><img src=\"none.png\" width=\"10\" height=\"20000\"></p>").repeated(40) << true;
    // A column of 1 % holds a letter a line.
    const QString narrow = QStringLiteral("<tr><td width=\"1%\">%1</td><td width=\"99%\">x</td></tr>");
    QTest::newRow("a long word in a narrow column")
        << "<table border=\"1\">" + narrow.arg(QString(50000, QLatin1Char('w'))) + "</table>" << true;
    QTest::newRow("two rows of long words in a narrow column")
        << "<table border=\"1\">" + narrow.arg(QString(30000, QLatin1Char('w'))).repeated(2) + "</table>" << true;
    QTest::newRow("words in a narrow column")
        << "<table border=\"1\">" + narrow.arg(QStringLiteral("abcdefghijklmnopqrst ").repeated(3000)) + "</table>" << true;
}

void TrovHtmXTest::tallPageOnlyWhereNeeded()
{
    QFETCH(QString, html);
    QFETCH(bool, tall);
    trovHtmX dialog({paperHtml}, QStringLiteral("Kestrow"), QString());
    QTextDocument doc;
    doc.setHtml(html + QStringLiteral("<p>last</p>"));
    dialog.prepareDoc(&doc, {dialog.printer, dialog.printer->pageRect(), false}, 1);
    QCOMPARE(doc.pageSize().height() > 0, tall);
    const double bottom = doc.documentLayout()->blockBoundingRect(doc.lastBlock()).bottom();
    QVERIFY2(tall ? bottom > 8388607 : bottom < 8388607 / 8, qPrintable(QString::number(bottom)));
}

void TrovHtmXTest::keptHeadingMovesWithWhatFollows_data()
{
    QTest::addColumn<QString>("html");   // after the fillers; "%1" is where the keeping mark goes
    QTest::addColumn<QString>("first");  // what must not stay alone at the foot of a page ...
    QTest::addColumn<QString>("marker"); // ... while this goes on at the top of the next
    QTest::addColumn<QString>("kept");   // what marks it kept
    const QString style = QStringLiteral(" style=\"page-break-before:always\"");
    const QString heading = QStringLiteral("<p%1>Kept heading</p>");
    const QString rows = QStringLiteral("<tr><td>first-row<br>of<br>several<br>lines</td></tr><tr><td>second-row</td></tr>");
    QTest::newRow("table") << heading + "<table border=\"2\">" + rows + "</table>" << "Kept heading"
                           << "first-row" << style;
    // A one-line paragraph (a figure's label) leaves the heading with it at
    // the foot, alone but for the label, when the caption after it moves on.
    QTest::newRow("label and caption")
        << heading + "<p><b>Figure 1</b></p><p>figure-caption: the molecular structure of the title compound, with "
                     "displacement ellipsoids drawn at the 50% probability level and the hydrogen atoms shown as "
                     "small spheres of arbitrary radii.</p>"
        << "Kept heading" << "figure-caption" << style;
    // The paper's own heading class, as the builder writes "Acknowledgements",
    // is kept by the print style sheet.
    QTest::newRow("heading class and text")
        << heading + "<p>acknowledged-text: we thank the University of Greenhaven for diffractometer time and the "
                     "crystallographic service for the data collection on the title compound.</p>"
        << "Kept heading" << "acknowledged-text" << QStringLiteral(" class=\"heading3\"");
    // A table's number and its caption, as the print-ready builder writes
    // them, and as the print page writes them in one paragraph.
    QTest::newRow("table number and caption")
        << heading + "<p class=\"tableheadingtext\">Selected geometric parameters (&#197;, &#176;)</p>"
                     "<table border=\"2\">" + rows + "</table>"
        << "Kept heading" << "first-row" << QStringLiteral(" class=\"tableheading\"");
    QTest::newRow("table head of the print page")
        << heading + "<table border=\"2\">" + rows + "</table>" << "Kept heading" << "first-row"
        << QStringLiteral(" class=\"tablehead\"");
    // A table's note stays with its last rows.
    const QString table = QStringLiteral("<table border=\"2\"><tr><td>row-a</td></tr><tr><td>row-b</td></tr>"
                                         "<tr><td>row-c</td></tr><tr><td>last-row</td></tr></table>");
    QTest::newRow("note paragraph of the print page")
        << table + "<p%1>note-text: symmetry code (i) x+1, y, z.</p>" << "last-row" << "note-text"
        << QStringLiteral(" class=\"tablefootnote\"");
    QTest::newRow("note table of the print-ready builder")
        << table + "<table%1 width=\"100%\"><tr><td>note-text: symmetry code (i) x+1, y, z.</td></tr></table>"
        << "last-row" << "note-text" << QStringLiteral(" class=\"noborder\"");
}

void TrovHtmXTest::keptHeadingMovesWithWhatFollows()
{
    QFETCH(QString, html);
    QFETCH(QString, first);
    QFETCH(QString, marker);
    QFETCH(QString, kept);
    QTemporaryDir dir;
    // The page on which each marker is printed.
    const auto pageOf = [](const QString &text, const QString &marker) {
        return text.left(text.indexOf(marker)).count(QLatin1Char('\f')) + 1;
    };
    const auto paper = [&html, &kept](int fillers, bool keep) {
        QString text;
        for (int i = 0; i < fillers; ++i)
            text += QStringLiteral("<p>Filler paragraph number %1 of the page.</p>").arg(i);
        return text + html.arg(keep ? kept : QString());
    };
    // Find a filling that leaves the first item at the foot of a page and
    // the marker on the next; kept, both must stand on the marker's page.
    int found = -1;
    int followsPage = 0;
    for (int fillers = 1; fillers < 40 && found < 0; ++fillers) {
        trovHtmX dialog({paper(fillers, false)}, QStringLiteral("Kestrow"), QString());
        const QString text = printedText(dialog, dir.path());
        followsPage = pageOf(text, marker);
        if (pageOf(text, first) == followsPage - 1)
            found = fillers;
    }
    QVERIFY(found > 0);
    trovHtmX dialog({paper(found, true)}, QStringLiteral("Kestrow"), QString());
    const QString text = printedText(dialog, dir.path());
    QCOMPARE(pageOf(text, first), followsPage);
    QCOMPARE(pageOf(text, marker), followsPage);
    QCOMPARE(text.count(marker), 1);
}

void TrovHtmXTest::lastRowNeverStandsAlone_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("together"); // stands on the last row's page
    const QString rows = QStringLiteral("<tr><td>row-a</td></tr><tr><td>row-b</td></tr>");
    QTest::newRow("long table")
        << "<table border=\"2\">" + rows + "<tr><td>row-c</td></tr><tr><td>row-d</td></tr><tr><td>row-e</td></tr>"
           "<tr><td>row-before-last</td></tr><tr><td>last-row</td></tr></table><p>After the table.</p>"
        << "row-before-last";
    // A short table goes on the page of its number and caption whole: the
    // geometry table of a small structure is two rows of bonds, a blank row
    // and a row of angles.
    QTest::newRow("short table under its number")
        << "<p class=\"tableheading\">Table 1</p><p class=\"tableheadingtext\">Selected geometric parameters</p>"
           "<table border=\"2\">" + rows + "<tr><td></td></tr><tr><td>last-row</td></tr></table>"
           "<p>After the table.</p>"
        << "row-a";
}

// Wherever the page ends, a table's last row is not left alone at the top
// of the next page: the row above goes with it, or a short table moves whole.
void TrovHtmXTest::lastRowNeverStandsAlone()
{
    QFETCH(QString, html);
    QFETCH(QString, together);
    QTemporaryDir dir;
    const auto pageOf = [](const QString &text, const QString &marker) {
        return text.left(text.indexOf(marker)).count(QLatin1Char('\f')) + 1;
    };
    const auto print = [&html, &dir](int fillers, int spacer) {
        QString text = QStringLiteral("<p style=\"font-size:%1pt\">spacer</p>").arg(spacer);
        for (int i = 0; i < fillers; ++i)
            text += QStringLiteral("<p>Filler paragraph number %1 of the page.</p>").arg(i);
        trovHtmX dialog({text + html}, QStringLiteral("Kestrow"), QString());
        return printedText(dialog, dir.path());
    };
    // The first filling that puts the last row on a later page, then, one
    // paragraph less, a spacer that grows by less than a line at a time.
    const auto lastRowPage = [&](int fillers) { return pageOf(print(fillers, 2), QStringLiteral("last-row")); };
    int fillers = 20;
    const int firstPage = lastRowPage(fillers);
    while (fillers < 60 && lastRowPage(fillers) == firstPage)
        ++fillers;
    QVERIFY(fillers < 60);
    QSet<int> lastRowPages;
    for (int spacer = 2; spacer <= 40; spacer += 2) {
        const QString printed = print(fillers - 1, spacer);
        QVERIFY2(pageOf(printed, QStringLiteral("last-row")) == pageOf(printed, together),
                 qPrintable(QStringLiteral("%1 pt spacer").arg(spacer)));
        lastRowPages.insert(pageOf(printed, QStringLiteral("last-row")));
    }
    // The spacers tried carried the page's end across the table.
    QCOMPARE(lastRowPages.size(), 2);
}

void TrovHtmXTest::cellRunsKeepTheCellSize_data()
{
    QTest::addColumn<bool>("twoColumns");
    QTest::newRow("one column") << false;
    QTest::newRow("two columns") << true;
}

// An italic or subscript run in a cell of the experimental table is set in
// the cell's size: a larger run stood taller than its row and put the label
// off the line of its value.
void TrovHtmXTest::cellRunsKeepTheCellSize()
{
    QFETCH(bool, twoColumns);
    QString html = QStringLiteral("<table><tr><td>label <i>T</i><sub>min</sub></td><td>0.956</td></tr></table>"
                                  "<p>text</p>");
    if (twoColumns)
        html += QStringLiteral("<!-- Kestrow two column output -->");
    trovHtmX dialog({html}, QStringLiteral("Kestrow"), QString());
    dialog.layoutColumns = twoColumns ? 2 : 1;
    QTextDocument *doc = dialog.printedDocs().value(0);
    QVERIFY(doc);
    QMap<QString, double> sizes;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            sizes[it.fragment().text().trimmed()] = it.fragment().charFormat().font().pointSizeF();
    const double cell = sizes.value(QStringLiteral("0.956"));
    QVERIFY(cell > 0);
    QVERIFY(cell < sizes.value(QStringLiteral("text")));
    QCOMPARE(sizes.value(QStringLiteral("label")), cell);
    QCOMPARE(sizes.value(QStringLiteral("T")), cell);
    QCOMPARE(sizes.value(QStringLiteral("min")), cell);
}

// A long table of padded rows, as the preprint's tables are: every page
// inside it is filled down to its foot, and no row is split.
void TrovHtmXTest::longTableFillsItsPages()
{
    QString rows;
    for (int i = 0; i < 150; ++i)
        rows += QStringLiteral("<tr><td>top-%1<br>bottom-%1</td><td>1.2345 (6)</td></tr>").arg(i, 3, 10, QLatin1Char('0'));
    const QString html = QStringLiteral("<p>Text before the table.</p><table cellspacing=\"2\" cellpadding=\"5\">") + rows +
                         QStringLiteral("</table>");
    trovHtmX dialog({html}, QStringLiteral("Kestrow"), QString());
    QTemporaryDir dir;
    printedText(dialog, dir.path());
    // Word boxes, in points from the top of each page.
    QProcess process;
    QCOMPARE(testJob::run(process, QStringLiteral("pdftotext"),
                          {QStringLiteral("-bbox"), dir.path() + QStringLiteral("/printed.pdf"), QStringLiteral("-")})
                 .note,
             QString());
    const QString boxes = QString::fromUtf8(process.readAllStandardOutput());
    const QRegularExpression word(
        QStringLiteral("<word xMin=\"[\\d.]+\" yMin=\"([\\d.]+)\" xMax=\"[\\d.]+\" yMax=\"([\\d.]+)\">(top|bottom)-(\\d+)</word>"));
    const QStringList pages = boxes.split(QStringLiteral("<page "), Qt::SkipEmptyParts).mid(1);
    QVERIFY2(pages.size() >= 3, qPrintable(QString::number(pages.size())));
    QHash<int, int> pageOfTop;
    QSet<int> seen;
    for (int p = 0; p < pages.size(); ++p) {
        double lastBottom = 0;
        double pitch = 0;
        double previousTop = -1;
        for (auto it = word.globalMatch(pages.at(p)); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            const int row = match.captured(4).toInt();
            if (match.captured(3) == QLatin1String("top")) {
                pageOfTop.insert(row, p);
                const double top = match.captured(1).toDouble();
                if (previousTop >= 0)
                    pitch = qMax(pitch, top - previousTop);
                previousTop = top;
            } else {
                QCOMPARE(pageOfTop.value(row, -1), p); // both lines of a row on one page
                seen.insert(row);
            }
            lastBottom = qMax(lastBottom, match.captured(2).toDouble());
        }
        // The text area ends 72 pt above the foot of the 793.7 pt page: on
        // every page but the last, the table reaches down to within the
        // height of a row or two of it.
        if (p < pages.size() - 1)
            QVERIFY2(lastBottom > 793.7 - 72 - 2 * pitch,
                     qPrintable(QStringLiteral("page %1 ends at %2 pt (row pitch %3 pt)").arg(p + 1).arg(lastBottom).arg(pitch)));
    }
    QCOMPARE(seen.size(), 150);
}

void TrovHtmXTest::ruledTableRowsPrintOnceInOrder_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("table");
    QTest::addColumn<bool>("twoColumns");
    QTest::addColumn<bool>("yellow"); // an empty cell has a yellow background
    const QString text = QStringLiteral("<p>Text before the table.</p>");
    // A margin that sets the table below 2^23 device units of the layout,
    // as some 43 000 rows of a table would.
    const QString far = QStringLiteral("<p>Text before the table.</p><p style=\"margin-top:750000px\">and far above it.</p>");
    const QString padded = QStringLiteral("<table border=\"2\" cellpadding=\"3\">");
    const QString tight = QStringLiteral("<table border=\"2\" cellpadding=\"0\">");
    QTest::newRow("padded") << text << padded << false << false;
    QTest::newRow("no padding") << text << tight << false << false;
    QTest::newRow("two columns") << text << padded << true << false;
    QTest::newRow("cell background") << text << padded << false << true;
    QTest::newRow("far down the layout") << far << padded << false << false;
    QTest::newRow("far down, two columns") << far << padded << true << false;
}

// A ruled table is printed row by row, each row clipped to its own place:
// across page and column breaks, every row reaches the PDF once and in
// order, and what the layout paints beside the text (a cell's background)
// is printed too.
void TrovHtmXTest::ruledTableRowsPrintOnceInOrder()
{
    QFETCH(QString, before);
    QFETCH(QString, table);
    QFETCH(bool, twoColumns);
    QFETCH(bool, yellow);
    QString html = before + table;
    for (int i = 0; i < 160; ++i) {
        // Without text: a background behind the text alone would not show.
        const QString value = yellow && i == 3 ? QStringLiteral("<td bgcolor=\"#ffff00\"></td>")
                                               : QStringLiteral("<td>%1 (4)</td>").arg(i);
        html += QStringLiteral("<tr><td>row%1</td>%2</tr>").arg(i, 3, 10, QLatin1Char('0')).arg(value);
    }
    html += QStringLiteral("</table><p>Text after the table.</p>");
    if (twoColumns)
        html += QStringLiteral("<!-- Kestrow two column output -->");
    trovHtmX dialog({html}, QStringLiteral("Kestrow"), QString());
    dialog.layoutColumns = twoColumns ? 2 : 1;
    QTemporaryDir dir;
    const QString pdf = dir.path() + QStringLiteral("/table.pdf");
    dialog.printer->setOutputFormat(QPrinter::PdfFormat);
    dialog.printer->setOutputFileName(pdf);
    dialog.printdocs(twoColumns ? dialog.twoColumnDocs : dialog.oneColumnDocs, dialog.printer);

    // The text in the order it was painted.
    const QString painted =
        programOutput(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), pdf, QStringLiteral("-")});
    QVERIFY2(pdfPages(pdf) >= 2, qPrintable(QString::number(pdfPages(pdf))));
    QStringList rows;
    for (auto it = QRegularExpression(QStringLiteral("row\\d+")).globalMatch(painted); it.hasNext();)
        rows << it.next().captured(0);
    QStringList expected;
    for (int i = 0; i < 160; ++i)
        expected << QStringLiteral("row%1").arg(i, 3, 10, QLatin1Char('0'));
    QCOMPARE(rows, expected);

    // The page of the row whose empty cell may be yellow.
    const QString first = QString::number(painted.left(painted.indexOf(QLatin1String("row003"))).count(QLatin1Char('\f')) + 1);
    const QString image = dir.path() + QStringLiteral("/page");
    programOutput(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("20"), QStringLiteral("-f"), first,
                                               QStringLiteral("-l"), first, QStringLiteral("-png"),
                                               QStringLiteral("-singlefile"), pdf, image});
    const QImage page(image + QStringLiteral(".png"));
    QVERIFY(!page.isNull());
    bool yellowSeen = false;
    for (int y = 0; y < page.height() && !yellowSeen; ++y) {
        for (int x = 0; x < page.width() && !yellowSeen; ++x) {
            const QColor pixel = page.pixelColor(x, y);
            yellowSeen = pixel.red() > 200 && pixel.green() > 200 && pixel.blue() < 80;
        }
    }
    QCOMPARE(yellowSeen, yellow);
}

void TrovHtmXTest::spannedRowsPrintEachCellOnce_data()
{
    QTest::addColumn<QString>("table"); // cells c000, c001, ... in reading order; lines s000, ... of a tall cell
    QTest::addColumn<int>("cells");
    QTest::addColumn<int>("spanLines");
    QTest::newRow("row span of three")
        << "<table border=\"1\"><tr><td rowspan=\"3\">c000</td><td>c001</td></tr><tr><td>c002</td></tr>"
           "<tr><td>c003</td></tr></table>"
        << 4 << 0;
    // A spanning cell taller than its rows, in the middle of rows of three
    // cells, below a head row.
    QTest::newRow("beside rows of several cells")
        << "<table border=\"2\" cellpadding=\"3\"><tr><td>c000</td><td>c001</td><td>c002</td></tr>"
           "<tr><td>c003</td><td rowspan=\"2\">c004<br>c005<br>c006<br>c007</td><td>c008</td></tr>"
           "<tr><td>c009</td><td>c010</td></tr><tr><td>c011</td><td>c012</td><td>c013</td></tr></table>"
        << 14 << 0;
    // A list set as a table reads down its columns.
    QTest::newRow("list table") << "<table border=\"10\"><tr><td rowspan=\"2\">c000</td><td>c002</td></tr>"
                                   "<tr><td>c003</td></tr><tr><td colspan=\"2\">c001</td></tr></table>"
                                << 4 << 0;
    // The row is as tall as the table in its cell.
    QString inner;
    for (int i = 0; i < 10; ++i)
        inner += QStringLiteral("<tr><td>c%1</td></tr>").arg(i, 3, 10, QLatin1Char('0'));
    QTest::newRow("a table in a cell")
        << "<table border=\"1\"><tr><td><table>" + inner +
               "</table></td><td>c010</td></tr><tr><td>c011</td><td>c012</td></tr></table>"
        << 13 << 0;
    QString tall = QStringLiteral("<table border=\"1\" cellpadding=\"2\"><tr><td rowspan=\"150\">");
    for (int i = 0; i < 150; ++i)
        tall += QStringLiteral("s%1<br>").arg(i, 3, 10, QLatin1Char('0'));
    tall += QStringLiteral("</td><td>c000</td></tr>");
    for (int i = 1; i < 150; ++i)
        tall += QStringLiteral("<tr><td>c%1</td></tr>").arg(i, 3, 10, QLatin1Char('0'));
    QTest::newRow("span over page breaks") << tall + QStringLiteral("</table>") << 150 << 150;
    // Rows taller than a page go on over the pages they need.
    QString lines;
    for (int i = 0; i < 300; ++i)
        lines += QStringLiteral("s%1<br>").arg(i, 3, 10, QLatin1Char('0'));
    QTest::newRow("a cell taller than a page")
        << "<table border=\"1\"><tr><td>" + lines + "</td><td>c000</td></tr><tr><td>c001</td><td>c002</td></tr></table>"
        << 3 << 300;
    QTest::newRow("a span of fewer rows than its cell's lines")
        << "<table border=\"1\"><tr><td rowspan=\"3\">" + lines +
               "</td><td>c000</td></tr><tr><td>c001</td></tr><tr><td>c002</td></tr><tr><td>c003</td><td>c004</td></tr>"
               "</table>"
        << 5 << 300;
}

// A cell that spans rows is printed once as one cell across its rows, and
// every other cell once, in order. A spanning cell split by a page break is
// printed on each of its pages, each of its lines on one, and so is a row
// taller than a page: none of its lines is lost.
void TrovHtmXTest::spannedRowsPrintEachCellOnce()
{
    QFETCH(QString, table);
    QFETCH(int, cells);
    QFETCH(int, spanLines);
    trovHtmX dialog({QStringLiteral("<p>Text before the table.</p>") + table + QStringLiteral("<p>Text after.</p>")},
                    QStringLiteral("Kestrow"), QString());
    QTemporaryDir dir;
    const QString pdf = dir.path() + QStringLiteral("/spans.pdf");
    dialog.printer->setOutputFormat(QPrinter::PdfFormat);
    dialog.printer->setOutputFileName(pdf);
    dialog.printdocs(dialog.oneColumnDocs, dialog.printer);
    // The text in the order it was painted, page by page.
    const QString painted =
        programOutput(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), pdf, QStringLiteral("-")});
    QVERIFY(painted.contains(QLatin1String("Text after.")));
    const auto found = [](const QString &text, const QString &pattern) {
        QStringList words;
        for (auto it = QRegularExpression(pattern).globalMatch(text); it.hasNext();)
            words << it.next().captured(0);
        return words;
    };
    QStringList expected;
    for (int i = 0; i < cells; ++i)
        expected << QStringLiteral("c%1").arg(i, 3, 10, QLatin1Char('0'));
    QCOMPARE(found(painted, QStringLiteral("\\bc\\d{3}\\b")), expected);
    if (spanLines == 0)
        return;
    QSet<QString> printed;
    const QStringList pages = painted.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    QVERIFY2(pages.size() >= 3, qPrintable(QString::number(pages.size())));
    for (int p = 0; p < pages.size(); ++p) {
        const QStringList lines = found(pages.at(p), QStringLiteral("\\bs\\d{3}\\b"));
        const QSet<QString> once(lines.begin(), lines.end());
        QVERIFY2(once.size() == lines.size(), qPrintable(QStringLiteral("page %1: ").arg(p + 1) + lines.join(QLatin1Char(' '))));
        QVERIFY2(!printed.intersects(once), qPrintable(QStringLiteral("page %1 again: ").arg(p + 1) +
                                                       QStringList((printed & once).values()).join(QLatin1Char(' '))));
        printed += once;
    }
    QCOMPARE(printed.size(), spanLines);
}

void TrovHtmXTest::rowsTallerThanAPageGoOn_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("lower"); // the words of small letters, in reading order, joined
    QTest::addColumn<QString>("upper"); // and of capitals
    const auto cycle = [](int count, int step, char first) {
        QString letters;
        for (int i = 0; i < count; ++i)
            letters += QLatin1Char(char(first + i * step % 26));
        return letters;
    };
    // A column of 1 % holds a letter a line.
    const QString narrow = QStringLiteral("<tr><td width=\"1%\">%1</td><td width=\"99%\">0</td></tr>");
    QTest::newRow("a long word in a narrow column")
        << "<table border=\"1\">" + narrow.arg(cycle(6000, 1, 'a')) + "</table>" << cycle(6000, 1, 'a') << QString();
    QTest::newRow("two rows of long words in a narrow column")
        << "<table border=\"1\">" + narrow.arg(cycle(3000, 1, 'a')) + narrow.arg(cycle(3000, 7, 'a')) + "</table>"
        << cycle(3000, 1, 'a') + cycle(3000, 7, 'a') << QString();
    QTest::newRow("a long word in a narrow column of a list")
        << "<table border=\"10\">" + narrow.arg(cycle(6000, 1, 'a')) + "</table>" << cycle(6000, 1, 'a') << QString();
    QTest::newRow("a table in a narrow column")
        << "<table border=\"1\">" + narrow.arg("<table><tr><td>" + cycle(1000, 1, 'a') + "</td></tr></table>") + "</table>"
        << cycle(1000, 1, 'a') << QString();
    QTest::newRow("a ruled table in a narrow column")
        << "<table border=\"1\">" + narrow.arg("<table border=\"1\"><tr><td>" + cycle(1000, 1, 'a') + "</td></tr></table>") +
               "</table>"
        << cycle(1000, 1, 'a') << QString();
    // A word cut into runs of formats.
    const QString word = cycle(3000, 1, 'a');
    QString colours;
    QString faces;
    for (int i = 0; i < word.size(); ++i) {
        colours += i % 2 ? QStringLiteral("<font color=\"red\">%1</font>").arg(word.at(i)) : QString(word.at(i));
        faces += QLatin1String(i % 2 ? "<i>%1</i>" : "<b>%1</b>").arg(word.at(i));
    }
    QTest::newRow("a word of colour runs in a narrow column") << "<table border=\"1\">" + narrow.arg(colours) + "</table>"
                                                               << word << QString();
    QTest::newRow("a word of bold and italic runs in a narrow column")
        << "<table border=\"1\">" + narrow.arg(faces) + "</table>" << word << QString();
    // A word of the narrow column in a cell spanning many short rows: the
    // rows it ties together go on over its pages.
    const QString shortRow = QStringLiteral("<tr><td>0</td></tr>");
    QTest::newRow("a long word in a cell spanning rows")
        << "<table border=\"1\"><tr><td width=\"1%\" rowspan=\"200\">" + cycle(1000, 1, 'a') +
               "</td><td width=\"99%\">0</td></tr>" + shortRow.repeated(199) + "</table>"
        << cycle(1000, 1, 'a') << QString();
    // Rows beside a cell spanning them that begin past 2^23 device units,
    // some 780 pages down the rows it ties together.
    QString far;
    for (int i = 0; i < 27; ++i)
        far +=
            QStringLiteral("<tr>%1<td width=\"1%\">%2</td><td width=\"98%\">0</td></tr>")
                .arg(i == 0 ? QStringLiteral("<td rowspan=\"27\"></td>") : QString(), QString(2000, QLatin1Char('q')));
    QTest::newRow("rows beside a cell spanning them past 2^23 units")
        << "<table border=\"1\">" + far + "</table>" << QString(27 * 2000, QLatin1Char('q')) << QString();
    // More cells side by side than the page holds, each a word, in a table
    // and written outside one: they go on in rows below, in their order.
    const QString words = cycle(64 * 3, 1, 'a');
    QString cells;
    for (int i = 0; i < 64; ++i)
        cells += QStringLiteral("<td>%1</td>").arg(words.mid(3 * i, 3));
    QTest::newRow("a row wider than the page") << "<table border=\"1\"><tr>" + cells + "</tr></table>" << words
                                               << QString();
    QTest::newRow("cells outside a table wider than the page") << "<p>" + cells + "</p>" << words << QString();
    // Lines of two heights side by side: no line is cut between pages.
    QString small;
    QString large;
    for (const QChar c : cycle(300, 1, 'a'))
        small += c + QStringLiteral("<br>");
    for (const QChar c : cycle(150, 1, 'A'))
        large += c + QStringLiteral("<br>");
    QTest::newRow("lines of two sizes in two cells")
        << "<table border=\"1\"><tr><td>" + small + "</td><td><span style=\"font-size:17pt\">" + large + "</span></td></tr></table>"
        << cycle(300, 1, 'a') << cycle(150, 1, 'A');
}

// A table row taller than a page goes on across pages, cut between its
// cells' lines: every letter printed once, in order, within the text area.
void TrovHtmXTest::rowsTallerThanAPageGoOn()
{
    QFETCH(QString, table);
    QFETCH(QString, lower);
    QFETCH(QString, upper);
    trovHtmX dialog({QStringLiteral("<p>1.</p>") + table + QStringLiteral("<p>2.</p>")}, QStringLiteral("Kestrow"), QString());
    QTemporaryDir dir;
    QVERIFY(printedText(dialog, dir.path()).contains(QLatin1String("2.")));
    const QString boxes = programOutput(QStringLiteral("pdftotext"),
                                        {QStringLiteral("-bbox"), dir.path() + QStringLiteral("/printed.pdf"), QStringLiteral("-")})
                              .remove(zeroWidthSpace);
    const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"[\\d.]+\" yMax=\"([\\d.]+)\">([a-z]+|[A-Z]+)</word>"));
    QMap<std::tuple<int, double, double>, QString> read; // by page, line and place in it
    const QStringList pages = boxes.split(QStringLiteral("<page "), Qt::SkipEmptyParts).mid(1);
    for (int p = 0; p < pages.size(); ++p) {
        for (auto it = word.globalMatch(pages.at(p)); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            if (match.captured(3).toDouble() < 58)
                continue; // the running head, above the text area
            // The text area ends 72 pt above the foot of the 793.7 pt page.
            QVERIFY2(match.captured(3).toDouble() <= 793.7 - 72 + 1,
                     qPrintable(match.captured(4) + QStringLiteral(" at %1 pt on page %2").arg(match.captured(3)).arg(p + 1)));
            read.insert({p, match.captured(2).toDouble(), match.captured(1).toDouble()}, match.captured(4));
        }
    }
    QString readLower;
    QString readUpper;
    for (const QString &letters : read)
        (letters.at(0).isLower() ? readLower : readUpper) += letters;
    QCOMPARE(readLower, lower);
    QCOMPARE(readUpper, upper);
}

void TrovHtmXTest::longTablesInPiecesPrintAsWhole_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<bool>("originals");
    QTest::addColumn<bool>("twoColumns");
    QTest::addColumn<bool>("lineNumbers");

    // Cells of many widths, the widest far down the table (in a late piece),
    // runs that rise and sink, and a paragraph and a short table after.
    const auto table = [](const QString &start, const QString &columns, const QString &lastRow = QString()) {
        QString html = QStringLiteral("<p>A paragraph before the table that is long enough to be set on more "
                                      "than one line of the column, justified.</p><div class=\"tablewrapgeomlong\">"
                                      "<span class=\"heading3\">Geometric parameters</span> ") +
                       start + columns;
        for (int i = 0; i < 300; ++i) {
            const QString label = i == 263 ? QStringLiteral("C263&#8212;C264&#8212;C265&#8212;C266") : QStringLiteral("C%1").arg(i);
            html += QStringLiteral("<tr><td class=\"tabledata\">%1&#8212;O%2<sup>i</sup></td><td class=\"tabledata\">"
                                   "1.%3 (2)</td><td class=\"tabledata\"><i>U</i><sub>iso</sub> %4</td></tr>\n")
                        .arg(label)
                        .arg(i % 17)
                        .arg(QString::number(i * 7919 % 1000), 3, QLatin1Char('0'))
                        .arg(QString(QLatin1Char('x')).repeated(i % 5));
        }
        return html + lastRow +
               QStringLiteral("</table></div><p>After the table.</p><table border=\"1\"><tr><td>short</td>"
                              "<td>table</td></tr></table>");
    };
    const QString byContent = table(QStringLiteral("<table border=\"2\" width=\"100%\" class=\"tabledata\">"), QString());
    const QString byShare = table(QStringLiteral("<table border=\"1\" width=\"100%\" class=\"tabledata\">"),
                                  QStringLiteral("<colgroup span=\"3\"><col width=\"40%\"></col><col width=\"30%\"></col>"
                                                 "<col width=\"30%\"></col></colgroup>"));
    // Blank last cells and a line end after the table: the text after it
    // reads differently after a cell with text.
    const QString blankEnd = table(QStringLiteral("<table border=\"2\" width=\"100%\" class=\"tabledata\">"), QString(),
                                   QStringLiteral("<tr><td class=\"tabledata\">C1&#8212;C2</td><td> </td><td> </td></tr>"))
                                 .replace(QLatin1String("</table></div><p>"), QLatin1String("</table>\n<div><p>"));
    QTest::newRow("columns by their content") << byContent << true << false << false;
    QTest::newRow("blank last cells") << blankEnd << false << false << false;
    QTest::newRow("columns by their share") << byShare << true << false << false;
    QTest::newRow("clones") << byContent << false << false << false;
    QTest::newRow("two columns") << byContent + QStringLiteral("<!-- Kestrow two column output -->") << true << true
                                 << false;
    QTest::newRow("line numbers") << byShare << false << false << true;
}

// A long table is read and laid out in pieces, side by side: its pages are
// the pages of the table read whole, every glyph where it was.
void TrovHtmXTest::longTablesInPiecesPrintAsWhole()
{
    QFETCH(QString, html);
    QFETCH(bool, originals);
    QFETCH(bool, twoColumns);
    QFETCH(bool, lineNumbers);
    QTemporaryDir dir;
    const auto print = [&](int rowsPerPiece, const QString &name) {
        const int earlier = trovHtmX::rowsPerPiece;
        trovHtmX::rowsPerPiece = rowsPerPiece;
        trovHtmX dialog({html, QStringLiteral("<p>Cover</p>"), html}, QStringLiteral("Kestrow"), QString());
        dialog.printOriginals = originals;
        dialog.layoutColumns = twoColumns ? 2 : 1;
        // Read in pieces, or whole: the one-column documents, and the
        // two-column ones once they are printed.
        const int pieces = twoColumns ? 4 : 2;
        dialog.printedDocs();
        trovHtmX::rowsPerPiece = earlier;
        if (dialog.pieces.size() != (rowsPerPiece > 0 ? pieces : 0))
            return QStringLiteral("read in %1 pieces").arg(dialog.pieces.size());
        dialog.lineNumbering = lineNumbers ? 1 : -1;
        QList<int> flags{1};
        // The combined file twice: the second print takes the readied documents.
        for (int k = 0; k < 2; ++k) {
            if (!dialog.exportPdfFile(dir.path() + QLatin1Char('/') + name + QString::number(k), flags, QStringList()))
                return dialog.error();
        }
        return QString();
    };
    QCOMPARE(print(0, QStringLiteral("whole")), QString());
    QCOMPARE(print(40, QStringLiteral("pieces")), QString());
    const auto words = [&dir](const QString &name) {
        return programOutput(QStringLiteral("pdftotext"),
                             {QStringLiteral("-bbox"), dir.path() + QLatin1Char('/') + name + QStringLiteral("_papsup.pdf"),
                              QStringLiteral("-")})
            .remove(QRegularExpression(QStringLiteral("<head>.*</head>"), QRegularExpression::DotMatchesEverythingOption));
    };
    // Every word where it was: the same words and boxes, to a thousandth of a
    // point (a position summed over another number of rows may differ in its
    // last float digit).
    const auto sameWords = [](const QString &a, const QString &b) {
        const QRegularExpression number(QStringLiteral("\"(-?[0-9]+\\.[0-9]+)\""));
        QString textA = a;
        QString textB = b;
        textA.replace(number, QStringLiteral("\"\""));
        textB.replace(number, QStringLiteral("\"\""));
        if (textA != textB)
            return false;
        auto i = number.globalMatch(a);
        auto j = number.globalMatch(b);
        while (i.hasNext() && j.hasNext()) {
            if (qAbs(i.next().captured(1).toDouble() - j.next().captured(1).toDouble()) > 0.001)
                return false;
        }
        return !i.hasNext() && !j.hasNext();
    };
    const QString whole = words(QStringLiteral("whole0"));
    QVERIFY(whole.contains(QLatin1String("C263")));
    QVERIFY(sameWords(words(QStringLiteral("pieces0")), whole));
    QVERIFY(sameWords(words(QStringLiteral("pieces1")), whole));
    const auto pages = [&dir](const QString &name) {
        const QString prefix = dir.path() + QLatin1Char('/') + name;
        programOutput(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-png"),
                                                   prefix + QStringLiteral("_papsup.pdf"), prefix});
        QList<QImage> images;
        for (const QString &file : QDir(dir.path()).entryList({name + QStringLiteral("-*.png")}, QDir::Files, QDir::Name))
            images << QImage(dir.path() + QLatin1Char('/') + file);
        return images;
    };
    const QList<QImage> wholePages = pages(QStringLiteral("whole0"));
    QVERIFY(wholePages.size() >= 3);
    QVERIFY(pages(QStringLiteral("pieces0")) == wholePages);
}

void TrovHtmXTest::printNamesTextThatMissedThePage_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("named"); // what the note says of the item
    QTest::newRow("paragraph") << QStringLiteral("<p>Kept paragraph.</p><p>Moved paragraph.</p>")
                               << QStringLiteral("15 of the 15 characters of paragraph 2 of the paper, which begins "
                                                 "\"Moved paragraph.\"");
    // The beginning shows a control character as every message does.
    QTest::newRow("paragraph with control characters")
        << QStringLiteral("<p>Kept paragraph.</p><p>Moved \x1B]0;T\a para\x7F.</p>")
        << QStringLiteral("14 of the 14 characters of paragraph 2 of the paper, which begins "
                          "\"Moved \\x1B]0;T\\x07 para\\x7F.\"");
    QTest::newRow("cell of a ruled table")
        << QStringLiteral("<p>Kept paragraph.</p><table border=\"1\"><tr><td>Kept cell</td><td>Moved cell</td></tr>"
                          "</table>")
        << QStringLiteral("9 of the 17 characters of table 1 of the paper, which begins \"Kept cell Moved cell\"");
    // The row is drawn clipped to its cells' paragraphs and the space
    // between them, the last paragraph of a cell whole.
    QTest::newRow("cell of two paragraphs")
        << QStringLiteral("<table border=\"1\"><tr><td>Kept cell<p>and paragraph</p></td><td>Moved cell</td></tr>"
                          "</table>")
        << QStringLiteral("9 of the 29 characters of table 1 of the paper, which begins \"Kept cell and paragraph "
                          "Moved cell\"");
    QTest::newRow("cell of a list table")
        << QStringLiteral("<table border=\"10\"><tr><td>Kept cell</td><td>Moved cell</td></tr></table>")
        << QStringLiteral("9 of the 17 characters of table 1 of the paper, which begins \"Kept cell Moved cell\"");
}

// The print counts the characters that reach the page, item by item: a line
// that its layout places off the sheet is named in a note, with the
// characters it took away, and every other print says nothing.
void TrovHtmXTest::printNamesTextThatMissedThePage()
{
    QFETCH(QString, html);
    QFETCH(QString, named);
    trovHtmX dialog({html}, QStringLiteral("Kestrow"), QString());
    // The documents themselves are laid out and printed, so that a line of
    // theirs can be moved as a faulty layout would place it.
    dialog.printOriginals = true;
    QStringList notes;
    connect(&dialog, &trovHtmX::printNote, this, [&notes](const QString &note) { notes << note; });
    QTemporaryDir dir;
    QVERIFY(printedText(dialog, dir.path()).contains(QLatin1String("Moved")));
    QCOMPARE(notes, QStringList());

    QTextDocument *doc = dialog.oneColumnDocs.at(0);
    const QTextBlock moved = doc->find(QStringLiteral("Moved")).block();
    QVERIFY(moved.layout()->lineCount() == 1);
    QTextLine line = moved.layout()->lineAt(0);
    line.setPosition(line.position() + QPointF(20 * dialog.printer->width(), 0));
    const QString text = printedText(dialog, dir.path());
    QVERIFY2(!text.contains(QLatin1String("Moved")) && text.contains(QLatin1String("Kept")), qPrintable(text));
    QCOMPARE(notes, QStringList{QStringLiteral("The print did not print ") + named + QLatin1Char('.')});
    // Said once, however often the loss is printed again.
    printedText(dialog, dir.path());
    QCOMPARE(notes.size(), 1);
}

void TrovHtmXTest::printCountsEachItemOfThePaperOnce_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<double>("reach"); // the height a piece of the flow is kept within; 0: as it is
    QTest::addColumn<int>("rowsPerPiece"); // of a long table read in pieces; 0: as it is
    // The text whose lines are moved off the sheet; empty: the first row of
    // the first table is printed twice.
    QTest::addColumn<QString>("planted");
    QTest::addColumn<QStringList>("notes");
    // 9 characters a row.
    const auto table = [](int rows, const QString &first) {
        QString html = QStringLiteral("<p>Before.</p><table border=\"1\">");
        for (int i = 0; i < rows; ++i)
            html += QStringLiteral("<tr><td>row%1</td><td>cell</td></tr>").arg(i, 2, 10, QLatin1Char('0'));
        return html + QStringLiteral("<tr><td>%1</td><td>last</td></tr></table><p>After.</p>").arg(first);
    };
    const QString beginning = QStringLiteral("which begins \"row00 cell row01 cell row02 cell row03 c...\".");
    QTest::newRow("a table cut between pieces of a long flow")
        << table(60, QStringLiteral("Moved")) << 5000.0 << 0 << QStringLiteral("Moved")
        << QStringList{QStringLiteral("The print did not print 5 of the 549 characters of table 1 of the paper, ") + beginning};
    QTest::newRow("a long table read in pieces")
        << table(20, QStringLiteral("Moved")) << 0.0 << 4 << QStringLiteral("Moved")
        << QStringList{QStringLiteral("The print did not print 5 of the 189 characters of table 1 of the paper, ") + beginning};
    QTest::newRow("a paragraph cut between pieces of a long flow")
        << QStringLiteral("<p>Before.</p><p>") + QStringLiteral("x<br>").repeated(3000) +
               QStringLiteral("</p><p>Moved paragraph.</p>")
        << 150000.0 << 0 << QStringLiteral("Moved")
        << QStringList{QStringLiteral("The print did not print 15 of the 15 characters of paragraph 3 of the paper, "
                                      "which begins \"Moved paragraph.\".")};
    QTest::newRow("a row printed twice")
        << QStringLiteral("<p>Before.</p><table border=\"1\"><tr><td>Twice</td><td>cell</td></tr>"
                          "<tr><td>other</td><td>row</td></tr></table>")
        << 0.0 << 0 << QString()
        << QStringList{QStringLiteral("The print printed 9 of the 17 characters of table 1 of the paper, which begins "
                                      "\"Twice cell other row\", more than once.")};
    // Drawn by the layout's draw of the whole table, clipped to the row.
    QTest::newRow("a row of a spanning cell printed twice")
        << QStringLiteral("<p>Before.</p><table border=\"1\"><tr><td rowspan=\"2\">Span</td><td>Twice</td></tr>"
                          "<tr><td>other</td></tr></table>")
        << 0.0 << 0 << QString()
        << QStringList{QStringLiteral("The print printed 9 of the 14 characters of table 1 of the paper, which begins "
                                      "\"Span Twice other\", more than once.")};
}

// The print's notes count the paper's tables and paragraphs, each once and
// whole, by the numbers the paper gives them: also a table or paragraph of
// a flow laid out in pieces, and a long table read in pieces. Text printed
// more than once has a note of its own.
void TrovHtmXTest::printCountsEachItemOfThePaperOnce()
{
    QFETCH(QString, html);
    QFETCH(double, reach);
    QFETCH(int, rowsPerPiece);
    QFETCH(QString, planted);
    QFETCH(QStringList, notes);
    const double earlier = flowPieces::reach;
    const int earlierRows = trovHtmX::rowsPerPiece;
    if (reach > 0)
        flowPieces::reach = reach;
    if (rowsPerPiece > 0)
        trovHtmX::rowsPerPiece = rowsPerPiece;
    trovHtmX dialog({html}, QStringLiteral("Kestrow"), QString());
    QStringList said;
    connect(&dialog, &trovHtmX::printNote, this, [&said](const QString &note) { said << note; });
    QTemporaryDir dir;
    const QString whole = printedText(dialog, dir.path());
    flowPieces::reach = earlier;
    trovHtmX::rowsPerPiece = earlierRows;
    QVERIFY2(whole.contains(QLatin1String("Before.")), qPrintable(whole));
    QCOMPARE(said, QStringList());
    trovHtmX::Readied *ready = dialog.readiedDocs.value(dialog.oneColumnDocs.at(0)).get();
    QVERIFY(ready);
    QVERIFY(reach == 0 || ready->flow.size() >= 2);
    QVERIFY(rowsPerPiece == 0 || !ready->pieces.isEmpty());

    // The print the readied documents print again: a line of each of their
    // paragraphs that hold the text moved off the sheet, or a row twice.
    if (planted.isEmpty()) {
        QVERIFY(!ready->rows.isEmpty());
        trovHtmX::TableRows &rows = ready->rows.begin().value();
        rows.rows.append(rows.rows.first());
        for (int c = 0; c < rows.table->columns() && !rows.cells.isEmpty(); ++c)
            rows.cells.append(rows.cells.at(c));
    }
    QVector<QTextDocument *> docs{ready->doc};
    docs += ready->flow;
    for (const QVector<QTextDocument *> &table : qAsConst(ready->pieces))
        docs += table;
    int moved = 0;
    for (QTextDocument *doc : qAsConst(docs)) {
        for (QTextCursor found = doc->find(planted); !planted.isEmpty() && !found.isNull();
             found = doc->find(planted, found)) {
            // (The document cut into the pieces of a flow is not laid out.)
            QTextLine line = found.block().layout()->lineForTextPosition(found.selectionStart() - found.block().position());
            if (!line.isValid())
                continue;
            line.setPosition(line.position() + QPointF(20 * dialog.printer->width(), 0));
            ++moved;
        }
    }
    QVERIFY(planted.isEmpty() || moved > 0);
    const QString text = printedText(dialog, dir.path());
    QVERIFY2(planted.isEmpty() || !text.contains(planted), qPrintable(text));
    QCOMPARE(said, notes);
}

void TrovHtmXTest::longFlowPrintsEveryLetterOnce_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<double>("reach"); // the height a piece of the flow is kept within; 0: as it is
    QTest::addColumn<bool>("twoColumns");
    QTest::addColumn<int>("rowsPerPiece"); // of a long table read in pieces; 0: as it is
    // Paragraphs far apart, then a table and lines that cross 2^25 device
    // units, where the layout's positions (in 1/64 of a unit in 32 bits)
    // wrap: some 3 000 pages of a column of text, on few pages.
    QString flow;
    for (int i = 0; i < 110; ++i)
        flow += QStringLiteral("<p style=\"margin-top:25000px\">%1</p>").arg(letterCycle(40, i + 1));
    flow += QStringLiteral("<table border=\"1\">");
    for (int i = 0; i < 300; ++i)
        flow += QStringLiteral("<tr><td>%1</td><td>%2</td></tr>").arg(letterCycle(10, i + 1), letterCycle(10, i + 2));
    flow += QStringLiteral("</table><p>") + letterLines(letterCycle(1500, 7)) + QStringLiteral("</p>");
    QTest::newRow("a flow past the layout's reach") << flow << 0.0 << false << 0;
    QTest::newRow("a flow past the layout's reach, its table read in pieces") << flow << 0.0 << false << 4;
    // The same cuts on a smaller scale.
    const QString narrow = QStringLiteral("<tr><td width=\"1%\">%1</td><td width=\"99%\">0</td></tr>");
    QTest::newRow("a long word in a narrow column")
        << "<table border=\"1\">" + narrow.arg(letterCycle(3000, 1)) + "</table>" << 150000.0 << false << 0;
    QString rows;
    for (int i = 0; i < 12; ++i)
        rows += narrow.arg(letterCycle(400, i + 1));
    QTest::newRow("rows of long words") << "<table border=\"1\">" + rows + "</table>" << 150000.0 << false << 0;
    QTest::newRow("rows of long words in two columns")
        << "<table border=\"1\">" + rows + "</table>" << 150000.0 << true << 0;
    QTest::newRow("line breaks") << "<p>" + letterLines(letterCycle(3000, 7)) + "</p>" << 150000.0 << false << 0;
    QTest::newRow("line breaks in a cell")
        << "<table border=\"1\">" + narrow.arg(letterLines(letterCycle(3000, 3))) + "</table>" << 150000.0 << false << 0;
    // Qt's draw paints nothing of a line it is given below 2^23 device
    // units (some 780 pages), and paints a table with a cell spanning
    // columns itself: such a table there stands in a piece of its own.
    QString past;
    for (int i = 0; i < 30; ++i)
        past += QStringLiteral("<p style=\"margin-top:25000px\">%1</p>").arg(letterCycle(40, i + 1));
    QString spanningColumns =
        QStringLiteral("<table border=\"1\"><tr><td colspan=\"2\">%1</td></tr>").arg(letterCycle(20, 3));
    for (int i = 0; i < 40; ++i)
        spanningColumns +=
            QStringLiteral("<tr><td>%1</td><td>%2</td></tr>").arg(letterCycle(10, i + 1), letterCycle(10, i + 2));
    spanningColumns += QStringLiteral("</table>");
    QTest::newRow("a table of a cell spanning columns after some 870 pages")
        << past + spanningColumns << 0.0 << false << 0;
    // The rows a cell spanning them ties together stay in one piece, which
    // prints the cell once.
    QString tied = QStringLiteral("<table border=\"1\"><tr><td width=\"1%\" rowspan=\"40\"><span "
                                  "style=\"font-size:60pt\">%1</span></td><td width=\"99%\">0</td></tr>")
                       .arg(letterCycle(7500, 1));
    tied += QStringLiteral("<tr><td>0</td></tr>").repeated(39) + QStringLiteral("</table>");
    QTest::newRow("a narrow cell spanning rows after some 870 pages") << past + tied << 0.0 << false << 0;
    // Rows beside a cell that spans them all, which tie them together:
    // short words beside it, which the bound of their height takes for far
    // taller than a piece (they stay in one, as they fit it), and long words
    // in a narrow column, taller than a piece (the cell spans them no more).
    const auto spanned = [&](int count, int words, int letters, const QString &cell, const QString &spanning) {
        QString table = QStringLiteral("<table border=\"1\">");
        for (int i = 0; i < count; ++i) {
            QString row;
            const QString text = letterCycle(words * letters, i + 1);
            for (int w = 0; w < words; ++w)
                row += text.mid(w * letters, letters) + QLatin1Char(' ');
            table += "<tr>" + cell.arg(row, i == 0 ? spanning.arg(count) : QString()) + "</tr>";
        }
        return table + QStringLiteral("</table>");
    };
    const QString besideSpanning = QStringLiteral("<td>%1</td><td>0</td>%2");
    QTest::newRow("rows of short words beside a cell spanning them")
        << spanned(10, 300, 1, besideSpanning, QStringLiteral("<td rowspan=\"%1\">0</td>")) << 150000.0 << false << 0;
    QTest::newRow("many rows of short words beside a cell spanning them")
        << spanned(100, 30, 1, besideSpanning, QStringLiteral("<td rowspan=\"%1\">0</td>")) << 150000.0 << false << 0;
    QTest::newRow("rows of long words in a narrow column beside a cell spanning them")
        << spanned(20, 1, 300, QStringLiteral("<td width=\"1%\">%1</td>%2"),
                   QStringLiteral("<td rowspan=\"%1\">0</td>"))
        << 150000.0 << false << 0;
    // The rows below those a cell spans go on in further pieces: the cell
    // stays in the first.
    QTest::newRow("rows cut below a cell spanning rows")
        << "<table border=\"1\"><tr><td rowspan=\"2\">z</td><td>a</td></tr><tr><td>b</td></tr>" + rows + "</table>"
        << 150000.0 << false << 0;
    QTest::newRow("rows of long words in a narrow column after a cell spanning them")
        << spanned(20, 1, 300, QStringLiteral("%2<td width=\"1%\">%1</td>"),
                   QStringLiteral("<td width=\"50%\" rowspan=\"%1\">0</td>"))
        << 150000.0 << false << 0;
}

// A flow taller than the layout's positions reach is laid out in pieces
// that each stay within it: every letter is printed once, in order, and the
// text around it is set as ever.
void TrovHtmXTest::longFlowPrintsEveryLetterOnce()
{
    QFETCH(QString, html);
    QFETCH(double, reach);
    QFETCH(bool, twoColumns);
    QFETCH(int, rowsPerPiece);
    const double earlier = flowPieces::reach;
    if (reach > 0)
        flowPieces::reach = reach;
    const int earlierRows = trovHtmX::rowsPerPiece;
    if (rowsPerPiece > 0)
        trovHtmX::rowsPerPiece = rowsPerPiece;
    const QString marker = twoColumns ? QStringLiteral("<!-- Kestrow two column output -->") : QString();
    // Capitals, which the letters read below leave out.
    const QString before =
        QStringLiteral("THE TEXT BEFORE THE FLOW, LONG ENOUGH FOR TWO LINES OF THE COLUMN IN WHICH IT "
                       "STANDS, SET AS EVER WHATEVER THE FLOW AFTER IT HOLDS");
    const QString after = QStringLiteral("THE TEXT AFTER THE FLOW");
    trovHtmX dialog({"<p>1.</p><p>" + before + "</p>" + html + "<p>" + after + "</p><p>2.</p>" + marker},
                    QStringLiteral("Kestrow"), QString());
    dialog.layoutColumns = twoColumns ? 2 : 1;
    QTemporaryDir dir;
    dialog.printer->setOutputFormat(QPrinter::PdfFormat);
    dialog.printer->setOutputFileName(dir.path() + QStringLiteral("/printed.pdf"));
    dialog.printdocs(dialog.printedDocs(), dialog.printer);
    flowPieces::reach = earlier;
    trovHtmX::rowsPerPiece = earlierRows;
    const QString printed = lettersInReadingOrder(dir.path() + QStringLiteral("/printed.pdf"), twoColumns);
    const QString expected = lettersOf(html);
    // The text before and after the flow set as ever: every word whole.
    const QStringList printedWords =
        programOutput(QStringLiteral("pdftotext"), {dir.path() + QStringLiteral("/printed.pdf"), QStringLiteral("-")})
            .split(QRegularExpression(QStringLiteral("\\s+")));
    for (const QString &whole : (before + QLatin1Char(' ') + after).split(QLatin1Char(' ')))
        QVERIFY2(printedWords.contains(whole),
                 qPrintable(whole + QStringLiteral(": ") + printedWords.mid(0, 30).join(QLatin1Char(' '))));
    QCOMPARE(printed.size(), expected.size());
    QCOMPARE(printed, expected);
    QVERIFY(dialog.readiedDocs.value(dialog.printedDocs().first())->flow.size() >= 2);
}

void TrovHtmXTest::spacedLinesPrintEveryLetterOnce_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<bool>("twoColumns");
    QTest::addColumn<bool>("lineNumbers");
    // Words of a paragraph some pages long.
    const QString letters = letterCycle(9000, 7);
    QString words;
    for (int i = 0; i < letters.size(); i += 6)
        words += letters.mid(i, 6) + QLatin1Char(' ');
    const QString sheet = QStringLiteral("<html><head><style type=\"text/css\">body { line-height: 1.4; }</style>"
                                         "</head><body><p>%1</p></body></html>")
                              .arg(words);
    QTest::newRow("a sheet's line height") << sheet << false << false;
    QTest::newRow("a sheet's line height, with line numbers") << sheet << false << true;
    // Text of the body itself, as a page's script of a misspelt tag shows.
    QTest::newRow("a sheet's line height, text of no paragraph")
        << QString(sheet).replace(QLatin1String("<p>"), QLatin1String("<scrit>")).remove(QLatin1String("</p>"))
        << false << false;
    QTest::newRow("a paragraph's own line height, in two columns")
        << QStringLiteral("<p style=\"line-height:200%\">%1</p>").arg(words) << true << false;
}

// A paragraph whose lines a style sheet spaces further apart than their
// own heights goes on to the next page or column below its last line that
// fits: every letter is printed once, in order.
void TrovHtmXTest::spacedLinesPrintEveryLetterOnce()
{
    QFETCH(QString, html);
    QFETCH(bool, twoColumns);
    QFETCH(bool, lineNumbers);
    const QString marker = twoColumns ? QStringLiteral("<!-- Kestrow two column output -->") : QString();
    trovHtmX dialog({html + marker}, QStringLiteral("Kestrow"), QString());
    dialog.layoutColumns = twoColumns ? 2 : 1;
    if (lineNumbers)
        dialog.lineNumbering = 1;
    QStringList notes;
    connect(&dialog, &trovHtmX::printNote, this, [&notes](const QString &note) { notes << note; });
    QTemporaryDir dir;
    const QString pdf = dir.path() + QStringLiteral("/printed.pdf");
    dialog.printer->setOutputFormat(QPrinter::PdfFormat);
    dialog.printer->setOutputFileName(pdf);
    dialog.printdocs(dialog.printedDocs(), dialog.printer);
    QVERIFY2(pdfPages(pdf) >= 3, qPrintable(QString::number(pdfPages(pdf))));
    QCOMPARE(notes, QStringList());
    const QString printed = lettersInReadingOrder(pdf, twoColumns);
    const QString expected = lettersOf(html);
    QCOMPARE(printed.size(), expected.size());
    QCOMPARE(printed, expected);
}

void TrovHtmXTest::cellOfManyLinesPrintsEveryLine_data()
{
    QTest::addColumn<QString>("html");
    // Qt measures a table's columns with each cell laid out at no width
    // limit on a page of 2^23 device units, where its layout never ends
    // once a line reaches past it: a cell of some 50 000 lines of 10 pt.
    const QString cell = QStringLiteral("<table border=\"1\"><tr><td>%1</td></tr></table>");
    QTest::newRow("line breaks") << cell.arg("<span style=\"font-size:60pt\">" + letterLines(letterCycle(10000, 7)) +
                                              "</span>");
    QString paragraphs;
    for (int i = 0; i < 30; ++i)
        paragraphs += QStringLiteral("<p style=\"margin-top:25000px\">%1</p>").arg(letterCycle(40, i + 1));
    QTest::newRow("paragraphs") << cell.arg(paragraphs);
    QTest::newRow("line breaks beside another cell")
        << QStringLiteral("<table border=\"1\"><tr><td>%1</td><td>%2</td></tr></table>")
               .arg("<span style=\"font-size:60pt\">" + letterLines(letterCycle(10000, 3)) + "</span>", QStringLiteral("0"));
    // Rows that a cell spanning them ties together are never cut apart:
    // the cell's text goes above the rows it spanned, then on below.
    QTest::newRow("line breaks in a cell spanning rows")
        << QStringLiteral("<table border=\"1\"><tr><td rowspan=\"2\">%1</td><td>0</td></tr><tr><td>0</td></tr></table>")
               .arg("<span style=\"font-size:60pt\">" + letterLines(letterCycle(10000, 5)) + "</span>");
    // Qt measures the cell that holds a table with that table laid out in
    // it: the cells of a table in a cell, at any depth, are bounded too.
    const QString nested = QStringLiteral("<table border=\"1\"><tr><td>%1</td><td>0</td></tr></table>");
    QTest::newRow("line breaks in a table in a cell")
        << nested.arg(cell.arg("<span style=\"font-size:60pt\">" + letterLines(letterCycle(10000, 9)) + "</span>"));
    QTest::newRow("line breaks in a table three deep, after text")
        << nested.arg("0" + nested.arg(cell.arg("<span style=\"font-size:60pt\">" +
                                                 letterLines(letterCycle(10000, 11)) + "</span>")));
}

// A cell of more lines than that goes on in rows below, laid out in time
// in proportion to its lines: every letter is printed once, in order.
void TrovHtmXTest::cellOfManyLinesPrintsEveryLine()
{
    QFETCH(QString, html);
    trovHtmX dialog({QStringLiteral("<p>1.</p>") + html + QStringLiteral("<p>2.</p>")}, QStringLiteral("Kestrow"), QString());
    QStringList notes;
    connect(&dialog, &trovHtmX::printNote, this, [&notes](const QString &note) { notes << note; });
    QTemporaryDir dir;
    dialog.printer->setOutputFormat(QPrinter::PdfFormat);
    dialog.printer->setOutputFileName(dir.path() + QStringLiteral("/printed.pdf"));
    dialog.printdocs(dialog.printedDocs(), dialog.printer);
    // Each piece of the flow, each laid out in turn, holds some of it: none
    // is only the paragraph Qt keeps before a frame, cut off a piece that
    // began with it and then laid out again as it was.
    const trovHtmX::Readied *ready = dialog.readiedDocs.value(dialog.oneColumnDocs.at(0)).get();
    QVERIFY(ready);
    for (const QTextDocument *piece : ready->flow)
        QVERIFY(!piece->rootFrame()->childFrames().isEmpty() || !piece->toPlainText().isEmpty());
    const QString printed = lettersInReadingOrder(dir.path() + QStringLiteral("/printed.pdf"), false);
    const QString expected = lettersOf(html);
    QCOMPARE(printed.size(), expected.size());
    QCOMPARE(printed, expected);
    QCOMPARE(notes, QStringList());
}

void TrovHtmXTest::exportWritesPapersWithRunningHeads()
{
    const QString paper = fixture(QStringLiteral("paper.htm"));
    const QString supplement = fixture(QStringLiteral("supplement.htm"));
    QVERIFY(!paper.isEmpty());
    trovHtmX dialog({paper, QStringLiteral("<p>Cover</p>"), supplement}, QStringLiteral("Kestrow"), QString());
    QTemporaryDir dir;
    QList<int> flags{1, 1, 1};
    QVERIFY(dialog.exportPdfFile(dir.path() + QStringLiteral("/out"), flags, QStringList()));

    const QString paperText = pdfText(dir.path() + QStringLiteral("/out_paper.pdf"));
    const int paperPages = pdfPages(dir.path() + QStringLiteral("/out_paper.pdf"));
    QVERIFY2(paperPages >= 3, qPrintable(QString::number(paperPages)));
    QVERIFY(paperText.contains(QLatin1String("research papers")));
    QVERIFY(paperText.contains(QLatin1String("Kestrow"))); // the running foot
    // On the journal's page, which is near US letter but not it.
    QVERIFY(programOutput(QStringLiteral("pdfinfo"), {dir.path() + QStringLiteral("/out_paper.pdf")})
                .contains(QRegularExpression(QStringLiteral("Page size:\\s+609.7 x 793.7 pts"))));
    QVERIFY(!paperText.contains(QLatin1String("supporting information")));
    // Each page carries its own number in the foot, from 1 up.
    const QStringList pages = paperText.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    for (int p = 0; p < paperPages; ++p)
        QVERIFY2(pages.at(p).contains(QRegularExpression(QStringLiteral("\\b%1\\s*$").arg(p + 1))),
                 qPrintable(pages.at(p).right(200)));

    const QString supText = pdfText(dir.path() + QStringLiteral("/out_sup.pdf"));
    QVERIFY(supText.contains(QLatin1String("supporting information")));
    QVERIFY(supText.contains(QLatin1String("sup-1")));
    QVERIFY(!supText.contains(QLatin1String("research papers")));

    // Paper and supplement, without the cover page; numbering starts afresh.
    const QString both = pdfText(dir.path() + QStringLiteral("/out_papsup.pdf"));
    QCOMPARE(pdfPages(dir.path() + QStringLiteral("/out_papsup.pdf")), paperPages + 1);
    QVERIFY(!both.contains(QLatin1String("Cover")));
    QVERIFY(both.contains(QLatin1String("sup-1")));
    // The export gives the printed list back whole.
    QCOMPARE(dialog.oneColumnDocs.size(), 3);
}

// A batch export may print the dialog's documents themselves instead of
// clones: every file is the same, each document printed more than once
// (the paper in the combined file and alone, and all of them again in a
// second export) with its indents, hyphens and tables where the clones put
// them.
void TrovHtmXTest::printedOriginalsPrintAsClones()
{
    QString word;
    for (int i = 0; i < 300; ++i)
        word += QStringLiteral("abcd&shy;");
    QString rows;
    for (int i = 0; i < 70; ++i)
        rows += QStringLiteral("<tr><td>row%1</td><td>1.23%1 (4)</td></tr>").arg(i);
    const QString paper = QStringLiteral("<p style=\"text-indent:40px\">Indented first line of a paragraph "
                                         "long enough to take a second line under the first one, and more.</p>"
                                         "<p align=\"justify\">") +
                          word + QStringLiteral("</p><p style=\"margin-right:100px\">hanging</p><table border=\"2\" "
                                                "cellpadding=\"2\">") +
                          rows + QStringLiteral("</table><p>After the table.</p>");
    const QString supplement = QStringLiteral("<!-- vexadoctype:sup --><p style=\"text-indent:30px\">Sup text</p>");
    QTemporaryDir dir;
    const auto exportAll = [&](bool originals, const QStringList &bases) {
        trovHtmX dialog({paper, QStringLiteral("<p>Cover</p>"), supplement}, QStringLiteral("Kestrow"), QString());
        dialog.printOriginals = originals;
        QList<int> flags{1, 1, 1};
        for (const QString &base : bases)
            QVERIFY(dialog.exportPdfFile(dir.path() + base, flags, QStringList()));
        // Readied for print: the originals themselves, or clones of them.
        QCOMPARE(dialog.oneColumnDocs.value(0)->property("indentdpi").isValid(), originals);
    };
    exportAll(false, {QStringLiteral("/clones")});
    exportAll(true, {QStringLiteral("/originals"), QStringLiteral("/again")});
    for (const char *name : {"_papsup.pdf", "_paper.pdf", "_sup.pdf"}) {
        // Every word with its box on the page.
        const auto words = [&dir, name](const QString &base) {
            const QString pdf = dir.path() + base + QLatin1String(name);
            return programOutput(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")})
                .remove(QRegularExpression(QStringLiteral("<head>.*</head>"),
                                           QRegularExpression::DotMatchesEverythingOption));
        };
        const QString clones = words(QStringLiteral("/clones"));
        QVERIFY2(clones.contains(QLatin1String("row69")) || clones.contains(QLatin1String("Sup")), name);
        QCOMPARE(words(QStringLiteral("/originals")), clones);
        QCOMPARE(words(QStringLiteral("/again")), clones);
    }
}

void TrovHtmXTest::supplementaryPagesContinue()
{
    // A data report continues the page count of the supplement before it.
    QString longText;
    for (int i = 0; i < 200; ++i)
        longText += QStringLiteral("<p>Line %1 of the supplementary text.</p>").arg(i);
    const QString sup = QStringLiteral("<!-- vexadoctype:sup -->") + longText;
    const QString supx = QStringLiteral("<!-- vexadoctype:supx --><p>Data report</p>");
    trovHtmX dialog({sup, supx}, QStringLiteral("Kestrow"), QString());
    QTemporaryDir dir;
    QList<int> flags{1};
    QVERIFY(dialog.exportPdfFile(dir.path() + QStringLiteral("/x"), flags, QStringList()));
    const QString file = dir.path() + QStringLiteral("/x_papsup.pdf");
    // Only the first document goes into the first output: the sup pages.
    const int supPages = pdfPages(file);
    QVERIFY(supPages >= 2);
    QVERIFY(pdfText(file).contains(QStringLiteral("sup-%1").arg(supPages)));

    QTemporaryDir dir2;
    // The dialog's printer: its margins hold the running heads and feet.
    dialog.printer->setOutputFormat(QPrinter::PdfFormat);
    dialog.printer->setOutputFileName(dir2.path() + QStringLiteral("/all.pdf"));
    dialog.printdocs(dialog.oneColumnDocs, dialog.printer);
    const QString all = pdfText(dir2.path() + QStringLiteral("/all.pdf"));
    QVERIFY2(all.contains(QStringLiteral("data-%1").arg(supPages + 1)), qPrintable(all.right(300)));
}

void TrovHtmXTest::twoColumnLongTableKeepsEveryRow()
{
    trovHtmX dialog({fixture(QStringLiteral("paper.htm"))}, QStringLiteral("Kestrow"), QString());
    dialog.layoutColumns = 2;
    QTemporaryDir dir;
    QList<int> flags{0, 1};
    QVERIFY(dialog.exportPdfFile(dir.path() + QStringLiteral("/two"), flags, QStringList()));
    const QString text = pdfText(dir.path() + QStringLiteral("/two_paper.pdf"));
    for (int i = 1; i <= 90; ++i) {
        const QString row = QStringLiteral("row-%1").arg(i, 2, 10, QLatin1Char('0'));
        QVERIFY2(text.count(row) == 1, qPrintable(row + QStringLiteral(": ") + QString::number(text.count(row))));
    }
    // Pages, not columns, are numbered.
    const QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    for (int p = 0; p < pages.size(); ++p)
        QVERIFY2(pages.at(p).contains(QRegularExpression(QStringLiteral("\\b%1\\s*$").arg(p + 1))),
                 qPrintable(pages.at(p).right(200)));
    // Two columns side by side: some line holds text of both columns.
    QVERIFY(text.contains(QRegularExpression(QStringLiteral("row-\\d\\d\\S*\\s{3,}.*\\S"))));
}

// The preprint pane keeps each section in a frame of its own: printed from
// the pane's HTML, every section's paragraphs reach the page.
void TrovHtmXTest::framedSectionsArePrinted()
{
    QTextDocument preprint;
    QTextCursor cursor(&preprint);
    cursor.insertText(QStringLiteral("Heading of the paper"));
    for (const char *section : {"Abstract in its frame", "Comment in its frame"}) {
        cursor.movePosition(QTextCursor::End);
        cursor.insertFrame(QTextFrameFormat());
        cursor.insertText(QLatin1String(section));
    }
    trovHtmX dialog({preprint.toHtml()}, QStringLiteral("Kestrow"), QString());
    QTemporaryDir dir;
    const QString text = printedText(dialog, dir.path());
    QVERIFY(text.contains(QLatin1String("Heading of the paper")));
    QVERIFY(text.contains(QLatin1String("Abstract in its frame")));
    QVERIFY(text.contains(QLatin1String("Comment in its frame")));
}

void TrovHtmXTest::lineNumbersRestartThenContinue()
{
    const auto doc = [](const QString &word) {
        return QStringLiteral("<p>%1 one</p><p>%1 two</p><p>   </p><p>%1 three</p>").arg(word);
    };
    trovHtmX dialog({doc("Apple"), doc("Berry"), doc("Cherry")}, QStringLiteral("Kestrow"), QString());
    QTemporaryDir dir;
    QString text = printedText(dialog, dir.path());
    QVERIFY2(!text.contains(QRegularExpression(QStringLiteral("\\b1\\s+Apple"))), qPrintable(text));

    dialog.lineNumbering = 1;
    text = printedText(dialog, dir.path());
    const QStringList expected{"1 Apple one", "2 Apple two", "3 Apple three", "1 Berry one", "3 Berry three",
                               "4 Cherry one", "6 Cherry three"};
    const QString simplified = text.simplified();
    for (const QString &line : expected)
        QVERIFY2(simplified.contains(line), qPrintable(line + QStringLiteral(" in ") + simplified));
}

void TrovHtmXTest::imageLabels_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("absent");

    QTest::newRow("figure") << "paperfig3b.png" << "fig3b.png" << "paperfig";
    QTest::newRow("scheme") << "scheme1000a.png" << "sch1a.png" << "scheme1000";
    QTest::newRow("other image keeps its whole name") << "photo.png" << "/photo.png" << "";
    QTest::newRow("equation has none") << "eq1_tex.png" << "" << ".png";
}

void TrovHtmXTest::imageLabels()
{
    QFETCH(QString, fileName);
    QFETCH(QString, label);
    QFETCH(QString, absent);
    QTemporaryDir dir;
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::black);
    const QString path = dir.path() + QLatin1Char('/') + fileName;
    QVERIFY(image.save(path));
    trovHtmX dialog({QStringLiteral("<p>Before</p><p><img src=\"%1\"></p><p>After</p>").arg(path)},
                    QStringLiteral("Kestrow"), QString());
    dialog.lineNumbering = 1;
    const QString text = printedText(dialog, dir.path()).simplified();
    // The image takes no line number of its own.
    QVERIFY2(text.contains(QLatin1String("2 After")), qPrintable(text));
    QVERIFY2(text.contains(label), qPrintable(text));
    if (!absent.isEmpty())
        QVERIFY2(!text.contains(absent), qPrintable(text));
}

// Qt prints nothing of a line taller than the page: such a picture is set
// at the page's size, named once, and its line and paragraph keep their
// words.
void TrovHtmXTest::picturesLargerThanThePageKeepTheirText_data()
{
    QTest::addColumn<QString>("pictures");
    QTest::addColumn<QSize>("size"); // of the picture's file
    QTest::newRow("tall pictures in a line")
        << QStringLiteral("<img src=\"%1\" height=\"100000\"> ").repeated(20) << QSize(40, 20);
    QTest::newRow("a picture far taller and wider")
        << QStringLiteral("<img src=\"%1\" width=\"3000000\" height=\"3000000\">") << QSize(40, 20);
    // The page gives no size: the picture's own is taller than the page.
    QTest::newRow("a tall picture at its own size") << QStringLiteral("<img src=\"%1\">") << QSize(10, 100000);
}

void TrovHtmXTest::picturesLargerThanThePageKeepTheirText()
{
    QFETCH(QString, pictures);
    QFETCH(QSize, size);
    QTemporaryDir dir;
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    QVERIFY(image.save(dir.path() + QStringLiteral("/picture.png")));
    // Beside the paper, as a figure the CIF names.
    trovHtmX dialog({QStringLiteral("<p>Before</p><p>first-words ") + pictures.arg(QStringLiteral("picture.png")) +
                     QStringLiteral(" last-words</p><p>After</p>")},
                    QStringLiteral("Kestrow"), QString(), nullptr, dir.path());
    const QString text = printedText(dialog, dir.path()).simplified();
    for (const char *word : {"Before", "first-words", "last-words", "After"})
        QVERIFY2(text.contains(QLatin1String(word)), qPrintable(word + (": " + text)));
    QCOMPARE(dialog.boundedNotes.filter(QStringLiteral("picture larger than the page")).size(), 1);
}

void TrovHtmXTest::preformattedLinesCutAreNamed_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("cut"); // lines wider than the page
    const QString wide = QStringLiteral("q").repeated(2000);
    QTest::newRow("a line wider than the page") << "<pre>" + wide + "</pre>" << 1;
    QTest::newRow("two among short lines") << "<pre>short\n" + wide + "\nshort\n" + wide + "\nshort</pre>" << 2;
    QTest::newRow("in a narrow cell")
        << "<table border=\"1\"><tr><td width=\"1%\"><pre>" + wide + "</pre></td><td width=\"99%\">x</td></tr></table>"
        << 1;
    QTest::newRow("a line that fits") << QStringLiteral("<pre>%1</pre>").arg(QStringLiteral("q").repeated(40)) << 0;
}

// A line of preformatted text does not wrap: the page cuts one wider than
// itself, and the log says how many such lines and characters past the
// text's width there are, of which the page holds some.
void TrovHtmXTest::preformattedLinesCutAreNamed()
{
    QFETCH(QString, text);
    QFETCH(int, cut);
    trovHtmX dialog({QStringLiteral("<p>Start</p>") + text + QStringLiteral("<p>End</p>")}, QStringLiteral("Kestrow"),
                    QString());
    QTemporaryDir dir;
    const int printed = printedText(dialog, dir.path()).count(QLatin1Char('q'));
    const int written = text.count(QLatin1Char('q'));
    const QStringList notes = dialog.boundedNotes.filter(QStringLiteral("preformatted lines"));
    QCOMPARE(notes.size(), cut > 0 ? 1 : 0);
    if (cut == 0) {
        QCOMPARE(printed, written);
        return;
    }
    const QRegularExpressionMatch named = QRegularExpression(QStringLiteral(
        ": (\\d+) of them, (\\d+) characters past the width of the text, the first beginning \"q+\"\\.$")).match(notes.first());
    QVERIFY2(named.hasMatch(), qPrintable(notes.first()));
    QCOMPARE(named.captured(1).toInt(), cut);
    QVERIFY2(printed < written && written - printed <= named.captured(2).toInt(),
             qPrintable(QStringLiteral("%1 of %2 printed: ").arg(printed).arg(written) + notes.first()));
}

void TrovHtmXTest::tableTextPrintsWithinItsColumn_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("letters"); // as a browser shows them, in reading order
    QTest::addColumn<int>("lines");       // that the letters stand on; -1: any number
    QTest::addColumn<QString>("note");    // what the log says of the table; empty: nothing
    QTest::addColumn<bool>("twoColumns");
    // Text in a table but in none of its cells, as CIF text shows a "<th>"
    // (as written) or writes words between its cells, stands before the
    // table, in its order, as a browser shows it.
    QTest::newRow("header cells shown as written")
        << QStringLiteral("<table border=\"1\"><tr>&lt;th&gt;abc&lt;/th&gt;&lt;th&gt;def&lt;/th&gt;<td>ghi</td></tr></table>")
        << QStringLiteral("thabcththdefthghi") << -1 << QString() << false;
    QTest::newRow("text before, between and after the cells")
        << QStringLiteral("<table border=\"1\">jkl<tr>mno<td>pqr</td>stu<td>vwx</td>yza</tr>bcd</table>")
        << QStringLiteral("jklmnostuyzabcdpqrvwx") << -1 << QString() << false;
    QTest::newRow("text and markup before the cells")
        << QStringLiteral("<table border=\"1\">e<b>f</b><tr>g<i>h</i><td>ijk</td></tr></table>")
        << QStringLiteral("efghijk") << -1 << QString() << false;
    // A browser passes over a row or cell outside any table, as CIF text
    // may write them: the text runs on where it stands.
    QTest::newRow("a row and a cell outside any table")
        << QStringLiteral("lm<tr>no<td>pqr</td>st</tr>uv") << QStringLiteral("lmnopqrstuv") << 1
        << QStringLiteral("rows and cells that stand in no table") << false;
    // A cell in a table but in no row of it stands in a row of its own, as
    // a browser begins one there; the text after the table, and every table
    // after it, stand after it, not in its last cell.
    QTest::newRow("a cell in no row")
        << QStringLiteral("<table border=\"1\"><td>abc</td></table>def<table border=\"1\"><td>ghi</td></table>jkl")
        << QStringLiteral("abcdefghijkl") << 4 << QString() << false;
    QTest::newRow("a cell after its row's end")
        << QStringLiteral("<table border=\"1\"><tr><td>abc</td></tr><td>def</td></table>ghi")
        << QStringLiteral("abcdefghi") << 3 << QString() << false;
    QTest::newRow("a cell after the table's caption and body")
        << QStringLiteral("<table border=\"1\"><caption>abc</caption><td>def</td><tbody><td>ghi</td></tbody></table>jkl")
        << QStringLiteral("abcdefghijkl") << 4 << QString() << false;
    // An element that stands before a table's cells and that the table's
    // end ends stands before the table; the table ends there, and the text
    // after it, and every table after it, stand after it.
    QTest::newRow("a bold that the table's end ends")
        << QStringLiteral("<table border=\"1\"><tr><td>abc</td></tr><b>def</table>ghi<table border=\"1\"><tr><td>jkl</td></tr></table>mno")
        << QStringLiteral("defabcghijklmno") << 5 << QString() << false;
    QTest::newRow("an unknown element that the table's end ends, in two columns")
        << QStringLiteral("<table border=\"1\"><tr><td>abc</td></tr><trx-W39%\">def</td></tr></table>ghi<table border=\"1\"><tr><td>jkl</td></tr></table>mno")
        << QStringLiteral("defabcghijklmno") << 5 << QString() << true;
    // A table that holds no cell stands apart from the words around it,
    // as a browser sets it, though Qt's reader leaves it out.
    QTest::newRow("an empty table between words")
        << QStringLiteral("<b>abc</b><table border=\"1\"></table>def") << QStringLiteral("abcdef") << 2 << QString() << false;
    QTest::newRow("a table of a caption alone in a cell, in two columns")
        << QStringLiteral("<table border=\"1\"><tr><td>abc<table border=\"1\"><caption>def</caption></table>ghi</td></tr></table>")
        << QStringLiteral("abcdefghi") << 3 << QString() << true;
    // Qt's reader drops all before a pasted fragment's start marker, and
    // all after its end marker.
    QTest::newRow("a table between a fragment's markers")
        << QStringLiteral("<table border=\"1\">abc<!--StartFragment--><tr><td>def</td></tr></table><!--EndFragment-->ghi")
        << QStringLiteral("abcdefghi") << -1 << QString() << false;
    // Widths beyond the column are scaled to fit it.
    const QString threeCells = QStringLiteral("<tr><td%1>abcdefghij klmnopq</td><td%1>rstuvwxyza bcdefgh</td>"
                                              "<td%1>ijklmnopqr stuvwxy</td></tr></table>");
    const QString threeCellsLetters = QStringLiteral("abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxy");
    const QString scaled = QStringLiteral("scales the widths of a table wider than its column");
    QTest::newRow("cells of 150 % in a table of 80 %")
        << "<table border=\"1\" width=\"80%\">" + threeCells.arg(QStringLiteral(" width=\"50%\"")) << threeCellsLetters
        << 1 << scaled << false;
    QTest::newRow("a table 8000 wide") << "<table border=\"1\" width=\"8000\">" + threeCells.arg(QString())
                                       << threeCellsLetters << 1 << scaled << false;
    QTest::newRow("a table of 400 %") << "<table border=\"1\" width=\"400%\">" + threeCells.arg(QString())
                                      << threeCellsLetters << 1 << scaled << false;
    QTest::newRow("cells of fixed widths beyond the column")
        << "<table border=\"1\">" + threeCells.arg(QStringLiteral(" width=\"300\"")) << threeCellsLetters << 1 << scaled
        << false;
    QTest::newRow("a table of 400 in two columns")
        << "<table border=\"1\" width=\"400\">" + threeCells.arg(QString()) << threeCellsLetters << 1 << scaled << true;
    // Narrow cells stand side by side in one row; those that cannot go on
    // in further rows, in the order of their cells.
    const auto cells = [](int count, int letters) {
        QString html = QStringLiteral("<table border=\"1\"><tr>");
        QString written;
        for (int i = 0; i < count; ++i) {
            QString cell;
            for (int k = 0; k < letters; ++k)
                cell += QLatin1Char(char('a' + (i * letters + k) % 26));
            html += QStringLiteral("<td>%1</td>").arg(cell);
            written += cell;
        }
        return std::make_pair(html + QStringLiteral("</tr></table>"), written);
    };
    const QString rows = QStringLiteral("as several rows each");
    QTest::newRow("24 cells of three letters") << cells(24, 3).first << cells(24, 3).second << 1 << QString() << false;
    QTest::newRow("48 cells of a letter") << cells(48, 1).first << cells(48, 1).second << 1 << QString() << false;
    QTest::newRow("64 cells of three letters") << cells(64, 3).first << cells(64, 3).second << 4 << rows << false;
    QTest::newRow("24 cells of three letters in two columns")
        << cells(24, 3).first << cells(24, 3).second << 2 << rows << true;
    // A list set as a table of one column, whose cells the layout sets as
    // wide as the column: an entry stands in a sub-column of half of it,
    // every paragraph of it.
    const QString entry = QStringLiteral("<table border=\"10\"><tr><td>%1</td></tr></table>");
    QTest::newRow("a list entry of a word of 256 letters")
        << entry.arg(letterCycle(256, 1)) << letterCycle(256, 1) << -1 << QString() << false;
    QTest::newRow("a list entry of a word of 256 letters in two columns")
        << entry.arg(letterCycle(256, 3)) << letterCycle(256, 3) << -1 << QString() << true;
    QString words;
    for (int i = 0; i < 12; ++i)
        words += letterCycle(14, i + 1) + QLatin1Char(' ');
    QTest::newRow("a list entry of words of a line as wide as the column")
        << entry.arg(words) << lettersOf(words) << -1 << QString() << false;
    QString tall;
    for (int i = 0; i < 200; ++i)
        tall += letterCycle(18, i + 1) + QLatin1Char(' ');
    QTest::newRow("a list entry taller than a page") << entry.arg(tall) << lettersOf(tall) << -1 << QString() << false;
    QTest::newRow("a list entry of two paragraphs")
        << entry.arg(QStringLiteral("abc<p>def</p>")) << QStringLiteral("abcdef") << 2 << QString() << false;
    QTest::newRow("a list entry of three paragraphs taller than a page")
        << entry.arg("abc<p>" + tall + "</p><p>xyz</p>") << "abc" + lettersOf(tall) + "xyz" << -1 << QString() << false;
}

// The text of a table prints once, within the column the table stands in,
// as a browser shows it: the text in none of its cells before it, its cells
// side by side where they fit.
void TrovHtmXTest::tableTextPrintsWithinItsColumn()
{
    QFETCH(QString, table);
    QFETCH(QString, letters);
    QFETCH(int, lines);
    QFETCH(QString, note);
    QFETCH(bool, twoColumns);
    // A text with a two-column form, printed in one column or in two: what
    // the print says is of the form printed.
    trovHtmX dialog({QStringLiteral("<p>1.</p>") + table + QStringLiteral("<p>2.</p><!-- Kestrow two column output -->")},
                    QStringLiteral("Kestrow"), QString());
    dialog.layoutColumns = twoColumns ? 2 : 1;
    // What the log is given: the dialog's notes as it is made, and then
    // what it says.
    QStringList notes = dialog.boundedNotes;
    connect(&dialog, &trovHtmX::printNote, this, [&notes](const QString &line) { notes << line; });
    connect(&dialog, &trovHtmX::boundedNote, this, [&notes](const QString &line) { notes << line; });
    QTemporaryDir dir;
    dialog.printer->setOutputFormat(QPrinter::PdfFormat);
    dialog.printer->setOutputFileName(dir.path() + QStringLiteral("/printed.pdf"));
    dialog.printdocs(dialog.printedDocs(), dialog.printer);

    // The text area lies 60 pt from either side of the 609.7 by 793.7 pt
    // page, its two columns 12 pt apart, between the running head and foot,
    // 72 pt from the top and the foot.
    const double left = 60, right = 609.7 - 60, gap = (right - left - 12) / 2;
    QMap<std::tuple<int, bool, double, double>, QString> read; // by page, column, line and place in it
    for (const PrintedWord &word : printedWords(dir.path() + QStringLiteral("/printed.pdf"))) {
        if (word.box.bottom() < 58 || word.box.top() > 793.7 - 72)
            continue;
        const bool second = twoColumns && word.box.left() > left + gap + 6;
        const double from = second ? right - gap : left;
        const double to = twoColumns && !second ? left + gap : right;
        QVERIFY2(word.box.left() >= from - 1 && word.box.right() <= to + 1,
                 qPrintable(word.text + QStringLiteral(" from %1 to %2 pt on page %3")
                                            .arg(word.box.left())
                                            .arg(word.box.right())
                                            .arg(word.page + 1)));
        QString wordLetters;
        for (const QChar c : word.text) {
            if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
                wordLetters += c;
        }
        if (!wordLetters.isEmpty())
            read.insert({word.page, second, word.box.top(), word.box.left()}, wordLetters);
    }
    QString printed;
    std::set<std::tuple<int, bool, double>> lineTops;
    for (auto it = read.constBegin(); it != read.constEnd(); ++it) {
        printed += it.value();
        lineTops.insert(std::make_tuple(std::get<0>(it.key()), std::get<1>(it.key()), std::get<2>(it.key())));
    }
    QCOMPARE(printed, letters);
    if (lines >= 0)
        QCOMPARE(int(lineTops.size()), lines);
    const QStringList named = notes.filter(note);
    QVERIFY2(note.isEmpty() ? notes.isEmpty() : named.size() == 1, qPrintable(notes.join(QLatin1Char('\n'))));
}

void TrovHtmXTest::narrowCellTextStaysInItsCell_data()
{
    QTest::addColumn<QString>("cell");
    // A column of 1 % is as wide as its widest character; a line of an em
    // dash, whose glyph reaches past its advance, is wider still.
    QTest::newRow("a word after a line of an em dash") << QStringLiteral("&#8212;<br>abcdef");
    QTest::newRow("words after an em dash that ends a line") << QStringLiteral("x&#8212;<br>abcdef ghijk");
    QTest::newRow("a word after an em dash before a letter") << QStringLiteral("&#8212;x<br>abcdef");
    // A table in the cell is as narrow as its columns' widest characters,
    // however wide a share of the page its own columns ask for.
    const QString nested = QStringLiteral("<table width=\"80%\"><tr><td width=\"50%\">0</td>"
                                          "<td width=\"50%\">%1</td></tr></table>");
    QTest::newRow("a word after a line of an em dash, in a table in the cell")
        << nested.arg(QStringLiteral("&#8212;<br>abcdef"));
    QTest::newRow("a word after a line of an em dash, two tables deep")
        << nested.arg(nested.arg(QStringLiteral("&#8212;<br>abcdef")));
}

// The text of a narrow column is broken within its words to stay in its
// cell, after any line wider than the column: every letter printed, none
// past the next column's start, and the print notes no loss.
void TrovHtmXTest::narrowCellTextStaysInItsCell()
{
    QFETCH(QString, cell);
    trovHtmX dialog({QStringLiteral("<p>1.</p><table><tr><td width=\"1%\">") + cell +
                     QStringLiteral("</td><td width=\"99%\">NEXT</td></tr></table><p>2.</p>")},
                    QStringLiteral("Kestrow"), QString());
    QStringList notes;
    connect(&dialog, &trovHtmX::printNote, this, [&notes](const QString &note) { notes << note; });
    QTemporaryDir dir;
    dialog.printer->setOutputFormat(QPrinter::PdfFormat);
    dialog.printer->setOutputFileName(dir.path() + QStringLiteral("/printed.pdf"));
    dialog.printdocs(dialog.printedDocs(), dialog.printer);
    const QVector<PrintedWord> words = printedWords(dir.path() + QStringLiteral("/printed.pdf"));
    const auto next = std::find_if(words.begin(), words.end(), [](const PrintedWord &word) { return word.text == "NEXT"; });
    QVERIFY(next != words.end());
    QMap<double, QString> read; // by line
    for (const PrintedWord &word : words) {
        QString letters;
        for (const QChar c : word.text) {
            if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
                letters += c;
        }
        // (The running head and foot stand above and below the table.)
        if (letters.isEmpty() || word.box.top() < next->box.top() - 1 || word.box.top() > next->box.top() + 300)
            continue;
        QVERIFY2(word.box.right() <= next->box.left() + 0.5,
                 qPrintable(word.text + QStringLiteral(" ends at %1 pt, the next column starts at %2 pt")
                                            .arg(word.box.right())
                                            .arg(next->box.left())));
        read[word.box.top()] += letters;
    }
    QCOMPARE(read.values().join(QString()), lettersOf(cell));
    QCOMPARE(notes, QStringList());
}

void TrovHtmXTest::equationStandsOnItsBaseLine_data()
{
    QTest::addColumn<bool>("rendered");   // the picture is one this run's TeX engine made
    QTest::addColumn<QString>("written"); // the depth its file says, if any
    QTest::addColumn<bool>("knowsDepth"); // it stands its depth below the line
    QTest::newRow("an equation that knows its depth") << true << "" << true;
    QTest::newRow("a picture that does not say") << false << "" << false;
    // A figure of the CIF's folder, which anybody may have written.
    QTest::newRow("a picture that says a depth of its own") << false << "20" << false;
    QTest::newRow("a picture that says the depth of an equation") << false << "6" << false;
}

// An equation's picture is printed with its depth below the base line of
// its text and the rest above, in a line that holds both: none of it cut,
// none lifted. A picture that does not say its depth keeps its foot on the
// line, and so does one that says a depth this run did not give it.
void TrovHtmXTest::equationStandsOnItsBaseLine()
{
    QFETCH(bool, rendered);
    QFETCH(QString, written);
    QFETCH(bool, knowsDepth);
    QTemporaryDir dir;
    // 14 rows above the equation's base line (red) and its depth of 6 (blue).
    QImage picture(30, 20, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QPainter(&picture).fillRect(0, 14, 30, 6, Qt::blue);
    if (rendered)
        CifTexEngine::setDepth(&picture, 6);
    if (!written.isEmpty())
        picture.setText(QStringLiteral("TeXdepth"), written);
    const QString path = dir.filePath(QStringLiteral("object_1_tex.png"));
    QVERIFY(picture.save(path));
    trovHtmX dialog({QStringLiteral("<p>Text before <img src=\"%1\"> and after</p><p>Text alone</p>").arg(path)},
                    QStringLiteral("Kestrow"), QString(), nullptr, dir.path());
    QVERIFY(!dialog.oneColumnDocs.isEmpty());
    const std::unique_ptr<QTextDocument> doc(dialog.oneColumnDocs.first()->clone());
    QImage page(1000, 400, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    dialog.prepareDoc(doc.get(), dialog.printer, &painter, 1);
    // Readied again, or a clone of it readied, it stays as it is.
    const QString readied = doc->toPlainText();
    dialog.prepareDoc(doc.get(), dialog.printer, &painter, 1);
    const std::unique_ptr<QTextDocument> clone(doc->clone());
    dialog.prepareDoc(clone.get(), dialog.printer, &painter, 1);
    QCOMPARE(doc->toPlainText(), readied);
    QCOMPARE(clone->toPlainText(), readied);
    QAbstractTextDocumentLayout::PaintContext context;
    doc->documentLayout()->draw(&painter, context);
    painter.end();

    const QTextBlock block = doc->begin();
    const QTextLine line = block.layout()->lineAt(0);
    const double baseLine = doc->documentLayout()->blockBoundingRect(block).top() + line.y() + line.ascent();
    // The rows drawn red and blue, top to bottom.
    const auto rowsOf = [&page](QRgb colour) {
        QVector<int> rows;
        for (int y = 0; y < page.height(); ++y) {
            for (int x = 0; x < page.width(); ++x) {
                if (page.pixel(x, y) == colour) {
                    rows.append(y);
                    break;
                }
            }
        }
        return rows;
    };
    const QVector<int> above = rowsOf(qRgb(255, 0, 0));
    const QVector<int> below = rowsOf(qRgb(0, 0, 255));
    QVERIFY(!above.isEmpty() && !below.isEmpty());
    // Drawn whole, at its size in the layout.
    const double scale = (below.last() + 1 - above.first()) / 20.0;
    QVERIFY2(qAbs(below.size() - 6 * scale) <= 1 && qAbs(above.size() - 14 * scale) <= 1,
             qPrintable(QStringLiteral("%1 rows above, %2 below").arg(above.size()).arg(below.size())));
    const double foot = knowsDepth ? baseLine + 6 * scale : baseLine;
    QVERIFY2(qAbs(below.last() + 1 - foot) <= 1,
             qPrintable(QStringLiteral("foot %1, base line %2").arg(below.last() + 1).arg(baseLine)));
    if (knowsDepth) {
        // The line is high and deep enough for both parts, and no deeper
        // than the depth or its text need.
        const double textDescent = block.next().layout()->lineAt(0).descent();
        QVERIFY2(line.ascent() >= 14 * scale - 1 && line.descent() >= 6 * scale - 1 &&
                     line.descent() <= qMax(6 * scale, textDescent) + 1,
                 qPrintable(QStringLiteral("ascent %1, descent %2").arg(line.ascent()).arg(line.descent())));
    }
}

void TrovHtmXTest::listTableIsBalanced()
{
    QString cells;
    for (int i = 1; i <= 7; ++i)
        cells += QStringLiteral("<tr><td>entry%1</td></tr>").arg(i);
    trovHtmX dialog({QStringLiteral("<p>Start</p><table border=\"10\">%1</table><p>End</p>").arg(cells)},
                    QStringLiteral("Kestrow"), QString());
    QTemporaryDir dir;
    const QStringList lines = printedText(dialog, dir.path()).split(QLatin1Char('\n'));
    // Seven one-line entries: four in the first sub-column, three beside them.
    const QStringList pairs{"entry1\\s+entry5", "entry2\\s+entry6", "entry3\\s+entry7"};
    for (const QString &pair : pairs)
        QVERIFY2(!lines.filter(QRegularExpression(pair)).isEmpty(), qPrintable(lines.join('\n')));
    QCOMPARE(lines.filter(QStringLiteral("entry4")).size(), 1);
    QVERIFY(!lines.filter(QRegularExpression(QStringLiteral("entry4\\s+entry"))).size());
}

void TrovHtmXTest::listTableGoesOnAcrossPages_data()
{
    QTest::addColumn<QString>("table"); // entries e000, e001, ... in reading order, down each column in turn
    QTest::addColumn<int>("entries");
    const auto entry = [](int i) { return QStringLiteral("e%1").arg(i, 3, 10, QLatin1Char('0')); };
    QString rows;
    for (int r = 0; r < 200; ++r)
        rows += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td></tr>").arg(entry(r), entry(200 + r), entry(400 + r));
    QTest::newRow("200 rows of three cells") << "<table border=\"10\">" + rows + "</table>" << 600;
    // An entry taller than the room left, and than a whole page, among
    // entries of a line.
    rows.clear();
    for (int r = 0; r < 300; ++r)
        rows += "<tr><td>" + entry(r) + (r == 100 ? QStringLiteral("<br>tall").repeated(120) : QString()) + "</td></tr>";
    QTest::newRow("an entry taller than a page") << "<table border=\"10\">" + rows + "</table>" << 300;
}

// A list set as a table goes on page after page, each filled in two
// sub-columns: every entry printed once, in its order, within the text
// area.
void TrovHtmXTest::listTableGoesOnAcrossPages()
{
    QFETCH(QString, table);
    QFETCH(int, entries);
    trovHtmX dialog({QStringLiteral("<p>Text before the list.</p>") + table + QStringLiteral("<p>Text after.</p>")},
                    QStringLiteral("Kestrow"), QString());
    QTemporaryDir dir;
    QVERIFY(printedText(dialog, dir.path()).contains(QLatin1String("Text after.")));
    const QString boxes = programOutput(QStringLiteral("pdftotext"),
                                        {QStringLiteral("-bbox"), dir.path() + QStringLiteral("/printed.pdf"), QStringLiteral("-")});
    const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"[\\d.]+\" yMax=\"([\\d.]+)\">(e\\d{3})</word>"));
    // Read page by page, each sub-column down.
    QMap<std::tuple<int, int, double>, QString> read;
    const QStringList pages = boxes.split(QStringLiteral("<page "), Qt::SkipEmptyParts).mid(1);
    for (int p = 0; p < pages.size(); ++p) {
        for (auto it = word.globalMatch(pages.at(p)); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            // The text area ends 72 pt above the foot of the 793.7 pt page.
            QVERIFY2(match.captured(3).toDouble() <= 793.7 - 72 + 1,
                     qPrintable(match.captured(4) + QStringLiteral(" at %1 pt on page %2").arg(match.captured(3)).arg(p + 1)));
            read.insert({p, qRound(match.captured(1).toDouble() / 50), match.captured(2).toDouble()}, match.captured(4));
        }
    }
    QStringList expected;
    for (int i = 0; i < entries; ++i)
        expected << QStringLiteral("e%1").arg(i, 3, 10, QLatin1Char('0'));
    QCOMPARE(read.values(), expected);
}

void TrovHtmXTest::runningFootAndBanner_data()
{
    QTest::addColumn<QString>("foot");
    QTest::addColumn<QString>("banner");
    QTest::addColumn<QString>("shown");

    QTest::newRow("rich-text foot") << "<html><body><p>Rich <b>foot</b></p></body></html>" << ""
                                    << "Rich foot";
    QTest::newRow("upper-case tag is plain text") << "<HTML>Plain</HTML>" << "" << "<HTML>Plain</HTML>";
    // Text extraction scrambles the letters of the diagonal banner: one will do.
    QTest::newRow("banner") << "foot" << "Z" << "Z";
}

void TrovHtmXTest::runningFootAndBanner()
{
    QFETCH(QString, foot);
    QFETCH(QString, banner);
    QFETCH(QString, shown);
    trovHtmX dialog({paperHtml}, QStringLiteral("Kestrow"), QString());
    dialog.runningFoot = foot;
    QTemporaryDir dir;
    dialog.printer->setOutputFormat(QPrinter::PdfFormat);
    dialog.printer->setOutputFileName(dir.path() + QStringLiteral("/foot.pdf"));
    QPainter painter(dialog.printer);
    int lineNumber = -1;
    int pageCounter = 0;
    dialog.printX(dialog.oneColumnDocs.first(), dialog.printer, &painter, 1, QStringLiteral("Head"),
                  QStringLiteral("%p"), banner, &lineNumber, &pageCounter);
    painter.end();
    QCOMPARE(pageCounter, 1);
    QCOMPARE(lineNumber, -1);
    const QString text = pdfText(dir.path() + QStringLiteral("/foot.pdf")).simplified();
    QVERIFY2(text.contains(shown), qPrintable(text));
    QVERIFY(text.contains(QLatin1String("Paper text")));
}

void TrovHtmXTest::simplePageLoop()
{
    QString html;
    for (int i = 0; i < 150; ++i)
        html += QStringLiteral("<p>Text line %1</p>").arg(i);
    trovHtmX dialog({paperHtml}, QStringLiteral("Kestrow"), QString());
    QTextDocument doc;
    doc.setHtml(html);
    QTemporaryDir dir;
    const QString file = dir.path() + QStringLiteral("/loop.pdf");
    const auto printWith = [&](int columns, const QString &foot, int copies) {
        dialog.printer->setOutputFormat(QPrinter::PdfFormat);
        dialog.printer->setOutputFileName(file);
        dialog.printer->setCopyCount(copies);
        dialog.printer->setCollateCopies(false);
        QPainter painter(dialog.printer);
        dialog.print(&doc, dialog.printer, &painter, columns, QStringLiteral("Loop head"), foot);
        painter.end();
        return pdfText(file);
    };
    const QString one = printWith(1, QStringLiteral("folio %p"), 1);
    const int pages = one.count(QLatin1Char('\f'));
    QVERIFY(pages >= 3);
    QVERIFY(one.contains(QStringLiteral("folio %1").arg(pages)));
    QCOMPARE(one.count(QStringLiteral("Loop head")), pages);
    QCOMPARE(one.count(QStringLiteral("Text line 149")), 1);

    // Without a foot: the content alone; two columns put two pages on a sheet.
    const QString two = printWith(2, QString(), 1);
    QVERIFY(!two.contains(QLatin1String("Loop head")));
    QCOMPARE(two.count(QStringLiteral("Text line 149")), 1);
    QVERIFY(two.count(QLatin1Char('\f')) < pages);

    // Uncollated copies print the whole document again.
    const QString copies = printWith(1, QStringLiteral("folio %p"), 2);
    QCOMPARE(copies.count(QLatin1Char('\f')), 2 * pages);
    QCOMPARE(copies.count(QStringLiteral("Text line 149")), 2);
}

void TrovHtmXTest::postScriptFromThePdf()
{
    trovHtmX dialog({paperHtml}, QStringLiteral("Kestrow"), QString());
    QTemporaryDir dir;
    QList<int> flags{0, 2};
    const QString target = dir.path() + QStringLiteral("/whole-name.ps");
    QVERIFY(dialog.exportPsFile(dir.path() + QStringLiteral("/unused"), flags, {QString(), target}));
    QFile ps(target);
    QVERIFY(ps.open(QIODevice::ReadOnly));
    QVERIFY(ps.read(4) == "%!PS");
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"whole-name.ps"});
}

void TrovHtmXTest::exportToMissingFolderFails()
{
    trovHtmX dialog({paperHtml}, QStringLiteral("Kestrow"), QString());
    QList<int> flags{1};
    QVERIFY(!dialog.exportPdfFile(QStringLiteral("/nonexistent-folder/paper"), flags, QStringList()));
    QVERIFY(dialog.error().contains(QLatin1String("/nonexistent-folder/paper_papsup.pdf")));

    // An earlier file that cannot be replaced stays as it was.
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("x_papsup.pdf")));
    QVERIFY(!dialog.exportPdfFile(dir.path() + QStringLiteral("/x"), flags, QStringList()));
    QVERIFY(QFileInfo(dir.path() + QStringLiteral("/x_papsup.pdf")).isDir());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());

    // Asked interactively, the user is told; the name got its ".pdf".
    answeringPrompter answers;
    answers.files << QStringLiteral("/nonexistent-folder/chosen");
    QMetaObject::invokeMethod(&dialog, "exportPdf");
    QCOMPARE(answers.asked.size(), 1);
    QVERIFY(answers.asked.at(0).text.startsWith(QLatin1String("Cannot write file /nonexistent-folder/chosen.pdf:\n")));
}

void TrovHtmXTest::htmToRtf_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("expected");

    const QString cellBorders = QStringLiteral("\\clbrdrt\\brdrs \\clbrdrl\\brdrs \\clbrdrb\\brdrs \\clbrdrr\\brdrs");
    QTest::newRow("three cells share 8000") << "<table><tr><td>a</td><td>b</td><td>c</td></tr></table>"
                                            << cellBorders + "\\cellx2666 " + cellBorders + "\\cellx5332 "
                                                   + cellBorders + "\\cellx7998 ";
    QTest::newRow("empty row gets one cell") << "<table><tr></tr></table>" << cellBorders + "\\cellx8000 \n";
    QTest::newRow("alpha in body") << "<p>&#945;</p>" << "{\\f0\\u945 ?}\\f0 ";
    QTest::newRow("alpha in heading") << "<h2>&#945;</h2>" << "{\\f2\\u945 ?}\\f2 ";
    QTest::newRow("euro is a unicode escape") << "<p>&#8364;</p>" << "{\\f0\\u8364 ?}\\f0 ";
    QTest::newRow("escaped reference stays text") << "<p>&amp;#945;</p>" << "\n&#945;\\par}";
    QTest::newRow("overlined digit")
        << "<p><span style=\"text-decoration:overline\">1</span></p>" << "1{\\f0\\u773 ?}\\f0 ";
    QTest::newRow("paper braces escaped") << "<p>{a\\b}</p>" << "\\{a\\\\b\\}";
    QTest::newRow("unknown tags pass") << "<p><em>x</em> &gt;</p>" << "<em>x</em> >";
    QTest::newRow("less-than after the frame") << "<p>&lt;</p>" << "\n<\\par}";
    QTest::newRow("table head breaks the page") << "<div class=\"tablehead\"><p>T</p></div>" << "\n\\page\n";
    QTest::newRow("sub and super") << "<p>x<sub>2</sub><sup>3</sup></p>" << "x{\\sub 2}{\\super 3}";
    QTest::newRow("figure not carried names no address")
        << "<p>a<img class=\"figurelink\" src=\"fig1.png\" alt=\"\">b</p>"
        << "\nab\\par}";
}

void TrovHtmXTest::htmToRtf()
{
    QFETCH(QString, html);
    QFETCH(QString, expected);
    trovHtmX dialog({paperHtml}, QStringLiteral("Kestrow"), QString());
    const QString rtf = dialog.htmToRtf(html, QStringLiteral("equalcols"));
    QVERIFY2(rtf.contains(expected), qPrintable(rtf));
    QVERIFY(rtf.startsWith(QLatin1String("{\\rtf1\\ansi \\uc1\\deff0\\deflang1024\n{\\fonttbl\n")));
    QVERIFY(rtf.endsWith(QLatin1String("}\n")));
}

void TrovHtmXTest::rtfOfThePaperOpensInAReader()
{
    trovHtmX dialog({fixture(QStringLiteral("paper.htm")), fixture(QStringLiteral("supplement.htm"))},
                    QStringLiteral("Kestrow"), QString());
    QTemporaryDir dir;
    answeringPrompter answers;
    answers.files << dir.path() + QStringLiteral("/paper.rtf");
    QMetaObject::invokeMethod(&dialog, "exportRtf");
    QProcess unrtf;
    QCOMPARE(testJob::run(unrtf, QStringLiteral("unrtf"), {QStringLiteral("--text"), dir.path() + QStringLiteral("/paper.rtf")}),
             0);
    const QString text = QString::fromUtf8(unrtf.readAllStandardOutput());
    const QString errors = QString::fromUtf8(unrtf.readAllStandardError());
    QVERIFY2(text.contains(QLatin1String("hydrogen-bonded salt")), qPrintable(text.left(500)));
    QVERIFY(text.contains(QLatin1String("row-90")));
    QVERIFY(text.contains(QLatin1String("Supporting information")));
    QVERIFY2(!errors.contains(QLatin1String("rror")), qPrintable(errors));
}

void TrovHtmXTest::rtfExportAddsSuffix()
{
    trovHtmX dialog({paperHtml}, QStringLiteral("Kestrow"), QStringLiteral("<p>export</p>"));
    QTemporaryDir dir;
    answeringPrompter answers;
    answers.files << dir.path() + QStringLiteral("/plain") << dir.path() + QStringLiteral("/page.html")
                  << QStringLiteral("/nonexistent-folder/x.htm");
    QMetaObject::invokeMethod(&dialog, "exportRtf");
    QMetaObject::invokeMethod(&dialog, "exportHtm");
    QVERIFY(QFile::exists(dir.path() + QStringLiteral("/plain.rtf")));
    QFile html(dir.path() + QStringLiteral("/page.html"));
    QVERIFY(html.open(QIODevice::ReadOnly));
    QCOMPARE(html.readAll(), QByteArray("<p>export</p>"));
    QVERIFY(answers.asked.isEmpty());
    QMetaObject::invokeMethod(&dialog, "exportHtm");
    QCOMPARE(answers.asked.size(), 1);
    QVERIFY(answers.asked.at(0).text.startsWith(QLatin1String("Cannot write file /nonexistent-folder/x.htm:\n")));
}

void TrovHtmXTest::exportedFileIsItsFormat_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("answer"); // the name given in the file dialog
    QTest::addColumn<QString>("written");
    QTest::addColumn<QByteArray>("start"); // the file's first bytes
    QTest::addColumn<QString>("title");  // the file dialog's
    QTest::addColumn<QString>("filter"); // the file dialog's, and the names it shows
    const QString pdf = QStringLiteral("*.pdf");
    const QString ps = QStringLiteral("*.ps");
    const QString rtf = QStringLiteral("RTF files (*.rtf)");
    const QString htm = QStringLiteral("HTML files (*.htm *.html)");
    const QString toPs = QStringLiteral("Export to PostScript");
    QTest::newRow("PostScript") << "Export PostScript" << "paper.ps" << "paper.ps" << QByteArray("%!PS") << toPs << ps;
    QTest::newRow("PostScript without a suffix") << "Export PostScript" << "paper" << "paper.ps" << QByteArray("%!PS")
                                                 << toPs << ps;
    QTest::newRow("PostScript named .pdf") << "Export PostScript" << "paper.pdf" << "paper.ps" << QByteArray("%!PS")
                                           << toPs << ps;
    QTest::newRow("PDF") << "Export PDF" << "paper.pdf" << "paper.pdf" << QByteArray("%PDF") << "Export PDF" << pdf;
    QTest::newRow("PDF named .ps") << "Export PDF" << "paper.ps" << "paper.pdf" << QByteArray("%PDF") << "Export PDF"
                                   << pdf;
    QTest::newRow("PDF named with another suffix") << "Export PDF" << "paper.v2" << "paper.v2" << QByteArray("%PDF")
                                                   << "Export PDF" << pdf;
    QTest::newRow("RTF named .pdf") << "Export RTF" << "paper.pdf" << "paper.rtf" << QByteArray("{\\rtf")
                                    << "Export RTF" << rtf;
    QTest::newRow("RTF named .doc") << "Export RTF" << "paper.doc" << "paper.doc" << QByteArray("{\\rtf")
                                    << "Export RTF" << rtf;
    QTest::newRow("HTML named .rtf") << "Export HTML" << "paper.rtf" << "paper.htm" << QByteArray("<p>export")
                                     << "Export HTML" << htm;
    QTest::newRow("HTML named .html") << "Export HTML" << "paper.html" << "paper.html" << QByteArray("<p>export")
                                      << "Export HTML" << htm;
    // Without a printer, printing prints to a PDF file.
    if (QPrinter().outputFormat() != QPrinter::NativeFormat)
        QTest::newRow("Print without a printer, named .ps") << "Print" << "paper.ps" << "paper.pdf" << QByteArray("%PDF")
                                                             << "Export to PDF" << pdf;
}

// Each export of the preview offers its own kind of file and writes that
// kind under a name that says it: a name meant for another kind gets this
// kind's suffix.
void TrovHtmXTest::exportedFileIsItsFormat()
{
    QFETCH(QString, command);
    QFETCH(QString, answer);
    QFETCH(QString, written);
    QFETCH(QByteArray, start);
    QFETCH(QString, title);
    QFETCH(QString, filter);
    trovHtmX dialog({paperHtml}, QStringLiteral("Kestrow"), QStringLiteral("<p>export</p>"));
    QTemporaryDir dir;
    answeringPrompter answers;
    answers.files << dir.filePath(answer);
    QAction *export_ = nullptr;
    for (QAction *action : dialog.findChildren<QAction *>()) {
        if (action->text() == command)
            export_ = action;
    }
    QVERIFY(export_);
    // On the toolbar.
    bool shown = false;
    for (QToolBar *bar : dialog.findChildren<QToolBar *>())
        shown = shown || bar->widgetForAction(export_);
    QVERIFY(shown);
    export_->trigger();
    QCOMPARE(answers.fileDialogs.size(), 1);
    QCOMPARE(answers.fileDialogs.first().section(QLatin1Char('|'), 0, 0), title);
    QCOMPARE(answers.filters, QStringList{filter});
    QVERIFY(answers.asked.isEmpty());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{written});
    QFile file(dir.filePath(written));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.read(start.size()), start);
}

// The file dialog asked about the name typed: a file under the name the
// export gives instead is replaced only when the user says so.
void TrovHtmXTest::renamedExportAsksBeforeReplacing()
{
    trovHtmX dialog({paperHtml}, QStringLiteral("Kestrow"), QString());
    QTemporaryDir dir;
    QFile earlier(dir.filePath(QStringLiteral("paper.pdf")));
    QVERIFY(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier");
    earlier.close();
    answeringPrompter answers;
    answers.files << dir.filePath(QStringLiteral("paper.ps")) << dir.filePath(QStringLiteral("paper.ps"));
    answers.answers << 1 << 0; // No, then Yes
    dialog.exportPdfAction->trigger();
    QCOMPARE(answers.texts(), QStringList{dir.filePath(QStringLiteral("paper.pdf")) +
                                          QStringLiteral(" already exists.\nDo you want to replace it?")});
    QVERIFY(earlier.open(QIODevice::ReadOnly));
    QCOMPARE(earlier.readAll(), QByteArray("earlier"));
    earlier.close();
    dialog.exportPdfAction->trigger();
    QVERIFY(earlier.open(QIODevice::ReadOnly));
    QVERIFY(earlier.read(4) == "%PDF");
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"paper.pdf"});
}

// All the preview's commands stand on its toolbars when it opens, within
// the screen, none of them behind the toolbar's overflow button.
void TrovHtmXTest::commandsVisibleAtTheOpeningSize()
{
    // A text with a two-column form adds the column choice: the most commands.
    trovHtmX dialog({QStringLiteral("<!-- Kestrow two column output --><p>x</p>")}, QStringLiteral("Kestrow"), QString());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog, testwaits::guardMs));
    const QRect screen = dialog.screen()->availableGeometry();
    QVERIFY2(dialog.width() <= screen.width() && dialog.height() <= screen.height(),
             qPrintable(QStringLiteral("%1x%2").arg(dialog.width()).arg(dialog.height())));
    int commands = 0;
    for (QToolBar *bar : dialog.findChildren<QToolBar *>()) {
        QWidget *overflow = bar->findChild<QWidget *>(QStringLiteral("qt_toolbar_ext_button"));
        QVERIFY(!overflow || !overflow->isVisible());
        for (QAction *action : bar->actions()) {
            if (action->isSeparator())
                continue;
            QWidget *button = bar->widgetForAction(action);
            QVERIFY2(button && button->isVisible(), qPrintable(action->text()));
            QVERIFY2(bar->rect().contains(button->geometry()), qPrintable(action->text()));
            ++commands;
        }
    }
    QVERIFY(commands >= 21);
}

KESTROW_TEST(TrovHtmXTest)
#include "trovhtmxtest.moc"
