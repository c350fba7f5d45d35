#include "app/cifedit.h"
#include "dialogs/htmtextedit.h"
#include "dialogs/logform.h"
#include "markup/sgmlsettings.h"
#include "print/trovhtmx.h"

#include "../preprint/preprintfixture.h"
#include "batchrun.h"
#include "filetext.h"
#include "programoutput.h"
#include "testrunner.h"
#include "windowfixture.h"

#include <QAction>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include <functional>

namespace
{

// What a reader of an output sees: its text, and the words it shows in
// italics, one a line.
struct Shown {
    QString text;
    QString italics;
    QString fault; // why the output could not be read
};

using Reader = std::function<Shown(cifedit *, answeringPrompter &, const QString &folder)>;

// What html5lib reads of a page on its standard input: the text outside
// scripts, style sheets and the page's hidden copy of the CIF, the texts of
// its italics a line each, and the copy, parted by form feeds.
const char *const pageReader = R"(import sys, html5lib
page = html5lib.parse(sys.stdin.buffer.read(), namespaceHTMLElements=False)
hidden, shown, copy = set(), [], []
for e in page.iter():
    if e.tag in ('script', 'style') or (e.tag == 'pre' and e.get('class') == 'cif'):
        hidden.update(e.iter())
        if e.tag == 'pre':
            copy.append(''.join(e.itertext()))
def walk(e):
    # A comment is no shown text: only its tail, which its parent adds.
    if e in hidden or not isinstance(e.tag, str):
        return
    shown.append(e.text or '')
    for c in e:
        walk(c)
        shown.append(c.tail or '')
walk(page)
italics = [''.join(e.itertext()) for e in page.iter('i')]
out = ''.join(shown) + '\f' + '\n'.join(italics) + '\f' + ''.join(copy)
sys.stdout.buffer.write(out.encode('utf-8'))
)";

// A page as a browser shows it; its hidden copy of the CIF in *copy.
Shown pageShown(const QByteArray &page, QString *copy = nullptr)
{
    const QString read = programOutput(html5Python, {"-c", QString::fromUtf8(pageReader)}, &page);
    const QStringList parts = read.split(QLatin1Char('\f'));
    if (parts.size() != 3)
        return {QString(), QString(), QStringLiteral("html5lib did not read the page")};
    if (copy)
        *copy = parts.at(2);
    return {parts.at(0), parts.at(1), QString()};
}

// The text of a document, and its fragments in italics.
Shown documentShown(const QTextDocument &document)
{
    Shown shown{document.toPlainText(), QString(), QString()};
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().fontItalic())
                shown.italics += it.fragment().text() + QLatin1Char('\n');
        }
    }
    return shown;
}

// The article's text as the parser reads it against its document type (the
// data of its elements), its italics those of the "it" elements.
Shown articleShown(const QString &path)
{
    QProcess parser;
    const jobStatus status =
        testJob::run(parser, "onsgmls", {"-c", QCoreApplication::applicationDirPath() + "/sgml/catalog", path});
    const QString errors = QString::fromLocal8Bit(parser.readAllStandardError());
    if (status.code != 0 || !errors.isEmpty())
        return {QString(), QString(), errors + status.note};
    Shown shown;
    bool italic = false;
    for (const QString &line : QString::fromUtf8(parser.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1Char('-'))) {
            // The parser writes a line end of the data as "\n", a backslash
            // as "\\" and an entity of the article's character set as
            // "\|[name]\|": the dashes and the soft hyphen are the
            // characters they name, any other entity its reference.
            QString data = line.mid(1);
            data.replace(QLatin1String("\\n"), QLatin1String(" "))
                .replace(QLatin1String("\\|[ndash]\\|"), QStringLiteral("\u2013"))
                .replace(QLatin1String("\\|[mdash]\\|"), QStringLiteral("\u2014"))
                .replace(QLatin1String("\\|[shy]\\|"), QStringLiteral("\u00ad"))
                .replace(QRegularExpression(QStringLiteral(R"(\\\|\[(\w+)\]\\\|)")), QStringLiteral("&\\1;"))
                .replace(QLatin1String("\\\\"), QLatin1String("\\"));
            shown.text += data;
            if (italic)
                shown.italics += data + QLatin1Char('\n');
        }
        if (line == QLatin1String("(IT"))
            italic = true;
        if (line == QLatin1String(")IT"))
            italic = false;
    }
    return shown;
}

