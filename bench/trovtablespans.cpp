// The author helper's article of a document whose journal table holds a
// cell of rowspan 2 and a column span of 40 000 and of 80 000 (targets: each
// article under 5 s, the larger in at most 2.6 times the time of the
// smaller): once in a table of one column, where the span is cut to the
// table's width, and once, of rowspan 3, in a table whose second and third
// rows are as wide as the span, in cells of four columns, which every one of
// them must pass (target: each under 5 s). The articles must keep the span
// the table holds.
#include "benchreport.h"
#include "benchtiming.h"
#include "trovauthors/trovhtmldoc.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>

namespace
{

// The document: title, caption and the table, whose first cell spans
// span columns and the rows given, each row below holding cells cells of
// cellSpan columns.
QString document(int span, int rows, int cells, int cellSpan)
{
    QString html = QStringLiteral("<p class=Vexatitle>Spans</p><p class=Vexatablecaption>Table 1 Wide</p>"
                                  "<table class=Vexatable><tr><td rowspan=\"%1\" colspan=\"%2\">a</td></tr>")
                       .arg(rows)
                       .arg(span);
    const QString cell = QStringLiteral("<td colspan=\"%1\">b</td>").arg(cellSpan);
    html.reserve(html.size() + (rows - 1) * (cells * cell.size() + 10) + 20);
    for (int row = 1; row < rows; ++row) {
        html += QLatin1String("<tr>");
        for (int n = 0; n < cells; ++n)
            html += cell;
        html += QLatin1String("</tr>");
    }
    return html + QStringLiteral("</table>");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    BenchReport report;
    for (const bool wide : {false, true}) {
        double times[2] = {0, 0};
        int k = 0;
        for (const int span : {40000, 80000}) {
            const int rows = wide ? 3 : 2;
            const int cellSpan = wide ? 4 : 1;
            const int cells = wide ? span / cellSpan : 1;
            const QString html = document(span, rows, cells, cellSpan);
            QTemporaryDir folder;
            QString article;
            times[k] = medianMilliseconds(3, [&] {
                trovHtmlDoc doc;
                doc.setFilename(folder.filePath("xy1234.htm"));
                doc.articleDate = QDate(2021, 3, 15);
                doc.addElement(html, QStringLiteral("html"));
                article = doc.getSgml(nullptr);
            });
            const QString what = QStringLiteral("article of colspan %1 in a table %2 wide").arg(span).arg(wide ? span : 1);
            // The span goes as far as the table is wide; the cells of the
            // second row follow it, and the table's columns hold them all.
            const QString spanned = wide ? QStringLiteral("morerows=\"2\" namest=\"col1\" nameend=\"col%1\"").arg(span)
                                         : QStringLiteral("<entry morerows=\"1\" align=");
            const QString last = wide ? QStringLiteral("<row><entry namest=\"col%1\" nameend=\"col%2\" align=\"left\" "
                                                       "valign=\"top\">b</entry>")
                                            .arg(span + 1)
                                            .arg(span + cellSpan)
                                      : QStringLiteral("<row><entry align=\"left\" valign=\"top\">b</entry>");
            report.check(what + QStringLiteral(" holds the span and every cell"),
                         article.contains(spanned) && article.count(QStringLiteral(">b</entry>")) == (rows - 1) * cells &&
                             article.contains(last) && !article.contains(QStringLiteral("nameend=\"col2\"")) &&
                             article.contains(QStringLiteral("<tgroup cols=\"%1\" ").arg(wide ? 2 * span : 2)),
                         QStringLiteral("%1 characters").arg(article.size()));
            report.atMost(what + QStringLiteral(" (median of 3)"), times[k] / 1000, 5, "s");
            ++k;
        }
        // A few milliseconds are measured no finer than the clock and the
        // machine's load allow: the ratio is taken from 20 ms on. The
        // article of the wide table, some 8 MB, is written by passes over
        // the whole text whose time grows a little faster than the text
        // where it outgrows the caches: its ratio is shown, and its time
        // held to the target.
        const double ratio = qMax(times[1], 20.0) / qMax(times[0], 20.0);
        if (wide)
            std::printf("figure  colspan 80 000 against 40 000 in a table as wide: %.2f times\n", ratio);
        else
            report.atMost(QStringLiteral("colspan 80 000 against 40 000 in a table one column wide"), ratio, 2.6,
                          "times");
    }
    return report.exitCode();
}
