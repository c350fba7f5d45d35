#include "app/cifedit.h"
#include "dialogs/authorform.h"
#include "dialogs/ciftextedit.h"
#include "dialogs/logform.h"
#include "dialogs/refform.h"
#include "dialogs/trovspell.h"
#include "print/printpreview.h"
#include "print/trovhtmx.h"
#include "reader/zcifdictionarycache.h"
#include "refs/cifreftitles.h"
#include "refs/refsettings.h"
#include "trovauthors/application.h"
#include "trovauthors/trovauthorssettings.h"

#include "../refs/journaltable.h"
#include "batchrun.h"
#include "failingwrites.h"
#include "httpstub.h"
#include "testrunner.h"
#include "windowfixture.h"

#include <QDir>
#include <QFile>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegExp>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>

#include <functional>
#include <memory>
#include <optional>

#include <csignal>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// The bytes a file may grow to while a writer runs: none, or a few where
// the disk runs full in the middle of a write.
rlim_t room = 0;

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void put(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

QByteArray batchCif()
{
    return bytesOf(testrunner::ownFixture(QStringLiteral("app/batch.cif")));
}

// What one writer left and said when it could not write its file. The row
// reads the file before its folder goes.
struct outcome {
    QString target;    // the file it could not write
    QByteArray old;    // its content before (null: there was none)
    QByteArray now;    // its content after (null: there is none)
    QStringList empty; // the empty files in its folder after
    QString said;      // the message, log or standard error that told of it
    QString named;     // the name that must stand in what was said (empty: nothing need be said)
    QString why;       // the reason that must stand in it
    std::optional<jobStatus> status; // how a batch job ended (none: no batch job)
};

outcome after(const QString &target, const QByteArray &old, const QString &said,
              const std::optional<jobStatus> &status = std::nullopt)
{
    outcome result;
    result.target = target;
    result.old = old;
    result.now = QFileInfo::exists(target) ? bytesOf(target) : QByteArray();
    for (const QFileInfo &file : QDir(QFileInfo(target).path()).entryInfoList(QDir::Files | QDir::Hidden)) {
        if (file.size() == 0)
            result.empty.append(file.fileName());
    }
    result.said = said;
    result.named = QFileInfo(target).fileName();
    result.why = failingWrites::reason();
    result.status = status;
    return result;
}

// The last message the user was shown.
QString lastSaid(const answeringPrompter &answers)
{
    return answers.asked.isEmpty() ? QString() : answers.asked.constLast().text;
}

void typeAtEnd(cifedit *window, const QString &text)
{
    QTextCursor cursor(window->textEdit->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text);
}

// --- the window's writers ---------------------------------------------------

outcome windowSave(const QString &)
{
    windowFixture fixture;
    const QString path = fixture.file(QStringLiteral("paper.cif"), batchCif());
    cifedit *window = fixture.open(path);
    typeAtEnd(window, QStringLiteral("\n_journal_name_full 'Edited'\n"));
    {
        failingWrites::limit noRoom(room);
        window->save();
    }
    return after(path, batchCif(), lastSaid(fixture.answers));
}

outcome autosaveCopy(const QString &)
{
    windowFixture fixture;
    const QString path = fixture.file(QStringLiteral("paper.cif"), batchCif());
    cifedit *window = fixture.open(path);
    typeAtEnd(window, QStringLiteral("\n_journal_name_full 'Edited'\n"));
    const QByteArray old = "data_copy\n# an earlier autosave copy\n";
    put(path + QLatin1String(".tmp"), old);
    const int asked = fixture.answers.asked.size();
    {
        failingWrites::limit noRoom(room);
        window->autoSave();
    }
    // The autosave never asks: it runs every minute.
    outcome result = after(path + QLatin1String(".tmp"), old, window->logWindow->logText());
    if (fixture.answers.asked.size() != asked)
        result.said = QStringLiteral("a question was asked: ") + fixture.answers.texts().constLast();
    return result;
}

outcome exported(const char *slot, const QString &name, const QByteArray &old)
{
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("paper.cif"), batchCif()));
    const QString target = fixture.folder.filePath(name);
    put(target, old);
    fixture.answers.files << target;
    fixture.answers.answers << 1; // HTML only
    {
        failingWrites::limit noRoom(room);
        QMetaObject::invokeMethod(window, slot);
    }
    return after(target, old, lastSaid(fixture.answers));
}

outcome rtfExport(const QString &)
{
    return exported("makeRtf", QStringLiteral("paper.rtf"), "{\\rtf1 an earlier export}\n");
}

outcome htmlExport(const QString &)
{
    return exported("htmfileSave", QStringLiteral("paper.htm"), "<html>an earlier export</html>\n");
}

// --- the dialogs' writers -----------------------------------------------------

