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
// its preprint built three times; the median is printed. Target: a CIF with
// a long line opens in at most twice the time of the one in short lines.

#include "app/cifedit.h"

#include "benchtiming.h"
#include "silentprompter.h"
#include "windowbenchhome.h"

#include <QApplication>
#include <QFile>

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
    } files[] = {{"short-lines.cif", paperCif(words(size / 2, 70), words(size / 2, 70))},
                 {"long-comment-line.cif", paperCif(unbroken(size), "A short comment.")},
                 {"long-field-line.cif", paperCif("A short comment.", unbroken(size))}};

    silentPrompter answers;
    prompter::install(&answers);
    home.settleWindowSettings();
    auto *window = new cifedit(QCoreApplication::applicationFilePath(), QString());
    window->quitApplicationOnClose = false;
    window->show();

    double shortLines = 0;
    bool met = true;
    for (const auto &file : files) {
        const QString path = home.path() + QLatin1Char('/') + QLatin1String(file.name);
        const double ms = medianMilliseconds(3, [&]() {
            QFile out(path);
            out.open(QIODevice::WriteOnly | QIODevice::Truncate);
            out.write(file.text);
            out.close();
            window->loadFile(path);
        });
        if (shortLines == 0) {
            shortLines = ms;
            std::printf("open %s (%.1f MB) with its preprint: %.0f ms\n", file.name, file.text.size() / 1048576.0, ms);
            continue;
        }
        const bool fast = ms <= 2 * shortLines;
        met = met && fast;
        std::printf("open %s (%.1f MB) with its preprint: %.0f ms (target at most %.0f ms, twice the short "
                    "lines)%s\n",
                    file.name, file.text.size() / 1048576.0, ms, 2 * shortLines, fast ? "" : " MISSED");
    }
    delete window;
    prompter::install(nullptr);
    return met ? 0 : 1;
}
