// bench_longlines: opening a CIF with one line of 2 MB in the main window,
// the preprint built, beside a CIF of the same size in short lines.
//
//   bench_longlines
//
// It writes three CIFs of a publication block and a structure block into a
// temporary folder: one whose 2 MB of words stand in lines of about 70
// characters (a comment and the text field of _publ_section_comment), one
// whose 2 MB stand in a single comment line, and one whose 2 MB stand in a
// single line of the _publ_section_comment text field. Each is opened and
// its preprint built three times; the median is printed. Targets, about 1.5
// times what a quiet machine takes beside the short lines, so that they
// hold from one machine to another: the long comment line opens in at most
// 1.7 times the time of the short lines (a quiet machine: 1.1 times), the
// long field line in at most 2.6 times (a quiet machine: 1.75 times).
// Each must stand whole in the CIF pane, and its preprint show its title
// and the start and end of its comment.

#include "app/cifedit.h"
#include "dialogs/ciftextedit.h"
#include "dialogs/htmtextedit.h"

#include "benchreport.h"
#include "benchtiming.h"
#include "silentprompter.h"
#include "windowbenchhome.h"

#include <QApplication>
#include <QFile>

#include <algorithm>

#include <cstdio>

namespace
{

// Words up to bytes, a line feed after every lineLength characters or so
// (none when lineLength is 0).
QByteArray words(int bytes, int lineLength)
{
    const char *pool[] = {"iron", "tetranitride", "crystal", "lattice",   "bond",       "angle",
                          "the",  "of",           "and",     "structure", "refinement", "molecule"};
    QByteArray text;
    text.reserve(bytes + 100);
    int line = 0;
    for (int i = 0; text.size() < bytes; ++i) {
        const QByteArray word = pool[(i * 7 + i / 3) % 12];
        if (lineLength > 0 && line + word.size() >= lineLength) {
            text += '\n';
            line = 0;
        } else if (i > 0) {
            text += ' ';
            ++line;
        }
        text += word;
        line += word.size();
    }
    return text;
}

// Characters up to bytes without a blank, as encoded data is written.
QByteArray unbroken(int bytes)
{
    QByteArray text;
    text.reserve(bytes + 16);
    while (text.size() < bytes)
        text += "0123456789ABCDEF";
    return text;
}

QByteArray paperCif(const QByteArray &comment, const QByteArray &field)
{
    return "#" + QByteArray(comment).replace('\n', "\n#") +
           "\ndata_paper\n_publ_section_title\n;\nA long line\n;\n_publ_section_comment\n;\n" + field +
           "\n;\n_cell_length_a 5.123(2)\n_cell_length_b 6.234(3)\n_cell_length_c 7.345(4)\n"
           "_symmetry_space_group_name_H-M 'P 1'\n";
}

} // namespace

int main(int argc, char **argv)
{
    const windowBenchHome home;
    QApplication app(argc, argv);

    const int size = 2 * 1024 * 1024;
    const struct {
        const char *name;
        QByteArray text;
        double limit; // times the short lines
    } files[] = {{"short-lines.cif", paperCif(words(size / 2, 70), words(size / 2, 70)), 0},
                 {"long-comment-line.cif", paperCif(unbroken(size), "A short comment."), 1.7},
                 {"long-field-line.cif", paperCif("A short comment.", unbroken(size)), 2.6}};

    silentPrompter answers;
    prompter::install(&answers);
    home.settleWindowSettings();
    auto *window = new cifedit(QCoreApplication::applicationFilePath(), QString());
    window->quitApplicationOnClose = false;
    window->show();

    BenchReport report;
    double shortLines = 0;
    for (const auto &file : files) {
        const QString path = home.path() + QLatin1Char('/') + QLatin1String(file.name);
        const double ms = medianMilliseconds(3, [&]() {
            QFile out(path);
            out.open(QIODevice::WriteOnly | QIODevice::Truncate);
            out.write(file.text);
            out.close();
            window->loadFile(path);
        });
        // Every line of the file in the pane, in order; the program adds its
        // audit record and the paper's type on opening.
        const QStringList paneLines = window->textEdit->toPlainText().split(QLatin1Char('\n'));
        const QStringList fileLines = QString::fromLatin1(file.text).split(QLatin1Char('\n'));
        int kept = 0;
        for (const QString &line : paneLines) {
            if (kept < fileLines.size() && line == fileLines.at(kept))
                ++kept;
        }
        report.check(
            QStringLiteral("%1 stands whole in the CIF pane").arg(file.name), kept == fileLines.size(),
            QStringLiteral("%1 of %2 lines, the longest of %3 characters")
                .arg(kept)
                .arg(fileLines.size())
                .arg(std::max_element(fileLines.cbegin(), fileLines.cend(), [](const QString &a, const QString &b) {
                         return a.size() < b.size();
                     })->size()));
        const QByteArray start = "_publ_section_comment\n;\n";
        const int from = file.text.indexOf(start) + start.size();
        const QString comment = QString::fromLatin1(file.text.mid(from, file.text.indexOf("\n;\n", from) - from));
        report.holds(
            QStringLiteral("%1: its preprint shows its title and the start and end of its comment").arg(file.name),
            window->textEditV->toPlainText(),
            {QStringLiteral("A long line"), comment.left(40), comment.section(QLatin1Char('\n'), -1).right(30)});
        const QString what = QStringLiteral("open %1 (%2 MB) with its preprint (median of 3)")
                                 .arg(file.name)
                                 .arg(file.text.size() / 1048576.0, 0, 'f', 1);
        if (shortLines == 0) {
            shortLines = ms;
            std::printf("%s: %.0f ms\n", qPrintable(what), ms);
            continue;
        }
        report.atMost(what + QStringLiteral(", at most %1 times the short lines").arg(file.limit), ms,
                      file.limit * shortLines, "ms");
    }
    delete window;
    prompter::install(nullptr);
    return report.exitCode();
}