outcome authorDatabase(const QString &folder)
{
    const QString path = folder + QLatin1String("/myauthors.txt");
    const QByteArray old = "N: Smith, J.\nA: Leeds\nF: .\nE: .\n";
    put(path, old);
    answeringPrompter answers;
    authorForm form(nullptr, path, {}, 2);
    {
        failingWrites::limit noRoom(room);
        form.saveAuthors();
    }
    return after(path, old, lastSaid(answers));
}

outcome userReferences(const QString &folder)
{
    const QString path = folder + QLatin1String("/userrefs.txt");
    const QByteArray old = "_publ_section_references\n;\nSmith, J. (2001). J. Test. 1, 2--3.\n;\n";
    put(path, old);
    answeringPrompter answers;
    refForm dialog(nullptr, path, QString());
    {
        failingWrites::limit noRoom(room);
        dialog.saveRefs();
    }
    return after(path, old, lastSaid(answers));
}

outcome spellingWords(const QString &folder)
{
    const QString userFolder = folder + QLatin1String("/user/");
    const QString path = userFolder + QLatin1String("user.dic");
    const QByteArray old = "earlierword\n";
    put(path, old);
    QTextEdit pane;
    pane.setPlainText(QStringLiteral("The zorblax compound.\n"));
    answeringPrompter answers;
    answers.answers = {1};
    {
        std::unique_ptr<trovSpell> dialog(new trovSpell(nullptr, &pane, QStringLiteral("Spell check in CIF"),
                                                        userFolder, QStringLiteral("(|C1)"), {}, {}));
        failingWrites::limit noRoom(room);
        // The word is added to the list, the check reaches the end and the
        // dialog closes, writing the list.
        dialog->storeWord();
    }
    return after(path, old, lastSaid(answers));
}

// The page of a long message in the log: the closing line says that the
// log shows it, and names no page that is not there.
outcome logPage(const QString &folder)
{
    const QString path = folder + QLatin1String("/log-message.htm");
    const QByteArray old = "<html>an earlier message</html>\n";
    put(path, old);
    QString message = QStringLiteral("<p>");
    for (int line = 0; line <= logForm::shownLines; ++line)
        message += QStringLiteral("n<br>");
    logForm log;
    log.setOverflowFile(path);
    {
        failingWrites::limit noRoom(room);
        log.addMessage(message + QStringLiteral("</p>"));
        log.waitForPage();
    }
    outcome result = after(path, old, log.view()->toPlainText());
    result.named = QStringLiteral("\"Show all messages\" shows them");
    result.why.clear();
    return result;
}

// A cache that cannot be written costs only the time to make it again: it
// says nothing, and the cache there before stays as it was.
outcome dictionaryCache(const QString &folder)
{
    ZCifDictionaryCache::setFolder(folder + QLatin1String("/cache"));
    const QString dictionary = folder + QLatin1String("/cif_test.dic");
    const QByteArray text = "data_a\n_name '_test_a'\n_type numb\n";
    put(dictionary, text);
    const auto stamp = ZCifDictionaryCache::stampOf(dictionary, text);
    ZCifDictionaryCache::write(QStringLiteral("test"), stamp, QByteArray(100, 'o'));
    const QString path = ZCifDictionaryCache::fileFor(QStringLiteral("test"), dictionary);
    const QByteArray old = bytesOf(path);
    {
        failingWrites::limit noRoom(room);
        ZCifDictionaryCache::write(QStringLiteral("test"), stamp, QByteArray(200, 'n'));
    }
    outcome result = after(path, old, QString());
    ZCifDictionaryCache::setFolder(QString());
    result.named.clear();
    result.why.clear();
    return result;
}

outcome journalTitles(const QString &folder)
{
    httpStub service(404, QByteArray());
    service.answer(QStringLiteral("/kestrow/application/services/refs/abbrefs_version.txt"), 200, "#version13\n");
    service.answer(QStringLiteral("/kestrow/application/services/refs/abbrefs.txt"), 200,
                   "#version13\nNew J. # New Journal\n");
    refSettings::setServicehost(service.host());
    refSettings::setTimeout(testwaits::guardMs);
    const QByteArray old = "#version12\nAnn. Test Sci. # Annals of Test Science\n";
    cifRefTitles titles;
    loadJournalTable(&titles, folder, old, QByteArray());
    // The update arrives once the table is read.
    failingWrites::limit noRoom(room);
    const QString path = QDir(folder).filePath(QStringLiteral("abbrefs.txt"));
    testwaits::until([&titles] { return titles.logText.contains(QLatin1String("abbrefs.txt ")); });
    return after(path, old, titles.logText);
}

// --- the print preview's writers --------------------------------------------

const QString paperHtml = QStringLiteral("<html><body><p>A paper of one line.</p></body></html>");

