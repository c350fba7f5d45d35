#include "batchrun.h"
#include "pagenodes.h"
#include "printedwords.h"
#include "programoutput.h"
#include "testrunner.h"
#include "windowfixture.h"

#include "dialogs/htmtextedit.h"
#include "print/trovhtmx.h"

#include <QAction>
#include <QDir>
#include <QRegExp>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

// What a paper says of its structure, as every output shows it: the
// preprint pane, the static HTML preprint, the interactive page, the printed
// paper and the accepted-article PDF, each read as the plain text a reader
// sees.
class PaperOutputsTest : public QObject
{
    Q_OBJECT

private slots:
    void refinementLabels_data();
    void refinementLabels();
    void unknownValues_data();
    void unknownValues();
    void geometryLabels_data();
    void geometryLabels();
    void anchorNamesAsRead();
    void phaseShowsItsOwnGeometry_data();
    void phaseShowsItsOwnGeometry();

private:
    // The output's text for the CIF, made in a folder of its own. Marked,
    // the text of a document writes its superscripts as ^...^ and its
    // subscripts as ~...~; a PDF's text shows neither, and is read line by
    // line as its words' boxes place them (printedLines), a superscript in
    // the line it is raised in.
    QString outputText(const QString &output, const QString &cif, bool marked = false);

    QTemporaryDir folder;
};

namespace
{

const QStringList outputs{"preprint pane",        "preprint pane, full paper",
                          "static HTML preprint", "interactive page",
                          "printed paper",        "accepted PDF"};

// The text of a document, its superscripts and subscripts marked as CIF
// text marks them when asked.
QString documentText(const QTextDocument &document, bool marked)
{
    if (!marked)
        return document.toPlainText();
    QString text;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat::VerticalAlignment place = fragment.charFormat().verticalAlignment();
            const QString mark = place == QTextCharFormat::AlignSuperScript ? QStringLiteral("^")
                                 : place == QTextCharFormat::AlignSubScript ? QStringLiteral("~")
                                                                            : QString();
            text += mark + fragment.text() + mark;
        }
        text += QLatin1Char('\n');
    }
    return text;
}

QString plainText(const QString &html, bool marked = false)
{
    QTextDocument document;
    document.setHtml(html);
    return documentText(document, marked);
}

QString ownFixture()
{
    return testrunner::ownFixture(QStringLiteral("app/refinedonf.cif"));
}

} // namespace

