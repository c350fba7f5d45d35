// Converting a large CIF text field with markup to preview HTML: the target
// is under 45 ms for 50 kB, for the markup conversion and for the entry with
// and without its unit spacing, each the median of several rounds. What
// each makes must hold the HTML of known pieces of the text.
//
// Then a text of 20 000 and one of 40 000 citations with "et al." in it, as
// an abstract may quote them: the larger in at most 2.5 times the time of
// the smaller (a conversion that grows with the square of the citations
// takes four times), and each under its ceiling, 120 ms and 240 ms (about
// 2.5 times a quiet machine's; when the search for each match went back
// over all the text before it, 3.6 s and 13 s). The same for program names
// in italics.
#include "benchreport.h"
#include "benchtiming.h"
#include "common/cifstringf.h"
#include "core/cifcore.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// A text field of the size given, made of paragraphs such as authors write:
// accented names, Greek letters, sub- and superscripts, bonds, entity names,
// italics, dashes and numbers with standard uncertainties.
QString markupText(int size)
{
    const QString paragraph = QString::fromUtf8(
        "The title compound, [Cu(C~5~H~5~N)~2~Cl~2~], was prepared as described by Schr\\\"odinger "
        "<i>et al.</i> (2001). The Cu---N bond length of 2.012(3) \\%A and the N---Cu---N angle of "
        "89.5(1)\\% agree with \\a = 10.234(2) and \\b~2~ values; the C\\\\db O group and the "
        "\\\\simeq 0.5 \\m m crystals (T = 100--293 K) were measured at 10^-3^ mbar. "
        "&forall; x &isin; S, x &le; 5 &plusmn; 1, &starf; and &And; \\'e\\`a\\^o \\<c\\<s. "
        "<b>Bold</b> and <sup>raised</sup> text with H~2~O, SO~4~^2-^ and <tt>code</tt>...\n\n");
    QString text;
    while (text.size() < size)
        text += paragraph;
    text.truncate(size);
    return text;
}

// Single values as a CIF holds them by the thousand.
QStringList shortValues()
{
    return {QStringLiteral("0.0418"),          QStringLiteral("2.012(3) \\%A"),
            QStringLiteral("MoK\\a"),          QStringLiteral("100 K"),
            QStringLiteral("P2~1~/c"),         QStringLiteral("10.234(2)"),
            QStringLiteral("block"),           QStringLiteral("0.30 \\\\times 0.20 \\\\times 0.10 mm"),
            QStringLiteral("C~12~H~10~N~2~O"), QStringLiteral("1.05")};
}

// The citations of an abstract, each with its "et al." to set in italics.
QString citations(int count)
{
    return QStringLiteral("(Smith, 2001; Jones et al., 1999) ").repeated(count);
}

// cifToHtmStr of ever more citations, the sizes in turn so that a busy
// moment of the machine falls on both, each keeping its fastest round: the
// larger at most ratio times the smaller, and each under its ceiling; every
// "et al." in italics.
void citationsInItalics(cifCore &layer, BenchReport &report)
{
    const struct {
        int count;
        double limit;
    } sizes[] = {{20000, 120}, {40000, 240}};
    const double ratio = 2.5;
    QString texts[2];
    QString html[2];
    double best[2] = {1e12, 1e12};
    for (int k = 0; k < 2; ++k)
        texts[k] = citations(sizes[k].count);
    bool ok = false;
    for (int round = 0; round < 7; ++round) {
        for (int k = 0; k < 2; ++k) {
            QElapsedTimer timer;
            timer.start();
            html[k] = layer.cifToHtmStr(texts[k], QString(), &ok);
            best[k] = qMin(best[k], timer.nsecsElapsed() / 1e6);
        }
    }
    for (int k = 0; k < 2; ++k) {
        const int italics = html[k].count(QStringLiteral("Jones <i>et al.</i>, 1999"));
        report.check(QStringLiteral("cifToHtmStr sets each of %1 \"et al.\" in italics").arg(sizes[k].count),
                     italics == sizes[k].count, QStringLiteral("%1 found").arg(italics));
        report.atMost(QStringLiteral("cifToHtmStr of %1 citations (best of 7)").arg(sizes[k].count), best[k],
                      sizes[k].limit, "ms");
    }
    report.atMost(QStringLiteral("cifToHtmStr, 40 000 citations beside 20 000"), best[1] / best[0], ratio, "times");
}

