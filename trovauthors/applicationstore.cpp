// Storing the paper's authors in the user's author database, and handing the
// edited list back to the word processor.

#include "trovauthors/application.h"

#include "services/prompter.h"
#include "trovauthors/authorlistxml.h"
#include "trovauthors/textfiles.h"
#include "trovauthors/trovauthorssettings.h"
#include "trovauthors/trovauthorswidget.h"
#include "trovauthors/wordbridge.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QHash>
#include <QMimeData>
#include <QRegExp>

#include <cstdio>

namespace {

const QString emptyDatabase = QStringLiteral("<?xml version=\"1.0\" standalone=\"yes\"?><authors></authors>");
const QString authorElement = QStringLiteral("(<author>.*</author>)");

QRegExp minimal(const QString &pattern)
{
    QRegExp rx(pattern);
    rx.setMinimal(true);
    return rx;
}

} // namespace

bool Application::writeUserFile(const QString &path, const QString &text)
{
    QString error;
    if (textFiles::write(path, text, &error))
        return true;
    status = 1;
    const QString said = QStringLiteral("Cannot write file %1: %2.").arg(path, error);
    if (batchStore)
        std::fprintf(stderr, "trovauthors: %s\n", said.toLocal8Bit().constData());
    else
        prompter::instance()->warning(authorsWindow, QStringLiteral("trovauthors"), said);
    return false;
}

void Application::storeTrovAuthors(const QString &authors, const QString &addresses)
{
    const QString databasePath = resourceFolder + QStringLiteral("/trovauthors/authors.xml");
    QString database = textFiles::read(databasePath);
    if (database.isEmpty())
        database = emptyDatabase;

    QString authorText = authors;
    QString addressText = addresses;
    bool ok = false;
    const QString exchange = textFiles::read(exchangeFilePath(), &ok);
    if (ok)
        authorListXml::takeWrappers(exchange, &authorText, &addressText);
    if (addressText.isEmpty())
        authorListXml::takeWrappers(authors, &authorText, &addressText);

    QHash<QString, QString> addressById;
    for (const QString &address : authorListXml::all(addressText, QStringLiteral("(<address>.*</address>)"))) {
        const QString id = authorListXml::field(address, QStringLiteral("id"));
        if (!id.isEmpty())
            addressById.insert(id, address);
    }

    const QStringList paperAuthors = authorListXml::all(authorText, authorElement);
    if (paperAuthors.isEmpty())
        return;
    for (QString author : paperAuthors) {
        const QString forename = authorListXml::field(author, QStringLiteral("forename"));
        const QString surname = authorListXml::field(author, QStringLiteral("surname"));
        author.replace(minimal(QStringLiteral("<corrauthor>(.+)</corrauthor>")), QStringLiteral("<corrauthor></corrauthor>"));
        author.replace(minimal(QStringLiteral("<contactauthor>(.+)</contactauthor>")),
                       QStringLiteral("<contactauthor></contactauthor>"));
        for (const QString &id : authorListXml::all(author, QStringLiteral("<addrid>(.+)</addrid>"), true)) {
            if (addressById.contains(id))
                author.replace(QStringLiteral("<addrid>") + id + QStringLiteral("</addrid>"), addressById.value(id));
        }
        const QRegExp name = minimal(QStringLiteral("(<author>.*<forename>\\s*") + QRegExp::escape(forename) +
                                     QStringLiteral("\\s*</forename>\\s*<surname>\\s*") + QRegExp::escape(surname) +
                                     QStringLiteral("\\s*</surname>.*</author>)"));
        QRegExp element = minimal(authorElement);
        bool replaced = false;
        for (int pos = 0; (pos = element.indexIn(database, pos)) >= 0; pos += qMax(1, element.matchedLength())) {
            if (name.indexIn(element.cap(1)) >= 0) {
                database.replace(pos, element.matchedLength(), author);
                replaced = true;
                break;
            }
        }
        if (!replaced)
            database.replace(QStringLiteral("</authors>"), author + QStringLiteral("</authors>"));
    }

    writeUserFile(databasePath, database);
    const QString master =
        trovAuthorsSettings::store().value(QLatin1String(trovAuthorsSettings::authorsXml)).toString();
    if (!master.isEmpty() && QFileInfo::exists(master))
        writeUserFile(master, database);
}

void Application::trovAuthorsReady(const QString &first, const QString &second, const QString &html)
{
    // The page hands back what it edits; funders and journal details that a
    // word processor stored in the file stay in it.
    bool held = false;
    const QString before = textFiles::read(exchangeFilePath(), &held);
    const QString list = held ? authorListXml::keepUnedited(before, first + second) : first + second;
    if (!textFiles::write(exchangeFilePath(), list)) {
        prompter::instance()->ask(authorsWindow, QMessageBox::Critical, QStringLiteral("Error"),
                                  QStringLiteral("Unable to write to document"), {QStringLiteral("OK")}, 0, 0);
        return;
    }
    const QString script = updateScriptPath();
    const bool scriptWritten = textFiles::write(script, wordBridge::updateScript(documentName));

    auto *mime = new QMimeData;
    mime->setHtml(html);
    QApplication::clipboard()->setMimeData(mime);

    // The document is only updated when the bridge ran: otherwise the editor
    // stays open, so that nothing the author entered is lost.
    const wordBridge::Result result = scriptWritten ? wordBridge::run(script) : wordBridge::FailedToStart;
    if (result == wordBridge::NotSet) {
        prompter::instance()->warning(
            authorsWindow, QStringLiteral("Update document"),
            QStringLiteral("The author list was saved to %1 and the update script to %2, but no word-processor "
                           "bridge is set (setting \"%3\"), so the script did not run and the document is unchanged.")
                .arg(exchangeFilePath(), script, QLatin1String(trovAuthorsSettings::wordBridge)));
        return;
    }
    if (result == wordBridge::FailedToStart) {
        prompter::instance()->warning(
            authorsWindow, QStringLiteral("Update document"),
            scriptWritten ? QStringLiteral("The author list was saved to %1, but the word-processor bridge could not "
                                           "be started, so the document is unchanged.")
                                .arg(exchangeFilePath())
                          : QStringLiteral("The author list was saved to %1, but the update script could not be "
                                           "written to %2, so the document is unchanged.")
                                .arg(exchangeFilePath(), script));
        return;
    }
    if (authorsWindow)
        authorsWindow->close();
}
