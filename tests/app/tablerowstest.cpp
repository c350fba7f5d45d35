#include "app/cifedit.h"
#include "app/tablerows.h"
#include "app/geometryslices.h"
#include "convert/chthreadm.h"
#include "dialogs/ciftextedit.h"
#include "dialogs/htmtextedit.h"

#include "preprintpanes.h"
#include "testrunner.h"
#include "windowfixture.h"

#include <QPointer>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>

namespace
{

// A coordinate table as the preprint writes one: a heading row, then a row
// for each atom, and a footnote table after it.
QString coordinateHtml(int atoms, int changedAtom = -1, const QString &changedX = QString())
{
    QString html = QStringLiteral("<p><b>Table 1</b> Coordinates<table width=\"100%\" cellpadding=\"5\">"
                                  "<tr><td><i>Atom</i></td><td><i>x</i></td><td><i>y</i></td></tr>");
    for (int atom = 1; atom <= atoms; ++atom)
        html += QStringLiteral("<tr><td>C%1</td><td align=\"right\">%2</td><td>0.2%1 (3)</td></tr>")
                    .arg(atom)
                    .arg(atom == changedAtom ? changedX : QStringLiteral("0.1%1 (2)").arg(atom));
    return html + QStringLiteral("</table><table><tr><td>Footnote.</td></tr></table></p>");
}

QString plainText(const QTextDocument &document)
{
    return document.toPlainText();
}

// The row of atom C60 in the CIF written by smallCif.
const QByteArray atomRow = "C60 C 0.1060(2)";

// One structure with a coordinate table of fewer rows than are cut into
// several tables, formatted already so that builds leave its text alone.
QByteArray smallCif()
{
    QByteArray text = "data_t\n" + preprintPanes::formattedRecord() + "_cell_length_a 5.0\n" +
                      "loop_\n_atom_site_label\n_atom_site_type_symbol\n_atom_site_fract_x\n_atom_site_fract_y\n"
                      "_atom_site_fract_z\n_atom_site_U_iso_or_equiv\n";
    for (int atom = 1; atom <= 120; ++atom)
        text += "C" + QByteArray::number(atom) + " C 0." + QByteArray::number(1000 + atom) + "(2) 0." +
                QByteArray::number(2000 + atom) + "(3) 0." + QByteArray::number(3000 + atom) + "(2) 0.0213(4)\n";
    return text + "loop_\n_geom_bond_atom_site_label_1\n_geom_bond_atom_site_label_2\n_geom_bond_distance\n"
                  "_geom_bond_publ_flag\nC1 C2 1.512(3) yes\nC2 C3 1.522(3) yes\n";
}

bool workersDone(cifedit *window)
{
    for (chThreadm *worker : window->frameWorkers) {
        if (worker->isRunning())
            return false;
    }
    QCoreApplication::processEvents();
    return true;
}

} // namespace

class TableRowsTest : public QObject
{
    Q_OBJECT

private slots:
    void rewrite_data();
    void rewrite();
    void keyInACoordinateRow();
};

void TableRowsTest::rewrite_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("edited"); // typed into the frame after it was written, or empty
    QTest::addColumn<bool>("inPlace");

    const QString written = coordinateHtml(60);
    QTest::newRow("nothing changed") << written << "" << true;
    QTest::newRow("one value") << coordinateHtml(60, 30, QStringLiteral("0.9999 (9)")) << "" << true;
    QTest::newRow("one value, with markup") << coordinateHtml(60, 1, QStringLiteral("<i>0.5</i> (1)")) << "" << true;
    QString many = written;
    for (int atom = 1; atom <= 17; ++atom)
        many.replace(QStringLiteral(">0.1%1 (2)<").arg(atom), QStringLiteral(">0.7%1 (2)<").arg(atom));
    QTest::newRow("more rows than rewritten one by one") << many << "" << false;
    QTest::newRow("a row more") << coordinateHtml(61) << "" << false;
    QTest::newRow("another heading") << QString(written).replace(QLatin1String("Coordinates"), QLatin1String("Sites"))
                                     << "" << false;
    QTest::newRow("a cell more") << QString(written).replace(QLatin1String("<td>C7</td>"),
                                                             QLatin1String("<td>C7</td><td>x</td>"))
                                 << "" << false;
    // The frame no longer shows what was written: the whole is written.
    QTest::newRow("frame edited meanwhile") << coordinateHtml(60, 30, QStringLiteral("0.9999 (9)")) << "C12x" << false;
}

