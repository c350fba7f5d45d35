// libFuzzer target of the print's bounds (markupBounds::forPrint), which
// every page of the print passes before Qt's reader reads it. The first
// byte chooses how the rest, a page in UTF-8, is taken: with its three low
// bits all set, the page is repeated until it holds more characters than
// two of the longest paragraphs the print sets (a paragraph that long
// needs more than a fuzzer's input); otherwise it is taken as it is.
//
// Findings: a crash, a hang, a sanitizer report; and a page whose text, as
// Qt's reader reads it (the text of its document), does not keep its words
// in their order once bounded: the bounds may begin a paragraph where a
// blank stood and let a line break inside a word, never lose, add or join
// a word. A line break let inside a word (a zero-width space) is no part
// of the word; each picture is a word of its own, as a paragraph may begin
// before it.

#include "convert/markupbounds.h"

#include <QGuiApplication>
#include <QString>
#include <QStringList>
#include <QTextDocument>
#include <QVector>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

QGuiApplication *application = nullptr;

// The words of the page's text as its document holds it, each picture one.
QStringList wordsOf(const QString &page)
{
    QTextDocument document;
    document.setHtml(page);
    QString text = document.toPlainText();
    text.remove(QChar(0x200b));
    QStringList words;
    int from = -1;
    for (int i = 0; i <= text.size(); ++i) {
        const bool picture = i < text.size() && text.at(i) == QChar::ObjectReplacementCharacter;
        const bool blank = i == text.size() || text.at(i).isSpace() || picture;
        if (!blank && from < 0) {
            from = i;
        } else if (blank && from >= 0) {
            words.append(text.mid(from, i - from));
            from = -1;
        }
        if (picture)
            words.append(text.mid(i, 1));
    }
    return words;
}

[[noreturn]] void fail(const QString &what, const QString &page, const QString &bounded)
{
    std::fprintf(stderr, "%s\n--- page:\n%s\n--- bounded:\n%s\n", qPrintable(what), page.left(20000).toUtf8().constData(),
                 bounded.left(20000).toUtf8().constData());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    application = new QGuiApplication(*argc, *argv);
    // Qt's reader warns of every colour or length it does not know.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    // The fonts are set up on first use and kept for the process: set up
    // here, their allocations are not taken for a leak of one input.
    wordsOf(QStringLiteral("<p>a <b>b</b><img src=x></p>"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    const QString given = QString::fromUtf8(reinterpret_cast<const char *>(data) + 1, int(size - 1));
    QString page = given;
    if ((data[0] & 7) == 7)
        page = given.repeated(2 * markupBounds::paragraphCharacters / given.size() + 2);
    QStringList notes;
    const QString bounded = markupBounds::forPrint(page, &notes);
    if (bounded == page)
        return 0;
    const QStringList before = wordsOf(page);
    const QStringList after = wordsOf(bounded);
    if (before != after) {
        int at = 0;
        while (at < before.size() && at < after.size() && before.at(at) == after.at(at))
            ++at;
        fail(QStringLiteral("word %1 of %2 is \"%3\", bounded \"%4\" (of %5); %6")
                 .arg(at + 1)
                 .arg(before.size())
                 .arg(before.value(at).left(80), after.value(at).left(80))
                 .arg(after.size())
                 .arg(notes.join(QLatin1Char(' '))),
             given, bounded);
    }
    return 0;
}
