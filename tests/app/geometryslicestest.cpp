#include "app/cifedit.h"
#include "app/geometryslices.h"
#include "dialogs/ciftextedit.h"
#include "dialogs/findrepform.h"
#include "dialogs/htmtextedit.h"

#include "filetext.h"
#include "preprintpanes.h"
#include "testrunner.h"
#include "windowfixture.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextTable>

namespace
{

const int atoms = 450;   // a coordinate table of more rows than are written as one table
const int angles = 1000; // two to a row: 500 rows, one more makes a table more

// The angle loop's row number angle, as largeCif writes it: its value's
// uncertainty is its number.
QString angleRow(int angle)
{
    return QStringLiteral("C%1 C%2 C%3 %4.4(%5)")
        .arg(angle % atoms + 1)
        .arg((angle + 1) % atoms + 1)
        .arg((angle + 2) % atoms + 1)
        .arg(90 + angle % 80)
        .arg(angle);
}

// The site-symmetry codes of angle row angle in the CIF with codes: every
// fiftieth row has one on its middle atom, two operations taking turns.
QString angleCodes(int angle)
{
    if (angle % 50 != 0)
        return QStringLiteral(" . . .");
    return angle % 100 == 0 ? QStringLiteral(" . 3_565 .") : QStringLiteral(" . 2_655 .");
}

// One structure, formatted already so that builds leave its text alone,
// with atom-site and angle loops long enough to be cut into several tables;
// every geometry row is flagged for publication, so the paper shows it.
// With codes, the angle rows carry site-symmetry codes, numbered in the
// table's footnote.
QByteArray largeCif(bool codes = false)
{
    QByteArray text = "data_t\n" + preprintPanes::formattedRecord() +
                      "_cell_length_a 5.0\n";
    if (codes)
        text += "loop_\n_space_group_symop_id\n_space_group_symop_operation_xyz\n1 x,y,z\n2 -x,y+1/2,-z+1/2\n"
                "3 -x,-y,-z\n";
    text += "loop_\n_atom_site_label\n_atom_site_type_symbol\n_atom_site_fract_x\n_atom_site_fract_y\n"
            "_atom_site_fract_z\n_atom_site_U_iso_or_equiv\n";
    for (int atom = 1; atom <= atoms; ++atom)
        text += "C" + QByteArray::number(atom) + " C 0." + QByteArray::number(1000 + atom) + "(2) 0." +
                QByteArray::number(2000 + atom) + "(3) 0." + QByteArray::number(3000 + atom) + "(2) 0.0213(4)\n";
    text += "loop_\n_geom_bond_atom_site_label_1\n_geom_bond_atom_site_label_2\n_geom_bond_distance\n"
            "_geom_bond_publ_flag\nC1 C2 1.512(3) yes\nC2 C3 1.522(3) yes\n"
            "loop_\n_geom_angle_atom_site_label_1\n_geom_angle_atom_site_label_2\n_geom_angle_atom_site_label_3\n"
            "_geom_angle\n_geom_angle_publ_flag\n";
    if (codes)
        text += "_geom_angle_site_symmetry_1\n_geom_angle_site_symmetry_2\n_geom_angle_site_symmetry_3\n";
    for (int angle = 1; angle <= angles; ++angle)
        text += angleRow(angle).toLatin1() + " yes" + (codes ? angleCodes(angle).toLatin1() : QByteArray()) + "\n";
    return text;
}

QTextFrame *tableFrame(cifedit *window, const QString &kind)
{
    for (const Cifblock &block : qAsConst(window->datablocks)) {
        if (block.name == QLatin1String("t"))
            return kind == QLatin1String("coordinates") ? block.geomFrame.data() : block.bondFrame.data();
    }
    return nullptr;
}

// Replaces the first occurrence of before in the CIF pane by after and puts
// the cursor on the line of the change, as a user's edit leaves it.
void editCif(cifedit *window, const QString &before, const QString &after)
{
    const int start = window->textEdit->toPlainText().indexOf(before);
    QVERIFY2(start > 0, qPrintable(before));
    QTextCursor item(window->textEdit->document());
    item.setPosition(start);
    item.setPosition(start + before.size(), QTextCursor::KeepAnchor);
    item.insertText(after);
    item.setPosition(start);
    window->textEdit->setTextCursor(item);
}

// Waits until the tables near the view are written, then writes all the
// others, as a read of the whole preprint does; false when the wait did
// not end.
bool allWritten(cifedit *window)
{
    const bool settled = QTest::qWaitFor([window] { return !window->preprintFilling(); }, testwaits::guardMs);
    window->geometryTables->complete();
    return settled && !window->preprintFilling();
}

// Builds the preprint of largeCif in style C, every table written, and adds
// an angle row in the CIF: every table of the angle run after the first then
// waits to be written again.
cifedit *fillingWindow(windowFixture &fixture)
{
    cifedit *window = fixture.open(fixture.file(QStringLiteral("t.cif"), largeCif()));
    window->buildCPreprint(QStringLiteral("C"), QString());
    allWritten(window);
    editCif(window, angleRow(1) + " yes\n", angleRow(1) + " yes\nC7 C8 C9 99.9(9) yes\n");
    window->updatePreprintC(1);
    return window;
}

// Each cell of the frame's tables read by read, row by row, table after
// table.
template <typename Read> QStringList readCells(QTextFrame *frame, Read read)
{
    QStringList cells;
    for (QTextFrame *child : frame->childFrames()) {
        auto *table = qobject_cast<QTextTable *>(child);
        for (int row = 0; table && row < table->rows(); ++row) {
            for (int column = 0; column < table->columns(); ++column)
                cells << read(table->cellAt(row, column));
        }
    }
    return cells;
}

// The text of every cell of the frame's tables: the same for a table and
// the run of tables it was cut into.
QStringList cellTexts(QTextFrame *frame)
{
    return readCells(frame, [](const QTextTableCell &cell) {
        QTextCursor text = cell.firstCursorPosition();
        text.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
        return text.selectedText();
    });
}

// The cells of the frame's tables as cellTexts reads them, each stretch set
// as a superscript, a subscript or in italics marked so.
QStringList cellMarkup(QTextFrame *frame)
{
    return readCells(frame, [](const QTextTableCell &cell) {
        QString marked;
        for (QTextFrame::iterator it = cell.begin(); !it.atEnd(); ++it) {
            for (QTextBlock::iterator part = it.currentBlock().begin(); !part.atEnd(); ++part) {
                const QTextCharFormat format = part.fragment().charFormat();
                QString text = part.fragment().text();
                if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript)
                    text = QStringLiteral("^{") + text + QLatin1Char('}');
                else if (format.verticalAlignment() == QTextCharFormat::AlignSubScript)
                    text = QStringLiteral("_{") + text + QLatin1Char('}');
                if (format.fontItalic())
                    text = QStringLiteral("/{") + text + QLatin1Char('}');
                marked += text;
            }
        }
        return marked;
    });
}