// A batch job on a copy of the CIF in folder, read as its page.
Reader batchPage(const QStringList &arguments)
{
    return [arguments](cifedit *, answeringPrompter &, const QString &folder) {
        const batchRun run = batchRun::of(folder, arguments);
        if (run.status != 0)
            return Shown{QString(), QString(), QString::fromUtf8(run.err)};
        return pageShown(run.out);
    };
}

const QString cifName = QStringLiteral("addresses.cif");

} // namespace
Q_DECLARE_METATYPE(Reader)

// The addresses of a reference list and of a text section reach every
// output of the paper as written, though program names, capitals and "--"
// stand in their paths, while a program name outside them keeps its
// italics; a block whose name holds "--" is named as written in the heads
// and captions of its tables.
class PaperAsWrittenTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void outputs_data();
    void outputs();
    void referenceCheckCopies();

private:
    windowFixture *fixture = nullptr;
    cifedit *window = nullptr;
};

void PaperAsWrittenTest::initTestCase()
{
    fixture = new windowFixture;
    window = fixture->open(testrunner::ownFixture("app/" + cifName));
    QVERIFY(window->currentFile.endsWith(cifName));
    window->buildCPreprint(QStringLiteral("C"), QString());
}

void PaperAsWrittenTest::cleanupTestCase()
{
    delete fixture;
}

void PaperAsWrittenTest::outputs_data()
{
    QTest::addColumn<Reader>("read");
    QTest::addColumn<bool>("italics"); // the output shows italics its reader can tell
    QTest::newRow("static HTML preprint") << batchPage({"-htmx", cifName}) << true;
    QTest::newRow("interactive page") << batchPage({"-htmcoX", cifName, "C"}) << true;
    QTest::newRow("reference-check page") << batchPage({"-htmPP", cifName, "C"}) << true;
    QTest::newRow("printed paper") << Reader([](cifedit *, answeringPrompter &, const QString &folder) {
        const batchRun run = batchRun::of(folder, {"-htmcoPdf", cifName, "C"});
        if (run.status != 0)
            return Shown{QString(), QString(), QString::fromUtf8(run.err)};
        // An address runs on over a line end where the line is full.
        QString text = programOutput("pdftotext", {folder + "/folioview.pdf", "-"});
        return Shown{text.remove(QLatin1Char('\n')), QString(), QString()};
    }) << false;
    QTest::newRow("preprint pane") << Reader([](cifedit *w, answeringPrompter &, const QString &) {
        return documentShown(*w->textEditV->document());
    }) << true;
    QTest::newRow("print preview") << Reader([](cifedit *w, answeringPrompter &, const QString &) {
        w->printPreprintAction->trigger();
        Shown shown;
        for (const trovHtmX *preview : w->findChildren<trovHtmX *>()) {
            for (const QTextDocument *document : preview->oneColumnDocs) {
                const Shown part = documentShown(*document);
                shown.text += part.text;
                shown.italics += part.italics;
            }
        }
        if (shown.text.isEmpty())
            shown.fault = QStringLiteral("no print preview");
        return shown;
    }) << true;
    QTest::newRow("HTML export") << Reader([](cifedit *w, answeringPrompter &answers, const QString &folder) {
        answers.files << folder + "/export.htm";
        answers.answers << 1;
        w->htmfileSave();
        return pageShown(fileText(folder + "/export.htm").toUtf8());
    }) << true;
    QTest::newRow("RTF export") << Reader([](cifedit *w, answeringPrompter &answers, const QString &folder) {
        if (QStandardPaths::findExecutable(QStringLiteral("unrtf")).isEmpty())
            return Shown{QString(), QString(), QStringLiteral("SKIP unrtf is not installed (Debian package unrtf)")};
        answers.files << folder + "/export.rtf";
        w->exportRtfAction->trigger();
        QString html;
        QString errors;
        if (readRtf(fileText(folder + "/export.rtf"), &html, &errors) != 0)
            return Shown{QString(), QString(), errors};
        return pageShown(html.toUtf8());
    }) << true;
    QTest::newRow("article") << Reader([](cifedit *w, answeringPrompter &answers, const QString &folder) {
        if (QStandardPaths::findExecutable(QStringLiteral("onsgmls")).isEmpty())
            return Shown{QString(), QString(), QStringLiteral("SKIP onsgmls is not installed (Debian package opensp)")};
        sgmlSettings::setParseprogram(folder + "/absent");
        answers.files << folder + "/article.sgml";
        const QString result = w->getZunaSgml(QStringLiteral("c"), w->currentFile);
        if (result != QLatin1String("OK"))
            return Shown{QString(), QString(), result + "\n" + w->logWindow->logText().right(700)};
        return articleShown(folder + "/article.sgml");
    }) << true;
}