// A frame's new HTML that differs in a few rows of the same tables is
// written by rewriting those rows, and then reads as the HTML written whole;
// any other is refused, and the frame forgotten.
void TableRowsTest::rewrite()
{
    QFETCH(QString, html);
    QFETCH(QString, edited);
    QFETCH(bool, inPlace);
    QTextDocument document;
    bool guard = false;
    tableRows rows(&guard);
    QTextFrame *frame = QTextCursor(&document).insertFrame(QTextFrameFormat());
    const QString written = coordinateHtml(60);
    QTextCursor(frame->firstCursorPosition()).insertFragment(QTextDocumentFragment::fromHtml(written));
    rows.written(frame, written);
    const QPointer<QTextFrame> table = frame->childFrames().value(0);
    if (!edited.isEmpty()) {
        QTextCursor cursor = document.find(QStringLiteral("C12"));
        cursor.insertText(edited);
    }

    QCOMPARE(rows.rewrite(frame, html), inPlace);
    QVERIFY(!guard);
    if (!inPlace) {
        // Forgotten: the next text is written whole too.
        QVERIFY(!rows.rewrite(frame, written));
        return;
    }
    QVERIFY2(table && frame->childFrames().value(0) == table, "the table stays, its rows rewritten");
    QTextDocument whole;
    QTextCursor(QTextCursor(&whole).insertFrame(QTextFrameFormat())->firstCursorPosition())
        .insertFragment(QTextDocumentFragment::fromHtml(html));
    QCOMPARE(plainText(document), plainText(whole));
    // The rows rewritten are what the next text is compared with.
    QVERIFY(rows.rewrite(frame, written));
    QCOMPARE(frame->childFrames().value(0), table.data());
}

// A key typed into an atom site of a coordinate table written whole
// rewrites that row in its table, and the frame reads as a new build makes it.
void TableRowsTest::keyInACoordinateRow()
{
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("t.cif"), smallCif()));
    window->buildCPreprint(QStringLiteral("C+"), QString());
    QTRY_VERIFY(workersDone(window));
    QTextFrame *frame = nullptr;
    for (const Cifblock &block : qAsConst(window->datablocks)) {
        if (block.name == QLatin1String("t"))
            frame = block.geomFrame;
    }
    QVERIFY(frame);
    const auto type = [window](const QString &before, const QString &after) {
        const int start = window->textEdit->toPlainText().indexOf(before);
        QVERIFY(start > 0);
        QTextCursor item(window->textEdit->document());
        item.setPosition(start);
        item.setPosition(start + before.size(), QTextCursor::KeepAnchor);
        item.insertText(after);
        window->textEdit->setTextCursor(item);
        window->updatePreprintC(1);
        QTRY_VERIFY(workersDone(window));
    };
    // The first update after the build writes the table whole; from then on
    // a key rewrites its row.
    type(QString::fromLatin1(atomRow), QStringLiteral("C60 C 0.1061(2)"));
    const QPointer<QTextFrame> table = frame->childFrames().value(0);
    QVERIFY(table);
    type(QStringLiteral("C60 C 0.1061(2)"), QStringLiteral("C60 C 0.1777(2)"));
    QVERIFY2(table && frame->childFrames().value(0) == table, "the row is rewritten in its table");
    // The table's later rows wait to be written until the pane comes to
    // them, or until the frame is read whole.
    window->geometryTables->completeFrame(frame);
    const QString updated = preprintPanes::frameText(window, frame);
    QVERIFY(updated.contains(QStringLiteral("0.1777 (2)")));

    window->buildCPreprint(QStringLiteral("C+"), QString());
    QTRY_VERIFY(workersDone(window));
    for (const Cifblock &block : qAsConst(window->datablocks)) {
        if (block.name == QLatin1String("t")) {
            window->geometryTables->completeFrame(block.geomFrame);
            QCOMPARE(updated, preprintPanes::frameText(window, block.geomFrame));
        }
    }
}

KESTROW_TEST(TableRowsTest)
#include "tablerowstest.moc"
