// bench_texequation: one equation rendered by the TeX engine, the wait that
// building an equation record or each edit in the TeX editor costs.
//
//   bench_texequation
//
// Renders a typical displayed equation of a paper (a weighted R factor)
// synchronously through the shipped script with Debian's TeX and dvipng,
// ten times in a fresh work folder, and prints the slowest and the mean run.
// Target: one equation under 2 s.

#include "print/ciftexengine.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTemporaryDir folder;
    CifTexEngine engine;
    engine.workDir = folder.path();
    const QString equation =
        QStringLiteral("wR_2 = \\left\\{ {\\sum [w(F_o^2 - F_c^2)^2] \\over \\sum [w(F_o^2)^2]} \\right\\}^{1/2}");
    const int runs = 10;
    qint64 slowest = 0;
    qint64 total = 0;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer clock;
        clock.start();
        const QImage image = engine.getimg(equation, QString(), 10);
        const qint64 elapsed = clock.elapsed();
        if (image.isNull()) {
            std::fprintf(stderr, "bench_texequation: no image (is TeX installed?)\n");
            return 1;
        }
        slowest = qMax(slowest, elapsed);
        total += elapsed;
    }
    std::printf("one equation: slowest %lld ms, mean %lld ms over %d runs (target: under 2000 ms)\n",
                static_cast<long long>(slowest), static_cast<long long>(total / runs), runs);
    return slowest < 2000 ? 0 : 1;
}
