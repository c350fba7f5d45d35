// The author helper reading a received exchange file of 1 MB: the batch
// store ("saveauthors"), the editor's page filled from it, and the update's
// merge of what the page does not edit. The hostile files are what a sender
// can make of the form (start tags that are never closed, the cases that
// once took time quadratic in the file's size: 30 s for 240 kB); the
// well-formed one is a list of 2 000 authors with their addresses (targets:
// each step under 300 ms for each file, so that nobody waits at a start).
#include "benchreport.h"
#include "benchtiming.h"
#include "trovauthors/application.h"
#include "trovauthors/authorlistxml.h"

#include <QApplication>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// 1 048 576 bytes. From 30 s for 240 kB, a quadratic cost would grow about 19-fold at this size,
// to over nine minutes, far past the 300 ms target.
const int size = 1 << 20;

// text repeated to the size, between head and tail.
QByteArray filled(const QByteArray &head, const QByteArray &unit, const QByteArray &tail)
{
    QByteArray bytes = head;
    // Whole units only, so the result never exceeds size and falls short of it by less than one
    // unit. For the unclosed authors, 29 bytes of head and 15 of tail leave room for 131 066 tags
    // of 8 bytes: 1 048 572 bytes in all.
    while (bytes.size() + unit.size() + tail.size() <= size)
        bytes += unit;
    return bytes + tail;
}

