#include "app/cifedit.h"
#include "dialogs/logform.h"
#include "preprint/cifpreprints.h"
#include "print/trovhtmx.h"

#include "filetext.h"
#include "windowfixture.h"
#include "../preprint/preprintfixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The preprint written to an RTF or HTML file: what a real reader makes of
// the file, the user's choices and a file that cannot be written.
class CifeditExportTest : public QObject
{
    Q_OBJECT

private slots:
    void noCif_data();
    void noCif();
    void rtf_data();
    void rtf();
    void equationsInRtf_data();
    void equationsInRtf();
    void repeatedEquationInRtf_data();
    void repeatedEquationInRtf();
    void html_data();
    void html();
    void notWritable_data();
    void notWritable();
};

namespace
{


QByteArray fixtureBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray sampleCif()
{
    return fixtureBytes(QStringLiteral(KESTROW_SOURCE_DIR "/examples/sample.cif"));
}

QByteArray mmCif()
{
    return fixtureBytes(QStringLiteral(KESTROW_SOURCE_DIR "/tests/fixtures/app/mm.cif"))
        .replace("data_m\n", "data_m\n_entry.id M\n");
}

// The sample with the equation '42' of the TeX source tex closing its
// publication block and text before the words that open its first section,
// opened in the window (*window) and exported as RTF from the preprint
// menu or the print preview; "" where the equation or the export failed.
QString rtfWithEquation(windowFixture &fixture, const QByteArray &tex, const QByteArray &text, bool fromPreview,
                        cifedit **window)
{
    QByteArray cif = sampleCif();
    const QByteArray opening = "Aryl pyridyl ketones";
    if (!cif.contains("\ndata_I") || !cif.contains(opening))
        return QString();
    cif.replace("\ndata_I", "\nloop_\n_vexa_publ_object.id\n_vexa_publ_object.type\n_vexa_publ_object.content\n"
                            "'42' 'tex'\n;\n" + tex + "\n;\n\ndata_I");
    cif.replace(opening, text + opening);
    *window = fixture.open(fixture.file(QStringLiteral("structure.cif"), cif));
    if ((*window)->equationList.size() != 1 || (*window)->equationList.first().image.isNull())
        return QString();
    answeringPrompter answers;
    const QString path = fixture.folder.path() + QLatin1String("/out.rtf");
    answers.files << path;
    if (fromPreview) {
        std::unique_ptr<trovHtmX> preview((*window)->makePrintPreview());
        QMetaObject::invokeMethod(preview.get(), "exportRtf");
    } else {
        (*window)->exportRtfAction->trigger();
    }
    return fileText(path);
}

// Runs one of the two export slots by name.
void exportWith(cifedit *window, const QByteArray &slot)
{
    QVERIFY(QMetaObject::invokeMethod(window, slot.constData()));
}

} // namespace

void CifeditExportTest::noCif_data()
{
    QTest::addColumn<QByteArray>("slot");
    QTest::newRow("RTF") << QByteArray("makeRtf");
    QTest::newRow("HTML") << QByteArray("htmfileSave");
}

// Without a CIF the slot only explains itself: no dialog, no file.
void CifeditExportTest::noCif()
{
    QFETCH(QByteArray, slot);
    windowFixture fixture;
    cifedit *window = fixture.open();
    answeringPrompter answers;
    exportWith(window, slot);
    QVERIFY(answers.fileDialogs.isEmpty());
    QVERIFY(answers.asked.isEmpty());
    QVERIFY(!window->exportMode);
}

void CifeditExportTest::rtf_data()
{
    QTest::addColumn<QByteArray>("cif");
    QTest::addColumn<bool>("macromolecular");
    QTest::addColumn<QString>("text"); // a text the reader finds in the RTF
    QTest::newRow("small-molecule paper") << sampleCif() << false << "Acknowledgements";
    QTest::newRow("macromolecular paper") << mmCif() << true << "lysozyme";
}