// The table of the frame whose text holds text.
QTextFrame *tableWith(cifedit *window, QTextFrame *frame, const QString &text)
{
    for (QTextFrame *child : frame->childFrames()) {
        if (preprintPanes::frameText(window, child).contains(text))
            return child;
    }
    return nullptr;
}

// Where each column's cells of each table of the frame start, table after
// table.
QList<QVector<qreal>> columnStarts(QTextFrame *frame)
{
    QTextDocument *document = frame->document();
    QList<QVector<qreal>> starts;
    for (QTextFrame *child : frame->childFrames()) {
        auto *table = qobject_cast<QTextTable *>(child);
        QVector<qreal> columns;
        for (int column = 0; table && column < table->columns(); ++column) {
            for (const int row : {0, table->rows() - 1}) {
                const QTextBlock cell = document->findBlock(table->cellAt(row, column).firstPosition());
                columns << document->documentLayout()->blockBoundingRect(cell).x();
            }
        }
        starts << columns;
    }
    return starts;
}

// The last table written of the angle run, which begins with angle 1's row.
QTextFrame *runEnd(cifedit *window, QTextFrame *frame)
{
    QTextFrame *first = tableWith(window, frame, QStringLiteral("C2\u2014C3\u2014C4"));
    QTextFrame *last = nullptr;
    for (QTextFrame *child : frame->childFrames()) {
        if (first && geometrySlices::firstOfRun(child) == first)
            last = child;
    }
    return last;
}

// Shows the window, its preprint's cursor at position and the preprint
// scrolled so that it is in the middle of the view, or as near to it as
// the preprint goes.
void showAt(cifedit *window, int position)
{
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window, testwaits::guardMs));
    QTextDocument *document = window->textEditV->document();
    // The preprint's cursor there too, so that keys keep the view.
    QTextCursor cursor(document);
    cursor.setPosition(position);
    window->textEditV->setTextCursor(cursor);
    const qreal y = document->documentLayout()->blockBoundingRect(document->findBlock(position)).top();
    QScrollBar *bar = window->textEditV->verticalScrollBar();
    bar->setValue(int(y) - window->textEditV->viewport()->height() / 2);
    QVERIFY2(y >= bar->value() && y < bar->value() + window->textEditV->viewport()->height(), "the place is shown");
}

QString wholeHtml(const QList<geometrySlices::piece> &pieces)
{
    QString html;
    for (const geometrySlices::piece &part : pieces)
        html += part.html;
    return html;
}

} // namespace

using preprintPanes::frameText;

class GeometrySlicesTest : public QObject
{
    Q_OBJECT

private slots:
    void splitKeepsTheText_data();
    void splitKeepsTheText();
    void slicesLineUpTheirColumns_data();
    void slicesLineUpTheirColumns();
    void partialUpdateMatchesRebuild_data();
    void partialUpdateMatchesRebuild();
    void realCifTablesReadTheSame_data();
    void realCifTablesReadTheSame();
    void partsMadeLateReadAsWhole_data();
    void partsMadeLateReadAsWhole();
    void cifEditWhileFillingIsKept_data();
    void cifEditWhileFillingIsKept();
    void preprintEditWhileFillingIsKept();
    void saveWhileFillingWritesAll();
    void keysPauseTheFilling();
    void tablesWaitFarFromTheView_data();
    void tablesWaitFarFromTheView();
    void readersWriteWaitingTables_data();
    void readersWriteWaitingTables();
};

