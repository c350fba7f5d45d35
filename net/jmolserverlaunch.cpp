// Opening the viewer pages in the desktop browser, and the headless
// rendering of a figure to an image.
#include "net/jmolserver.h"

#include "common/filewrite.h"
#include "common/procthread.h"
#include "common/textescape.h"
#include "net/jmolrendering.h"
#include "net/jmolscriptcheck.h"
#include "net/urlthread.h"
#include "services/prompter.h"
#include "services/windowwork.h"

#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QRegExp>
#include <QTextEdit>
#include <QUrl>

// A type of 0, 1 or 2 picks the model type directly. Other values have it looked up in the script
// loop, by the figure when figId is given and otherwise by the model. The pages are written before
// the browser is started, so the address it is led to already has its file.
void jmolServer::launchJmol(const int &model, const int &type, const QString &figId)
{
    int effective = type;
    if (type < 0 || type > 2) {
        const QList<QStringList> rows = scriptLoop.getRows(
            {QStringLiteral("_kestrow_jmolscript.group"), QStringLiteral("_kestrow_jmolscript.model"),
             QStringLiteral("_kestrow_jmolscript.model_type")},
            figId.isEmpty() ? QStringList{QString(), QString::number(model)} : QStringList{figId, QString()}, 0);
        if (!rows.isEmpty()) {
            const QString letter = rows.first().at(2);
            // The letters map i to 0, m to 2 and the rest, placeholders included, to 1. Without a
            // matching row the number stays out of range, which the code below and writeJmolPages
            // treat like 1.
            effective = letter == QLatin1String("i") ? 0 : letter == QLatin1String("m") ? 2 : 1;
        }
    }
    writeJmolPages(model, effective, figId);
    QString page;
    // This tests the type as passed, not the one looked up: -1 asks for the figure page, while 99
    // ends at the editing page of the model type found.
    if (type == -1)
        page = QLatin1String("jmolp.");
    else
        page = effective == 0 ? QLatin1String("jmoli.") : effective == 2 ? QLatin1String("jmolm.") : QLatin1String("jmolo.");
    page += QString::number(model) + QLatin1String(".htm");
    if (figId.contains(QRegExp(QStringLiteral("fig\\d+"))))
        page += QLatin1String("?id=") + figId;
    // The desktop's opener and the browser it starts show their arguments
    // to every user of the machine: they are given a page of the working
    // folder, the user's own, that leads on to the server's page, so that
    // the key stands on no command line.
    const QString address = pageAddress() + QLatin1String("/tmp/") + page;
    // The characters that part the page name become hyphens, so jmolo.1.htm?id=fig3 gives
    // open-jmolo-1-htm-id-fig3.htm. Each page and figure thus has an opener of its own.
    const QString opener = workFolder + QLatin1String("open-") +
                           QString(page).replace(QRegExp(QStringLiteral("[.?=]")), QStringLiteral("-")) +
                           QLatin1String(".htm");
    const QString link = textEscape::htmlAttribute(address);
    const QString written = fileWrite::wholeText(
        opener,
        QLatin1String("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\" />\n<meta http-equiv=\"refresh\" "
                      "content=\"0;url=") +
            link + QLatin1String("\" />\n<title>Kestrow - Jmol figure</title></head>\n<body><p><a href=\"") + link +
            QLatin1String("\">Open the Jmol page</a></p></body></html>\n"),
        fileWrite::Named::ByProgram);
    // The writer answers with an error text, and an empty answer means success.
    if (!written.isEmpty()) {
        messageView->append(tr("The Jmol page could not be opened: %1").arg(written.toHtmlEscaped()));
        return;
    }
    // The thread deletes itself once it has finished, so no pointer to it is kept.
    auto *browser = new urlThread(this);
    connect(browser, &QThread::finished, browser, &QObject::deleteLater);
    connect(browser, &urlThread::failed, this, &jmolServer::pageNotOpened);
    browser->openurl(QUrl::fromLocalFile(opener).toString());
}