// Unlike filled(), the length follows from the number of authors. Author n names its address by
// number in addrid, and the address with that id stands in a second list after the authors, so a
// reader has to join the two.
QByteArray wellFormed(int authors)
{
    QByteArray list = "<jnlname>Zuna Cryst. E</jnlname><vexa:authors xmlns:vexa=\"a\">";
    QByteArray addresses = "<vexa:addresses xmlns:vexa=\"b\">";
    for (int i = 1; i <= authors; ++i) {
        const QByteArray n = QByteArray::number(i);
        // Only the first author is marked as corresponding; the others carry an empty corrauthor
        // element.
        list += "<author><prefix>Dr</prefix><forename>Anna " + n + "</forename><surname>Berg" + n +
                "</surname><addrid>" + n + "</addrid><email>a" + n + "@lab.example.org</email><corrauthor>" +
                (i == 1 ? "y" : "") + "</corrauthor><phone>+47 555 " + n + "</phone><orcid>0000-0002-1825-" + n +
                "</orcid><note>Note " + n + "</note></author>";
        addresses += "<address><id>" + n + "</id><department>Chemistry</department><organization>University " + n +
                     "</organization><city>Bern</city><country>Switzerland</country></address>";
    }
    // The funders go inside the authors' wrapper, after the last author, where the merge check in
    // main() expects them to survive.
    return list + "<fundergroup><fundername>Fund</fundername><fundergrant>G-1</fundergrant></fundergroup>"
                  "</vexa:authors>" +
           addresses + "</vexa:addresses>";
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    // Set before QApplication exists, so that settings looked up from here on lead into the
    // temporary home and not to the user's own.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + QStringLiteral("/config")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path() + QStringLiteral("/data")));
    // A platform chosen by the caller stands; otherwise offscreen lets the run do without a
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);

    const int authors = 2000;
    // Each row is a label and the complete bytes of one exchange file. The label of the last row
    // is compared again below to choose the content checks, so the two must change together.
    const QList<QPair<const char *, QByteArray>> files = {
        {"unclosed authors", filled("<vexa:authors xmlns:vexa=\"a\">", "<author>", "</vexa:authors>")},
        {"one author of unclosed fields",
         filled("<vexa:authors xmlns:vexa=\"a\"><author>",
                "<forename><surname><addrid><corrauthor><fundergroup><fundername>",
                "</author></vexa:authors><vexa:addresses xmlns:vexa=\"b\"></vexa:addresses>")},
        {"unclosed wrappers and journal", filled("", "<vexa:authors x=\"a\"><vexa:addresses x><jnlname>", "")},
        {"unclosed elements beside the list",
         filled("<vexa:authors xmlns:vexa=\"a\"><author><surname>A</surname></author>", "<a1><a2 x><a3>",
                "</vexa:authors>")},
        {"empty authors", filled("<vexa:authors xmlns:vexa=\"a\">", "<author></author>", "</vexa:authors>")},
        {"2 000 authors", wellFormed(authors)},
    };

    BenchReport report;
    for (const auto &file : files) {
        const QString name = QLatin1String(file.first);
        QTemporaryDir folder;
        const QString exchange = folder.filePath(QStringLiteral("_data.xml"));
        QFile out(exchange);
        if (!out.open(QIODevice::WriteOnly) || out.write(file.second) != file.second.size()) {
            report.check(QStringLiteral("the exchange file of ") + name + QStringLiteral(" is written"), false);
            continue;
        }
        // Closing flushes what QFile still buffers; without it the store could read a truncated
        // file.
        out.close();
        // Only _data.xml is written in this folder; the argument is a longer name beside it, under
        // which no file is created here.
        const QString argument = folder.filePath(QStringLiteral("paper.docx_data.xml"));
        // A fresh database for each round: a store into the full one of the
        // round before would measure the merge, not the read.
        const QString database = Application::resourceCopyFolder() + QStringLiteral("/trovauthors/authors.xml");
        // The constructor does the whole batch store, so building the object is the job; removing
        // the old database and destroying the object are timed with it.
        const double store = medianMilliseconds(3, [&] {
            QFile::remove(database);
            Application batch(nullptr, argument, true);
        });
        // Built outside the timing, so the page figure covers loadTrovAuthors() alone. The
        // database of the third store round is still there, so the author count below also shows
        // that this further run added no duplicates.
        Application application(nullptr, argument, true);
        const double page = medianMilliseconds(3, [&] { application.loadTrovAuthors(); });
        const QString held = QString::fromUtf8(file.second);
        // The update's list has one author and no funders, so any funders in the merged text can
        // only come from the held file.
        const QString written = QStringLiteral("<vexa:authors xmlns:vexa=\"a\"><author><surname>B</surname></author>"
                                               "</vexa:authors>");
        QString merged;
        const double update = medianMilliseconds(3, [&] { merged = authorListXml::keepUnedited(held, written); });
        // The cast makes the size match %lld whatever integer type QByteArray returns.
        std::printf("%s: %lld bytes\n", file.first, static_cast<long long>(file.second.size()));

        if (name == QLatin1String("2 000 authors")) {
            QFile stored(database);
            // A file that cannot be opened gives empty text, which fails the check below.
            const QString text = stored.open(QIODevice::ReadOnly) ? QString::fromUtf8(stored.readAll()) : QString();
            // In the exchange file the address stands apart from its author; here author 2000 must
            // have it directly after the surname, which shows that the join by number worked up to
            // the last entry.
            report.check(QStringLiteral("the store holds every author with the address"),
                         text.count(QStringLiteral("<author>")) == authors &&
                             text.contains(QStringLiteral("<surname>Berg2000</surname><address><id>2000</id>")),
                         QStringLiteral("%1 authors").arg(text.count(QStringLiteral("<author>"))));
            QFile filledPage(Application::resourceCopyFolder() + QStringLiteral("/trovauthors/tmpauthorsonly.html"));
            const QString pageText =
                filledPage.open(QIODevice::ReadOnly) ? QString::fromUtf8(filledPage.readAll()) : QString();
            // Looks for the tab-separated rows of the last author and the last address, which a
            // page cut short would lack.
            report.check(QStringLiteral("the page holds every author and address row"),
                         pageText.contains(QStringLiteral("\t2000\tAnna 2000\tBerg2000\t")) &&
                             pageText.contains(QStringLiteral("\tSwitzerland\t?\t2000\" />")),
                         QStringLiteral("%1 characters").arg(pageText.size()));
            report.check(QStringLiteral("the update keeps the funders"),
                         merged.contains(QStringLiteral("<fundergroup><fundername>Fund</fundername>")));
        }
        // The same limit holds for the malformed files and the well-formed one.
        report.atMost(QStringLiteral("batch store, ") + name + QStringLiteral(" (median of 3)"), store, 300, "ms");
        report.atMost(QStringLiteral("editor page, ") + name + QStringLiteral(" (median of 3)"), page, 300, "ms");
        report.atMost(QStringLiteral("update merge, ") + name + QStringLiteral(" (median of 3)"), update, 300, "ms");
    }
    return report.exitCode();
}
