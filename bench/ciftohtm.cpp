// Converting a large CIF text field with markup to preview HTML: the target
// is under 20 ms for 50 kB.
#include "benchtiming.h"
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
    return {QStringLiteral("0.0418"), QStringLiteral("2.012(3) \\%A"), QStringLiteral("MoK\\a"),
            QStringLiteral("100 K"), QStringLiteral("P2~1~/c"), QStringLiteral("10.234(2)"),
            QStringLiteral("block"), QStringLiteral("0.30 \\times 0.20 \\times 0.10 mm"),
            QStringLiteral("C~12~H~10~N~2~O"), QStringLiteral("1.05")};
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
    const double markup = medianMilliseconds(21, [&] { layer.ciftohtmEnts(text, layer.appDir, &ok); });
    const double plain = medianMilliseconds(21, [&] { layer.cifToHtmStr(text, QStringLiteral("nounitformat"), &ok); });
    const double value = medianMilliseconds(21, [&] { layer.cifToHtmStr(text, QString(), &ok); });
    const QString html = layer.ciftohtmEnts(text, layer.appDir, &ok);
    const double units = medianMilliseconds(21, [&] { layer.findreplaceUnits(html); });
    const double full = medianMilliseconds(5, [&] { layer.cifToHtmStr(text, QStringLiteral("fullformat"), &ok); });
    // A preprint converts thousands of short values: their fixed cost per
    // call counts as much as the long text.
    const QStringList values = shortValues();
    const double singles = medianMilliseconds(11, [&] {
        for (int i = 0; i < 1000; ++i)
            layer.cifToHtmStr(values.at(i % values.size()), QString(), &ok);
    });
    std::printf("%d characters of CIF text with markup (medians; target < 20 ms):\n", int(text.size()));
    std::printf("  ciftohtmEnts                      %7.2f ms\n", markup);
    std::printf("  cifToHtmStr \"nounitformat\"       %7.2f ms\n", plain);
    std::printf("  cifToHtmStr                       %7.2f ms, of which findreplaceUnits %.2f ms\n", value, units);
    std::printf("  cifToHtmStr \"fullformat\"         %7.2f ms\n", full);
    std::printf("  cifToHtmStr, 1000 short values    %7.2f ms\n", singles);
    return markup < 20.0 && plain < 20.0 && value < 20.0 ? 0 : 1;
}
