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
// Findings: a crash, a hang, a sanitizer report; and a print that says it
// left characters of a table or paragraph off the sheet (the print's own
// count, trovHtmX::printNote). A page the print never meets (see
// printedpages.h) is not printed.

#include "convert/htmltokens.h"
#include "print/trovhtmx.h"
#include "printedpages.h"
#include "runsettings.h"

#include <QApplication>
#include <QPrinter>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

QApplication *application = nullptr;
QString pdf;

// The longest page printed.
constexpr int longest = 1 << 16;

// The notes of the page's print, one column or two, with line numbers or
// without.
QStringList printNotes(const QString &page, bool twoColumns, bool lineNumbers)
{
    const QString text = twoColumns ? page + QStringLiteral("<!-- Kestrow two column output -->") : page;
    trovHtmX print({text}, QStringLiteral("Kestrow"), QString());
    print.printOriginals = true;
    print.layoutColumns = twoColumns ? 2 : 1;
    if (lineNumbers)
        print.lineNumbering = 1;
    QStringList notes;
    QObject::connect(&print, &trovHtmX::printNote, [&notes](const QString &note) { notes << note; });
    print.printer->setOutputFormat(QPrinter::PdfFormat);
    print.printer->setOutputFileName(pdf);
    print.printdocs(twoColumns ? print.twoColumnDocs : print.oneColumnDocs, print.printer);
    return notes;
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
    printNotes(QStringLiteral("<p>a <b>b</b> <i>c</i></p><table border=\"1\"><tr><td>d</td></tr></table>"), false,
               false);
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
    const QStringList notes = printNotes(page, data[0] & 0x40, data[0] & 0x20);
    if (!notes.isEmpty()) {
        std::fprintf(stderr, "%s\n--- page:\n%s\n", qPrintable(notes.join(QLatin1Char('\n'))),
                     page.left(20000).toUtf8().constData());
        std::abort();
    }
    return 0;
}