void GeometrySlicesTest::splitKeepsTheText_data()
{
    QTest::addColumn<int>("rows");      // below the heading row
    QTest::addColumn<int>("tables");    // in the document
    QTest::addColumn<bool>("capitals"); // the tags written in capitals
    // Written as raw text whose waiting tables are made HTML late, and the
    // characters that each atom's label ends in.
    QTest::addColumn<bool>("late");
    QTest::addColumn<QString>("label");
    QTest::newRow("small table stays whole") << geometrySlices::splitAbove - 1 << 2 << false << false << "";
    // The heading row and splitAbove rows: short tables, and the table after.
    QTest::newRow("large table cut") << geometrySlices::splitAbove
                                     << (geometrySlices::splitAbove + geometrySlices::rowsPerTable) /
                                                geometrySlices::rowsPerTable +
                                            1
                                     << false << false << "";
    QTest::newRow("coordinate table of 200 sites") << 200 << 10 << false << false << "";
    QTest::newRow("many rows") << 1050 << 12 << false << false << "";
    QTest::newRow("tags in capitals") << 1050 << 12 << true << false << "";
    QTest::newRow("many rows made late") << 1050 << 12 << false << true << "";
    QTest::newRow("made late, beyond ASCII")
        << 1050 << 12 << false << true << QString::fromUtf8("\xc3\x85\xcf\x83\xf0\x9d\x9b\xbc");
}

// The pieces put together are the HTML, and the document made of them as
// they are written, the first table of each run first and the others after,
// reads as the document made of the HTML at once, but for the empty line
// that stands between two tables.
void GeometrySlicesTest::splitKeepsTheText()
{
    QFETCH(int, rows);
    QFETCH(int, tables);
    QFETCH(bool, capitals);
    QFETCH(bool, late);
    QFETCH(QString, label);
    QString html = QStringLiteral("<p><b>Table 1</b> Angles<!-- angles --><table width=\"100%\" cellpadding=\"5\">"
                                  "<tr><td>Head</td><td>er</td></tr>");
    for (int row = 0; row < rows; ++row)
        html += QStringLiteral("<tr><td><a href=\"t _geom_angle\">C%1%2&#8212;C2&#8212;C3</a></td>"
                               "<td align=\"right\">1%1.4 (2)</td></tr>")
                    .arg(row)
                    .arg(label);
    html += QStringLiteral("</table><!-- symcodes --><table><tr><td>Symmetry code: (i) x, y, z.</td></tr></table></p>");
    if (capitals)
        html.replace(QLatin1String("table"), QLatin1String("TABLE"))
            .replace(QLatin1String("tr>"), QLatin1String("TR>"));
    const QList<geometrySlices::piece> pieces = geometrySlices::split(html);
    const QRegularExpression cut(QStringLiteral("</table><table[^>]*>"), QRegularExpression::CaseInsensitiveOption);
    QCOMPARE(wholeHtml(pieces).remove(cut), html);

    QTextDocument once;
    QTextCursor(&once).insertFragment(QTextDocumentFragment::fromHtml(html));
    QTextDocument sliced;
    bool guard = false;
    geometrySlices writer(&sliced, &guard, nullptr);
    QTextFrame *frame = QTextCursor(&sliced).insertFrame(QTextFrameFormat());
    const auto asItIs = [](const QString &raw) { return raw; };
    QCOMPARE(late ? writer.writeRaw(frame, QString(), html, QString(), asItIs) : writer.write(frame, html),
             pieces.size() > 1);
    if (pieces.size() == 1)
        QTextCursor(frame->firstCursorPosition()).insertFragment(QTextDocumentFragment::fromHtml(html));
    writer.complete();
    QVERIFY(!writer.pending());
    QCOMPARE(frame->childFrames().size(), tables);
    // Each part of the cut table leads to the first, with the headings; the
    // table after the run is its own.
    const QList<QTextFrame *> children = frame->childFrames();
    QCOMPARE(geometrySlices::firstOfRun(children.at(tables - 2)), children.first());
    QCOMPARE(geometrySlices::firstOfRun(children.last()), children.last());
    const auto lines = [](const QTextDocument &document) {
        return document.toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    };
    QCOMPARE(lines(sliced), lines(once));
    QVERIFY(!guard);
}

void GeometrySlicesTest::slicesLineUpTheirColumns_data()
{
    QTest::addColumn<int>("rows");        // below the heading row
    QTest::addColumn<QString>("table");   // the start tag
    QTest::addColumn<QString>("cell");    // a cell's start tag
    // The last table's last label, written again key by key as typed: each
    // step, and whether the other tables keep their columns (while its text
    // fits into them). Each table is written in place, none anew; those of a
    // long run that must take wider columns take them on the event loop,
    // not at the key.
    QTest::addColumn<QStringList>("later");
    QTest::addColumn<QList<bool>>("othersKept");
    const QString plain = QStringLiteral("<table>");
    const QString full = QStringLiteral("<table width=\"100%\" cellpadding=\"5\">");
    QTest::newRow("cells without widths") << 450 << plain << "<td>" << QStringList() << QList<bool>();
    QTest::newRow("cells without widths, short tables") << 120 << plain << "<td>" << QStringList() << QList<bool>();
    QTest::newRow("cells without widths, in a table as wide as the page")
        << 450 << full << "<td>" << QStringList() << QList<bool>();
    QTest::newRow("cells without widths, a wider label written later")
        << 450 << plain << "<td>" << QStringList{"C449ABCDEFGH"} << QList<bool>{false};
    QTest::newRow("cells without widths, a label typed shorter, then longer key by key")
        << 450 << plain << "<td>" << QStringList{"C449", "C449A", "C449AB", "C449ABC"}
        << QList<bool>{true, true, false, true};
    QTest::newRow("short tables, a label typed longer key by key")
        << 120 << plain << "<td>" << QStringList{"C449AB", "C449ABC"} << QList<bool>{false, true};
    QTest::newRow("in a table as wide as the page, a label typed longer key by key")
        << 450 << full << "<td>" << QStringList{"C449AB", "C449ABC"} << QList<bool>{false, true};
    QTest::newRow("a long run, a label typed longer key by key")
        << 1750 << plain << "<td>" << QStringList{"C449ABCD", "C449ABCDE"} << QList<bool>{false, true};
    QTest::newRow("cells with widths") << 450 << full << "<td width=\"25%\">" << QStringList() << QList<bool>();
}