void PaperAsWrittenTest::outputs()
{
    QFETCH(Reader, read);
    QFETCH(bool, italics);
    if (!QFile::exists(html5Python))
        QSKIP("python3 with html5lib is not installed (Debian package python3-html5lib)");
    QTemporaryDir folder;
    QVERIFY(QFile::copy(testrunner::ownFixture("app/" + cifName), folder.filePath(cifName)));
    const Shown shown = read(window, fixture->answers, folder.path());
    if (shown.fault.startsWith(QLatin1String("SKIP ")))
        QSKIP(qPrintable(shown.fault.mid(5)));
    QVERIFY2(shown.fault.isEmpty(), qPrintable(shown.fault));
    for (const char *address : {"www.shelx.example.org/a71", "https://www.vexa.example.com/products/apex2.html?lang=en",
                                "https://data.example.org/saint/x--y/SADABS.txt"})
        QVERIFY2(shown.text.contains(QLatin1String(address)), qPrintable(address + QLatin1String("\n") + shown.text));
    QVERIFY2(shown.text.contains(QLatin1String("Vexa Soft (2014). APEX2.")), qPrintable(shown.text));
    if (italics)
        QVERIFY2(shown.italics.split(QLatin1Char('\n')).contains(QLatin1String("APEX2")), qPrintable(shown.italics));
    // The block is named as written where its tables are captioned.
    QVERIFY2(shown.text.contains(QLatin1String("ph--b")), qPrintable(shown.text));
    QVERIFY2(!shown.text.contains(QStringLiteral("ph\u2013b")), qPrintable(shown.text));
}

// The reference-check page carries the list twice: set in the paper, and in
// the CIF the page hands on, which the check wrote back. Both hold the
// addresses as written.
void PaperAsWrittenTest::referenceCheckCopies()
{
    if (!QFile::exists(html5Python))
        QSKIP("python3 with html5lib is not installed (Debian package python3-html5lib)");
    QTemporaryDir folder;
    QVERIFY(QFile::copy(testrunner::ownFixture("app/" + cifName), folder.filePath(cifName)));
    const batchRun run = batchRun::of(folder.path(), {"-htmPP", cifName, "C"});
    QCOMPARE(run.status, 0);
    QString copy;
    const Shown shown = pageShown(run.out, &copy);
    QVERIFY2(shown.fault.isEmpty(), qPrintable(shown.fault));
    for (const QString &text : {shown.text, copy}) {
        for (const char *reference :
             {"Sheldrake, G. (2008). SHELX, www.shelx.example.org/a71",
              "Vexa Soft (2014). APEX2. https://www.vexa.example.com/products/apex2.html?lang=en",
              "Vexa Soft (2016). SADABS. https://data.example.org/saint/x--y/SADABS.txt"})
            QVERIFY2(text.contains(QLatin1String(reference)), qPrintable(reference + QLatin1String("\n") + text));
    }
}

KESTROW_TEST(PaperAsWrittenTest)
#include "paperaswrittentest.moc"