QString PaperOutputsTest::outputText(const QString &output, const QString &cif, bool marked)
{
    const QDir dir(folder.path());
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden))
        QFile::remove(dir.filePath(name));
    const QString copy = dir.filePath(QStringLiteral("ab1234.cif"));
    if (!QFile::copy(cif, copy))
        return QString();
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    if (output.startsWith(QLatin1String("preprint pane"))) {
        // The full paper is what the choice "Zuna Section C" builds: one
        // comparison table for the structures.
        windowFixture fixture;
        cifedit *window = fixture.open(copy);
        // The supplementary style shows each structure's geometry.
        window->buildCPreprint(output.endsWith(QLatin1String("full paper"))              ? QStringLiteral("CE")
                               : output.endsWith(QLatin1String("supporting information")) ? QStringLiteral("C+")
                                                                                         : QStringLiteral("C"),
                               QString());
        return documentText(*window->textEditV->document(), marked);
    }
    if (output == QLatin1String("print preview")) {
        // Preprint > "Print...": the documents of the paper and its
        // supporting information as the preview lays them out.
        windowFixture fixture;
        cifedit *window = fixture.open(copy);
        window->buildCPreprint(QStringLiteral("C"), QString());
        window->printPreprintAction->trigger();
        const QList<trovHtmX *> previews = window->findChildren<trovHtmX *>();
        QString text;
        for (const trovHtmX *preview : previews) {
            for (const QTextDocument *document : preview->oneColumnDocs)
                text += documentText(*document, marked);
        }
        return text;
    }
    const QString base = QStringLiteral("ab1234.cif");
    if (output == QLatin1String("static HTML preprint"))
        return plainText(QString::fromUtf8(batchRun::of(folder.path(), {QStringLiteral("-htmx"), base}).out), marked);
    if (output == QLatin1String("interactive page"))
        return plainText(
            QString::fromUtf8(batchRun::of(folder.path(), {QStringLiteral("-htmcoX"), base, QStringLiteral("C")}).out),
            marked);
    if (output == QLatin1String("reference-check page"))
        return plainText(
            QString::fromUtf8(batchRun::of(folder.path(), {QStringLiteral("-htmPP"), base, QStringLiteral("C")}).out),
            marked);
    QString pdf;
    if (output.startsWith(QLatin1String("printed paper"))) {
        // The paper alone, or with its supporting information.
        batchRun::of(folder.path(), {QStringLiteral("-htmcoPdf"), base, QStringLiteral("C")});
        pdf = dir.filePath(output == QLatin1String("printed paper") ? QStringLiteral("folioview_art.pdf")
                                                                    : QStringLiteral("folioview.pdf"));
    } else {
        QFile info(dir.filePath(QStringLiteral(".production_info")));
        if (!info.open(QIODevice::WriteOnly))
            return QString();
        info.write("ab1234:2016-01-04:2016-03-05:E12:x:y:10.1/doi-text");
        info.close();
        batchRun::of(folder.path(), {QStringLiteral("-acceptedpdf"), base});
        pdf = dir.filePath(QStringLiteral("ab1234a.pdf"));
    }
    return marked ? printedLines(pdf) : programOutput(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
}

// R and wR are labelled by the CIF's own refinement basis and threshold, and
// S is read under each name the core dictionary gives it, in every output.
void PaperOutputsTest::refinementLabels_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("cif");
    QTest::addColumn<QString>("r");
    QTest::addColumn<QString>("wrValue");
    QTest::addColumn<QString>("fit");
    const QString shared = testrunner::sharedFixtures(QStringLiteral("cif"));
    for (const QString &output : outputs) {
        const QByteArray name = output.toLatin1();
        QTest::newRow(name + ": ours, on F, I > 3sigma(I), S under _obs") << output << ownFixture() << "R[I > 3σ(I)]"
                                                                          << "0.036"
                                                                          << "1.44";
        if (shared.isEmpty())
            continue;
        QTest::newRow(name + ": 7000063, on F, I>3.00u(I)") << output << shared + "/7000063.cif"
                                                            << "R[I > 3σ(I)]"
                                                            << "0.063"
                                                            << "1.08";
        QTest::newRow(name + ": 7105573, on F, I>2/s(I)") << output << shared + "/7105573-no-Z.cif"
                                                          << "R[I > 2σ(I)]"
                                                          << "0.02"
                                                          << "1.23";
    }
}

void PaperOutputsTest::refinementLabels()
{
    QFETCH(QString, output);
    QFETCH(QString, cif);
    QFETCH(QString, r);
    QFETCH(QString, wrValue);
    QFETCH(QString, fit);
    const QString text = outputText(output, cif).simplified();
    QVERIFY2(text.contains(r), qPrintable(text.right(3000)));
    QVERIFY(!text.contains(QLatin1String("σ(F2)")) && !text.contains(QLatin1String("wR(F2)")));
    // The comparison table gives the three values in one cell under one
    // heading; the other tables give a line to each.
    if (output.endsWith(QLatin1String("full paper"))) {
        QVERIFY2(text.contains(r + QStringLiteral(", wR(F), S")), qPrintable(text.right(3000)));
        QVERIFY(text.contains(wrValue + QStringLiteral(", ") + fit));
    } else {
        QVERIFY2(text.contains(QStringLiteral("wR(F) = ") + wrValue), qPrintable(text.right(3000)));
        QVERIFY(text.contains(QStringLiteral("S = ") + fit));
    }
}