// The tables a large table is cut into, each laid out on its own, put each
// column's cells where the first table, with the headings, puts them, even
// where later rows have longer labels; a table whose cells carry widths
// keeps them as the whole table has them.
void GeometrySlicesTest::slicesLineUpTheirColumns()
{
    QFETCH(int, rows);
    QFETCH(QString, table);
    QFETCH(QString, cell);
    QFETCH(QStringList, later);
    QFETCH(QList<bool>, othersKept);
    const auto html = [&](const QString &lastLabel) {
        QString text = table + "<tr>" + cell + " </td>" + cell + "<i>x</i></td>" + cell + "<i>y</i></td>" + cell +
                       "<i>U</i><sub>iso</sub>*/<i>U</i><sub>eq</sub></td></tr>";
        for (int row = 0; row < rows; ++row) {
            const QString label =
                row == rows - 1 ? lastLabel : QStringLiteral("C%1%2").arg(row).arg(row < 100 ? "" : "A");
            text += QStringLiteral("<tr>%1%2</td>%1 0.%3 (3)</td>%1-0.%4 (4)</td>%1 0.0%5 (3)*</td></tr>")
                        .arg(cell, label)
                        .arg(12345 + row)
                        .arg(234 + row)
                        .arg(312 + row % 7);
        }
        return QStringLiteral("<p>") + text + QStringLiteral("</table></p>");
    };
    const int perTable =
        rows + 1 > geometrySlices::longAbove ? geometrySlices::longRowsPerTable : geometrySlices::rowsPerTable;
    const int slices = (rows + perTable) / perTable;
    QTextDocument document;
    document.setTextWidth(900);
    QTextFrame *frame = QTextCursor(&document).insertFrame(QTextFrameFormat());
    bool guard = false;
    geometrySlices writer(&document, &guard, nullptr);
    QVERIFY(writer.write(frame, html(QStringLiteral("C449A"))));
    writer.complete();
    QList<QVector<qreal>> starts = columnStarts(frame);
    QCOMPARE(starts.size(), slices);
    for (const QVector<qreal> &slice : qAsConst(starts))
        QCOMPARE(slice, starts.first());
    for (int step = 0; step < later.size(); ++step) {
        const QVector<qreal> before = starts.first();
        QList<QPointer<QTextFrame>> tables;
        QList<QVector<QTextLength>> widths;
        for (QTextFrame *slice : frame->childFrames()) {
            tables << slice;
            widths << qobject_cast<QTextTable *>(slice)->format().columnWidthConstraints();
        }
        QVERIFY(writer.write(frame, html(later.at(step))));
        QCOMPARE(writer.pending(), !othersKept.at(step) && slices - 1 > geometrySlices::widenedAtOnce);
        writer.complete();
        starts = columnStarts(frame);
        for (const QVector<qreal> &slice : qAsConst(starts))
            QCOMPARE(slice, starts.first());
        // Every table is the one written before, the typed one too; the
        // others kept their widths, or else every table took wider columns.
        const QList<QTextFrame *> now = frame->childFrames();
        QCOMPARE(now.size(), tables.size());
        for (int index = 0; index < now.size(); ++index) {
            QCOMPARE(tables.at(index), now.at(index));
            if (index + 1 < now.size())
                QCOMPARE(qobject_cast<QTextTable *>(now.at(index))->format().columnWidthConstraints() ==
                             widths.at(index),
                         othersKept.at(step));
        }
        if (!othersKept.at(step))
            QVERIFY(starts.first().at(2) > before.at(2));
    }

    // Widths of the table's own are those the table made at once has.
    QTextDocument once;
    QTextCursor(&once).insertFragment(QTextDocumentFragment::fromHtml(html(QStringLiteral("C449A"))));
    const QVector<QTextLength> wholeWidths =
        qobject_cast<QTextTable *>(once.rootFrame()->childFrames().first())->format().columnWidthConstraints();
    if (cell.contains(QLatin1String("width"))) {
        for (QTextFrame *slice : frame->childFrames())
            QCOMPARE(qobject_cast<QTextTable *>(slice)->format().columnWidthConstraints(), wholeWidths);
    }
}

