// Converting preprint frames back to CIF text: the targets are under 25 ms
// for one frame whose exported HTML is 50 kB of dense markup, and under
// 200 ms for a paper of 30 frames, each the median of several rounds. Each
// frame is made from CIF text as the preprint makes it, and must convert
// back to exactly that text.
#include "benchreport.h"
#include "benchtiming.h"
#include "convert/ciffromhtm.h"
#include "convert/ciftohtm.h"

#include <QApplication>
#include <QStringList>
#include <QTextDocument>
#include <QWidget>

#include <cstdio>

namespace {

// CIF text as authors write it, dense with markup: formulae, accented
// names, Greek letters, symbols, bold and italic runs and uncertainties.
const char paragraph[] =
    "The title compound, [Cu(C~5~H~5~N)~2~Cl~2~], was prepared as described by Schr\\\"odinger "
    "<i>et al.</i> (2001). The Cu---N bond length of 2.012(3) \\%A and the N---Cu---N angle of "
    "89.5(1)\\% agree with \\a = 10.234(2) and \\b~2~ values; the C\\\\db O group and the "
    "\\\\simeq 0.5 \\m m crystals (T = 100--293 K) were measured at 10^-3^ mbar, "
    "x <= 5 +- 1, \\'e\\`a\\^o \\<c\\<s \\\\rightarrow P\\=1. "
    "<b>Bold</b> and <i>italic</i> text with H~2~O, SO~4~^2-^ and <i><b>both</b></i>.\n\n";

struct Frame {
    QString cif;  // the CIF text the frame shows
    QString html; // the frame as the document exports it
};

// The frame the preprint would hold for CIF text of about the given
// length: whole paragraphs, and the last one cut after a sentence.
Frame frameOf(cifToHtm &forward, int cifLength)
{
    Frame frame;
    while (frame.cif.size() < cifLength)
        frame.cif += QString::fromUtf8(paragraph);
    frame.cif.truncate(cifLength);
    frame.cif = frame.cif.left(qMax(frame.cif.lastIndexOf(QLatin1String(". ")) + 1, 1)).trimmed();
    bool ok = true;
    QTextDocument document;
    document.setHtml(forward.ciftohtmEnts(frame.cif, QStringLiteral("/app/"), &ok));
    frame.html = document.toHtml();
    return frame;
}

// The frame whose export is at least size characters.
Frame frameOfSize(cifToHtm &forward, int size)
{
    int cifLength = size / 4;
    Frame frame = frameOf(forward, cifLength);
    while (frame.html.size() < size) {
        cifLength = cifLength * 5 / 4;
        frame = frameOf(forward, cifLength);
    }
    return frame;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    BenchReport report;
    QWidget owner;
    cifToHtm forward(&owner);
    const QString symbolFont = QStringLiteral("Times New Roman");
    cifFromHtm converter(nullptr);

    const Frame frame = frameOfSize(forward, 50 * 1024);
    // A paper: 30 frames from a title line to long sections.
    QList<Frame> paper;
    int paperSize = 0;
    for (int i = 0; i < 30; ++i) {
        paper << frameOf(forward, 40 + (i * 997) % 6000);
        paperSize += paper.last().html.size();
    }

    QString converted;
    const double one =
        medianMilliseconds(21, [&] { converted = converter.htmToCifTranslation(frame.html, symbolFont); });
    QStringList papers;
    const double all = medianMilliseconds(11, [&] {
        papers.clear();
        for (const Frame &each : qAsConst(paper))
            papers << converter.htmToCifTranslation(each.html, symbolFont);
    });

    const int differs = int(converted.trimmed().size()) - int(frame.cif.size());
    report.check(QStringLiteral("the 50 kB frame converts back to the CIF text it shows"),
                 converted.trimmed() == frame.cif,
                 QStringLiteral("%1 characters of CIF text, %2 more made").arg(frame.cif.size()).arg(differs));
    int same = 0;
    for (int i = 0; i < paper.size(); ++i)
        same += papers.value(i).trimmed() == paper.at(i).cif;
    report.check(QStringLiteral("every frame of the paper converts back to its CIF text"), same == paper.size(),
                 QStringLiteral("%1 of %2").arg(same).arg(paper.size()));
    report.atMost(QStringLiteral("one frame of %1 characters of exported HTML (median of 21)").arg(frame.html.size()),
                  one, 25, "ms");
    report.atMost(QStringLiteral("a paper of 30 frames, %1 characters (median of 11)").arg(paperSize), all, 200, "ms");
    return report.exitCode();
}
