// libFuzzer target of the print (trovHtmX): a page taken as the paper's
// text, read, bounded and laid out as the print reads every page of the
// paper, and printed into a PDF by the print's own printer, which counts
// the characters that reach the sheet. The first byte chooses how the
// rest, a page in UTF-8, is taken: its bit 0x40 prints it in two columns,
// its bit 0x20 with line numbers; with its high bit clear, the page is the
// rest as it is; with it set, a piece repeated, as the bounds' target
// repeats it (printedPages::pageOf), no more often than the page holds.
// Each print is bounded in time by the page's length: at most 2^16
// characters, a page of the program's size, which the print of the normal
// build prints in well under a second; a longer page is not printed.
//
// Findings: a crash, a hang, a sanitizer report; a print that says it left
// characters of a table or paragraph off the sheet, or put some on it more
// than once (the print's own count, trovHtmX::printNote); and, judged
// without the print's own reading of the page, a word of the page that the
// print put on the sheet fewer times than a browser shows it: the page is
// read by the HTML5 parser, gumbo (shownwords.h, which says which words it
// leaves out, and why), the sheet's words are the text that the counting
// printer counted whole on it, each character of the paper once. Left out
// of that comparison, as the print does not draw them by design: the
// preformatted text of a page whose print says it cut such lines at the
// page's edge (and any page whose style sheet sets how lines wrap), which
// is that note's; and a word that the print may break within at a change
// of type, where its note says that it lets a line break within a word of
// more than markupBounds::wordTypeChanges of them (where the line's end
// falls, and so whether it falls there, is the fonts'). A word of a
// paragraph that holds text read from right to left, whose runs the
// counting printer keeps without their places, each a text of its own, is
// taken to be whole where the sheet lacks it no more often than pieces of
// it stand at the ends of such runs (a line's end cut it). A page the print
// never meets (see printedpages.h) is not printed.

#include "convert/htmltokens.h"
#include "convert/markupbounds.h"
#include "fuzz/shownwords.h"
#include "print/countingprinter.h"
#include "print/trovhtmx.h"
#include "printedpages.h"
#include "runsettings.h"

#include <QApplication>
#include <QHash>
#include <QPrinter>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

QApplication *application = nullptr;
QString pdf;

// The longest page printed.
constexpr int longest = 1 << 16;

// What the page's print, one column or two, with line numbers or without,
// said of its count and put on the sheet, whether it cut preformatted
// lines at the page's edge, and the changes of type within a word past
// which it let a line break (-1: it named none).
struct Printed {
    QStringList notes;
    QStringList drawn;
    QStringList unplaced; // of drawn, the runs counted without a place
    bool cut = false;
    int typeChanges = -1;
};

Printed printOf(const QString &page, bool twoColumns, bool lineNumbers)
{
    const QString text = twoColumns ? page + QStringLiteral("<!-- Kestrow two column output -->") : page;
    trovHtmX print({text}, QStringLiteral("Kestrow"), QString());
    print.printOriginals = true;
    print.layoutColumns = twoColumns ? 2 : 1;
    if (lineNumbers)
        print.lineNumbering = 1;
    Printed printed;
    QObject::connect(&print, &trovHtmX::printNote, [&printed](const QString &note) { printed.notes << note; });
    auto *counter = dynamic_cast<CountingPrinter *>(print.printer);
    counter->setKeepingText(true);
    print.printer->setOutputFormat(QPrinter::PdfFormat);
    print.printer->setOutputFileName(pdf);
    print.printdocs(twoColumns ? print.twoColumnDocs : print.oneColumnDocs, print.printer);
    printed.drawn = counter->keptText();
    printed.unplaced = counter->keptUnplacedText();
    for (const QString &note : qAsConst(print.boundedNotes)) {
        printed.cut = printed.cut || note.startsWith(QLatin1String("The print cuts preformatted lines"));
        if (note.startsWith(QLatin1String("The print lets a line break within a word of more than")))
            printed.typeChanges = markupBounds::wordTypeChanges;
    }
    return printed;
}