void GeometrySlicesTest::partialUpdateMatchesRebuild_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("codes"); // the angle rows carry site-symmetry codes
    QTest::addColumn<QString>("frame");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("firstKept"); // the first table of the run is left as it was
    // The text of the edited row before, when the row is rewritten in place
    // in the table that holds it.
    QTest::addColumn<QString>("inPlace");
    // An edit made before without an update following it, as while the
    // pane had not the focus: its text, and what it becomes.
    QTest::addColumn<QString>("unseen");
    QTest::addColumn<QString>("unseenAfter");
    // Angle 601 stands in the right column of the run's second table.
    const QString late = angleRow(601);
    const QString lateCells = QStringLiteral("131.4 (601)");
    QTest::newRow("angle value") << "C" << false << "angles" << late
                                 << QString(late).replace(QLatin1String("(601)"), "(999)") << "131.4 (999)" << true
                                 << lateCells << "" << "";
    QTest::newRow("angle label") << "C" << false << "angles" << late
                                 << QString(late).replace(QLatin1String("C154"), "C17")
                                 << "C152\u2014C153\u2014C17" << true << lateCells << "" << "";
    QTest::newRow("angle value, supplementary")
        << "C+" << false << "angles" << late << QString(late).replace(QLatin1String("(601)"), "(999)")
        << "131.4 (999)" << true << lateCells << "" << "";
    // Angle 650 has an operation on its middle atom: its link stays.
    QTest::newRow("angle value beside an operation")
        << "C" << true << "angles" << angleRow(650) << QString(angleRow(650)).replace(QLatin1String("(650)"), "(999)")
        << "100.4 (999)" << true << "100.4 (650)" << "" << "";
    // Taken off the paper: every entry after it moves up.
    QTest::newRow("angle flag taken away")
        << "C" << false << "angles" << late + " yes\n" << late + " no\n" << "" << false << "" << "" << "";
    // An operation the tenth row now names first takes numeral (i): the
    // numerals of every other row and the footnote change with it.
    QTest::newRow("operation numbered anew")
        << "C" << true << "angles" << angleRow(10) + " yes . . ." << angleRow(10) + " yes . 3_565 ." << "" << false
        << "" << "" << "";
    // A row added at the loop's end unseen: the typed value's update shows
    // it too.
    QTest::newRow("row added unseen, then a value typed")
        << "C" << false << "angles" << late << QString(late).replace(QLatin1String("(601)"), "(999)") << "99.9 (9)"
        << false << "" << angleRow(angles) + " yes\n" << angleRow(angles) + " yes\nC7 C8 C9 99.9(9) yes\n";
    // The operations changed unseen: the typed value's update numbers and
    // names them anew.
    QTest::newRow("operation changed unseen, then a value typed")
        << "C" << true << "angles" << angleRow(650) << QString(angleRow(650)).replace(QLatin1String("(650)"), "(999)")
        << "" << false << "" << "2 -x,y+1/2,-z+1/2" << "2 -x,y,-z";
    // A line separator (Shift+Enter types one) put unseen inside a row: the
    // pane holds the row as one line, its plain text as two; the rows read
    // before and again after the typed value take it as the new build does.
    QTest::newRow("line separator inside a row, then a value typed")
        << "C" << false << "angles" << angleRow(650) << QString(angleRow(650)).replace(QLatin1String("(650)"), "(999)")
        << "131.4 (998)" << false << "" << late + " yes\n"
        << QString(late).replace(QLatin1String("(601)"), "(998)") + QChar(QChar::LineSeparator) + "yes\n";
    QTest::newRow("angle row added") << "C" << false << "angles" << angleRow(301) + " yes\n"
                                     << angleRow(301) + " yes\nC7 C8 C9 99.9(9) yes\n"
                                     << "99.9 (9)" << false << "" << "" << "";
    QTest::newRow("angle row removed") << "C" << false << "angles" << angleRow(301) + " yes\n"
                                       << ""
                                       << "" << false << "" << "" << "";
    QTest::newRow("atom-site coordinate") << "C+" << false << "coordinates"
                                          << "C420 C 0.1420(2)"
                                          << "C420 C 0.1777(2)"
                                          << "0.1777 (2)" << true << "" << "" << "";
}

// A CIF edit inside a table cut into several rewrites only the tables whose
// rows changed, an edit inside one row only that row where nothing else
// changes with it, and the frame then reads as a new build makes it.
void GeometrySlicesTest::partialUpdateMatchesRebuild()
{
    QFETCH(QString, mode);
    QFETCH(bool, codes);
    QFETCH(QString, frame);
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(QString, shown);
    QFETCH(bool, firstKept);
    QFETCH(QString, inPlace);
    QFETCH(QString, unseen);
    QFETCH(QString, unseenAfter);
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("t.cif"), largeCif(codes)));
    window->buildCPreprint(mode, QString());
    QVERIFY(allWritten(window));
    QTextFrame *target = tableFrame(window, frame);
    QVERIFY(target);
    QVERIFY2(target->childFrames().size() > 3, "the table is cut");
    const QString old = frameText(window, target);
    if (!shown.isEmpty())
        QVERIFY(!old.contains(shown));
    // The table the edited row is not in: the one holding the first rows.
    QPointer<QTextFrame> first = target->childFrames().at(frame == QLatin1String("angles") ? 1 : 0);
    QPointer<QTextFrame> holding = inPlace.isEmpty() ? nullptr : tableWith(window, target, inPlace);
    QVERIFY(inPlace.isEmpty() || holding);

    if (!unseen.isEmpty())
        editCif(window, unseen, unseenAfter);
    editCif(window, before, after);
    window->updatePreprintC(1);
    QVERIFY(allWritten(window));
    const QString updated = frameText(window, target);
    QVERIFY(updated != old);
    if (!shown.isEmpty())
        QVERIFY(updated.contains(shown));
    if (firstKept)
        QVERIFY2(first, "a table whose rows did not change is not written again");
    if (!inPlace.isEmpty())
        QVERIFY2(holding, "the edited row is rewritten in its table");

    window->buildCPreprint(mode, QString());
    QVERIFY(allWritten(window));
    QCOMPARE(updated, frameText(window, tableFrame(window, frame)));
}

