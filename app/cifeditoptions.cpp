/*
 * Carries the user's preferences between the window's members, the stored settings and the setup
 * dialogs. While the program runs the members are the working copy: the setters and updateSettings
 * change them, and writeSettings stores them in one go. The dialog opened by setup signals back to
 * updateSettings, which outside a first start goes on to the paths dialog and so to
 * updatePathSettings. Folders taken over here get a final "/", since names are appended to them
 * directly.
 */
#include "app/cifedit.h"

#include "common/pagepicture.h"
#include "services/cifeditsettings.h"
#include "app/cifsyntaxhighlighter.h"
#include "dialogs/setupform.h"
#include "dialogs/setuppaths.h"
#include "reader/zcifdictionarycache.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

void cifedit::writeSettings()
{
    cifeditSettings::setSize(size());
    cifeditSettings::setPos(pos());
    cifeditSettings::setSymfont(symbolFont);
    cifeditSettings::setHtmfontsize(htmFontSize);
    cifeditSettings::setCiffontsize(cifFontSize);
    cifeditSettings::setHtmfont(previewFontFamily);
    cifeditSettings::setCiffont(cifFontFamily);
    cifeditSettings::setFigsearch(figSearch);
    cifeditSettings::setCheckversion(checkVersion);
    cifeditSettings::setLexvetfparsetype(checkMode);
    cifeditSettings::setPrefsConvert(convertPreference);
    // Without a highlighter the stored choice stays as it was, instead of being overwritten with
    // 0.
    if (syntaxHighlighter())
        cifeditSettings::setCifsyntaxhighlighting(syntaxHighlighter()->isEnabled() ? 1 : 0);
}

void cifedit::setAppdir(const QString &programPath)
{
    // An empty folder becomes "/", so an appDir that was never set still differs from a real
    // program folder in the comparison below.
    const auto withSlash = [](QString folder) {
        if (!folder.endsWith(QLatin1Char('/')))
            folder += QLatin1Char('/');
        return folder;
    };
    const QString applicationFolder = withSlash(QCoreApplication::applicationDirPath());
    // The program's own folder is the default; a bare "kestrow", in any case of letters, says
    // nothing about a folder and keeps it.
    QString folder = applicationFolder;
    if (!programPath.isEmpty() && programPath.compare(QLatin1String("kestrow"), Qt::CaseInsensitive) != 0) {
        const QString canonical = QFileInfo(programPath).absoluteDir().canonicalPath();
        // A program path that names no existing file gives no canonical
        // folder; the program's own folder is the usable answer then.
        if (!canonical.isEmpty() && QFileInfo(canonical).dir().exists())
            folder = withSlash(canonical);
    }
    // Compared with the final "/" on both sides, so that a start by bare
    // name and a start by path do not take turns in calling it a move.
    if (folder != withSlash(appDir)) {
        // Also on the first start, when nothing was stored: the folder is
        // taken as a new one, once.
        logmsg(QStringLiteral("Kestrow seems to have moved since\n it was last used - resetting\n application "
                              "directory (see setup)"),
               2);
        cifeditSettings::setAppdir(folder);
    }
    // preprintInfoLink appends "images/" to this without a separator, so it has to keep its final
    // "/".
    appDir = folder;
    // Comes last because a relative programPath is resolved against the current directory, which
    // this changes.
    if (!workingDir.isEmpty())
        QDir::setCurrent(workingDir);
}

void cifedit::setup()
{
    setupDialog = new setupForm(this);
    connect(setupDialog, &setupForm::ciffontSettingsChanged, this, &cifedit::updateCifFontSettings);
    connect(setupDialog, &setupForm::htmfontSettingsChanged, this, &cifedit::updateHtmFontSettings);
    connect(setupDialog, &setupForm::settingsChanged, this, &cifedit::updateSettings);
    setupDialog->show();
}

void cifedit::updateSettings()
{
    // The signal brings no values; they are read from the dialog's fields, so there is nothing to
    // take over without one.
    if (!setupDialog)
        return;
    symbolFont = setupDialog->symbolFont.isEmpty() ? QLatin1String(cifeditSettings::defaultSymbolFont)
                                                   : setupDialog->symbolFont;
    cifFontFamily =
        setupDialog->cifFont.isEmpty() ? QLatin1String(cifeditSettings::defaultCifFont) : setupDialog->cifFont;
    previewFontFamily = setupDialog->preprintFont.isEmpty() ? QLatin1String(cifeditSettings::defaultPreprintFont)
                                                            : setupDialog->preprintFont;
    checkMode = setupDialog->checkMode;
    convertPreference = setupDialog->convertPreference;
    // A modal dialog stands for the first start: the members are filled, but the panes are not
    // touched and the paths dialog does not follow.
    const bool firstStart = setupDialog->isModal();
    setupDialog->close();
    if (firstStart)
        return;
    updateCifFontSettings(cifFontFamily);
    updateHtmFontSettings(previewFontFamily);
    auto *paths = new setupPaths(userDir, this);
    connect(paths, &setupPaths::pathSettingsChanged, this, &cifedit::updatePathSettings);
    paths->show();
}

void cifedit::updatePathSettings(const QString &path)
{
    // An empty path keeps the folder in use and only stores it.
    if (path.isEmpty()) {
        cifeditSettings::setUsrfilepath(userDir);
        return;
    }
    userDir = path;
    if (!userDir.endsWith(QLatin1Char('/')))
        userDir += QLatin1Char('/');
    ZCifDictionaryCache::useUserFolder(userDir);
    pagePicture::setUserFolder(userDir);
}

void cifedit::setFigSearch(const int &value)
{
    figSearch = value;
}

void cifedit::setCheckVersion(const int &value)
{
    checkVersion = value;
}

void cifedit::set_prefs_convert(const int &value)
{
    convertPreference = value;
}
