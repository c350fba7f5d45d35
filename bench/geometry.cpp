// bench_geometry: the classic geometry section of one large structure block.
//
//   bench_geometry
//
// It generates a block with 500 atom sites, their anisotropic parameters,
// 2 000 bonds, 4 000 angles, 8 000 torsion angles and 200 hydrogen bonds,
// a quarter of the rows carrying a site-symmetry code, puts it into the CIF
// pane's document and times getGeometryTables in the published and in the
// supplementary listing (the latter adds the coordinate and displacement
// tables and lists every row; the block's rows are all published, so both
// list them all). Target: the section under 150 ms. The numbering of the section's symmetry
// codes is timed as well, for information, and the numbering of an angle
// list with 5 000 code links, every one of them numbered (target: under
// 150 ms). The section must list every row, and once numbered show the first
// bond with its code as a superscript and that code's operator in the
// footnote.

#include "benchreport.h"
#include "geometryblock.h"

#include "common/cifblock.h"
#include "paper/cifzunageom.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTextDocument>
#include <QWidget>

#include <cstdio>

namespace
{

const double targetSeconds = 0.15;

double timeSection(cifZunaGeom *geom, const Cifblock &block, const QString &journal, QString *section)
{
    QElapsedTimer timer;
    timer.start();
    *section = geom->getGeometryTables(block, journal);
    return timer.nsecsElapsed() / 1e9;
}

// 2 500 angle cells, each with two numbered code links, and their footnote.
QString linkedAngleCells(cifZunaGeom *geom)
{
    static const char *codes[] = {"2_655", "3_565", "2_454", "4_556"};
    QString html = QStringLiteral("<table>");
    int link = 0;
    const auto codeLink = [&link](const char *code) {
        return "<A href=\"symop _code" + QString::number(++link) + "_" + QLatin1String(code) + "\">i</a>";
    };
    for (int row = 0; row < 2500; ++row)
        html += "<tr><td width=\"30%\">TA1" + codeLink(codes[row % 4]) + "---BA2---O1" + codeLink(codes[(row + 1) % 4]) +
                "</td><td width=\"20%\">109.5 (2)</td></tr>";
    geom->symLinkCount = link;
    html += QStringLiteral("</table><table><tr><td>Symmetry codes: ");
    for (const char *code : codes)
        html += "<A href=\"symopsfn _code_" + QLatin1String(code) + "\">i</a>; ";
    html.chop(2);
    return html + QStringLiteral(".</td></tr></table>");
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    BenchReport report;
    QWidget owner;
    QTextDocument document;
    document.setPlainText(geometryBlock::structureBlock());
    cifZunaGeom geom(&owner);
    geom.setTextEdit(&document);
    const QList<Cifblock> blocks = geom.getDatablocks();
    if (!report.check(QStringLiteral("the generated CIF has its block"), blocks.size() == 1,
                      QStringLiteral("%1 blocks").arg(blocks.size())))
        return report.exitCode();

    for (const char *journal : {"C", "C+"}) {
        QString section;
        const double seconds = timeSection(&geom, blocks.first(), journal, &section);
        const int rows = geom.bondList.size() + geom.angleList.size() + geom.torsionList.size();
        report.check(QStringLiteral("geometry section, journal %1: every bond, angle and torsion row").arg(journal),
                     rows == 14000, QStringLiteral("%1 rows, %2 links").arg(rows).arg(geom.symLinkCount));
        report.atMost(QStringLiteral("geometry section, journal %1, %2 characters").arg(journal).arg(section.size()),
                      seconds * 1000, targetSeconds * 1000, "ms");
        QElapsedTimer timer;
        timer.start();
        const QString numbered = geom.numsymcodesOld(section);
        std::printf("  numbering its symmetry codes: %.1f ms (for information)\n", timer.nsecsElapsed() / 1e6);
        const QString colour =
            QLatin1String(journal) == QLatin1String("C") ? QString() : QStringLiteral(" bgcolor=\"#e0e3ff\"");
        report.holds(
            QStringLiteral("journal %1: the first bond's code numbered, its operator in the footnote").arg(journal),
            numbered,
            {QStringLiteral("C1---C2<sup>i</sup></td><td width=\"20%\"") + colour + QStringLiteral(">1.523(3)</td>"),
             QStringLiteral("<A href=\"symopsfn _code_2_655\">(i) &minus;<i>x</i>+3/2, <i>y</i>+1/2, "
                            "&minus;<i>z</i>+1/2</a>")});
    }

    const QString cells = linkedAngleCells(&geom);
    QElapsedTimer timer;
    timer.start();
    const QString numbered = geom.numsymcodesOld(cells);
    const double milliseconds = timer.nsecsElapsed() / 1e6;
    report.check(QStringLiteral("every one of 5000 code links numbered"),
                 !numbered.contains(QLatin1String("\">i</a>")) && numbered.count(QLatin1String("<sup>")) == 5000,
                 QStringLiteral("%1 numbered, %2 placeholders left")
                     .arg(numbered.count(QLatin1String("<sup>")))
                     .arg(numbered.count(QLatin1String("\">i</a>"))));
    report.atMost(QStringLiteral("numbering 5000 code links"), milliseconds, targetSeconds * 1000, "ms");
    return report.exitCode();
}
