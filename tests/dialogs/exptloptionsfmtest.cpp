/*
 * Builds comparison tables from small CIF texts, opens the options dialog that belongs to them and
 * works its page by script. The order matters: a mode 0 getDataCompareTable writes the page,
 * exptlOptionsDialog then gives the dialog, and scripts can run once the page is loaded. What the
 * page sends back is read from the exptlOptionsDone signal.
 */
#include "dialogs/exptloptionsfm.h"

#include "common/cifblock.h"
#include "paper/cifzunaexptl.h"
#include "testrunner.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>
#include <QWebElement>
#include <QWebFrame>
#include <QWebPage>
#include <QWebSettings>
#include <QWebView>

namespace
{

// The name goes in unchanged, so it must not contain a blank, which would end the block name in
// the CIF. A block without these items, such as "text" in applySendsPageOrder, is not offered by
// the page.
QString structureBlock(const QString &name, const QString &temperature)
{
    return "data_" + name + "\n_chemical_formula_sum 'C H4'\n_cell_measurement_temperature " + temperature +
           "\n_exptl_crystal_F_000 376\nloop_\n_atom_site_label\n_atom_site_fract_x\nC1 0.1\n";
}

// The comparison-table layer over a CIF, as the main window holds it.
struct Layer {
    explicit Layer(const QString &text)
    {
        document.setPlainText(text);
        exptl.setTextEdit(&document);
        // The blocks are read last, after the layer has been given a document that already holds
        // the text.
        exptl.datablocks = exptl.getDatablocks();
    }
    // Members are destroyed in reverse order, so exptl goes first, while the document and the
    // owner it was given still exist.
    QWidget owner;
    QTextDocument document;
    cifZunaExptl exptl{&owner};
};

// The dialog of the layer's latest mode 0 build, its page loaded.
exptlOptionsFm *loadedDialog(cifZunaExptl *exptl)
{
    auto *dialog = static_cast<exptlOptionsFm *>(exptl->exptlOptionsDialog());
    // Before the first mode 0 build there is no dialog; the null is passed on for the caller's
    // QVERIFY.
    if (!dialog)
        return nullptr;
    QWebFrame *frame = dialog->view()->page()->mainFrame();
    // If the page is already there, loadFinished will not come again and waiting for it would use
    // up the whole guard time.
    if (!frame->findFirstElement("#supitemlist").isNull())
        return dialog;
    QSignalSpy loaded(dialog->view()->page(), &QWebPage::loadFinished);
    loaded.wait(testwaits::guardMs);
    return dialog;
}

QVariant run(exptlOptionsFm *dialog, const QString &script)
{
    return dialog->view()->page()->mainFrame()->evaluateJavaScript(script);
}

// Takes the first input element of the page to be Apply; an input placed ahead of it would be
// clicked instead.
const QString clickApply = "document.getElementsByTagName('input')[0].click();";

} // namespace

class ExptlOptionsFmTest : public QObject
{
    Q_OBJECT

private slots:
    void noDialogBeforeFirstBuild();
    void applySendsPageOrder();
    void singleStructureSendsHiddenValues();
    void hostileNamesStayText();
    void ownSettingsOnly();
    void deletedWhenClosed();
};

void ExptlOptionsFmTest::noDialogBeforeFirstBuild()
{
    Layer layer(structureBlock("a", "100") + structureBlock("b", "200"));
    QVERIFY(!layer.exptl.exptlOptionsDialog());
    layer.exptl.getDataCompareTable(2, {}, "", {}, 0, -1);
    QVERIFY(!layer.exptl.exptlOptionsDialog()); // only the editable preprint's table writes the page
}

void ExptlOptionsFmTest::applySendsPageOrder()
{
    Layer layer(structureBlock("A", "100") + "data_text\n_journal_name x\n" + structureBlock("B", "200") +
                structureBlock("C", "300"));
    // The choice names C before A, against their order in the CIF, and leaves B out, so the page
    // has to show both an order of its own and an excluded block.
    layer.exptl.getDataCompareTable(0, {"C", "A"}, "Temperature", {"F000"}, 5, 1);
    exptlOptionsFm *dialog = loadedDialog(&layer.exptl);
    QVERIFY(dialog);
    QVERIFY(!dialog->isVisible());
    const QString page = layer.exptl.exptlOptionsPage;
    // Chosen blocks come first in the chosen order, and the ones left out follow them: C, A, then
    // B.
    QVERIFY(page.indexOf("id=\"C\" class=\"includeblock\"") < page.indexOf("id=\"A\" class=\"includeblock\""));
    QVERIFY(page.indexOf("id=\"A\"") < page.indexOf("id=\"B\" class=\"excludeblock\""));
    QVERIFY(!page.contains("id=\"text\""));
    QVERIFY(page.contains("<option value=\"5\" selected >5</option>"));

    // Include B by its tick, then move it up above A.
    run(dialog, "document.getElementById('B').getElementsByTagName('img')[0].click();"
                "document.getElementById('B').getElementsByTagName('img')[1].click();");
    // The spy is set after the tick and the move and before Apply, so it counts what Apply sends.
    QSignalSpy done(dialog, &exptlOptionsFm::exptlOptionsDone);
    run(dialog, clickApply);
    QCOMPARE(done.count(), 1);
    // The options come in the order of the build's arguments after the mode: block names, key,
    // list, then the two numbers.
    const QList<QVariant> options = done.first();
    // The page began as C, A, B; with B included and moved up one place it reads C, B, A.
    QCOMPARE(options.at(0).toStringList(), (QStringList{"C", "B", "A"}));
    QCOMPARE(options.at(1).toString(), QString("Temperature"));
    QCOMPARE(options.at(2).toStringList(), QStringList{"F000"});
    QCOMPARE(options.at(3).toInt(), 5);
    QCOMPARE(options.at(4).toInt(), 1);
}