void GeometrySlicesTest::realCifTablesReadTheSame_data()
{
    QTest::addColumn<QString>("file"); // a shared real CIF, or largeCif when empty
    QTest::addColumn<QByteArray>("label"); // what the label C60 becomes, C160 too with a "2"
    QTest::newRow("real CIF") << "2104374.cif" << QByteArray();
    // The label's superscript mark opens in one of the coordinate table's
    // short tables and closes in the next: made whole, the markup spans them.
    QTest::newRow("labels with markup") << QString() << QByteArray("C60^a");
}

// A real CIF with a 6447-row angle loop, and one whose atom labels carry
// markup: in the supplementary style their tables, cut into runs, show the
// cells that the tables made of the same text at once show, in the same
// order and the same marks.
void GeometrySlicesTest::realCifTablesReadTheSame()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, label);
    windowFixture fixture;
    QString path;
    if (file.isEmpty()) {
        QByteArray text = largeCif();
        const QByteArray other = QByteArray(label).replace("60", "160");
        for (const QByteArray &site : {QByteArray("C60"), QByteArray("C160")}) {
            const int row = text.indexOf("\n" + site + " C 0.");
            QVERIFY(row > 0);
            text.replace(row + 1, site.size(), site == "C60" ? label : other);
        }
        path = fixture.file(QStringLiteral("t.cif"), text);
    } else {
        KESTROW_REQUIRE_SHARED_FIXTURES(folder, QStringLiteral("cif"));
        path = folder + QLatin1Char('/') + file;
    }
    cifedit *window = fixture.open(path);
    window->buildCPreprint(QStringLiteral("C+"), QString());
    QVERIFY(allWritten(window));
    bool cut = false;
    for (Cifblock &block : window->datablocks) {
        if (!block.structure || !block.bondFrame)
            continue;
        window->atomSiteList = block.atomSites;
        QString geometry, hbonds, coordinates;
        window->getGeometryTablesHtm(QStringLiteral("C+"), &block, &geometry, &hbonds, &coordinates);
        const struct {
            QString text;
            QTextFrame *frame;
        } tables[] = {{geometry, block.bondFrame}, {coordinates, block.geomFrame}};
        for (const auto &table : tables) {
            if (!table.frame)
                continue;
            cut = cut || table.frame->childFrames().size() > 4;
            QTextDocument once;
            QTextFrame *whole = QTextCursor(&once).insertFrame(QTextFrameFormat());
            bool tagsOk = true;
            QTextCursor(whole->firstCursorPosition())
                .insertFragment(QTextDocumentFragment::fromHtml(QStringLiteral("<p>") +
                                                                window->cifToHtmStr(table.text, QString(), &tagsOk) +
                                                                QStringLiteral("</p>")));
            QCOMPARE(cellMarkup(table.frame), cellMarkup(whole));
        }
    }
    QVERIFY2(cut, "a table is cut");
}

void GeometrySlicesTest::partsMadeLateReadAsWhole_data()
{
    QTest::addColumn<QString>("file"); // a shared real CIF, or largeCif when empty
    QTest::addColumn<bool>("codes");
    QTest::addColumn<QString>("mode");
    QTest::newRow("angles") << QString() << false << "C";
    QTest::newRow("angles with operations, supplementary") << QString() << true << "C+";
    QTest::newRow("real CIF, supplementary") << "2104374.cif" << false << "C+";
}

// A large geometry table whose waiting tables are made HTML only when they
// are written reads, once all are written, as the table made HTML at once.
void GeometrySlicesTest::partsMadeLateReadAsWhole()
{
    QFETCH(QString, file);
    QFETCH(bool, codes);
    QFETCH(QString, mode);
    windowFixture fixture;
    QString path = fixture.file(QStringLiteral("t.cif"), largeCif(codes));
    if (!file.isEmpty()) {
        KESTROW_REQUIRE_SHARED_FIXTURES(folder, QStringLiteral("cif"));
        path = folder + QLatin1Char('/') + file;
    }
    cifedit *window = fixture.open(path);
    int cut = 0;
    for (Cifblock &block : window->datablocks) {
        if (!block.structure)
            continue;
        window->atomSiteList = block.atomSites;
        QString geometry, hbonds, coordinates;
        window->getGeometryTablesHtm(mode, &block, &geometry, &hbonds, &coordinates);
        for (const QString &text : {geometry, coordinates}) {
            QString whole;
            QString late;
            for (const bool atOnce : {true, false}) {
                QTextDocument document;
                QTextFrame *frame = QTextCursor(&document).insertFrame(QTextFrameFormat());
                bool guard = false;
                geometrySlices slices(&document, &guard, nullptr);
                const auto part = [window](const QString &raw) { return window->geometryTablePart(raw, false); };
                if (atOnce ? !slices.write(frame, QStringLiteral("<p>") + part(text) + QStringLiteral("</p>"))
                           : !slices.writeRaw(frame, QStringLiteral("<p>"), text, QStringLiteral("</p>"), part))
                    break;
                QVERIFY(slices.pending());
                slices.complete();
                (atOnce ? whole : late) = document.toHtml();
            }
            if (whole.isEmpty())
                continue;
            QCOMPARE(late.size(), whole.size());
            QVERIFY(late == whole);
            ++cut;
        }
    }
    QVERIFY2(cut > 0, "a table is cut");
}