// The first word (in sorted order) that the page shows more often than the
// print put it on the sheet, and how often each did; empty where none.
QString missingWord(const QString &page, const Printed &printed)
{
    const QHash<QString, int> shown =
        shownWords::wordsOf(shownWords::PageReading(page.toUtf8(), printed.cut, printed.typeChanges).text());
    const QHash<QString, int> drawn = shownWords::wordsOf(printed.drawn);
    // The runs counted without a place (of a paragraph that holds text read
    // from right to left) are texts of their own, in the order of their
    // lines: a word that a line's end cuts reads as pieces at the ends of
    // runs. A word that the sheet lacks no more often than such pieces of it
    // stand there was cut so.
    QHash<QString, int> pieces;
    for (const QString &run : printed.unplaced) {
        int first = 0;
        while (first < run.size() && shownWords::isWordCharacter(run.at(first)))
            ++first;
        int last = run.size();
        while (last > first && shownWords::isWordCharacter(run.at(last - 1)))
            --last;
        if (first > 0)
            ++pieces[run.left(first)];
        if (last < run.size() && (last > first || first == 0))
            ++pieces[run.mid(last)];
    }
    const auto cutPieces = [&pieces](const QString &word) {
        int count = 0;
        for (auto it = pieces.begin(); it != pieces.end(); ++it) {
            if (it.key().size() < word.size() && word.contains(it.key()))
                count += it.value();
        }
        return count;
    };
    QStringList missing;
    for (auto it = shown.begin(); it != shown.end(); ++it) {
        const int lacking = it.value() - drawn.value(it.key());
        if (lacking > 0 && (pieces.isEmpty() || cutPieces(it.key()) < lacking))
            missing << it.key();
    }
    if (missing.isEmpty())
        return QString();
    std::sort(missing.begin(), missing.end());
    return QStringLiteral("the page shows \"%1\" %2 times, the print put it on the sheet %3 times (%4 words missing)")
        .arg(missing.first().left(80))
        .arg(shown.value(missing.first()))
        .arg(drawn.value(missing.first()))
        .arg(missing.size());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    pdf = useRunSettings() + QStringLiteral("/print.pdf");
    application = new QApplication(*argc, *argv);
    // Qt's reader warns of every colour or length it does not know.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    // The fonts are set up on first use and kept for the process: set up
    // here, their allocations are not taken for a leak of one input.
    printOf(QStringLiteral("<p>a <b>b</b> <i>c</i></p><table border=\"1\"><tr><td>d</td></tr></table>"), false, false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    const QString given = QString::fromUtf8(reinterpret_cast<const char *>(data) + 1, int(size - 1));
    const QString page = printedPages::pageOf(given, data[0], 16, longest, true);
    if (page.size() > longest)
        return 0;
    const QVector<htmlTokens::Token> tokens = htmlTokens::readPage(page);
    if (!printedPages::asPrinted(tokens, page) || !printedPages::nestsAsPrinted(tokens, page))
        return 0;
    const Printed printed = printOf(page, data[0] & 0x40, data[0] & 0x20);
    QStringList findings = printed.notes;
    // A style sheet may set any element's lines not to wrap.
    static const QRegularExpression sheetWrap(QStringLiteral("<style[^>]*>[^<]*white-space"),
                                              QRegularExpression::CaseInsensitiveOption);
    if (shownWords::plainlyWritten(page) && !(printed.cut && sheetWrap.match(page).hasMatch())) {
        const QString missing = missingWord(page, printed);
        if (!missing.isEmpty())
            findings << missing;
    }
    if (!findings.isEmpty()) {
        std::fprintf(stderr, "%s\n--- page:\n%s\n", qPrintable(findings.join(QLatin1Char('\n'))),
                     page.left(20000).toUtf8().constData());
        std::abort();
    }
    return 0;
}
