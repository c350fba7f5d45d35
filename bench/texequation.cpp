// bench_texequation: one equation rendered by the TeX engine, the wait that
// building an equation record or each edit in the TeX editor costs.
//
//   bench_texequation
//
// Renders a typical displayed equation of a paper (a weighted R factor)
// synchronously through the shipped script with Debian's TeX and dvipng,
// ten times in a fresh work folder, and prints the slowest and the mean run.
// Target: one equation under 300 ms. Every run must give the same picture of
// the formula: a line of type about five times as wide as it is high, with
// ink across its width and a white ground around it.

#include "benchreport.h"

#include "print/ciftexengine.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

namespace
{

// The dark pixels of an image, and the box they fill.
struct Ink {
    int pixels = 0;
    QRect box;
};

Ink inkOf(const QImage &image)
{
    Ink ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qGray(pixel) < 128 && qAlpha(pixel) > 128) {
                ++ink.pixels;
                ink.box |= QRect(x, y, 1, 1);
            }
        }
    }
    return ink;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    BenchReport report;
    QTemporaryDir folder;
    CifTexEngine engine;
    engine.workDir = folder.path();
    const QString equation =
        QStringLiteral("wR_2 = \\left\\{ {\\sum [w(F_o^2 - F_c^2)^2] \\over \\sum [w(F_o^2)^2]} \\right\\}^{1/2}");
    const int runs = 10;
    double slowest = 0;
    double total = 0;
    QImage image;
    int sameSize = 0;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer clock;
        clock.start();
        const QImage made = engine.getimg(equation, QString(), 10);
        const double elapsed = clock.nsecsElapsed() / 1e6;
        slowest = qMax(slowest, elapsed);
        total += elapsed;
        if (run == 0)
            image = made;
        sameSize += !made.isNull() && made.size() == image.size();
    }
    std::printf("one equation: mean %.0f ms over %d runs\n", total / runs, runs);

    if (!report.check(QStringLiteral("an image of the equation"), !image.isNull(),
                      image.isNull() ? QStringLiteral("none: is TeX installed?")
                                     : QStringLiteral("%1 x %2 pixels").arg(image.width()).arg(image.height())))
        return report.exitCode();
    report.check(QStringLiteral("every run gives an image of the same size"), sameSize == runs,
                 QStringLiteral("%1 of %2").arg(sameSize).arg(runs));
    // At size 10 the formula is a displayed fraction: some 56 pixels high
    // and 280 wide.
    report.check(
        QStringLiteral("the image has the formula's size"),
        image.height() >= 35 && image.height() <= 90 && image.width() >= 4 * image.height() &&
            image.width() <= 7 * image.height(),
        QStringLiteral("%1 x %2 pixels (35 to 90 high, 4 to 7 times as wide)").arg(image.width()).arg(image.height()));
    const Ink ink = inkOf(image);
    const double share = 100.0 * ink.pixels / (image.width() * image.height());
    report.check(QStringLiteral("the formula's ink spans the image on a white ground"),
                 share >= 3 && share <= 30 && ink.box.width() >= image.width() * 9 / 10 &&
                     qGray(image.pixel(0, 0)) > 200 && qGray(image.pixel(image.width() - 1, image.height() - 1)) > 200,
                 QStringLiteral("%1% ink across %2 of %3 columns")
                     .arg(share, 0, 'f', 1)
                     .arg(ink.box.width())
                     .arg(image.width()));
    report.atMost(QStringLiteral("one equation, the slowest of %1 runs").arg(runs), slowest, 300, "ms");
    return report.exitCode();
}
