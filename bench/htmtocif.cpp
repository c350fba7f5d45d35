// Converting preprint frames back to CIF text: the targets are under 20 ms
// for one frame whose exported HTML is 50 kB of dense markup, and under
// 200 ms for a paper of 30 frames.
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

// The frame the preprint would hold for CIF text of the given length, as
// the document exports it.
QString frameHtml(cifToHtm &forward, int cifLength)
{
    QString cif;
    while (cif.size() < cifLength)
        cif += QString::fromUtf8(paragraph);
    cif.truncate(cifLength);
    cif = cif.left(cif.lastIndexOf(QLatin1Char(' ')));
    bool ok = true;
    QTextDocument document;
    document.setHtml(forward.ciftohtmEnts(cif, QStringLiteral("/app/"), &ok));
    return document.toHtml();
}

// The frame whose export is at least size characters.
QString frameOfSize(cifToHtm &forward, int size)
{
    int cifLength = size / 4;
    QString html = frameHtml(forward, cifLength);
    while (html.size() < size) {
        cifLength = cifLength * 5 / 4;
        html = frameHtml(forward, cifLength);
    }
    return html;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QWidget owner;
    cifToHtm forward(&owner);
    const QString symbolFont = QStringLiteral("Times New Roman");
    cifFromHtm converter(nullptr);

    const QString frame = frameOfSize(forward, 50 * 1024);
    // A paper: 30 frames from a title line to long sections.
    QStringList paper;
    for (int i = 0; i < 30; ++i)
        paper << frameHtml(forward, 40 + (i * 997) % 6000);
    int paperSize = 0;
    for (const QString &html : paper)
        paperSize += html.size();

    const double one = medianMilliseconds(21, [&] { converter.htmToCifTranslation(frame, symbolFont); });
    const double all = medianMilliseconds(11, [&] {
        for (const QString &html : paper)
            converter.htmToCifTranslation(html, symbolFont);
    });
    std::printf("One frame, %d characters of exported HTML (median; target < 20 ms): %7.2f ms\n",
                int(frame.size()), one);
    std::printf("A paper of 30 frames, %d characters (median; target < 200 ms):     %7.2f ms\n", paperSize, all);
    return one < 20.0 && all < 200.0 ? 0 : 1;
}