// The italics of program names, which leave a name already in italics (with
// white space after its "<i>") as it is: 20 000 and 40 000 mentions, the
// larger at most 2.5 times the smaller, each under its ceiling (when the
// look-behind searched back over all the text written, 0.97 s and, for
// 80 000, 7.6 s).
void programNamesInItalics(BenchReport &report)
{
    const QString expression = QStringLiteral("(?<!<i>\\s*)\\bSHELXL(?:\\-+(?=\\d))?([0-9]*)\\b");
    const struct {
        int count;
        double limit;
    } sizes[] = {{20000, 120}, {40000, 240}};
    QString texts[2];
    QString out[2];
    double best[2] = {1e12, 1e12};
    for (int k = 0; k < 2; ++k)
        texts[k] = QStringLiteral("SHELXL-97 and <i> SHELXL</i>, ").repeated(sizes[k].count);
    for (int round = 0; round < 7; ++round) {
        for (int k = 0; k < 2; ++k) {
            QElapsedTimer timer;
            timer.start();
            out[k] = cifStringF::findreplaceRexPy(texts[k], expression, QStringLiteral("<i>SHELXL%1</i>"), 1);
            best[k] = qMin(best[k], timer.nsecsElapsed() / 1e6);
        }
    }
    for (int k = 0; k < 2; ++k) {
        const int set = out[k].count(QStringLiteral("<i>SHELXL97</i> and <i> SHELXL</i>,"));
        report.check(QStringLiteral("each of %1 program names in italics, once").arg(sizes[k].count),
                     set == sizes[k].count, QStringLiteral("%1 found").arg(set));
        report.atMost(QStringLiteral("program names in italics, %1 mentions (best of 7)").arg(sizes[k].count), best[k],
                      sizes[k].limit, "ms");
    }
    report.atMost(QStringLiteral("program names in italics, 40 000 mentions beside 20 000"), best[1] / best[0], 2.5,
                  "times");
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QWidget owner;
    cifCore layer(&owner);
    layer.appDir = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    layer.symbolFont = QStringLiteral("Times New Roman");
    const QString text = markupText(50 * 1024);
    bool ok = false;

    // The markup conversion itself, then the whole entry with its formatting
    // steps; the unit spacing of the journal-style formatting is timed on
    // its own, on the HTML the conversion makes.
    QString markupHtml;
    QString plainHtml;
    QString valueHtml;
    QString fullHtml;
    const double markup = medianMilliseconds(21, [&] { markupHtml = layer.ciftohtmEnts(text, layer.appDir, &ok); });
    const double plain =
        medianMilliseconds(21, [&] { plainHtml = layer.cifToHtmStr(text, QStringLiteral("nounitformat"), &ok); });
    const double value = medianMilliseconds(21, [&] { valueHtml = layer.cifToHtmStr(text, QString(), &ok); });
    const double units = medianMilliseconds(21, [&] { layer.findreplaceUnits(markupHtml); });
    const double full =
        medianMilliseconds(5, [&] { fullHtml = layer.cifToHtmStr(text, QStringLiteral("fullformat"), &ok); });
    // A preprint converts thousands of short values: their fixed cost per
    // call counts as much as the long text.
    const QStringList values = shortValues();
    QStringList singleHtml;
    const double singles = medianMilliseconds(11, [&] {
        singleHtml.clear();
        for (int i = 0; i < 1000; ++i)
            singleHtml << layer.cifToHtmStr(values.at(i % values.size()), QString(), &ok);
    });

    BenchReport report;
    // The markup of the text, as every form of the entry writes it.
    const QStringList markedUp{QStringLiteral("[Cu(C<sub>5</sub>H<sub>5</sub>N)<sub>2</sub>Cl<sub>2</sub>]"),
                               QStringLiteral("Schr&#246;dinger <i>et al.</i>"),
                               QStringLiteral("Cu&#8212;N"),
                               QStringLiteral("100&#8211;293"),
                               QStringLiteral("SO<sub>4</sub><sup>2</sup>"),
                               QStringLiteral("&#233;&#224;&#244; &#269;&#353;"),
                               QStringLiteral("<b>Bold</b>")};
    report.holds(QStringLiteral("ciftohtmEnts writes the markup"), markupHtml,
                 markedUp + QStringList{QStringLiteral("2.012(3) &#197;")});
    report.holds(QStringLiteral("cifToHtmStr \"nounitformat\" writes the markup and no unit spacing"), plainHtml,
                 markedUp + QStringList{QStringLiteral("2.012(3) &#197;")});
    const QString symbols = QStringLiteral("<img height=12 src=\"") + layer.appDir + QStringLiteral("symbols/");
    const QStringList spaced{QStringLiteral("2.012") + symbols + QStringLiteral("esdsp.png\">(3)") + symbols +
                                 QStringLiteral("unitsp.png\">&#197;"),
                             QStringLiteral("293") + symbols + QStringLiteral("unitsp.png\">K")};
    report.holds(QStringLiteral("cifToHtmStr writes the markup with its s.u. and unit spacing"), valueHtml,
                 markedUp + spaced);
    report.holds(QStringLiteral("cifToHtmStr \"fullformat\" writes the markup with its s.u. and unit spacing"),
                 fullHtml, markedUp + spaced);
    const QStringList expectedSingles{QStringLiteral("0.0418"),
                                      QStringLiteral("2.012") + symbols + QStringLiteral("esdsp.png\">(3)") + symbols +
                                          QStringLiteral("unitsp.png\">&#197;"),
                                      QStringLiteral("MoK<span style=\"font-family:Times New Roman\">&#945;</span>"),
                                      QStringLiteral("100") + symbols + QStringLiteral("unitsp.png\">K"),
                                      QStringLiteral("P2<sub>1</sub>/c"),
                                      QStringLiteral("10.234") + symbols + QStringLiteral("esdsp.png\">(2)"),
                                      QStringLiteral("block"),
                                      QStringLiteral("0.30 &#215; 0.20 &#215; 0.10") + symbols +
                                          QStringLiteral("unitsp.png\">mm"),
                                      QStringLiteral("C<sub>12</sub>H<sub>10</sub>N<sub>2</sub>O"),
                                      QStringLiteral("1.05")};
    QStringList wrong;
    for (int i = 0; i < singleHtml.size(); ++i) {
        if (singleHtml.at(i) != expectedSingles.at(i % expectedSingles.size()) && wrong.size() < 3)
            wrong << values.at(i % values.size()) + QStringLiteral(" -> ") + singleHtml.at(i);
    }
    report.check(QStringLiteral("each of 1000 short values converts to its known HTML"),
                 singleHtml.size() == 1000 && wrong.isEmpty(),
                 wrong.isEmpty() ? QStringLiteral("%1 values").arg(singleHtml.size())
                                 : wrong.join(QStringLiteral("; ")));

    const QString size = QStringLiteral(" of %1 characters of CIF text with markup (median)").arg(text.size());
    report.atMost(QStringLiteral("ciftohtmEnts") + size, markup, 45, "ms");
    report.atMost(QStringLiteral("cifToHtmStr \"nounitformat\"") + size, plain, 45, "ms");
    report.atMost(QStringLiteral("cifToHtmStr") + size, value, 45, "ms");
    std::printf("of which findreplaceUnits %.2f ms; cifToHtmStr \"fullformat\" %.2f ms; 1000 short values %.2f ms "
                "(for information)\n",
                units, full, singles);
    citationsInItalics(layer, report);
    programNamesInItalics(report);
    return report.exitCode();
}
