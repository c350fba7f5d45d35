#include "app/cifedit.h"
#include "dialogs/htmtextedit.h"
#include "print/trovhtmx.h"

#include "testrunner.h"
#include "windowfixture.h"

#include <QAction>
#include <QTest>
#include <QTextDocument>

// The preprint's Print command opens the print preview of the preprint.
class CifeditPrintTest : public QObject
{
    Q_OBJECT

private slots:
    void printOpensThePreview();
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
    // Its HTML export is the journal's page of the paper.
    QVERIFY(preview->htmlExportText.startsWith(QLatin1String("<!DOCTYPE html PUBLIC")));
    QVERIFY(preview->htmlExportText.contains(QLatin1String("<div class=\"datablock999\">")));
}

KESTROW_TEST(CifeditPrintTest)
#include "cifeditprinttest.moc"
