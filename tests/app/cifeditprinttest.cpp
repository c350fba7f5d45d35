#include "app/cifedit.h"
#include "dialogs/htmtextedit.h"
#include "print/trovhtmx.h"

#include "testrunner.h"
#include "windowfixture.h"

#include <QAction>
#include <QProcess>
#include <QTest>
#include <QTextDocument>

// The preprint's Print command opens the print preview of the preprint.
class CifeditPrintTest : public QObject
{
    Q_OBJECT

private slots:
    void printOpensThePreview();
    void generalPreprintPdfShowsSymbols_data();
    void generalPreprintPdfShowsSymbols();
};

void CifeditPrintTest::printOpensThePreview()
{
    windowFixture fixture;
    const QString path = fixture.file(QStringLiteral("paper.cif"), "data_paper\n_cell_length_a 5.0\n");
    cifedit *window = fixture.open(path);
    QVERIFY(window->findChildren<trovHtmX *>().isEmpty());
    window->printPreprintAction->trigger();
    const QList<trovHtmX *> previews = window->findChildren<trovHtmX *>();
    QCOMPARE(previews.size(), 1);
    trovHtmX *preview = previews.first();
    QVERIFY(preview->isVisible());
    QVERIFY(!preview->isModal());
    QVERIFY(preview->basePath.endsWith(QLatin1String("/paper")));
    QCOMPARE(preview->runningFoot, QStringLiteral("paper.cif"));
    QCOMPARE(preview->oneColumnDocs.first()->toPlainText(), window->textEditV->document()->toPlainText());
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
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"),
                    {fixture.folder.path() + QStringLiteral("/paper_papsup.pdf"), QStringLiteral("-")});
    QVERIFY(pdftotext.waitForFinished(30000));
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
    // Dx = 1.456 Mg m-3, Mo K-alpha radiation, lambda = 0.71073, mu = 0.12 mm-1,
    // h = -12 (an arrow picture) 11, Delta-rho min = -0.61.
    for (const QString &shown : {QStringLiteral("Mg m\u22123"), QStringLiteral("K\u03B1 radiation, \u03BB = 0.71073"),
                                 QStringLiteral("mm\u22121"), QStringLiteral("h = \u221212"),
                                 QStringLiteral("\u0394\u03C1"), QStringLiteral("\u22120.61")})
        QVERIFY2(text.contains(shown), qPrintable(shown + QStringLiteral(" in:\n") + text));
}

KESTROW_TEST(CifeditPrintTest)
#include "cifeditprinttest.moc"
