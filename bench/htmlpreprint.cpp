// bench_htmlpreprint: the static HTML preprint of a three-block CIF of about
// 1 MB, and its RTF.
//
//   bench_htmlpreprint
//
// Builds the page of the CIF of preprintcif.h in the full form (journal
// formatting of a CIF not yet in journal form) and in the production form,
// five times each, and converts the page to RTF; the medians are printed.
// Target: the page under 1 s. Each page must hold the paper's title and
// abstract, the heading of every block, and a cell length and the first
// bond and angle in their tables; the RTF the title and the cell length.
// Then the production page of a paper whose author name, and of one whose
// author address, is 1 MB (target: under 1 s each, as for any text of that
// size); each page must hold the author's initials or the address.

#include "benchreport.h"
#include "benchtiming.h"
#include "preprintcif.h"

#include "preprint/cifpreprints.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QWidget>

#include <cstdio>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    BenchReport report;
    QTemporaryDir folder;
    QWidget owner;
    QTextDocument document;
    document.setPlainText(QString::fromUtf8(preprintCif::benchCif()));
    cifPreprints layer(&owner);
    layer.setTextEdit(&document);
    layer.datablocks = layer.getDatablocks();
    const QString output = folder.path() + QStringLiteral("/paper.htm");

    // The same in every structure block of the CIF.
    const QString cell = QStringLiteral("<i>a</i> = 7.1234 (3) &#197;");
    const QString row = QStringLiteral("</td><td width=\"20%\" class=\"tabledata\" >");
    const QStringList expected{QStringLiteral("<h3>Three structures</h3>"),
                               QStringLiteral("<p>The abstract.</p>"),
                               QStringLiteral("A test compound (s1)"),
                               QStringLiteral("A test compound (s2)"),
                               QStringLiteral("A test compound (s3)"),
                               cell,
                               QStringLiteral(">O1&#8212;C2") + row + QStringLiteral("1.390 (2)</td>"),
                               QStringLiteral(">O1&#8212;C2&#8212;C3") + row + QStringLiteral("120.0 (2)</td>")};
    QString page;
    for (const char *mode : {"Vexa", "C-"}) {
        const double ms = medianMilliseconds(5, [&]() {
            page = layer.getZunaCPreprintHtml(QLatin1String(mode), output, QString());
        });
        report.holds(QStringLiteral("the page of mode %1 holds its title, blocks and table values").arg(mode), page,
                     expected);
        report.atMost(QStringLiteral("HTML preprint, mode %1, %2 characters (median of 5)").arg(mode).arg(page.size()),
                      ms, 1000, "ms");
    }
    // One author whose name or address is 1 MB.
    const QString letters(1000000, QLatin1Char('M'));
    const struct {
        const char *what;
        QString name;
        QString address;
        QString shown;
    } longTexts[] = {
        {"author name", QStringLiteral("Kowalczyk, ") + letters, QStringLiteral("Dept"), QStringLiteral("M.M.M.M.")},
        {"author address", QStringLiteral("Kowalczyk, J."), QStringLiteral("Dept ") + letters,
         QStringLiteral("Dept MMMM")},
    };
    for (const auto &text : longTexts) {
        QTextDocument paper;
        paper.setPlainText(QStringLiteral("data_paper\n_publ_section_title 'A title'\n_publ_section_abstract\n;\n"
                                          "The abstract.\n;\nloop_\n_publ_author_name\n_publ_author_address\n;\n") +
                           text.name + QStringLiteral("\n;\n;\n") + text.address +
                           QStringLiteral("\n;\ndata_s1\n_chemical_formula_sum 'C2 H6 O'\n"));
        cifPreprints one(&owner);
        one.setTextEdit(&paper);
        one.datablocks = one.getDatablocks();
        QString longPage;
        const double longMs = medianMilliseconds(1, [&]() {
            longPage = one.getZunaCPreprintHtml(QStringLiteral("C-"), output, QString());
        });
        report.holds(QStringLiteral("the page with a 1 MB %1 shows it").arg(QLatin1String(text.what)), longPage,
                     {text.shown});
        report.atMost(QStringLiteral("production page with a 1 MB %1").arg(QLatin1String(text.what)), longMs, 1000,
                      "ms");
    }

    QString rtf;
    const double ms = medianMilliseconds(5, [&]() { rtf = cifPreprints::htmToRtf(page, QString()); });
    report.holds(QStringLiteral("its RTF holds the title and the cell length"), rtf,
                 {QStringLiteral("Three structures"), QStringLiteral("7.1234 (3) {\\f0\\u197 ?")});
    std::printf("its RTF %.1f ms, %d characters (median of 5, for information)\n", ms, int(rtf.size()));
    return report.exitCode();
}