// "Export RTF" in the preprint menu writes the preprint as an RTF that a
// real RTF reader takes without a complaint.
void CifeditExportTest::rtf()
{
    QFETCH(QByteArray, cif);
    QFETCH(bool, macromolecular);
    QFETCH(QString, text);
    QVERIFY(!cif.isEmpty());
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("structure.cif"), cif));
    QCOMPARE(window->mmCifView, macromolecular);
    const QList<QAction *> menu = window->preprintMenu->actions();
    QCOMPARE(menu.value(menu.indexOf(window->exportPdfAction) + 1), window->exportRtfAction);

    answeringPrompter answers;
    // Cancelled: nothing written, nothing logged.
    const QString logBefore = window->logWindow->logText();
    window->exportRtfAction->trigger();
    const QString base = fixture.folder.path() + QLatin1String("/structure");
    QCOMPARE(answers.fileDialogs, QStringList{"Export rtf|" + base + ".rtf"});
    QCOMPARE(window->logWindow->logText(), logBefore);

    const QString path = fixture.folder.path() + QLatin1String("/out.rtf");
    answers.files << path;
    window->exportRtfAction->trigger();
    QVERIFY(answers.asked.isEmpty());
    const QString log = window->logWindow->logText();
    const int generating = log.lastIndexOf(QLatin1String("Generating xml for conversion to rtf..."));
    QVERIFY2(generating > log.lastIndexOf(QString(74, QLatin1Char('-'))) && log.lastIndexOf(QString(74, QLatin1Char('-'))) >= 0,
             qPrintable(log.right(500)));
    QVERIFY(!window->exportMode && !window->exportSymbolImages);
    QVERIFY(!QApplication::overrideCursor());
    const QString rtf = fileText(path);
    QVERIFY(rtf.startsWith(QLatin1String("{\\rtf")));
    // One paper: the line that names the program that prepared it stands
    // once, at its end, after the supporting information too. The
    // macromolecular preprint is a page's body alone, without it.
    const QString origin = QStringLiteral("Prepared with");
    QCOMPARE(rtf.count(origin), macromolecular ? 0 : 1);
    if (!macromolecular)
        QVERIFY(rtf.indexOf(origin) > rtf.lastIndexOf(QLatin1String("supporting information")));
    if (macromolecular) {
        window->exportMode = true;
        const QString preprint = window->getMMCifPreprint(QStringList());
        window->exportMode = false;
        QCOMPARE(rtf, cifPreprints::htmToRtf(preprint, QString()));
    }

    if (QStandardPaths::findExecutable(QStringLiteral("unrtf")).isEmpty())
        QSKIP("unrtf is not installed (Debian package unrtf)");
    QString read;
    QString errors;
    QCOMPARE(readRtf(rtf, &read, &errors), 0);
    QVERIFY2(!errors.contains(QLatin1String("rror")), qPrintable(errors));
    QVERIFY2(read.contains(text), qPrintable(read.left(2000)));
    // Only the page's content: no document type or head as text.
    QVERIFY2(!read.contains(QLatin1String("&lt;!DOCTYPE")) && !read.contains(QLatin1String("&lt;head")),
             qPrintable(read.left(2000)));
}

void CifeditExportTest::equationsInRtf_data()
{
    QTest::addColumn<bool>("fromPreview");
    QTest::newRow("preprint menu") << false;
    QTest::newRow("print preview") << true;
}

// Each RTF export carries the equations the program rendered, as pictures
// where the text names them.
void CifeditExportTest::equationsInRtf()
{
    QFETCH(bool, fromPreview);
    if (QStandardPaths::findExecutable(QStringLiteral("tex")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("dvipng")).isEmpty())
        QSKIP("the equation is rendered with tex and dvipng");
    windowFixture fixture;
    cifedit *window = nullptr;
    const QString rtf =
        rtfWithEquation(fixture, "x^2", "The ring strain is given by \\\\object_42_tex and more. ", fromPreview, &window);
    const int text = rtf.indexOf(QLatin1String("The ring strain is given by"));
    QVERIFY2(text >= 0, qPrintable(rtf.left(3000)));
    const int picture = rtf.indexOf(QLatin1String("{\\pict\\pngblip"), text);
    QVERIFY2(picture > text && rtf.indexOf(QLatin1String("and more"), text) > picture, qPrintable(rtf.mid(text, 400)));
}

