// bench_mmpreprint: the macromolecular paper of a real 480 kB mmCIF, and
// its entry-form loops; and the paper of an mmCIF whose one source organism
// has a name of 80 kB.
//
//   bench_mmpreprint [mmCIF]
//
// Builds the page five times and the forty form loops three times (each on
// a fresh copy, since they rewrite the CIF); the medians are printed.
// Targets: the page under 130 ms, the form loops under 450 ms. The page must show
// the entry's title and known values in its three tables, and the form
// loops the entry's values under their names. The page with the long name
// (median of 3) has a target of 60 ms and must show the whole name.

#include "benchreport.h"
#include "benchtiming.h"

#include "common/cifloop.h"
#include "preprint/cifpreprints.h"

#include <QApplication>
#include <QFile>
#include <QTextDocument>
#include <QWidget>

#include <cstdio>

namespace
{

// A received mmCIF may name its source organism at any length; the page
// must not take longer than its length asks.
void longSourceName(BenchReport *report)
{
    QStringList words;
    int size = 0;
    for (int i = 0; size < 80 * 1024; ++i) {
        words << QStringLiteral("Gallus%1").arg(i % 97);
        size += words.last().size() + 1;
    }
    QString lines;
    for (int i = 0; i < words.size(); i += 10)
        lines += words.mid(i, 10).join(QLatin1Char(' ')) + QLatin1Char('\n');
    const QString text = QStringLiteral("data_long\n_struct.title 'Long source'\n_entity.id 1\n"
                                        "_entity.pdbx_description 'Lysozyme C'\n_entity_src_gen.entity_id 1\n"
                                        "_entity_src_gen.pdbx_gene_src_scientific_name\n;\n") +
                         lines + QStringLiteral(";\n");
    QWidget owner;
    QTextDocument document;
    cifPreprints layer(&owner);
    layer.appDir = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    document.setPlainText(text);
    layer.setTextEdit(&document);
    layer.datablocks = layer.getDatablocks();
    QString page;
    const double ms = medianMilliseconds(3, [&]() { page = layer.getMMCifPreprint(QStringList()); });
    report->holds(QStringLiteral("the page shows the whole source name"), page,
                  {words.first() + QLatin1Char(' ') + words.at(1), words.at(words.size() - 2) + QLatin1Char(' ') +
                                                                      words.last()});
    report->atMost(QStringLiteral("paper page, a source name of %1 kB (median of 3)").arg(size / 1024), ms, 60,
                   "ms");
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    BenchReport report;
    longSourceName(&report);
    const QString path = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                  : QStringLiteral(KESTROW_SOURCE_DIR "/../shared/fixtures/mmcif/1YGG.cif");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // The shared fixtures may be absent; a file named must be there.
        if (argc > 1)
            report.check(QStringLiteral("the mmCIF read"), false, path + QStringLiteral(": ") + file.errorString());
        else
            report.skipped(QStringLiteral("the macromolecular paper"), QStringLiteral("no mmCIF at ") + path);
        return report.exitCode();
    }
    // Values of the entry 1YGG; another mmCIF is timed without them.
    const bool known = argc <= 1;
    const QString text = QString::fromUtf8(file.readAll());
    QWidget owner;
    QTextDocument document;
    cifPreprints layer(&owner);
    layer.appDir = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    const auto load = [&]() {
        document.setPlainText(text);
        layer.setTextEdit(&document);
        layer.datablocks = layer.getDatablocks();
    };
    load();
    QString page;
    const double pageMs = medianMilliseconds(5, [&]() { page = layer.getMMCifPreprint(QStringList()); });
    if (known) {
        const auto row = [](const QString &label, const QString &value) {
            return QStringLiteral("<tr><td>") + label + QStringLiteral("</td><td>") + value +
                   QStringLiteral("</td></tr>");
        };
        report.holds(
            QStringLiteral("the page shows the title and values of its three tables"), page,
            {QStringLiteral("<h1>Crystal structure of phosphoenolpyruvate carboxykinase from Actinobacillus "
                            "succinogenes"),
             row(QStringLiteral("Database code(s)"), QStringLiteral("PDB code: 1YGG; GB code: AAQ76084")),
             row(QStringLiteral("<i>a</i>, <i>b</i>, <i>c</i> (&#197;)"), QStringLiteral("102.09, 102.09, 72.12")),
             row(QStringLiteral("Wavelength (&#197;)"), QStringLiteral("0.9984")),
             row(QStringLiteral("Final <i>R</i><sub>cryst</sub>"), QStringLiteral("0.199 (0.262)"))});
    }
    report.atMost(QStringLiteral("paper page, %1 characters (median of 5)").arg(page.size()), pageMs, 130, "ms");

    QList<CifLoop> loops;
    const double formMs = medianMilliseconds(3, [&]() {
        load();
        loops = layer.getHtmFormLoopData(0);
    });
    report.check(QStringLiteral("the forty form loops"), loops.size() == 40,
                 QStringLiteral("%1 loops").arg(loops.size()));
    if (known) {
        QStringList shell;
        for (const CifLoop &loop : qAsConst(loops)) {
            if (loop.columnIndex.contains(QStringLiteral("_refine_ls_shell.r_factor_r_work")))
                shell << loop.getValues(QStringLiteral("_refine_ls_shell.d_res_high")).join(QLatin1Char(' ')) +
                             QStringLiteral(" A, R work ") +
                             loop.getValues(QStringLiteral("_refine_ls_shell.r_factor_r_work")).join(QLatin1Char(' '));
        }
        report.check(QStringLiteral("the form loop of the outer shell holds the entry's values"),
                     shell == QStringList{QStringLiteral("1.85 A, R work 0.262")},
                     shell.isEmpty() ? QStringLiteral("no such loop") : shell.join(QStringLiteral("; ")));
    }
    report.atMost(QStringLiteral("form loops (median of 3)"), formMs, 450, "ms");
    return report.exitCode();
}
