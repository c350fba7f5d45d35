#include "trovauthors/application.h"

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
    bool ok = false;
    // The master is a file the helper made; a link found at its name now
    // (in a document's folder somebody else can fill) is not the user's
    // database, and is neither read nor written: a new master is made.
    if (!master.isEmpty() && QFileInfo::exists(master) && !QFileInfo(master).isSymLink()) {
        const QString text = textFiles::read(master, &ok);
        if (ok) {
            writeUserFile(documentFolder.isEmpty() ? working : documentFolder + QStringLiteral("/authors.xml"), text);
            return;
        }
    }
    const QString folder = documentFolder.isEmpty() ? masterFolder() : documentFolder;
    if (!QDir().mkpath(folder))
        return;
    const QString seed = textFiles::read(working, &ok);
    if (!ok)
        return;
    const QString newMaster = folder + QStringLiteral("/authors.xml");
    if (writeUserFile(newMaster, seed))
        settings.setValue(QLatin1String(trovAuthorsSettings::authorsXml), newMaster);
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