// A value the CIF leaves out or gives as "?" is one thing in every output:
// the editable preprint asks for it with "?", the HTML preprint and the
// printed papers show no "?" at all. "none" is a value: "None".
void PaperOutputsTest::unknownValues_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<bool>("asked");
    for (const QString &output : outputs)
        QTest::newRow(output.toLatin1()) << output << output.startsWith(QLatin1String("preprint pane"));
}

void PaperOutputsTest::unknownValues()
{
    QFETCH(QString, output);
    QFETCH(bool, asked);
    QFile own(ownFixture());
    QVERIFY(own.open(QIODevice::ReadOnly));
    QString cif = QString::fromUtf8(own.readAll());
    // No threshold, no residual density, no wavelength; the restraints are
    // not given at all already.
    cif.remove(QRegExp("_reflns_threshold_expression[^\\n]*\\n|_refine_diff_density_m..[^\\n]*\\n|"
                       "_diffrn_radiation_wavelength[^\\n]*\\n"));
    QTemporaryDir source;
    const QString path = QDir(source.path()).filePath(QStringLiteral("unknown.cif"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(cif.toUtf8());
    }
    QString text = outputText(output, path);
    QVERIFY2(!text.isEmpty(), qPrintable(output));
    // The copy of the CIF that a page carries for its scripts is no text a
    // reader sees.
    text.remove(QRegExp("loop_.*$"));
    QCOMPARE(text.contains('?'), asked);
    QVERIFY(!text.contains(QLatin1String("Absorption correction \u2013")));
    if (output.endsWith(QLatin1String("full paper")) || output == QLatin1String("static HTML preprint"))
        QVERIFY2(text.simplified().contains(QLatin1String("Absorption correction None")), qPrintable(text));
}

// A disordered structure's geometry loops mark the atoms of each part
// ("N1^a"): each label is set as its own CIF text, its superscript ending
// with it, and no label reaches the page through an anchor of its table.
// The printed papers, whose text holds no superscripts, show the labels
// and nothing of the anchors.
void PaperOutputsTest::geometryLabels_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<QStringList>("shown");
    const QStringList marked{"N1^a^\u2014H1^a^\u00b7\u00b7\u00b7Cl1^i^", "C3^a^\u2014H3B^a^\u00b7\u00b7\u00b7O1"};
    const QStringList plain{"N1a\u2014H1a\u00b7\u00b7\u00b7Cl1i", "C<4>\u2014C&5"};
    for (const QString &output : outputs + QStringList{"print preview"}) {
        const bool pdf = output == QLatin1String("printed paper") || output == QLatin1String("accepted PDF");
        QTest::newRow(output.toLatin1()) << output << (pdf ? plain : marked);
    }
}

void PaperOutputsTest::geometryLabels()
{
    QFETCH(QString, output);
    QFETCH(QStringList, shown);
    const QString cif = testrunner::ownFixture(QStringLiteral("app/partlabels.cif"));
    QString text = outputText(output, cif, true);
    QVERIFY2(!text.isEmpty(), qPrintable(output));
    text.remove(QRegExp("loop_.*$"));
    for (const QString &cell : shown)
        QVERIFY2(text.contains(cell), qPrintable(cell + "\n" + text));
    QVERIFY2(!text.contains(QLatin1String("_555")) && !text.contains(QLatin1String("_655")), qPrintable(text));
    QVERIFY2(!text.contains(QLatin1String("\">")), qPrintable(text));
}