void jmolServer::pageNotOpened(const QString &address, const QString &reason)
{
    // Without a browser nothing would show that the viewer started: the
    // author gets the address to open by hand.
    messageView->append(tr("The page %1 could not be opened: %2").arg(address.toHtmlEscaped(), reason.toHtmlEscaped()));
    // The buttons are counted from 0, so 0 is "Copy address". The box and the clipboard get the
    // address as it is; only the message view above needs it escaped.
    const int chosen = prompter::instance()->ask(
        this, QMessageBox::Warning, QStringLiteral("Kestrow"),
        tr("The Jmol page could not be opened in a web browser:\n%1\n\nOpen this address in your web browser by "
           "hand; Kestrow serves it as long as the CIF stays open:\n%2")
            .arg(reason, address),
        {tr("Copy address"), tr("OK")}, 1, 1);
    if (chosen == 0)
        QGuiApplication::clipboard()->setText(address);
}

bool jmolServer::eventFilter(QObject *watched, QEvent *event)
{
    // The object name carries the figure id, so a widget named fig3 opens figure 3. Type 99 is
    // outside 0 to 2 and makes launchJmol look up the model type in that figure's row. Returning
    // true ends the event here.
    if (event->type() == QEvent::MouseButtonRelease &&
        watched->objectName().contains(QRegExp(QStringLiteral("fig(\\d+)$")))) {
        launchJmol(1, 99, watched->objectName());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void jmolServer::launchButtonClicked()
{
    int structure;
    // The single entry must be tested first, since it is also the last one and would otherwise
    // give 0. With four entries, indexes 0, 1 and 2 give structures 1, 2 and 3, and the last gives
    // 0.
    if (structureBox->count() == 1)
        structure = 1;
    else if (structureBox->currentIndex() == structureBox->count() - 1)
        structure = 0;
    else
        structure = structureBox->currentIndex() + 1;
    // The index is passed on as the type, so the entries of the box have to stay in the order 0,
    // 1, 2 that launchJmol and viewerStyle use.
    launchJmol(structure, modelTypeBox->currentIndex(), QString());
}

// Returns the bare file name of the image inside the working folder, or a null string when no
// image was made. Events run while the viewer works, so the dialog may be gone by the time this
// returns.
QString jmolServer::writePrintScript(const int &model, const int &modelType, const QString &id, const QString &size)
{
    const QList<QStringList> rows = scriptLoop.getRows(
        {QStringLiteral("_kestrow_jmolscript.group"), QStringLiteral("_kestrow_jmolscript.type"),
         QStringLiteral("_kestrow_jmolscript.script"), QStringLiteral("_kestrow_jmolscript.caption")},
        {id, QStringLiteral("jmolApplet")}, 0);
    const QString stored = rows.isEmpty() ? QString() : rows.first().at(2);
    const QString load = QStringLiteral("set allowEmbeddedScripts FALSE; load \"http://127.0.0.1:8080/tmp/test.cif\"");
    QString text;
    // A stored script replaces the whole default view, including the model statement and the
    // style. Only without one do model and modelType have an effect.
    if (!stored.isEmpty() && stored != QLatin1String("?"))
        text = load + QLatin1Char(';') + stored;
    else
        text = load + (modelType == 0 ? QLatin1String(" {3 3 3}") : QLatin1String("")) + QLatin1String("; model ") +
               QString::number(model) + QLatin1String("; ") + viewerStyle(modelType == 0 || modelType == 2 ? modelType : 1);
    text += QLatin1String("\nbackgroundColor = \"[xffffff]\"; spin off; set antialiasImages ON;\n");
    // The viewer reads the structure from disk here: each server address of this form, in the
    // program's load statement as in the stored script, becomes the working folder.
    text.replace(QRegExp(QStringLiteral("http://127\\.0\\.0\\.1:(\\d)+/tmp/")), workFolder);
    // The stored script is what the page or the CIF gave; the loading before
    // it and the settings after it are the program's own.
    const QString refused = stored == QLatin1String("?") ? QString() : jmolScriptCheck::refusal(stored);
    if (!refused.isEmpty()) {
        messageView->append(tr("The script of %1 was not run: \"%2\" is not part of a view; a figure script may "
                               "only show the structure.")
                                .arg(id.toHtmlEscaped(), refused.left(200).toHtmlEscaped()));
        return QString();
    }

    const QString scriptFile = workFolder + QLatin1String("print.") + id + QLatin1String(".spt");
    if (!fileWrite::wholeText(scriptFile, text).isEmpty())
        return QString();
    // The time down to the millisecond keeps successive renderings of one figure apart.
    const QString name = QDateTime::currentDateTime().toString(QStringLiteral("KyyEMMSddThhRmmOssWzzz")) +
                         QLatin1String("jmol.") + id + QLatin1String(".png");
    const QString imagePath = workFolder + name;

    // The size is joined to its switch, so 500x500 becomes -g500x500, and the image path is
    // preceded by its format.
    const QStringList arguments{
        QStringLiteral("-ionx"), QStringLiteral("-s"),       scriptFile,           QStringLiteral("-q"),
        QStringLiteral("100"),   QLatin1String("-g") + size, QStringLiteral("-w"), QLatin1String("PNG:") + imagePath};
    const QPointer<jmolServer> self(this);
    const QString answer = viewerRunner ? viewerRunner(arguments) : runWrapper(arguments, id);
    // The guard comes before any use of a member, since the dialog can be deleted during the run.
    // A null answer means the run was given up; an empty one that is not null is a run without
    // output and goes on to the checks.
    if (!self || answer.isNull())
        return QString();
    if (answer.startsWith(QLatin1String(procThread::failedToStart))) {
        messageView->append(tr("Jmol could not be started."));
        return QString();
    }
    // The viewer writes its error screen when it cannot draw the figure:
    // its output and the picture tell, and such a picture goes.
    const QString failure = jmolRendering::failure(imagePath, answer);
    if (!failure.isEmpty()) {
        messageView->append(tr("Jmol could not draw %1: %2").arg(id.toHtmlEscaped(), failure.toHtmlEscaped()));
        QFile::remove(imagePath);
        return QString();
    }
    // The id fig12 gives 12; an id that leaves no number gives 0.
    const int number = QString(id).remove(QLatin1String("fig")).toInt();
    QString caption = rows.isEmpty() ? QString() : rows.first().at(3);
    if (caption == QLatin1String("?") || caption == QLatin1String("."))
        caption.clear();
    // Only this size is announced through the signal for insertion; other sizes just hand the file
    // name back to the caller.
    if (size == QLatin1String("500x500"))
        emit insertFigData(imagePath, number, caption);
    return name;
}

// Waits by polling, with the event loop kept running, so the window stays alive but may also be
// closed meanwhile. Null is returned when the wait ends without an answer.
QString jmolServer::runWrapper(const QStringList &arguments, const QString &id)
{
    const QPointer<jmolServer> self(this);
    QPointer<procThread> runner = new procThread(this);
    runner->startrun(QStringLiteral("bash"), QStringList{viewerFolder + QLatin1String("jmol.sh")} + arguments,
                     QDir::toNativeSeparators(workFolder), QString());
    int polls = 0;
    while (runner->getOutput() == QLatin1String(procThread::stillRunning)) {
        // The count is raised before the test: with a limit of 3 events run twice and the third
        // round gives up.
        if (++polls >= renderPolls) {
            messageView->append(tr("Jmol is still rendering %1; the image was not waited for.").arg(id.toHtmlEscaped()));
            return QString();
        }
        windowWork::letEventsRun();
        // Either object may have been deleted by the events just handled, and the loop condition
        // would then use a dangling runner.
        if (!self || !runner)
            return QString();
    }
    // The output is fetched before the runner is handed over for deletion.
    const QString answer = runner->getOutput();
    runner->deleteLater();
    // Never null: an answer of nothing is a run that printed nothing.
    return answer.isNull() ? QLatin1String("") : answer;
}