void GeometrySlicesTest::cifEditWhileFillingIsKept_data()
{
    QTest::addColumn<bool>("built"); // the tables wait from the build, not from a CIF edit's update
    QTest::newRow("waiting after an edit") << false;
    QTest::newRow("waiting after the build") << true;
}

// A CIF edit of a row whose table is still waiting to be written, and one of
// a row already written, both show once the tables are all written, each
// in its place.
void GeometrySlicesTest::cifEditWhileFillingIsKept()
{
    QFETCH(bool, built);
    windowFixture fixture;
    cifedit *window = nullptr;
    if (built) {
        window = fixture.open(fixture.file(QStringLiteral("t.cif"), largeCif()));
        window->buildCPreprint(QStringLiteral("C"), QString());
    } else {
        window = fillingWindow(fixture);
    }
    QVERIFY(window->preprintFilling());
    // Angle 681 is in a table still waiting to be written, angle 2 in the
    // run's first.
    editCif(window, angleRow(681), angleRow(681).replace(QLatin1String(".4(681)"), ".5(8)"));
    window->updatePreprintC(1);
    editCif(window, angleRow(2), angleRow(2).replace(QLatin1String(".4(2)"), ".5(8)"));
    window->updatePreprintC(1);
    QVERIFY(allWritten(window));
    const QString updated = frameText(window, tableFrame(window, QStringLiteral("angles")));
    QVERIFY(updated.contains(QStringLiteral("131.5 (8)")));
    QVERIFY(updated.contains(QStringLiteral("92.5 (8)")));

    window->buildCPreprint(QStringLiteral("C"), QString());
    QVERIFY(allWritten(window));
    QCOMPARE(updated, frameText(window, tableFrame(window, QStringLiteral("angles"))));
}

// Text typed into the preprint while tables are still being written stays
// where it was typed, and the tables written after it still follow in order.
void GeometrySlicesTest::preprintEditWhileFillingIsKept()
{
    windowFixture fixture;
    cifedit *window = fillingWindow(fixture);
    QVERIFY(window->preprintFilling());
    QTextFrame *angleFrame = tableFrame(window, QStringLiteral("angles"));
    // Typed into the first cell of the angle run, written already.
    QTextTable *written = nullptr;
    for (QTextFrame *child : angleFrame->childFrames()) {
        auto *table = qobject_cast<QTextTable *>(child);
        QTextCursor cell = table ? table->cellAt(0, 0).firstCursorPosition() : QTextCursor();
        cell.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        if (!written && table && cell.selectedText() == QStringLiteral("C2\u2014C3\u2014C4"))
            written = table;
    }
    QVERIFY(written);
    QTextCursor cell = written->cellAt(0, 0).firstCursorPosition();
    window->textEditV->setTextCursor(cell);
    window->textEditV->insertPlainText(QStringLiteral("typed "));
    QVERIFY(allWritten(window));
    const QString text = frameText(window, angleFrame);
    QCOMPARE(text.count(QStringLiteral("typed ")), 1);
    QVERIFY(text.indexOf(QStringLiteral("typed C2\u2014C3\u2014C4")) >= 0);
    // Every row is there, in order, as a new build shows them; the CIF
    // keeps every row.
    QCOMPARE(window->textEdit->toPlainText().count(QStringLiteral(" yes\n")), angles + 3);
    window->buildCPreprint(QStringLiteral("C"), QString());
    QVERIFY(allWritten(window));
    QCOMPARE(QString(text).remove(QStringLiteral("typed ")),
             frameText(window, tableFrame(window, QStringLiteral("angles"))));
}

// Saving while the build's tables still wait to be written writes every row
// of the CIF, and the tables written afterwards are all there.
void GeometrySlicesTest::saveWhileFillingWritesAll()
{
    windowFixture fixture;
    const QString path = fixture.file(QStringLiteral("t.cif"), largeCif());
    cifedit *window = fixture.open(path);
    window->buildCPreprint(QStringLiteral("C"), QString());
    QVERIFY(window->preprintFilling());
    QVERIFY(window->save());
    const QString saved = fileText(path);
    QCOMPARE(saved.count(QStringLiteral(" yes\n")), angles + 2);
    QVERIFY(saved.contains(angleRow(angles) + QStringLiteral(" yes\n")));
    QVERIFY(allWritten(window));
    const QString written = frameText(window, tableFrame(window, QStringLiteral("angles")));
    window->buildCPreprint(QStringLiteral("C"), QString());
    QVERIFY(allWritten(window));
    QCOMPARE(written, frameText(window, tableFrame(window, QStringLiteral("angles"))));
}

