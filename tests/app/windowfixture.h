#ifndef KESTROW_TESTS_APP_WINDOWFIXTURE_H
#define KESTROW_TESTS_APP_WINDOWFIXTURE_H

#include "app/cifedit.h"
#include "services/cifeditsettings.h"

#include "answeringprompter.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

// The paper-type record of a short communication (style E). Every other
// style's build gives a CIF without a body loop one with the style's default
// sections; a test of something else records this style in its CIF to see
// the CIF as it wrote it.
inline const QByteArray shortCommunication = "loop_\n_kestrow_info_cif.paper_type\n E\n";

// A main window as a configured installation starts it: settings seeded
// with the program folder, a user folder of the test's own, the stand-in
// syntax checker and no version check due; every question answered by the
// test's prompter.
class windowFixture
{
public:
    windowFixture()
    {
        QSettings(QLatin1String(cifeditSettings::organisation), QLatin1String(cifeditSettings::application)).clear();
        userFolder = folder.path() + QLatin1String("/user/");
        QDir().mkpath(userFolder);
        seed();
    }

    // The settings of a configured installation, before a window is made.
    void seed() const
    {
        cifeditSettings::setAppdir(QCoreApplication::applicationDirPath() + QLatin1Char('/'));
        cifeditSettings::setUsrfilepath(userFolder);
        cifeditSettings::setLexvetprogram(QStringLiteral(KESTROW_SOURCE_DIR "/tests/app/scripts/lexvet"));
        cifeditSettings::setCheckversion(QDate::currentDate().month() + 1);
        cifeditSettings::setVersionsite(QStringLiteral("http://127.0.0.1:9/"));
        cifeditSettings::setVersionsitejournal(QStringLiteral("http://127.0.0.1:9/"));
        // An article's author list asks the ORCID site: none on the network.
        cifeditSettings::setOrcidsite(QStringLiteral("http://127.0.0.1:9"));
    }

    // A new window; the fixture deletes it unless it was closed. A CIF from
    // outside the test's folder is opened as a copy in it, since the window
    // writes its working copy and saves beside the CIF it opened, and the
    // project's own fixtures must stay as they are.
    cifedit *open(const QString &cif = QString())
    {
        window = new cifedit(programPath, ownCopy(cif));
        window->quitApplicationOnClose = false;
        window->autoSaveInterval = 60000;
        return window;
    }

    // The path of cif in the test's folder, copied there when it lies elsewhere.
    QString ownCopy(const QString &cif) const
    {
        const QFileInfo info(cif);
        if (cif.isEmpty() || !info.isFile() || info.absolutePath() == QDir(folder.path()).absolutePath())
            return cif;
        const QString copy = folder.path() + QLatin1Char('/') + info.fileName();
        QFile::remove(copy);
        return QFile::copy(cif, copy) ? copy : cif;
    }

    // A program folder of the test's own, for a window that writes into its
    // program's folder: the folders named are copies, every other entry is
    // a link to the one folder that all tests share, which must stay as the
    // build made it. The window made next runs from it.
    QString ownProgramFolder(const QStringList &writtenFolders)
    {
        const QDir program(QCoreApplication::applicationDirPath());
        const QString own = folder.path() + QLatin1String("/program/");
        QDir().mkpath(own);
        for (const QFileInfo &entry : program.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
            if (!writtenFolders.contains(entry.fileName())) {
                QFile::link(entry.filePath(), own + entry.fileName());
                continue;
            }
            QDirIterator files(entry.filePath(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (files.hasNext()) {
                const QString copy = own + program.relativeFilePath(files.next());
                QDir().mkpath(QFileInfo(copy).path());
                QFile::copy(files.filePath(), copy);
            }
        }
        cifeditSettings::setAppdir(own);
        programPath = own + QFileInfo(QCoreApplication::applicationFilePath()).fileName();
        return own;
    }

    // Writes text to a file of the test's folder and returns its path.
    QString file(const QString &name, const QByteArray &text) const
    {
        const QString path = folder.path() + QLatin1Char('/') + name;
        QFile out(path);
        out.open(QIODevice::WriteOnly | QIODevice::Truncate);
        out.write(text);
        return path;
    }

    ~windowFixture()
    {
        delete window.data();
    }

    QTemporaryDir folder;
    QString userFolder;
    QString programPath = QCoreApplication::applicationFilePath(); // where the window runs from
    answeringPrompter answers;
    QPointer<cifedit> window;
};

#endif
