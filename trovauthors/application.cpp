#include "trovauthors/application.h"

#include "common/fileread.h"
#include "common/filewrite.h"
#include "trovauthors/textfiles.h"
#include "trovauthors/trovauthorssettings.h"
#include "trovauthors/trovhtmldoc.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QRegExp>
#include <QStandardPaths>

Application::Application(QObject *parent, const QString &documentArgument, bool batch)
    : QObject(parent), htmlDoc(new trovHtmlDoc(this)), batchStore(batch)
{
    webpage = QStringLiteral("authorsonly.html");
    connect(htmlDoc, &trovHtmlDoc::referenceCheckFinished, this, &Application::sgmlCreated);
    splitDocumentArgument(documentArgument, &documentFolder, &documentName, &exchangeFileName);
    refreshResourceCopy();
    resourceFolder = resourceCopyFolder();
    prepareAuthorDatabase();
    if (batch) {
        storeTrovAuthors(QString(), QString());
        return;
    }
    createWindows();
}

void Application::setWebPage(const QString &page)
{
    webpage = page;
}

void Application::splitDocumentArgument(const QString &argument, QString *folder, QString *name, QString *exchange)
{
    QString text = argument;
    *exchange = text;
    exchange->replace(QRegExp(QStringLiteral("^.*(_[^_]+$)")), QStringLiteral("\\1"));
    *name = text.remove(QRegExp(QStringLiteral("_[^_]+$")));
    folder->clear();
    if (name->contains(QLatin1Char('/'))) {
        *folder = *name;
        folder->replace(QRegExp(QStringLiteral("^(.*)/[^/]+$")), QStringLiteral("\\1"));
        name->replace(QRegExp(QStringLiteral("^.*/([^/]+)$")), QStringLiteral("\\1"));
    }
}

QString Application::resourceCopyFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/vexaword/resources201");
}

QString Application::masterFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/vexaword");
}

QString Application::exchangeFilePath() const
{
    const QString folder = documentFolder.isEmpty() ? resourceFolder + QStringLiteral("/trovauthors") : documentFolder;
    return folder + QLatin1Char('/') + exchangeFileName;
}

QString Application::readExchangeFile(QString *refused, QStringList *changes) const
{
    return textFiles::read(exchangeFilePath(), documentFolder, fileRead::listLimit, refused, changes);
}

QString Application::exchangeFileUnread(const QString &refused) const
{
    return QStringLiteral("No author list was read from %1: %2.").arg(exchangeFilePath(), refused);
}

QString Application::updateScriptPath() const
{
    return resourceFolder + QStringLiteral("/trovauthors/macscrauxml");
}

// The copy is made once; a copy folder without its marker file is left as
// it is, so that nothing the user changed there is overwritten.
void Application::refreshResourceCopy()
{
    const QString copy = resourceCopyFolder();
    if (QFileInfo::exists(copy + QStringLiteral("/macscrlaunch")))
        return;
    QDir().mkpath(QFileInfo(copy).absolutePath());
    cpDir(QCoreApplication::applicationDirPath() + QStringLiteral("/resources"), copy);
}

void Application::prepareAuthorDatabase()
{
    QSettings settings = trovAuthorsSettings::store();
    const QString master = settings.value(QLatin1String(trovAuthorsSettings::authorsXml)).toString();
    const QString working = resourceFolder + QStringLiteral("/trovauthors/authors.xml");
    // The stored master is the user's lasting list, wherever an earlier
    // start made it: this start works on a copy of it. It may lie beside
    // another document, in a folder somebody else can fill, so it is read
    // as a file of its own folder: a FIFO or a device there is refused,
    // never waited on. The master is a file the helper made: a link found
    // at its name now is not the user's database.
    QString refused;
    if (!master.isEmpty()) {
        QString text;
        if (QFileInfo(master).isSymLink())
            refused = QStringLiteral("it is a link, not the database the helper made");
        else
            text = textFiles::read(master, QFileInfo(master).absolutePath(), fileRead::listLimit, &refused);
        if (refused.isEmpty()) {
            // The working database, into which a store merges before it
            // writes the master, starts from the master too: a store never
            // writes an older list over the user's.
            if (!documentFolder.isEmpty())
                writeUserFile(documentFolder + QStringLiteral("/authors.xml"), text);
            writeUserFile(working, text);
            return;
        }
    }
    const QString folder = documentFolder.isEmpty() ? masterFolder() : documentFolder;
    if (!QDir().mkpath(folder))
        return;
    bool ok = false;
    const QString seed = textFiles::read(working, &ok);
    if (!ok)
        return;
    const QString newMaster = folder + QStringLiteral("/authors.xml");
    if (!writeUserFile(newMaster, seed))
        return;
    settings.setValue(QLatin1String(trovAuthorsSettings::authorsXml), newMaster);
    if (!master.isEmpty())
        startNotes.append(QStringLiteral("The master author database %1 was not read: %2; a new one was made at %3.")
                              .arg(master, refused, newMaster));
}

bool Application::cpDir(const QString &source, const QString &destination)
{
    const QFileInfo target(destination);
    if (!QDir(target.absolutePath()).mkdir(target.fileName()))
        return false;
    const QFileInfoList entries =
        QDir(source).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::System, QDir::Unsorted);
    for (const QFileInfo &entry : entries) {
        const QString from = source + QLatin1Char('/') + entry.fileName();
        const QString to = destination + QLatin1Char('/') + entry.fileName();
        if (entry.isDir()) {
            if (!cpDir(from, to))
                return false;
        } else if (entry.isFile()) {
            if (!fileWrite::copy(from, to).isEmpty())
                return false;
        } else {
            qDebug() << "Unhandled item" << from << "in cpDir";
        }
    }
    return true;
}

bool Application::rmDir(const QString &folder)
{
    QDir dir(folder);
    if (!dir.exists())
        return true;
    const QFileInfoList entries =
        dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::System, QDir::Unsorted);
    for (const QFileInfo &entry : entries) {
        const bool removed = entry.isDir() && !entry.isSymLink() ? rmDir(entry.filePath())
                                                                  : QFile::remove(entry.filePath());
        if (!removed)
            return false;
    }
    const QFileInfo info(folder);
    return QDir(info.absolutePath()).rmdir(info.fileName());
}

bool Application::addAuthorElements(const QString &authors, const QString &addresses)
{
    return !htmlDoc->setAuthors(authors, addresses).isEmpty();
}