outcome previewExport(const QString &folder, const char *slot, const QString &name, const QByteArray &old)
{
    const QString path = folder + QLatin1Char('/') + name;
    put(path, old);
    trovHtmX dialog({paperHtml}, QStringLiteral("Kestrow"), QStringLiteral("<p>export</p>"));
    answeringPrompter answers;
    answers.files << path;
    {
        failingWrites::limit noRoom(room);
        QMetaObject::invokeMethod(&dialog, slot);
    }
    return after(path, old, lastSaid(answers));
}

outcome previewRtf(const QString &folder)
{
    return previewExport(folder, "exportRtf", QStringLiteral("paper.rtf"), "{\\rtf1 an earlier export}\n");
}

outcome previewHtml(const QString &folder)
{
    return previewExport(folder, "exportHtm", QStringLiteral("paper.htm"), "<html>an earlier export</html>\n");
}

outcome printed(const QString &folder, bool postScript)
{
    const QString path = folder + (postScript ? QLatin1String("/x_papsup.ps") : QLatin1String("/x_papsup.pdf"));
    const QByteArray old = postScript ? "%!PS an earlier paper\n" : "%PDF-1.4 an earlier paper\n";
    put(path, old);
    trovHtmX dialog({paperHtml}, QStringLiteral("Kestrow"), QString());
    QList<int> flags{1};
    {
        failingWrites::limit noRoom(room);
        if (postScript)
            dialog.exportPsFile(folder + QLatin1String("/x"), flags, QStringList());
        else
            dialog.exportPdfFile(folder + QLatin1String("/x"), flags, QStringList());
    }
    return after(path, old, dialog.error());
}

outcome printedPdf(const QString &folder)
{
    return printed(folder, false);
}

outcome printedPostScript(const QString &folder)
{
    return printed(folder, true);
}

// A print dialog asked to print into a file: a PDF.
outcome printedFromTheDialog(const QString &path, const std::function<void()> &print, answeringPrompter &answers)
{
    const QByteArray old = "%PDF-1.4 an earlier print\n";
    put(path, old);
    answers.onDialog = [&path](QDialog *dialog) {
        QPrinter *printer = static_cast<QPrintDialog *>(dialog)->printer();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(path);
        return int(QDialog::Accepted);
    };
    {
        failingWrites::limit noRoom(room);
        print();
    }
    return after(path, old, lastSaid(answers));
}

outcome cifPrinted(const QString &)
{
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("paper.cif"), batchCif()));
    return printedFromTheDialog(fixture.folder.filePath(QStringLiteral("paper.pdf")), [window]() { window->ciffilePrint(); },
                                fixture.answers);
}

outcome previewPrinted(const QString &folder)
{
    QTextDocument document;
    document.setPlainText(QStringLiteral("A page of text."));
    PrintPreview preview(&document);
    answeringPrompter answers;
    return printedFromTheDialog(folder + QLatin1String("/page.pdf"), [&preview]() { QMetaObject::invokeMethod(&preview, "print"); }, answers);
}

// --- the author helper's writers ---------------------------------------------
// The helper runs here as its batch store does, without windows: it says
// on standard error what it could not write.

