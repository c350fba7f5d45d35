// Converting a large CIF text field with markup to preview HTML: the target
// is under 20 ms for 50 kB.
#include "convert/ciftohtm.h"

#include <QApplication>
#include <QElapsedTimer>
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

template <typename Run> double medianMilliseconds(int rounds, Run run)
{
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QWidget owner;
    cifToHtm layer(&owner);
    const QString text = markupText(50 * 1024);
    bool ok = false;
    const QString appFolder = QStringLiteral("/opt/kestrow/");

    const double pipeline = medianMilliseconds(21, [&] { layer.ciftohtmEnts(text, appFolder, &ok); });
    std::printf("ciftohtmEnts, %d characters of markup: %.2f ms (median of 21; target < 20 ms)\n",
                int(text.size()), pipeline);
    return pipeline < 20.0 ? 0 : 1;
}