void CifeditExportTest::repeatedEquationInRtf_data()
{
    equationsInRtf_data();
}

// An equation cited again and again is carried again only within a bound:
// its first place carries its picture, and a further place that would pass
// the bound shows its name, as the log says once. A picture of CIF text that
// names the equation's picture carries nothing: equations are placed by
// their markers.
void CifeditExportTest::repeatedEquationInRtf()
{
    QFETCH(bool, fromPreview);
    if (QStandardPaths::findExecutable(QStringLiteral("tex")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("dvipng")).isEmpty())
        QSKIP("the equation is rendered with tex and dvipng");
    // A matrix of figures that makes a picture larger than the bound.
    QRandomGenerator random(11);
    QStringList rows;
    for (int row = 0; row < 140; ++row) {
        QStringList cells;
        for (int column = 0; column < 50; ++column)
            cells.append(QStringLiteral("%1.%2").arg(random.bounded(10)).arg(random.bounded(10, 100)));
        rows.append(cells.join(QLatin1Char('&')));
    }
    windowFixture fixture;
    cifedit *window = nullptr;
    const QString rtf = rtfWithEquation(fixture, "\\matrix{" + rows.join(QStringLiteral("\\cr\n")).toLatin1() + "}",
                                        "It is \\\\object_42_tex, \\\\object_42_tex and \\\\object_42_tex, shown "
                                        "<img src=\"tex42://object_42_tex.png\" alt=\"named\"> here. ",
                                        fromPreview, &window);
    QVERIFY(window && !rtf.isEmpty());
    QCOMPARE(rtf.count(QLatin1String("{\\pict\\pngblip")), 1);
    QCOMPARE(rtf.count(QLatin1String("[object_42_tex]")), 2);
    const QString log = window->logWindow->logText();
    QCOMPARE(log.count(QLatin1String("further places of pictures")), 1);
    QVERIFY2(log.contains(QLatin1String("object_42_tex.png (2)")), qPrintable(log.right(2000)));
}

void CifeditExportTest::html_data()
{
    QTest::addColumn<QByteArray>("cif");
    QTest::addColumn<bool>("comparison"); // the comparison-table view, without a preview font
    QTest::addColumn<int>("answer");      // 0 image files, 1 HTML only, 2 cancel
    QTest::addColumn<QString>("shows");   // a text of the page
    QTest::newRow("HTML + image files") << sampleCif() << false << 0 << "Acknowledgements";
    QTest::newRow("HTML only") << sampleCif() << false << 1 << "Acknowledgements";
    QTest::newRow("cancel") << sampleCif() << false << 2 << QString();
    QTest::newRow("macromolecular paper")
        << mmCif() << false << 1 << "<link rel=\"stylesheet\" type=\"text/css\" href=\"./preview.css\" />";
    QTest::newRow("comparison table")
        << fixtureBytes(QStringLiteral(KESTROW_SOURCE_DIR "/tests/fixtures/preprint/compare.cif")) << true << 1
        << "<html>\n<body style=\"font-family:Times\">\n";
}