void ExptlOptionsFmTest::singleStructureSendsHiddenValues()
{
    Layer layer(structureBlock("only", "100"));
    // No blocks and no key are given, so the values sent must be filled in by the layer: the only
    // block, and Datablock_name as the key.
    layer.exptl.getDataCompareTable(0, {}, "", {}, 9, 1);
    exptlOptionsFm *dialog = loadedDialog(&layer.exptl);
    QVERIFY(dialog);
    // The block list is hidden but still part of the page, which is how Apply can send the name
    // "only" with nothing on view to choose.
    QVERIFY(layer.exptl.exptlOptionsPage.contains("<div style=\"display:none\" id=\"cifblocklist\">"));
    QSignalSpy done(dialog, &exptlOptionsFm::exptlOptionsDone);
    run(dialog, clickApply);
    QCOMPARE(done.count(), 1);
    QCOMPARE(done.first().at(0).toStringList(), QStringList{"only"});
    QCOMPARE(done.first().at(1).toString(), QString("Datablock_name"));
    QCOMPARE(done.first().at(3).toInt(), 2); // 10 columns is no choice of the page
    QCOMPARE(done.first().at(4).toInt(), 0); // one structure: no headnotes
}

void ExptlOptionsFmTest::hostileNamesStayText()
{
    // Block names and stored keys that would end an attribute or a script
    // and call the program on their own.
    const QString quote = "q\"><img/src=none/onerror=Kestrow.optionsDone('evil','','','2','0')>";
    const QString script = "s</script><script>Kestrow.optionsDone('evil','','','2','0')</script>";
    const QString key = "k\"><script>Kestrow.optionsDone('evil','','','2','0')</script>";
    // Both names are free of blanks, with a slash in the img tag instead, so that each is read
    // from the CIF as one whole block name.
    Layer layer(structureBlock(quote, "100") + structureBlock(script, "200"));
    layer.exptl.getDataCompareTable(0, {}, key, {}, 4, 0);
    QVERIFY(!layer.exptl.exptlOptionsPage.contains("<script"));
    QVERIFY(!layer.exptl.exptlOptionsPage.contains("<img/src"));
    // loadedDialog is not used here: the spy has to be in place before the page loads, or a call
    // made during loading would go unseen.
    auto *dialog = static_cast<exptlOptionsFm *>(layer.exptl.exptlOptionsDialog());
    QVERIFY(dialog);
    QSignalSpy done(dialog, &exptlOptionsFm::exptlOptionsDone);
    // Runs the event loop for a while, so that the page can load and anything it would start on
    // its own has the time to do so.
    QTest::qWait(100);
    QCOMPARE(done.count(), 0);
    run(dialog, clickApply);
    QCOMPARE(done.count(), 1);
    // The names come back character for character: the escaping in the page is undone when the
    // page is parsed and does not reach the options.
    QCOMPARE(done.first().at(0).toStringList(), (QStringList{quote, script}));
}

void ExptlOptionsFmTest::ownSettingsOnly()
{
    exptlOptionsFm dialog("<html><body></body></html>", nullptr);
    QWebSettings *global = QWebSettings::globalSettings();
    // The global settings are shared by all web views of the program, so what this dialog needs
    // must be set on its own view. The test looks after the dialog is made, when a change to the
    // global ones would show.
    QVERIFY(!global->testAttribute(QWebSettings::LocalContentCanAccessRemoteUrls));
    QVERIFY(dialog.view()->settings()->testAttribute(QWebSettings::JavascriptEnabled));
    QCOMPARE(dialog.windowTitle(), QString("Kestrow - options"));
}

void ExptlOptionsFmTest::deletedWhenClosed()
{
    Layer layer(structureBlock("a", "100") + structureBlock("b", "200"));
    layer.exptl.getDataCompareTable(0, {}, "", {}, 0, -1);
    // A QPointer turns null when its object is destroyed, so it can be tested after the dialog is
    // gone; a plain pointer could not.
    QPointer<exptlOptionsFm> first = loadedDialog(&layer.exptl);
    QVERIFY(first);
    QSignalSpy done(first.data(), &exptlOptionsFm::exptlOptionsDone);
    run(first, clickApply);
    QCOMPARE(done.count(), 1);
    // A deferred delete is carried out by the event loop, which does not run between these lines,
    // so the pending one is delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(first.isNull());
    // The next opening makes it again from the latest page.
    auto *second = static_cast<exptlOptionsFm *>(layer.exptl.exptlOptionsDialog());
    QVERIFY(second);
    QVERIFY(!second->isVisible());
}

KESTROW_TEST(ExptlOptionsFmTest)
#include "exptloptionsfmtest.moc"