// What run writes on this process's standard error (a few lines: the pipe
// holds them until they are read).
QString standardErrorOf(const std::function<void()> &run)
{
    int ends[2];
    if (::pipe(ends) != 0)
        return QString();
    std::fflush(stderr);
    const int saved = ::dup(2);
    ::dup2(ends[1], 2);
    ::close(ends[1]);
    run();
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    QByteArray text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(ends[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, int(n));
    ::close(ends[0]);
    return QString::fromLocal8Bit(text);
}

outcome helperDatabase(const QString &folder)
{
    trovAuthorsSettings::store().remove(QLatin1String(trovAuthorsSettings::authorsXml));
    Application::rmDir(Application::resourceCopyFolder());
    Application application(nullptr, folder + QLatin1String("/paper.docx_data.xml"), true);
    const QString path = application.resourcesInUse() + QLatin1String("/trovauthors/authors.xml");
    const QByteArray old = "<?xml version=\"1.0\" standalone=\"yes\"?><authors></authors>";
    put(path, old);
    const QString said = standardErrorOf([&application]() {
        failingWrites::limit noRoom(room);
        application.storeTrovAuthors(
            QStringLiteral("<vexa:authors xmlns:vexa=\"a\"><author><forename>Anna</forename><surname>Berg</surname>"
                           "<addrid>1</addrid></author></vexa:authors>"),
            QStringLiteral("<vexa:addresses xmlns:vexa=\"b\"><address><id>1</id><city>Bern</city></address>"
                           "</vexa:addresses>"));
    });
    return after(path, old, said);
}

outcome helperArticle(const QString &folder)
{
    Application::rmDir(Application::resourceCopyFolder());
    Application application(nullptr, folder + QLatin1String("/paper.docx_data.xml"), true);
    const QString resources = application.resourcesInUse() + QLatin1String("/trovauthors/");
    put(resources + QLatin1String("test.html"), "<html><!-- KESTROW --></html>");
    const QString path = folder + QLatin1String("/d/xy1234.sgml");
    const QByteArray old = "<article>an earlier article</article>\n";
    put(path, old);
    application.addHtmlElement(QStringLiteral("FILE:") + folder + QLatin1String("/d/xy1234.docx"));
    application.addHtmlElement(QStringLiteral("Vexatitle"));
    const QString said = standardErrorOf([&application]() {
        failingWrites::limit noRoom(room);
        application.addHtmlElement(QStringLiteral("SAVE"));
    });
    return after(path, old, said);
}

// --- the batch jobs, run as the helper programs and production run them -----

outcome batchJob(const QString &folder, const QStringList &arguments, const QString &name, const QByteArray &old)
{
    const QString cif = folder + QLatin1String("/paper.cif");
    if (!QFileInfo::exists(cif))
        put(cif, batchCif());
    const QString target = folder + QLatin1Char('/') + name;
    if (!old.isNull())
        put(target, old);
    const batchRun run = batchRun::withoutRoom(folder, arguments, room);
    return after(target, old, QString::fromUtf8(run.err), run.status);
}

const QStringList comparisonTable{"-htmbo", "paper.cif", "-output", "t.html", "t.rtf"};

outcome tableRewritesTheCif(const QString &folder)
{
    return batchJob(folder, comparisonTable, QStringLiteral("paper.cif"), batchCif());
}

outcome tableRtf(const QString &folder)
{
    return batchJob(folder, comparisonTable, QStringLiteral("t.rtf"), "{\\rtf1 an earlier table}\n");
}

outcome tableHtml(const QString &folder)
{
    return batchJob(folder, comparisonTable, QStringLiteral("t.html"), "<html>an earlier table</html>\n");
}

outcome templateModifiedCif(const QString &folder)
{
    return batchJob(folder, {"-htmPX", "paper.cif", "C"}, QStringLiteral("paper.mod.cif"), "data_earlier\n");
}

outcome templateCifCopy(const QString &folder)
{
    return batchJob(folder, {"-htmPX", "paper.cif", "C"}, QStringLiteral("test.cif"), QByteArray());
}

outcome printReadyCifCopy(const QString &folder)
{
    return batchJob(folder, {"-htmcoPdf", "paper.cif", "C"}, QStringLiteral("test.cif"), QByteArray());
}

outcome printReadyPdf(const QString &folder)
{
    return batchJob(folder, {"-htmcoPdf", "paper.cif", "C"}, QStringLiteral("folioview.pdf"), "%PDF-1.4 earlier\n");
}

// The printed paper with its supporting information, and the paper alone.
outcome printReadyPs(const QString &folder)
{
    return batchJob(folder, {"-htmcoPs", "paper.cif", "C"}, QStringLiteral("folioview.ps"), "%!PS earlier\n");
}

outcome printReadyPaperPs(const QString &folder)
{
    return batchJob(folder, {"-htmcoPs", "paper.cif", "C"}, QStringLiteral("folioview_art.ps"), "%!PS earlier\n");
}

outcome submission(const QString &folder, const QString &name, const QByteArray &old)
{
    QDir().mkpath(folder + QLatin1String("/u1/p12/submit"));
    put(folder + QLatin1String("/u1/p12/m.cif"), bytesOf(testrunner::ownFixture(QStringLiteral("app/mm.cif"))));
    return batchJob(folder,
                    {"-htmmo9", "u1/p12/m.cif", "o.html", "o.rtf", folder + QLatin1String("/u1/p12/submit/"), "c"},
                    name, old);
}

outcome productionRecord(const QString &folder)
{
    return submission(folder, QStringLiteral("u1/p12/articledetails.pl"), "# an earlier record\n");
}

outcome productionReport(const QString &folder)
{
    return submission(folder, QStringLiteral("u1/p12/kestrowreport.htm"), "<html>an earlier report</html>\n");
}

outcome productionArticle(const QString &folder)
{
    return submission(folder, QStringLiteral("u1/p12/submit/xx0000.sgml"), "<article>earlier</article>\n");
}

outcome productionRtf(const QString &folder)
{
    return submission(folder, QStringLiteral("o.rtf"), "{\\rtf1 an earlier preprint}\n");
}

outcome acceptedArticle(const QString &folder)
{
    put(folder + QLatin1String("/ab1234.cif"), batchCif());
    put(folder + QLatin1String("/.production_info"), "a:b:2016-03-05:E12:x:y:10.1/doi-text");
    outcome result = batchJob(folder, {"-acceptedpdf", "ab1234.cif"}, QStringLiteral("ab1234a.pdf"),
                              "%PDF-1.4 an earlier accepted article\n");
    // The printed paper is what cannot be written; the earlier article stays.
    result.named = QStringLiteral("ab1234_papsup.pdf");
    return result;
}

// A printed paper that an earlier run left beside the CIF (a print-ready
// run, or an accepted run whose last step failed) is not this run's: taken
// for it, it would become the accepted article.
outcome acceptedArticleBesideAnEarlierPrint(const QString &folder)
{
    put(folder + QLatin1String("/ab1234_papsup.pdf"), "%PDF-1.4 an earlier printed paper\n");
    return acceptedArticle(folder);
}

// The supplementary PostScript that an earlier run left beside the CIF is
// not this run's: taken for it, it would replace the supplement.
outcome supplementBesideAnEarlierOne(const QString &)
{
    windowFixture fixture;
    cifedit *window = fixture.open(
        fixture.file(QStringLiteral("ab1234.cif"), batchCif() + "\ndata_global\n_journal_techeditor_code B123\n"));
    put(fixture.folder.filePath(QStringLiteral("ab1234_sup.ps")), "%!PS an earlier supplement\n");
    const QString target = fixture.folder.filePath(QStringLiteral("ab1234extended.ps"));
    const QByteArray old = "%!PS the supplement as it was\n";
    put(target, old);
    {
        failingWrites::limit noRoom(room);
        window->makeZunaSupTrov();
    }
    outcome result = after(target, old, window->logWindow->logText());
    result.named = QStringLiteral("Failed to create supplementary file");
    return result;
}

// The helper's batch store, as the word processor's template runs it.
outcome helperBatchStore(const QString &folder)
{
    const QString resources = folder + QLatin1String("/data/vexaword/resources201");
    QDir().mkpath(resources + QLatin1String("/trovauthors"));
    put(resources + QLatin1String("/macscrlaunch"), "kept as the user left it\n");
    const QString path = resources + QLatin1String("/trovauthors/authors.xml");
    const QByteArray old = "<?xml version=\"1.0\" standalone=\"yes\"?><authors></authors>";
    put(path, old);
    put(folder + QLatin1String("/doc/_data.xml"),
        "<vexa:authors xmlns:vexa=\"a\"><author><forename>A</forename><surname>B</surname></author></vexa:authors>");
    failingWrites::limitedProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), folder);
    environment.insert(QStringLiteral("XDG_DATA_HOME"), folder + QLatin1String("/data"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder + QLatin1String("/config"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    const jobStatus status = testJob::run(process, QCoreApplication::applicationDirPath() + QLatin1String("/trovauthors"),
                                          {folder + QLatin1String("/doc/paper.docx_data.xml"), QStringLiteral("saveauthors")});
    return after(path, old, QString::fromUtf8(process.readAllStandardError()), status);
}

// --- the printed files, written where they can be --------------------------


int printedInto(const QString &folder, bool postScript)
{
    trovHtmX dialog({paperHtml}, QStringLiteral("Kestrow"), QString());
    QList<int> flags{1};
    const bool written = postScript ? dialog.exportPsFile(folder + QLatin1String("/x"), flags, QStringList())
                                    : dialog.exportPdfFile(folder + QLatin1String("/x"), flags, QStringList());
    return written ? 0 : 1;
}

int batchPrinted(const QString &folder, const QStringList &arguments)
{
    const QString cif = folder + QLatin1Char('/') + arguments.at(1);
    put(cif, batchCif());
    put(folder + QLatin1String("/.production_info"), "a:b:2016-03-05:E12:x:y:10.1/doi-text");
    return batchRun::of(folder, arguments).status;
}

// The files that a process has open in folder, by the names the system
// shows for them (a file without a name yet shows as "#number (deleted)").
QStringList openIn(qint64 pid, const QString &folder)
{
    QStringList open;
    const QString fds = QStringLiteral("/proc/%1/fd").arg(pid);
    for (const QString &fd : QDir(fds).entryList(QDir::Files | QDir::System)) {
        const QString target = QFile::symLinkTarget(fds + QLatin1Char('/') + fd);
        if (target.startsWith(folder + QLatin1Char('/')))
            open.append(target.mid(folder.size() + 1));
    }
    return open;
}

} // namespace

using writerRun = std::function<outcome(const QString &folder)>;
Q_DECLARE_METATYPE(writerRun)
using printRun = std::function<int(const QString &folder)>; // the batch job's status, or 0
Q_DECLARE_METATYPE(printRun)

// Every writer of a user's file and of the program's own data, run where no
// file can be written: the file there before stays byte for byte as it was,
// the writer says which file it could not write and why (the window in a
// message, the autosave in the log, a batch job on standard error with
// status 1), and nothing half-written is left beside it.
class FailedWritesTest : public QObject
{
    Q_OBJECT

private slots:
    void oldFileStaysWhole_data();
    void oldFileStaysWhole();
    void printedThroughALink_data();
    void printedThroughALink();
    void partlyWritten_data();
    void partlyWritten();
    void autosaveTriesAgainQuietly();
    void killedDuringARewrite();
};

void FailedWritesTest::oldFileStaysWhole_data()
{
    QTest::addColumn<writerRun>("run");
    QTest::newRow("CIF saved in the window") << writerRun(windowSave);
    QTest::newRow("autosave copy") << writerRun(autosaveCopy);
    QTest::newRow("preprint exported as RTF") << writerRun(rtfExport);
    QTest::newRow("preprint exported as HTML") << writerRun(htmlExport);
    QTest::newRow("author database") << writerRun(authorDatabase);
    QTest::newRow("user's references") << writerRun(userReferences);
    QTest::newRow("user's spelling words") << writerRun(spellingWords);
    QTest::newRow("log page of a long message") << writerRun(logPage);
    QTest::newRow("dictionary cache") << writerRun(dictionaryCache);
    QTest::newRow("journal-title update") << writerRun(journalTitles);
    QTest::newRow("print preview's RTF") << writerRun(previewRtf);
    QTest::newRow("print preview's HTML") << writerRun(previewHtml);
    QTest::newRow("CIF printed into a file") << writerRun(cifPrinted);
    QTest::newRow("print preview printed into a file") << writerRun(previewPrinted);
    QTest::newRow("printed PDF") << writerRun(printedPdf);
    QTest::newRow("printed PostScript") << writerRun(printedPostScript);
    QTest::newRow("author helper's database") << writerRun(helperDatabase);
    QTest::newRow("author helper's article") << writerRun(helperArticle);
    QTest::newRow("-htmbo: the rewritten CIF") << writerRun(tableRewritesTheCif);
    QTest::newRow("-htmbo: the RTF file") << writerRun(tableRtf);
    QTest::newRow("-htmbo: the HTML file") << writerRun(tableHtml);
    QTest::newRow("-htmPX: the modified CIF") << writerRun(templateModifiedCif);
    QTest::newRow("-htmPX: test.cif") << writerRun(templateCifCopy);
    QTest::newRow("-htmcoPdf: test.cif") << writerRun(printReadyCifCopy);
    QTest::newRow("-htmcoPdf: the printed paper") << writerRun(printReadyPdf);
    QTest::newRow("-htmmo: production record") << writerRun(productionRecord);
    QTest::newRow("-htmmo: report") << writerRun(productionReport);
    QTest::newRow("-htmmo: article") << writerRun(productionArticle);
    QTest::newRow("-htmmo: RTF file") << writerRun(productionRtf);
    QTest::newRow("-acceptedpdf: the accepted article") << writerRun(acceptedArticle);
    QTest::newRow("-acceptedpdf: beside an earlier printed paper") << writerRun(acceptedArticleBesideAnEarlierPrint);
    QTest::newRow("supplementary PostScript beside an earlier one") << writerRun(supplementBesideAnEarlierOne);
    QTest::newRow("author helper's batch store") << writerRun(helperBatchStore);
}

void FailedWritesTest::oldFileStaysWhole()
{
    QFETCH(writerRun, run);
    QTemporaryDir folder;
    const outcome result = run(QDir(folder.path()).canonicalPath());
    // A batch job that did not end by its own exit says how, before its files are read.
    if (result.status)
        QCOMPARE(result.status->note, QString());
    if (result.old.isNull())
        QVERIFY2(result.now.isNull(), qPrintable(result.target));
    else
        QCOMPARE(result.now, result.old);
    // Nothing begun and not finished is left beside it, under its own name
    // or another.
    QCOMPARE(result.empty, QStringList());
    if (!result.named.isEmpty())
        QVERIFY2(result.said.contains(result.named) && result.said.contains(result.why), qPrintable(result.said));
    if (result.status)
        QCOMPARE(*result.status, 1);
}

void FailedWritesTest::printedThroughALink_data()
{
    QTest::addColumn<printRun>("run");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("linked"); // the name a link to the file elsewhere, or the file itself
    QTest::addColumn<QByteArray>("kind");
    QTest::addColumn<bool>("otherDisk"); // the linked file on another file system
    QTest::addColumn<bool>("ownName");   // a name the program chose beside the CIF, not one the user gave
    const printRun pdf = [](const QString &folder) { return printedInto(folder, false); };
    const printRun ps = [](const QString &folder) { return printedInto(folder, true); };
    QTest::newRow("PDF, linked") << pdf << "x_papsup.pdf" << true << QByteArray("%PDF") << false << false;
    QTest::newRow("PDF") << pdf << "x_papsup.pdf" << false << QByteArray("%PDF") << false << false;
    QTest::newRow("PostScript, linked") << ps << "x_papsup.ps" << true << QByteArray("%!PS") << false << false;
    QTest::newRow("PostScript") << ps << "x_papsup.ps" << false << QByteArray("%!PS") << false << false;
    QTest::newRow("-htmcoPdf, linked") << printRun([](const QString &folder) {
        return batchPrinted(folder, {"-htmcoPdf", "paper.cif", "C"});
    }) << "folioview.pdf" << true << QByteArray("%PDF")
                                       << false << true;
    const printRun acceptedRun = [](const QString &folder) {
        return batchPrinted(folder, {"-acceptedpdf", "ab1234.cif"});
    };
    QTest::newRow("-acceptedpdf") << acceptedRun << "ab1234a.pdf" << false << QByteArray("%PDF") << false << true;
    // The printed paper beside the CIF could not be renamed there.
    QTest::newRow("-acceptedpdf, linked to another file system")
        << acceptedRun << "ab1234a.pdf" << true << QByteArray("%PDF") << true << true;
}

// A printed file written again under a name the user gave is written where
// the name leads: a link stays a link and its file gets the new content.
// Under a name the program chose beside the CIF, a link is replaced by the
// new file, and the file it led to stays as it was. A file written again
// keeps the permissions and owner it had, as every other file the program
// writes.
void FailedWritesTest::printedThroughALink()
{
    QFETCH(printRun, run);
    QFETCH(QString, name);
    QFETCH(bool, linked);
    QFETCH(QByteArray, kind);
    QFETCH(bool, otherDisk);
    QFETCH(bool, ownName);
    QTemporaryDir temporary;
    const QString folder = QDir(temporary.path()).canonicalPath();
    QString kept = folder + QLatin1String("/kept");
    std::unique_ptr<QTemporaryDir> elsewhere;
    if (otherDisk) {
        // Memory-backed on Linux, and so a file system of its own.
        elsewhere.reset(new QTemporaryDir(QStringLiteral("/dev/shm/kestrow-XXXXXX")));
        struct stat here {};
        struct stat there {};
        if (!elsewhere->isValid() || ::stat(QFile::encodeName(folder).constData(), &here) != 0 ||
            ::stat(QFile::encodeName(elsewhere->path()).constData(), &there) != 0 || here.st_dev == there.st_dev)
            QSKIP("no second file system here");
        kept = elsewhere->path();
    }
    const QString file = linked ? kept + QLatin1Char('/') + name : folder + QLatin1Char('/') + name;
    put(file, "an earlier one\n");
    QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner));
    // Only the superuser can give a file away; others keep their own.
    const bool root = ::geteuid() == 0;
    if (root)
        QCOMPARE(::chown(QFile::encodeName(file).constData(), 65534, 65534), 0);
    if (linked)
        QVERIFY(QFile::link(file, folder + QLatin1Char('/') + name));
    QCOMPARE(run(folder), 0);
    const bool replaced = linked && ownName;
    const QString printed = replaced ? folder + QLatin1Char('/') + name : file;
    const QFileInfo info(folder + QLatin1Char('/') + name);
    QCOMPARE(info.isSymLink(), linked && !ownName);
    QVERIFY2(bytesOf(printed).startsWith(kind), bytesOf(printed).left(40).constData());
    if (replaced) {
        QCOMPARE(bytesOf(file), QByteArray("an earlier one\n"));
    } else {
        struct stat written {
        };
        QCOMPARE(::stat(QFile::encodeName(file).constData(), &written), 0);
        QCOMPARE(written.st_mode & 07777, mode_t(0600));
        if (root)
            QCOMPARE(written.st_uid, uid_t(65534));
    }
    if (linked)
        QCOMPARE(QDir(kept).entryList(QDir::Files | QDir::Hidden), QStringList{name});
}