KESTROW_TEST(GeometrySlicesTest)
// While the user types, no table is written: a key would wait for the
// writing's layout. The tables follow once the keys pause. The rest after
// a key is made longer than any pause a loaded machine could put between
// two keys, and short again for the last key.
void GeometrySlicesTest::keysPauseTheFilling()
{
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("t.cif"), largeCif()));
    window->buildCPreprint(QStringLiteral("C"), QString());
    QVERIFY(window->preprintFilling());
    QTextFrame *angleFrame = tableFrame(window, QStringLiteral("angles"));
    const int tables = angleFrame->childFrames().size();
    // The run's next table is near the view.
    showAt(window, runEnd(window, angleFrame)->lastPosition() + 1);
    window->geometryTables->restMilliseconds = testwaits::guardMs;
    for (QWidget *pane : {static_cast<QWidget *>(window->textEdit), static_cast<QWidget *>(window->textEditV)}) {
        for (int key = 0; key < 8; ++key) {
            QTest::keyClick(pane, Qt::Key_Right);
            QTest::qWait(20);
        }
        QCOMPARE(angleFrame->childFrames().size(), tables);
    }
    window->geometryTables->restMilliseconds = 50;
    QTest::keyClick(window->textEditV, Qt::Key_Right);
    QTRY_VERIFY(!window->preprintFilling());
    QVERIFY(angleFrame->childFrames().size() > tables);
}

#include "geometryslicestest.moc"

void GeometrySlicesTest::tablesWaitFarFromTheView_data()
{
    QTest::addColumn<QString>("place"); // where the preprint is scrolled to
    QTest::addColumn<bool>("written");  // whether the angle run gets more tables
    QTest::newRow("hidden") << "" << false;
    QTest::newRow("the top of the preprint") << "top" << false;
    QTest::newRow("the end of the run's written tables") << "run end" << true;
    QTest::newRow("past the run") << "past" << false;
}

// Only the tables of a run whose written part ends in or near the view are
// written: after the build, a run far below the view keeps its first table
// alone, one whose end is scrolled to gets the next, but not all of them,
// and one jumped past gets none.
void GeometrySlicesTest::tablesWaitFarFromTheView()
{
    QFETCH(QString, place);
    QFETCH(bool, written);
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("t.cif"), largeCif()));
    window->buildCPreprint(QStringLiteral("C"), QString());
    QTextFrame *angleFrame = tableFrame(window, QStringLiteral("angles"));
    const int built = angleFrame->childFrames().size();
    const int end = runEnd(window, angleFrame)->lastPosition() + 1;
    if (place == QLatin1String("top")) {
        showAt(window, 0);
    } else if (place == QLatin1String("run end")) {
        showAt(window, end);
    } else if (place == QLatin1String("past")) {
        // Three views past the run's end: the text after it is the other
        // tables' and the rest of the paper.
        showAt(window, end);
        QScrollBar *bar = window->textEditV->verticalScrollBar();
        bar->setValue(bar->value() + 3 * window->textEditV->viewport()->height());
        QVERIFY2(bar->value() < bar->maximum(), "the preprint goes on past the run");
    }
    QTRY_VERIFY(!window->preprintFilling());
    QTest::qWait(50);
    QVERIFY(!window->preprintFilling());
    const int tables = angleFrame->childFrames().size();
    QCOMPARE(tables > built, written);
    // Every table of the run, once written: one for each 100 of its 500 rows.
    window->geometryTables->complete();
    QCOMPARE(angleFrame->childFrames().size(), built + 4);
    if (written)
        QVERIFY2(tables < built + 4, "the tables far below the view still wait");
}

void GeometrySlicesTest::readersWriteWaitingTables_data()
{
    QTest::addColumn<QString>("reader");
    QTest::newRow("find in the preprint") << "find";
    QTest::newRow("copy of a selection") << "copy";
    QTest::newRow("read back into the CIF") << "read back";
}

// What reads the preprint's text as a whole (a search, a copy, the text
// handed back to the CIF) sees the rows of tables still waiting to be
// written: they are written first.
void GeometrySlicesTest::readersWriteWaitingTables()
{
    QFETCH(QString, reader);
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("t.cif"), largeCif()));
    window->buildCPreprint(QStringLiteral("C"), QString());
    QTRY_VERIFY(!window->preprintFilling());
    QTextFrame *angleFrame = tableFrame(window, QStringLiteral("angles"));
    // Angle 601 stands in the run's second table, which waits.
    const QString value = QStringLiteral("131.4 (601)");
    QVERIFY(!frameText(window, angleFrame).contains(value));
    QString read;
    if (reader == QLatin1String("find")) {
        QList<QTextFrame *> frames;
        findRepForm form(window, window->textEditV, QStringLiteral("Find"), frames, value);
        window->textEditV->setTextCursor(QTextCursor(window->textEditV->document()));
        form.findStr();
        read = window->textEditV->textCursor().selectedText();
    } else if (reader == QLatin1String("copy")) {
        QTextCursor selection(window->textEditV->document());
        selection.setPosition(angleFrame->firstPosition());
        selection.setPosition(angleFrame->lastPosition(), QTextCursor::KeepAnchor);
        window->textEditV->setTextCursor(selection);
        window->textEditV->copy();
        read = QApplication::clipboard()->text();
        // The last row too, after the tables written meanwhile.
        QVERIFY(read.contains(QStringLiteral("130.4 (1000)")));
    } else {
        read = window->getTextFromFrame(angleFrame);
    }
    QVERIFY2(read.contains(value), qPrintable(read.left(200)));
    // The rows are in the document, in place.
    QVERIFY(frameText(window, angleFrame).contains(value));
}