// The page stands on its own: no links, no background colours, cells
// aligned to the top, no path into the program folder; with image files
// the symbol images are copied beside it, and a second export keeps them.
void CifeditExportTest::html()
{
    QFETCH(QByteArray, cif);
    QFETCH(bool, comparison);
    QFETCH(int, answer);
    QFETCH(QString, shows);
    QVERIFY(!cif.isEmpty());
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("structure.cif"), cif));
    if (comparison) {
        window->comparisonTableView = true;
        window->previewFontFamily.clear();
    }
    answeringPrompter answers;
    const QString path = fixture.folder.path() + QLatin1String("/page.htm");
    const QString symbols = fixture.folder.path() + QLatin1String("/symbols/");
    // The folder may be the CIF's, a received one, with a link under the
    // name of an image the export copies there.
    QTemporaryDir elsewhere;
    if (answer == 0) {
        QVERIFY(QDir().mkpath(symbols + QLatin1String("sup")));
        QVERIFY(QFile::link(elsewhere.path() + QLatin1String("/.profile"), symbols + QLatin1String("sup/infin.png")));
    }
    answers.files << path;
    answers.answers << answer;
    window->htmfileSave();
    QCOMPARE(answers.fileDialogs, QStringList{"Export html|" + fixture.folder.path() + "/structure.htm"});
    QCOMPARE(answers.asked.size(), 1);
    QCOMPARE(answers.asked.first().buttons, QStringList({"HTML + image files", "HTML only", "Cancel"}));
    QVERIFY(!window->exportMode && !window->exportSymbolImages);
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(QFileInfo::exists(symbols), answer == 0);
    if (answer == 2) {
        QVERIFY(!QFileInfo::exists(path));
        return;
    }
    const QString page = fileText(path);
    QVERIFY2(page.contains(shows), qPrintable(page.left(600)));
    for (const char *gone : {"<a ", "<A ", "</a>", "bgcolor=", "<td>"})
        QVERIFY2(!page.contains(QLatin1String(gone)), gone);
    QVERIFY(!page.contains(window->appDir));
    QVERIFY(!page.contains(QLatin1String("unitsp.png")));
    if (answer == 0) {
        const QStringList sub = QDir(symbols + QLatin1String("sub")).entryList(QDir::Files);
        QCOMPARE(sub, QDir(window->appDir + QLatin1String("symbols/sub")).entryList(QDir::Files));
        QVERIFY(QFileInfo(symbols + QLatin1String("sup/infin.png")).isFile());
        QVERIFY(!QFileInfo(symbols + QLatin1String("sup/infin.png")).isSymLink());
        QCOMPARE(QDir(elsewhere.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList());
        QVERIFY(QFileInfo(symbols + QLatin1String("infin.png")).isFile());
        // A second export into the folder keeps the images already there.
        QFile kept(symbols + QLatin1String("infin.png"));
        QVERIFY(kept.open(QIODevice::WriteOnly | QIODevice::Truncate));
        kept.write("kept");
        kept.close();
        answers.files << path;
        answers.answers << 0;
        window->htmfileSave();
        QCOMPARE(fixtureBytes(symbols + QLatin1String("infin.png")), QByteArray("kept"));
    }

    if (!QFile::exists(html5Python))
        QSKIP("python3 with html5lib is not installed (Debian package python3-html5lib)");
    QString errors;
    readWith(html5Python, {QStringLiteral("-c"), html5Parse}, page.toUtf8(), &errors);
    // The comparison and macromolecular pages begin at their html element,
    // without a document type; anything else html5lib finds is a fault.
    QStringList faults = errors.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    faults.removeAll(QStringLiteral("((1, %1), 'expected-doctype-but-got-start-tag', {'name': 'html'})")
                         .arg(page.indexOf(QLatin1Char('>')) + 1));
    QVERIFY2(faults.isEmpty(), qPrintable(errors));
}

void CifeditExportTest::notWritable_data()
{
    noCif_data();
}

// A file that cannot be written is reported with the system's reason, and
// nothing is claimed as done.
void CifeditExportTest::notWritable()
{
    QFETCH(QByteArray, slot);
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("structure.cif"), sampleCif()));
    answeringPrompter answers;
    const QString path = fixture.folder.path() + QLatin1String("/absent/out.txt");
    answers.files << path;
    answers.answers << 1; // HTML only
    const QString logBefore = window->logWindow->logText();
    exportWith(window, slot);
    QVERIFY(!QFileInfo::exists(path));
    const QString warning = answers.texts().constLast();
    QVERIFY2(warning.startsWith(QLatin1String("Cannot write file ") + path + QLatin1String(":\n")) &&
                 warning.endsWith(QLatin1Char('.')) && warning.size() > path.size() + 20,
             qPrintable(warning));
    QCOMPARE(answers.asked.constLast().title, QStringLiteral("Kestrow"));
    QCOMPARE(window->logWindow->logText(), logBefore);
    QVERIFY(!window->exportMode && !window->exportSymbolImages);
}

KESTROW_TEST(CifeditExportTest)
#include "cifeditexporttest.moc"