void FailedWritesTest::partlyWritten_data()
{
    QTest::addColumn<writerRun>("run");
    QTest::addColumn<int>("bytes"); // what the file may grow to: less than the writer writes
    QTest::newRow("CIF saved in the window") << writerRun(windowSave) << 1024;
    QTest::newRow("-htmbo: the rewritten CIF") << writerRun(tableRewritesTheCif) << 1024;
    QTest::newRow("-htmbo: the HTML file") << writerRun(tableHtml) << 4096;
    // Room for the printed PDF (some 40 kB), not for the PostScript made of
    // it (more than 100 kB).
    QTest::newRow("-htmcoPs: the paper with its supplement") << writerRun(printReadyPs) << 65536;
    QTest::newRow("-htmcoPs: the paper alone") << writerRun(printReadyPaperPs) << 65536;
}

// The disk runs full in the middle of a write: the first part of the file
// was written, the rest cannot be. The writer tells it as it tells a write
// that fails at once, with the system's reason.
void FailedWritesTest::partlyWritten()
{
    QFETCH(writerRun, run);
    QFETCH(int, bytes);
    QTemporaryDir folder;
    room = rlim_t(bytes);
    const outcome result = run(QDir(folder.path()).canonicalPath());
    room = 0;
    if (result.status)
        QCOMPARE(result.status->note, QString());
    QCOMPARE(result.now, result.old);
    QCOMPARE(result.empty, QStringList());
    QVERIFY2(result.said.contains(result.named) && result.said.contains(result.why), qPrintable(result.said));
    if (result.status)
        QCOMPARE(*result.status, 1);
}

