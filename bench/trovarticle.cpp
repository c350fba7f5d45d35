// The author helper's article assembly on a long paper: 60 sections of 10
// paragraphs with footnotes, a table and a figure each, and 200 references
// (target: the whole SAVE conversion under 110 ms, so that nobody waits). The
// article must hold every section, footnote, table, figure and reference,
// and pass onsgmls with the program's document type.
//
// Then the conversion, from the document's HTML to the article, of papers
// whose size is their footnotes, one a paragraph, and of one paragraph of
// inline formulas: 1 000 and 8 000 of each (target: the larger in at most
// 10 times the smaller, where a linear conversion takes 8 times), with
// every footnote and formula in the article.
//
// And documents whose size lies in one place, at two sizes each, the larger
// in at most 2.6 times the time of the smaller, where a linear conversion
// takes twice: one paragraph of coloured spans nested 200 and 400 deep
// (target: each under 5 s as well), and a supplementary CIF beside the
// document of 40 000 and 80 000 blocks, each with a deposition number of its
// own. Every span and every number must reach the article.
#include "benchreport.h"
#include "benchtiming.h"
#include "trovauthors/trovhtmldoc.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegExp>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>

namespace
{

// A paper of n paragraphs, each referring to a footnote of its own.
QString footnotePaper(int n)
{
    QString html = QStringLiteral("<p class=Vexatitle>Notes</p>");
    for (int k = 1; k <= n; ++k)
        html += QStringLiteral("<p class=MsoNormal>Paragraph %1 refers<a href=\"#_ftn%1\" name=\"_ftnref%1\">[%1]</a> "
                               "to a note.</p>")
                    .arg(k);
    html += QStringLiteral("<div>");
    for (int k = 1; k <= n; ++k)
        html += QStringLiteral("<div id=ftn%1><p class=MsoFootnoteText><a href=\"#_ftnref%1\" name=\"_ftn%1\">[%1]"
                               "</a> Note %1.</p></div>")
                    .arg(k);
    return html + QStringLiteral("</div>");
}

// A paper of one paragraph holding n inline formulas.
QString formulaPaper(int n)
{
    QString html = QStringLiteral("<p class=Vexatitle>Formulas</p><p class=MsoNormal>");
    for (int k = 0; k < n; ++k)
        html += QStringLiteral("with &lt;sgmlfi&gt;x_{%1}^2 + &alpha;&lt;/sgmlfi&gt; and ").arg(k);
    return html + QStringLiteral("the end.</p>");
}

// One paragraph of depth red spans, each in bold and holding a word, nested.
QString nestedColorPaper(int depth)
{
    QString html = QStringLiteral("<p class=Vexatitle>Colours</p><p class=MsoNormal>");
    for (int k = 0; k < depth; ++k)
        html += QStringLiteral("<span style=\"color:red\"><b>w%1 ").arg(k);
    for (int k = 0; k < depth; ++k)
        html += QStringLiteral("</b></span>");
    return html + QStringLiteral("</p>");
}

// A supplementary CIF of the paper xy1234 in the folder, of blocks blocks,
// each with a deposition number of its own.
bool writeDepositionCif(const QString &folder, int blocks)
{
    QByteArray bytes;
    for (int k = 0; k < blocks; ++k)
        bytes += "data_b" + QByteArray::number(k) + "\n_database_code_depnum_ccdc_archive 'CCDC " +
                 QByteArray::number(1000000 + k) + "'\n";
    QFile file(QDir(folder).filePath(QStringLiteral("xy1234sup1.cif")));
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The median time of the whole conversion of a paper, in milliseconds; the
// article of the last round in *article. The document xy1234 lies in the
// folder given, or else in a folder of its own.
double conversionMilliseconds(const QString &html, QString *article, const QString &folder = QString())
{
    QTemporaryDir own;
    const QDir dir(folder.isEmpty() ? own.path() : folder);
    return medianMilliseconds(3, [&] {
        trovHtmlDoc doc;
        doc.setFilename(dir.filePath(QStringLiteral("xy1234.htm")));
        doc.articleDate = QDate(2021, 3, 15);
        doc.addElement(html, QStringLiteral("html"));
        *article = doc.getSgml(nullptr);
    });
}

// The time of the larger size against the smaller's. A few milliseconds are
// measured no finer than the clock and the machine's load allow: the ratio
// is taken from 20 ms on.
double ratio(const double times[2])
{
    return qMax(times[1], 20.0) / qMax(times[0], 20.0);
}

// The conversion of the paper at 1 000 and 8 000 of its parts: each article
// holds all its parts (counted by the start tag), the larger in at most 10
// times the smaller's time.
void scaling(BenchReport *report, const char *what, QString (*paper)(int), const QString &part)
{
    double times[2] = {0, 0};
    int k = 0;
    for (const int n : {1000, 8000}) {
        QString article;
        times[k++] = conversionMilliseconds(paper(n), &article);
        std::printf("figure  %d %s: %.0f ms (median of 3)\n", n, what, times[k - 1]);
        report->check(QStringLiteral("the article of %1 %2 holds them all").arg(n).arg(QLatin1String(what)),
                      article.count(part) == n, QStringLiteral("%1 found").arg(article.count(part)));
    }
    report->atMost(QStringLiteral("8 000 %1 against 1 000").arg(QLatin1String(what)), ratio(times), 10, "times");
}

void nestedColorSpans(BenchReport *report)
{
    double times[2] = {0, 0};
    int k = 0;
    for (const int depth : {200, 400}) {
        QString article;
        times[k++] = conversionMilliseconds(nestedColorPaper(depth), &article);
        const int colored = article.count(QStringLiteral("<styled-content type=\"css\" style=\"color:red\">"));
        report->check(QStringLiteral("the article of spans nested %1 deep holds every span and word").arg(depth),
                      colored == depth && article.contains(QStringLiteral("<b>w%1</b>").arg(depth - 1)),
                      QStringLiteral("%1 coloured").arg(colored));
        std::printf("figure  coloured spans nested %d deep: %.0f ms (median of 3)\n", depth, times[k - 1]);
        report->atMost(QStringLiteral("coloured spans nested %1 deep (median of 3)").arg(depth), times[k - 1] / 1000, 5,
                       "s");
    }
    report->atMost(QStringLiteral("coloured spans nested 400 deep against 200"), ratio(times), 2.6, "times");
}

void depositionNumbers(BenchReport *report)
{
    double times[2] = {0, 0};
    int k = 0;
    for (const int blocks : {40000, 80000}) {
        QTemporaryDir folder;
        QString article;
        if (!writeDepositionCif(folder.path(), blocks)) {
            report->check(QStringLiteral("the CIF of %1 blocks is written").arg(blocks), false);
            return;
        }
        times[k++] = conversionMilliseconds(
            QStringLiteral("<p class=Vexatitle>Numbers</p><p class=MsoNormal>Text.</p>"), &article, folder.path());
        const int numbers = article.count(QStringLiteral("object-type=\"csd\""));
        report->check(QStringLiteral("the article beside a CIF of %1 blocks holds every number").arg(blocks),
                      numbers == blocks && article.contains(QStringLiteral("locator=\"%1\"").arg(1000000 + blocks - 1)),
                      QStringLiteral("%1 found").arg(numbers));
        std::printf("figure  %d deposition numbers: %.0f ms (median of 3)\n", blocks, times[k - 1]);
    }
    report->atMost(QStringLiteral("80 000 deposition numbers against 40 000"), ratio(times), 2.6, "times");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    trovHtmlDoc doc;
    doc.setFilename(folder.filePath("xy1234.htm"));
    doc.articleDate = QDate(2021, 3, 15);
    QString html = QStringLiteral("<p class=Vexatitle>A long paper</p><p class=Vexaabstract>Abstract with "
                                  "&#946; and &#176;.</p><p class=Vexakeywords>a; b; c</p>");
    int note = 0;
    for (int section = 1; section <= 60; ++section) {
        html += QStringLiteral("<h1 class=Vexaheading1>Section %1</h1>").arg(section);
        for (int paragraph = 0; paragraph < 10; ++paragraph) {
            ++note;
            html += QStringLiteral("<p class=MsoNormal>The Cu&#8212;N distance of 2.01&nbsp;&#197; agrees with "
                                   "<i>earlier</i> work (Smith &amp; Jones, 2001)<a href=\"#_ftn%1\" "
                                   "name=\"_ftnref%1\">[%1]</a>; the angle is 98.5&#176; at 100&nbsp;K.</p>")
                        .arg(note);
        }
        html += QStringLiteral("<p class=Vexatablecaption>Geometry (&#197;, &#176;)</p><table class=Vexatable>"
                               "<tr><td><p>D&#8212;H</p></td><td><p>0.91</p></td></tr>"
                               "<tr><td><p>H&#183;&#183;&#183;A</p></td><td><p>2.10</p></td></tr></table>"
                               "<p class=Vexatablefootnote>Symmetry code: (i) <i>x</i>, <i>y</i>+1, <i>z</i>.</p>"
                               "<p class=Vexafigurecaption>Figure %1. The layer.</p>")
                    .arg(section);
    }
    for (int reference = 0; reference < 200; ++reference)
        html += QStringLiteral("<p class=Vexareferences>Smith, J. (%1). <i>Zuna Cryst.</i> C<b>59</b>, 1&#8211;3.</p>")
                    .arg(1900 + reference);
    html += QStringLiteral("<div>");
    for (int n = 1; n <= note; ++n)
        html += QStringLiteral("<div id=ftn%1><p><a href=\"#_ftnref%1\" name=\"_ftn%1\">[%1]</a> Note %1.</p></div>")
                    .arg(n);
    html += QStringLiteral("</div>");
    doc.parseHtml(html, QStringLiteral("html"));

    QString article;
    const double ms = medianMilliseconds(5, [&] {
        QString preview;
        article = doc.getSgml(&preview);
    });
    std::printf("article assembly of %d paragraphs: %lld characters of article\n", int(doc.elementList.size()),
                static_cast<long long>(article.size()));

    BenchReport report;
    const auto elements = [&article](const char *name) {
        return article.count(QRegExp(QLatin1Char('<') + QLatin1String(name) + QStringLiteral("[\\s>]")));
    };
    const QList<QPair<const char *, int>> expected{{"sec", 60},   {"fn", note}, {"fnr", note},
                                                   {"table", 60}, {"fig", 60},  {"bb", 200}};
    QStringList counts;
    bool all = true;
    for (const auto &element : expected) {
        counts << QStringLiteral("%1 %2 of %3")
                      .arg(QLatin1String(element.first))
                      .arg(elements(element.first))
                      .arg(element.second);
        all = all && elements(element.first) == element.second;
    }
    report.check(QStringLiteral("the article holds every section, footnote, table, figure and reference"), all,
                 counts.join(QStringLiteral(", ")));
    if (QStandardPaths::findExecutable(QStringLiteral("onsgmls")).isEmpty()) {
        report.skipped(QStringLiteral("the article's parse"), QStringLiteral("onsgmls is not installed (opensp)"));
    } else {
        QFile file(folder.filePath(QStringLiteral("xy1234.sgml")));
        const QByteArray bytes = article.toUtf8();
        const bool written = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
        file.close();
        QProcess parser;
        parser.start(QStringLiteral("onsgmls"),
                     {QStringLiteral("-s"), QStringLiteral("-c"),
                      QCoreApplication::applicationDirPath() + QStringLiteral("/sgml/catalog"), file.fileName()});
        const bool ran = written && parser.waitForFinished(120000) && parser.exitStatus() == QProcess::NormalExit;
        const QString errors = QString::fromLocal8Bit(parser.readAllStandardError()).trimmed();
        report.check(QStringLiteral("the article passes onsgmls with the program's document type"),
                     ran && parser.exitCode() == 0 && errors.isEmpty(),
                     !ran               ? QStringLiteral("onsgmls did not run")
                     : errors.isEmpty() ? QStringLiteral("no errors")
                                        : errors.section(QLatin1Char('\n'), 0, 2));
    }
    report.atMost(QStringLiteral("article assembly (median of 5)"), ms, 110, "ms");

    scaling(&report, "footnotes", footnotePaper, QStringLiteral("<fn id="));
    scaling(&report, "formulas in one paragraph", formulaPaper, QStringLiteral("<fi type="));
    nestedColorSpans(&report);
    depositionNumbers(&report);
    return report.exitCode();
}