// The interactive page names every row of its geometry tables, and every
// atom site, by the labels as the CIF writes them, whatever they hold: the
// page's scripts find the rows by these names.
void PaperOutputsTest::anchorNamesAsRead()
{
    QTemporaryDir run;
    QVERIFY(QFile::copy(testrunner::ownFixture(QStringLiteral("app/partlabels.cif")),
                        QDir(run.path()).filePath(QStringLiteral("ab1234.cif"))));
    parsedPage page(QString::fromUtf8(
        batchRun::of(run.path(), {QStringLiteral("-htmcoX"), QStringLiteral("ab1234.cif"), QStringLiteral("C")}).out));
    QStringList names = page.evaluate(QStringLiteral("Array.prototype.map.call(document.querySelectorAll('a[name]'), "
                                                     "function (a) { return a.getAttribute('name'); })"))
                            .toStringList()
                            .filter(QRegExp("^0_(bonds|contacts|angles|torsions|hinteractions|site)_"));
    names.removeDuplicates();
    names.sort();
    QStringList expected{"0_bonds_0 N1^a_1_555 C3^a_1_555",
                         "0_bonds_1 N1'^b_1_555 H1'^b_2_655",
                         "0_bonds_2 C<4>_1_555 C&5_1_555",
                         "0_bonds_3 O2\"_1_555 C6~b~_1_555",
                         "0_contacts_0 N1^a_1_555 Cl1_2_655",
                         "0_contacts_1 O2\"_1_555 C7^c_1_555",
                         "0_angles_0 C3^a_1_555 N1^a_1_555 H1^a_1_555",
                         "0_angles_1 C&5_1_555 C<4>_1_555 C6~b~_1_555",
                         "0_torsions_0 H3B^a_1_555 C3^a_1_555 N1^a_1_555 H1^a_1_555",
                         "0_torsions_1 O2\"_1_555 C6~b~_1_555 C7^c_1_555 O1_1_555",
                         "0_hinteractions_0 N1^a_1_555 H1^a_1_555 Cl1_2_655",
                         "0_hinteractions_1 N1'^b_1_555 H1'^b_1_555 Cl1_2_655",
                         "0_hinteractions_2 C3^a_1_555 H3B^a_1_555 O1_1_555",
                         "0_hinteractions_3 C<4>_1_555 H3B_1_555 O2\"_1_555"};
    for (const char *site :
         {"Cl1", "O1", "N1", "N1'", "C3", "C<4>", "C&5", "O2\"", "C6~b~", "C7^c", "H1", "H1'", "H3B"})
        expected << QStringLiteral("0_site_") + QLatin1String(site);
    expected.sort();
    QCOMPARE(names, expected);
}

// Two phases of a powder CIF, listed by the overall block before them: the
// first has a bond and an angle with a symmetry code, the second only a
// bond. The second shows its bond and nothing of the first's angle, neither
// the value nor its code resolved through the second's own operations.
void PaperOutputsTest::phaseShowsItsOwnGeometry_data()
{
    QTest::addColumn<QString>("output");
    for (const char *output : {"preprint pane, supporting information", "static HTML preprint", "interactive page",
                               "printed paper with its supporting information", "reference-check page"})
        QTest::newRow(output) << QString::fromLatin1(output);
}

void PaperOutputsTest::phaseShowsItsOwnGeometry()
{
    QFETCH(QString, output);
    QString text = outputText(output, testrunner::ownFixture(QStringLiteral("app/powderphases.cif")));
    QVERIFY2(!text.isEmpty(), qPrintable(output));
    text.remove(QRegExp("loop_.*$"));
    text = text.simplified();
    QVERIFY2(text.contains(QLatin1String("2.2626 (3)")), qPrintable(text));
    QVERIFY2(text.contains(QLatin1String("1.701 (2)")), qPrintable(text));
    QCOMPARE(text.count(QLatin1String("111.11 (5)")), 1);
    QCOMPARE(text.count(QLatin1String("Symmetry code")), 1);
    // The first phase's code through its own operation, and never through
    // the second's.
    QCOMPARE(text.count(QRegExp(QStringLiteral("[\u2212-]x\\s*\\+\\s*1,\\s*[\u2212-]y\\s*\\+\\s*1,"))), 1);
    QVERIFY2(QRegExp(QStringLiteral("z\\s*\\+\\s*1,\\s*x\\s*\\+\\s*1,\\s*y\\s*\\+\\s*1")).indexIn(text) == -1,
             qPrintable(text));
}

KESTROW_TEST(PaperOutputsTest)
#include "paperoutputstest.moc"
