// bench_safehtml: the filter of HTML in CIF text on inputs made to be slow.
//
//   bench_safehtml
//
// Each input repeats one piece of markup that a filter reading tags by
// patterns, or an HTML5 parser's building of its tree, takes longer for the
// more there is before it: tags left open without their ">", attributes
// of distinct names in one tag, elements nested in each other, ends of
// elements that are not open, comments without an end, references in
// values. Each is filtered in both modes at two sizes, 80 000 and 160 000
// copies (the larger 0.8 to 5.8 MB, well beyond the caches of the
// processor, whose edge would make a smaller one look slower than it is);
// the time must grow with the size, not faster: at most 2.5 times for
// twice the input, the best of seven rounds each, and every input at most
// 300 ns a character. Then the funding
// statement of the print-ready job: "kestrow -htmcoX" on a CIF whose
// funding statement holds 20 000 and 40 000 tags left open (110 and 210 kB),
// the larger at most 2.5 times the smaller, best of two runs each, and the
// page must show the statement's tags as text.

#include "benchreport.h"
#include "convert/safehtml.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QPair>
#include <QTemporaryDir>

#include <functional>

namespace
{

const double mostGrowth = 2.5;
const double mostNanosecondsPerCharacter = 300;

struct piece {
    const char *name;
    std::function<QString(int)> copy; // the i-th copy
};

QString repeated(const piece &each, int copies)
{
    QString text;
    for (int i = 0; i < copies; ++i)
        text += each.copy(i);
    return text;
}

// The best of seven rounds of each of two inputs, the rounds of the two
// taken in turn: what the machine's other work adds, and what the memory
// the first one left behind does for the second, are left out of their
// comparison.
QPair<double, double> filterTimes(const QString &small, const QString &large, bool preview)
{
    const auto time = [preview](const QString &html) {
        QElapsedTimer timer;
        timer.start();
        const QString safe = preview ? safeHtml::withAllowedAttributes(html, QStringLiteral("/app/"))
                                     : safeHtml::withTextMarkupOnly(html);
        Q_UNUSED(safe)
        return timer.nsecsElapsed() / 1e6;
    };
    QPair<double, double> best(1e9, 1e9);
    for (int round = 0; round < 7; ++round) {
        best.first = qMin(best.first, time(small));
        best.second = qMin(best.second, time(large));
    }
    return best;
}

// The print-ready page of a CIF whose funding statement repeats "<b a "
// copies times; its time in seconds, the best of two runs, or -1.
double printReady(const QString &program, int copies, QString *page, QString *failure)
{
    QTemporaryDir folder;
    QFile sample(QStringLiteral(KESTROW_SOURCE_DIR "/examples/sample.cif"));
    if (!sample.open(QIODevice::ReadOnly)) {
        *failure = QStringLiteral("the sample cannot be read");
        return -1;
    }
    QByteArray cif = sample.readAll();
    cif += "\n_kestrow_funding_html\n;\n<span class=\"funder\">Zz</span> " + QByteArray("<b a ").repeated(copies) + "\n;\n";
    const QString path = folder.filePath(QStringLiteral("paper.cif"));
    double best = -1;
    for (int round = 0; round < 2; ++round) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(cif) != cif.size()) {
            *failure = QStringLiteral("the CIF could not be written");
            return -1;
        }
        file.close();
        QProcess kestrow;
        kestrow.setWorkingDirectory(folder.path());
        QElapsedTimer timer;
        timer.start();
        kestrow.start(program, {QStringLiteral("-htmcoX"), path, QStringLiteral("C")});
        if (!kestrow.waitForFinished(600000) || kestrow.exitStatus() != QProcess::NormalExit) {
            *failure = QStringLiteral("-htmcoX did not end");
            return -1;
        }
        const double seconds = timer.elapsed() / 1000.0;
        best = best < 0 ? seconds : qMin(best, seconds);
        *page = QString::fromUtf8(kestrow.readAllStandardOutput());
    }
    return best;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    BenchReport report;
    const piece pieces[] = {
        {"tags left open", [](int) { return QStringLiteral("<b a "); }},
        {"distinct attributes", [](int i) { return QStringLiteral(" a%1").arg(i); }},
        {"nested elements", [](int) { return QStringLiteral("<b><span class=x>"); }},
        {"blocks in formatting", [](int) { return QStringLiteral("<b><div>"); }},
        {"ends of nothing open", [](int) { return QStringLiteral("<i></b></sub>"); }},
        {"comments without an end", [](int) { return QStringLiteral("<!-- -- -!"); }},
        {"references in values", [](int) { return QStringLiteral("<span class=\"&amp;&#60;&lt\">x</span>"); }},
        {"paragraphs", [](int) { return QStringLiteral("<p>a<p class=x>"); }},
    };
    for (const piece &each : pieces) {
        // The distinct names are one tag: that tag is opened once.
        const QString start = QLatin1String(each.name) == QLatin1String("distinct attributes") ? QStringLiteral("<span")
                                                                                               : QString();
        const QString small = start + repeated(each, 80000);
        const QString large = start + repeated(each, 160000);
        for (const bool preview : {false, true}) {
            const QString mode = preview ? QStringLiteral("preview HTML") : QStringLiteral("HTML held as it is");
            const QPair<double, double> times = filterTimes(small, large, preview);
            const double smallTime = times.first;
            const double largeTime = times.second;
            report.atMost(QStringLiteral("%1, %2: 160 000 copies (%3 kB) against 80 000")
                              .arg(QLatin1String(each.name), mode)
                              .arg(large.size() / 1000),
                          largeTime / qMax(smallTime, 0.05), mostGrowth, "times");
            report.atMost(QStringLiteral("%1, %2: 160 000 copies, %3 ms")
                              .arg(QLatin1String(each.name), mode)
                              .arg(largeTime, 0, 'f', 1),
                          largeTime * 1e6 / large.size(), mostNanosecondsPerCharacter, "ns a character");
        }
    }

    const QString program = QCoreApplication::applicationDirPath() + QLatin1String("/kestrow");
    QString page;
    QString failure;
    const double smaller = printReady(program, 20000, &page, &failure);
    const double larger = failure.isEmpty() ? printReady(program, 40000, &page, &failure) : -1;
    if (!report.check(QStringLiteral("kestrow -htmcoX ran"), failure.isEmpty(), failure))
        return report.exitCode();
    report.check(QStringLiteral("the page shows the statement's open tags as text"),
                 page.contains(QLatin1String("&lt;b a &lt;b a ")) && !page.contains(QLatin1String("<b a <b a")));
    report.atMost(QStringLiteral("kestrow -htmcoX, funding statement of 40 000 open tags against 20 000 (%1 s, %2 s)")
                      .arg(smaller, 0, 'f', 2)
                      .arg(larger, 0, 'f', 2),
                  larger / smaller, mostGrowth, "times");
    return report.exitCode();
}
