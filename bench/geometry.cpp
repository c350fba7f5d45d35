// bench_geometry: the classic geometry section of one large structure block.
//
//   bench_geometry
//
// It generates a block with 500 atom sites, their anisotropic parameters,
// 2 000 bonds, 4 000 angles, 8 000 torsion angles and 200 hydrogen bonds,
// a quarter of the rows carrying a site-symmetry code, puts it into the CIF
// pane's document and times getGeometryTables in the published and in the
// supplementary listing (the latter adds the coordinate and displacement
// tables and lists every row). Loops hold several rows per line, as large
// geometry loops are often written, so that every loop is read.
// Target: the section under 0.5 s. The numbering of the section's symmetry
// codes is timed as well, for information, and the numbering of an angle
// list with 5 000 code links, every one of them numbered (target: under
// 0.5 s).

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

const double targetSeconds = 0.5;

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
    QApplication app(argc, argv);
    QWidget owner;
    QTextDocument document;
    document.setPlainText(geometryBlock::structureBlock());
    cifZunaGeom geom(&owner);
    geom.setTextEdit(&document);
    const QList<Cifblock> blocks = geom.getDatablocks();
    if (blocks.isEmpty()) {
        std::printf("no data block in the generated CIF\n");
        return 1;
    }

    bool ok = true;
    for (const char *journal : {"C", "C+"}) {
        QString section;
        const double seconds = timeSection(&geom, blocks.first(), journal, &section);
        const int rows = geom.bondList.size() + geom.angleList.size() + geom.torsionList.size();
        const bool met = seconds < targetSeconds && rows == 14000;
        ok = ok && met;
        std::printf("geometry section, journal %-2s: %6.3f s for %d bond, angle and torsion rows, %d links, "
                    "%d characters (target %.1f s: %s)\n",
                    journal, seconds, rows, geom.symLinkCount, int(section.size()), targetSeconds,
                    met ? "met" : "MISSED");
        QElapsedTimer timer;
        timer.start();
        geom.numsymcodesOld(section);
        std::printf("  numbering its symmetry codes: %6.3f s (for information)\n", timer.nsecsElapsed() / 1e9);
    }

    const QString cells = linkedAngleCells(&geom);
    QElapsedTimer timer;
    timer.start();
    const QString numbered = geom.numsymcodesOld(cells);
    const double seconds = timer.nsecsElapsed() / 1e9;
    const bool whole = !numbered.contains(QLatin1String("\">i</a>")) && numbered.count(QLatin1String("<sup>")) == 5000;
    const bool met = seconds < targetSeconds && whole;
    ok = ok && met;
    std::printf("numbering 5000 code links: %6.3f s, %s (target %.1f s: %s)\n", seconds,
                whole ? "every link numbered" : "PLACEHOLDERS LEFT", targetSeconds, met ? "met" : "MISSED");
    return ok ? 0 : 1;
}
