#include "app/cifedit.h"
#include "dialogs/ciftextedit.h"
#include "dialogs/exptloptionsfm.h"
#include "dialogs/htmtextedit.h"

#include "preprintpanes.h"
#include "testrunner.h"
#include "windowfixture.h"

#include <QPoint>
#include <QTest>
#include <QTextBlock>
#include <QTextFrame>
#include <QTimer>

using namespace preprintPanes;

namespace
{

// The number of connections to the options dialog's signal.
class optionsReceivers : public exptlOptionsFm
{
public:
    static int count(exptlOptionsFm *form)
    {
        return static_cast<optionsReceivers *>(form)->receivers(
            SIGNAL(exptlOptionsDone(QStringList, QString, QStringList, int, int)));
    }
};

QString comparisonText(cifedit *window)
{
    return frameText(window, window->datablocks.at(1).exptlFrame);
}

// The link targets in the comparison table's frame.
QStringList comparisonLinks(cifedit *window)
{
    QStringList links;
    QTextFrame *frame = window->datablocks.at(1).exptlFrame;
    for (QTextBlock block = window->textEditV->document()->findBlock(frame->firstPosition());
         block.isValid() && block.position() < frame->lastPosition(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QString href = it.fragment().charFormat().anchorHref();
            if (!href.isEmpty() && !links.contains(href))
                links.append(href);
        }
    }
    return links;
}

} // namespace

// The experimental table of several structures in the preprint: the
// comparison table with its labels, its R row for a refinement on F and its
// program line, and its options dialog, whose Apply rebuilds it.
class CifeditCompareTableTest : public QObject
{
    Q_OBJECT

private slots:
    void preprintShowsTheComparisonTable_data();
    void preprintShowsTheComparisonTable();
    void optionsRebuildTheTable();
};

void CifeditCompareTableTest::preprintShowsTheComparisonTable_data()
{
    QTest::addColumn<QString>("mode");
    for (const char *mode : {"CE", "CB", "EE", "EX"})
        QTest::newRow(mode) << QString::fromLatin1(mode);
}

void CifeditCompareTableTest::preprintShowsTheComparisonTable()
{
    QFETCH(QString, mode);
    windowFixture fixture;
    cifedit *window = fixture.open(testrunner::ownFixture(QStringLiteral("preprint/compare.cif")));
    window->buildCPreprint(mode, QString());
    QVERIFY(window->datablocks.size() == 3 && window->datablocks.at(1).exptlFrame);
    const QString table = comparisonText(window);
    for (const QString &shown :
         {QStringLiteral("Experimental details"), QStringLiteral("Crystal data"), QStringLiteral("(I)"),
          QStringLiteral("(II)"), QStringLiteral("Mr"), QStringLiteral("Crystal system, space group"),
          QStringLiteral("Monoclinic, P21/c"), QStringLiteral("Orthorhombic, P212121"),
          QStringLiteral("R[I > 3\u03C3(I)], wR(F), S"), QStringLiteral("0.031, 0.041, 1.52"),
          QStringLiteral("Computer programs: JANA2006")})
        QVERIFY2(table.contains(shown), qPrintable(shown + QStringLiteral(" in:\n") + table));
    QVERIFY(!table.contains(QLatin1String("not available yet")));
    QVERIFY(!table.contains(QLatin1String("<sub>")) && !table.contains(QLatin1String("~")));
    // A build reads the stored options and adds none to the CIF.
    QVERIFY(!window->textEdit->toPlainText().contains(QLatin1String("_kestrow_info_exptl_table")));
}

void CifeditCompareTableTest::optionsRebuildTheTable()
{
    windowFixture fixture;
    cifedit *window = fixture.open(testrunner::ownFixture(QStringLiteral("preprint/compare.cif")));
    window->buildCPreprint(QStringLiteral("C"), QString());
    window->textEditV_anchorClicked(QPoint(), QStringLiteral("exptlOptionsAction 1"));
    QVERIFY(!window->exptlOptionsDialog()); // no comparison table, no options

    window->buildCPreprint(QStringLiteral("CE"), QString());
    QVERIFY(comparisonText(window).indexOf(QLatin1String("(I)")) <
            comparisonText(window).indexOf(QLatin1String("(II)")));
    window->textEditV_anchorClicked(QPoint(), QStringLiteral("exptlOptionsAction 1"));
    window->textEditV_anchorClicked(QPoint(), QStringLiteral("exptlOptionsAction 1"));
    auto *form = static_cast<exptlOptionsFm *>(window->exptlOptionsDialog());
    QVERIFY(form && form->isVisible());
    QCOMPARE(optionsReceivers::count(form), 1);

    // Apply with the blocks in the other order. The builder lets events run:
    // meanwhile a timed update takes the comparison view's path.
    // A batch run's flag outlives the rebuild.
    bool comparisonViewWhileBuilding = false;
    bool batchWhileBuilding = false;
    QTimer::singleShot(0, window, [&]() {
        comparisonViewWhileBuilding = window->comparisonTableView;
        batchWhileBuilding = window->batchMode;
    });
    window->batchMode = true;
    form->optionsDone(QStringLiteral("II I "), QStringLiteral("Datablock_name"), QString(), QStringLiteral("3"),
                      QStringLiteral("0"));
    QVERIFY(comparisonViewWhileBuilding && batchWhileBuilding);
    QVERIFY(window->batchMode);
    window->batchMode = false;
    QVERIFY(!window->comparisonTableView);
    QVERIFY(!window->preprintBusy);
    const QString table = comparisonText(window);
    QVERIFY2(table.indexOf(QLatin1String("(II)")) < table.indexOf(QLatin1String("(I)")), qPrintable(table));
    // The rewritten table is numbered again, with its options link.
    QVERIFY2(table.trimmed().startsWith(QLatin1String("Table 1 Experimental details")), qPrintable(table));
    QVERIFY2(comparisonLinks(window).contains(QStringLiteral("exptlOptionsAction 1")),
             qPrintable(comparisonLinks(window).join(QLatin1Char(' '))));
    // The applied options are kept in the CIF.
    QVERIFY(window->textEdit->toPlainText().contains(QLatin1String("_kestrow_info_exptl_table_max_cols 3")));
}

KESTROW_TEST(CifeditCompareTableTest)
#include "cifeditcomparetabletest.moc"
