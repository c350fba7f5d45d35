// Storing the paper's authors in the user's author database, and handing the
// edited list back to the word processor.

#include "trovauthors/application.h"

#include "services/prompter.h"
#include "trovauthors/authordatabase.h"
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

namespace {

const QString emptyDatabase = QStringLiteral("<?xml version=\"1.0\" standalone=\"yes\"?><authors></authors>");

// The author with each reference to an address of the paper replaced by
// that address element, in one pass over the author.
QString withAddresses(const QString &author, const QHash<QString, QString> &addressById)
{
    QString result;
    int from = 0;
    const QString name = QStringLiteral("addrid");
    const auto content = authorListXml::Content::NonEmpty;
    for (authorListXml::Span id = authorListXml::find(author, name, 0, content); id.found();
         id = authorListXml::find(author, name, id.end, content)) {
        const auto address = addressById.constFind(author.mid(id.contentStart, id.contentEnd - id.contentStart));
        if (address == addressById.constEnd())
            continue;
        result += author.midRef(from, id.start - from) + address.value();
        from = id.end;
    }
    return from == 0 ? author : result + author.midRef(from);
}

} // namespace

bool Application::writeUserFile(const QString &path, const QString &text)
{
    QString error;
    if (textFiles::write(path, text, &error))
        return true;
    status = 1;
    say(QStringLiteral("Cannot write file %1: %2.").arg(path, error));
    return false;
}

QString Application::storeTrovAuthors(const QString &authors, const QString &addresses)
{
    const QString databasePath = resourceFolder + QStringLiteral("/trovauthors/authors.xml");
    QString database = textFiles::read(databasePath);
    if (database.isEmpty())
        database = emptyDatabase;

    QString authorText = authors;
    QString addressText = addresses;
    QString refused;
    QStringList changes;
    const QString exchange = readExchangeFile(&refused, &changes);
    // The editor said these when it showed the list; the batch store says them here.
    if (batchStore) {
        if (!refused.isEmpty())
            changes.prepend(exchangeFileUnread(refused));
        changes = startNotes + changes;
        for (const QString &change : changes)
            say(change);
    }
    // The document's list is the one stored where there is one: the edits
    // made since the last update are not in it.
    const auto holdsList = [](const QString &text) {
        return authorListXml::find(text, QStringLiteral("vexa:authors"), 0, authorListXml::Content::Any, true).found();
    };
    bool documentList = false;
    if (refused.isEmpty()) {
        authorListXml::takeWrappers(exchange, &authorText, &addressText);
        documentList = holdsList(exchange);
    }
    if (addressText.isEmpty()) {
        authorListXml::takeWrappers(authors, &authorText, &addressText);
        documentList = documentList && !holdsList(authors);
    }

    QHash<QString, QString> addressById;
    for (const QString &address : authorListXml::elements(addressText, QStringLiteral("address"))) {
        const QString id = authorListXml::field(address, QStringLiteral("id"));
        if (!id.isEmpty())
            addressById.insert(id, address);
    }

    const QStringList paperAuthors = authorListXml::elements(authorText, QStringLiteral("author"));
    authorDatabase merged(database);
    int stored = 0;
    for (const QString &paperAuthor : paperAuthors) {
        const QString forename = authorListXml::field(paperAuthor, QStringLiteral("forename"));
        const QString surname = authorListXml::field(paperAuthor, QStringLiteral("surname"));
        // An author box left without a name is nobody to offer again.
        if (authorDatabase::nameKey(forename).isEmpty() && authorDatabase::nameKey(surname).isEmpty())
            continue;
        ++stored;
        const QString author = withAddresses(
            authorListXml::emptied(authorListXml::emptied(paperAuthor, QStringLiteral("corrauthor")),
                                   QStringLiteral("contactauthor")),
            addressById);
        merged.store(author, forename, surname);
    }
    if (stored == 0)
        return QStringLiteral("No author was stored: the %1 holds no author with a name.")
            .arg(documentList ? QStringLiteral("document's list") : QStringLiteral("list"));
    database = merged.text();

    bool written = writeUserFile(databasePath, database);
    const QString master =
        trovAuthorsSettings::store().value(QLatin1String(trovAuthorsSettings::authorsXml)).toString();
    if (!master.isEmpty() && QFileInfo::exists(master) && !QFileInfo(master).isSymLink())
        written = writeUserFile(master, database) && written;
    if (!written)
        return QStringLiteral("The author database could not be written.");
    QString count = stored == 1 ? QStringLiteral("1 author") : QStringLiteral("%1 authors").arg(stored);
    const int unnamed = paperAuthors.size() - stored;
    if (unnamed > 0)
        count += unnamed == 1 ? QStringLiteral("; 1 with no name left out")
                              : QStringLiteral("; %1 with no name left out").arg(unnamed);
    return documentList ? QStringLiteral("The document's author list as last updated (%1) is stored in your author "
                                         "database; press Update first to store the edits made here.")
                              .arg(count)
                        : QStringLiteral("The list as edited here (%1) is stored in your author database.").arg(count);
}

void Application::trovAuthorsReady(const QString &first, const QString &second, const QString &html)
{
    // The page hands back what it edits; funders and journal details that a
    // word processor stored in the file stay in it.
    QString refused;
    const QString before = readExchangeFile(&refused);
    const QString list = refused.isEmpty() ? authorListXml::keepUnedited(before, first + second) : first + second;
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
    // The editor stays open after these: what the author copies next for
    // the article must not be the list.
    const QString onClipboard =
        QStringLiteral(" The author list is on the clipboard now, in place of what was there: copy the paper again "
                       "before adding it to the article from the clipboard.");
    if (result == wordBridge::NotSet) {
        prompter::instance()->warning(
            authorsWindow, QStringLiteral("Update document"),
            QStringLiteral("The author list was saved to %1 and the update script to %2, but no word-processor "
                           "bridge is set (setting \"%3\"), so the script did not run and the document is unchanged.")
                    .arg(exchangeFilePath(), script, QLatin1String(trovAuthorsSettings::wordBridge)) +
                onClipboard);
        return;
    }
    if (result == wordBridge::FailedToStart) {
        prompter::instance()->warning(
            authorsWindow, QStringLiteral("Update document"),
            (scriptWritten ? QStringLiteral("The author list was saved to %1, but the word-processor bridge could not "
                                            "be started, so the document is unchanged.")
                                 .arg(exchangeFilePath())
                           : QStringLiteral("The author list was saved to %1, but the update script could not be "
                                            "written to %2, so the document is unchanged.")
                                 .arg(exchangeFilePath(), script)) +
                onClipboard);
        return;
    }
    if (authorsWindow)
        authorsWindow->close();
}