// The autosave runs every minute: a copy that cannot be written is said
// once in the log, never in a question, and the next turn tries again.
void FailedWritesTest::autosaveTriesAgainQuietly()
{
    windowFixture fixture;
    const QString path = fixture.file(QStringLiteral("paper.cif"), batchCif());
    cifedit *window = fixture.open(path);
    typeAtEnd(window, QStringLiteral("\n_journal_name_full 'Edited'\n"));
    const QString copy = path + QLatin1String(".tmp");
    const QByteArray before = bytesOf(copy); // the copy the load wrote
    const int asked = fixture.answers.asked.size();
    {
        failingWrites::limit noRoom(room);
        QVERIFY(!window->autoSave());
        QVERIFY(!window->autoSave());
    }
    QCOMPARE(fixture.answers.asked.size(), asked);
    QCOMPARE(window->logWindow->logText().count(copy), 1);
    QCOMPARE(bytesOf(copy), before);
    QVERIFY(window->autoSave());
    QVERIFY(bytesOf(copy).contains("'Edited'"));
}

// A batch job killed while it rewrites a CIF of 20 MB leaves the CIF as it
// was or as it would have been written, whole, and nothing that the next
// start could take for a file of its own: no autosave copy, no part.
void FailedWritesTest::killedDuringARewrite()
{
    QTemporaryDir folder;
    const QString where = QDir(folder.path()).canonicalPath();
    QByteArray cif =
        batchCif() + "\ndata_III\nloop_\n_refln_index_h\n_refln_index_k\n_refln_index_l\n_refln_F_squared_meas\n";
    const QByteArray row = "  1  2  3  123.45\n";
    cif.reserve(20 << 20);
    while (cif.size() < (20 << 20))
        cif += row;
    // What the job writes when it is left to end.
    put(where + QLatin1String("/whole.cif"), cif);
    QCOMPARE(batchRun::of(where, {"-htmbo", "whole.cif"}).status, 0);
    const QByteArray rewritten = bytesOf(where + QLatin1String("/whole.cif"));
    QVERIFY(rewritten != cif);
    QFile::remove(where + QLatin1String("/whole.cif"));

    put(where + QLatin1String("/paper.cif"), cif);
    QProcess job;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    job.setProcessEnvironment(environment);
    job.setWorkingDirectory(where);
    const QElapsedTimer since =
        testJob::start(job, QCoreApplication::applicationDirPath() + QLatin1String("/kestrow"), {"-htmbo", "paper.cif"});
    QVERIFY(job.waitForStarted(testJob::guardLeft(since)));
    // Killed as soon as it has a file open for the new text: the CIF is read
    // (and closed) long before.
    bool killed = false;
    while (job.state() == QProcess::Running && !killed) {
        const QStringList open = openIn(job.processId(), where);
        if (!open.isEmpty() && open != QStringList{QStringLiteral("paper.cif")}) {
            ::kill(pid_t(job.processId()), SIGKILL);
            killed = true;
        }
    }
    testJob::finish(job, since);
    QVERIFY2(killed, "the job ended before it was killed");
    const QByteArray left = bytesOf(where + QLatin1String("/paper.cif"));
    QVERIFY2(left == cif || left == rewritten, qPrintable(QString::number(left.size())));
    // The new text was written into a file without a name until it was
    // whole; where the file system has no such files it has the CIF's name
    // and six random letters and digits, which nothing takes for a file of
    // its own: never for the autosave copy ("paper.cif.tmp") that the next
    // start offers.
    const QRegExp temporary(QStringLiteral("paper\\.cif\\.[A-Za-z0-9]{6}"));
    for (const QString &name : QDir(where).entryList(QDir::Files | QDir::Hidden))
        QVERIFY2(name == QLatin1String("paper.cif") || temporary.exactMatch(name), qPrintable(name));
    QVERIFY(!QFileInfo::exists(where + QLatin1String("/paper.cif.tmp")));
}

KESTROW_TEST(FailedWritesTest)
#include "failedwritestest.moc"
