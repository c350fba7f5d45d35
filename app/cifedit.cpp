#include "app/cifedit.h"

#include "common/filewrite.h"
#include "common/pagepicture.h"
#include "services/cifeditsettings.h"
#include "services/heldcloses.h"
#include "app/cifsyntaxhighlighter.h"
#include "app/datanamefinder.h"
#include "app/geometryrows.h"
#include "app/geometryslices.h"
#include "app/tablerows.h"
#include "app/cifsyntaxhighlighterprefs.h"
#include "app/httpinfo.h"
#include "services/kestrowresources.h"
#include "services/prompter.h"
#include "convert/chthread.h"
#include "convert/chthreadm.h"
#include "convert/hcthread.h"
#include "dialogs/ciftextedit.h"
#include "dialogs/htmtextedit.h"
#include "dialogs/logform.h"
#include "dialogs/refform.h"
#include "dialogs/setupform.h"
#include "dialogs/setuppaths.h"
#include "reader/zcifdictionarycache.h"
#include "refs/trovrefs.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QClipboard>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSplashScreen>
#include <QSplitter>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTextStream>
#include <QTime>
#include <QTimer>

#include <cstdlib>

cifedit::cifedit(const QString &programPath, const QString &cifPath) : QMainWindow(nullptr), cifSgml(this)
{
    kestrowResources::init();
    // The window manager's close of this window, asked while one of its
    // questions is open, is kept for when the question is answered.
    heldCloses::install();
    showSplash();

    const QString storedAppdir = cifeditSettings::appdir();
    const QString storedUserFolder = cifeditSettings::usrfilepath();
    appDir = storedAppdir;
    recentCifs = cifeditSettings::recentcifs();
    checkVersion = dueCheckVersion(cifeditSettings::checkversion(), QDate::currentDate().month());
    checkMode = cifeditSettings::lexvetfparsetype();
    convertPreference = cifeditSettings::prefsConvert();
    const int highlighting = cifeditSettings::cifsyntaxhighlighting();
    figSearch = cifeditSettings::figsearch();

    if (!storedAppdir.isEmpty() && !storedUserFolder.isEmpty()) {
        symbolFont = cifeditSettings::symfont();
        cifFontFamily = cifeditSettings::ciffont();
        previewFontFamily = cifeditSettings::htmfont();
        htmFontSize = cifeditSettings::htmfontsize();
        cifFontSize = cifeditSettings::ciffontsize();
        workingDir = cifeditSettings::workingdir();
        recentCifs = cifeditSettings::recentcifs();
    } else {
        // First start: a dialog closed before the window is shown must not
        // end the program.
        QApplication::setQuitOnLastWindowClosed(false);
        finishSplash();
        setupDialog = new setupForm(this);
        connect(setupDialog, &setupForm::settingsChanged, this, &cifedit::updateSettings);
        // The window is not placed yet: centred on it, the dialog would
        // stand in a corner of the screen.
        if (const QScreen *screen = QGuiApplication::primaryScreen()) {
            setupDialog->adjustSize();
            setupDialog->move(screen->availableGeometry().center() - setupDialog->rect().center());
        }
        prompter::instance()->exec(setupDialog);
        htmFontSize = 12;
        cifFontSize = 10;
    }
    if (symbolFont.isEmpty())
        symbolFont = QLatin1String(cifeditSettings::defaultSymbolFont);
    if (cifFontFamily.isEmpty())
        cifFontFamily = QLatin1String(cifeditSettings::defaultCifFont);
    if (previewFontFamily.isEmpty())
        previewFontFamily = QLatin1String(cifeditSettings::defaultPreprintFont);

    settleUserFolder(storedUserFolder);
    if (!userDir.endsWith(QLatin1Char('/')))
        userDir += QLatin1Char('/');
    ZCifDictionaryCache::useUserFolder(userDir);
    pagePicture::setUserFolder(userDir);
    init(programPath);

    QDir::setSearchPaths(QStringLiteral("tex"), {userDir + QLatin1String("tmp")});
    finishSplash();

    cifHighlighter = new cifSyntaxHighlighter(textEdit->document(), false);
    {
        // Applies the stored highlighter options as it is made.
        cifSyntaxHighlighterPrefs options(syntaxHighlighter());
    }
    if (highlighting == 1) {
        // Checking the action must not reach its slot, which would explain
        // itself with no CIF open.
        const QSignalBlocker quiet(highlightAction);
        highlightAction->setChecked(true);
        syntaxHighlighter()->setEnabled(true);
    }

    showStartupInfo();
    // On Linux a CIF reaches the program through its command line.
    if (!cifPath.isEmpty()) {
        QApplication::setQuitOnLastWindowClosed(false);
        loadFile(cifPath);
    }

    if (checkVersion == 1) {
        auto *notice = new HttpInfo(cifeditSettings::versionsite(), this);
        connect(notice, &HttpInfo::setcheckversion, this, &cifedit::setCheckVersion);
    }
    QApplication::setQuitOnLastWindowClosed(true);
}

cifedit::~cifedit()
{
    // The filter on the application object must not outlive the window's
    // layers, which are gone before QObject lets go of it.
    qApp->removeEventFilter(this);
    delete tableFrameRows;
    // The forbidden pointer of a line too long to break is the
    // application's: it would stay over every other window.
    if (lineLimitCursorShown)
        QApplication::restoreOverrideCursor();
}

int cifedit::dueCheckVersion(int stored, int month)
{
    return stored != 1 && stored != month + 1 ? 1 : stored;
}

void cifedit::showSplash()
{
    std::srand(uint(QTime(0, 0).secsTo(QTime::currentTime())));
    const QString digit = QString::number(std::rand() % 10);
    const QString images = QCoreApplication::applicationDirPath() + QLatin1String("/images/");
    QPixmap picture;
    if (!picture.load(images + QLatin1String("mysplash") + digit + QLatin1String(".png")) &&
        !picture.load(images + QLatin1String("mysplash.png")))
        picture.load(QStringLiteral(":/images/splash.png"));
    splash = new QSplashScreen(picture);
    splash->show();
}

void cifedit::finishSplash()
{
    if (!splash)
        return;
    // Finishing on the main window would wait up to a second for it to be
    // shown, which happens only after the constructor: the splash simply
    // closes, and main shows the window straight away.
    splash->close();
    delete splash;
    splash = nullptr;
}

void cifedit::settleUserFolder(const QString &storedFolder)
{
    const QString fallback = QCoreApplication::applicationDirPath() + QLatin1String("/user/");
    userDir = storedFolder;
    if (!userDir.isEmpty()) {
        if (QFileInfo(userDir).isDir()) {
            if (!userDir.endsWith(QLatin1Char('/')))
                userDir += QLatin1Char('/');
            QDir().mkpath(userDir + QLatin1String("tmp"));
            return;
        }
        finishSplash();
        QApplication::setQuitOnLastWindowClosed(false);
        const QString text = userDir + QLatin1String(" no longer exists.\n Kestrow will use  ") +
                             QCoreApplication::applicationDirPath() +
                             QLatin1String("/user/ to store user data\n (see the Preferences... menu item to set "
                                           "the user directory)");
        prompter::instance()->warning(this, tr("Kestrow"), text);
        logmsg(text, 2);
        userDir = fallback;
        cifeditSettings::setUsrfilepath(userDir);
        return;
    }

    // No user folder yet (first start): the program's own data folder of the
    // platform, filled with the template user files. Only where that cannot
    // be made is the user asked where to put it.
    const QString automatic = automaticUserFolder(fallback);
    if (!automatic.isEmpty()) {
        cifeditSettings::setUsrfilepath(automatic);
        userDir = automatic;
        return;
    }
    finishSplash();
    userDir = fallback;
    QApplication::setQuitOnLastWindowClosed(false);
    auto *paths = new setupPaths(userDir, this);
    connect(paths, &setupPaths::pathSettingsChanged, this, &cifedit::updatePathSettings);
    prompter::instance()->exec(paths);
}

QString cifedit::automaticUserFolder(const QString &templates)
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (data.isEmpty())
        return QString();
    const QString folder = data + QLatin1String("/trovusr/");
    if (!QDir().mkpath(folder + QLatin1String("tmp")))
        return QString();
    const QFileInfoList files = QDir(templates).entryInfoList(QDir::Files);
    for (const QFileInfo &file : files) {
        const QString target = folder + file.fileName();
        if (!QFile::exists(target) && !fileWrite::copy(file.filePath(), target).isEmpty())
            return QString();
    }
    return folder;
}

void cifedit::placeOnScreen()
{
    if (cifeditSettings::hasSize()) {
        move(cifeditSettings::pos());
        resize(cifeditSettings::size());
        return;
    }
    // First start: four fifths of the screen's free width, centred, and the
    // upper seven tenths of its height, so that both panes are usable at
    // once without the user resizing and the log window, shown when a CIF
    // is opened, has the room below the window (logForm::placement).
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen) {
        resize(cifeditSettings::size());
        return;
    }
    const QRect free = screen->availableGeometry();
    const int top = free.height() / 50;
    // The window manager's title bar is not known before the window is
    // shown; this much is kept for it inside the window's share.
    const int titleAllowance = 32;
    const int width = free.width() * 4 / 5;
    resize(width, free.height() * 7 / 10 - top - titleAllowance);
    move(free.x() + (free.width() - width) / 2, free.y() + top);
}

void cifedit::init(const QString &programPath)
{
    setAttribute(Qt::WA_DeleteOnClose);
    createCentralWidgets();
    createActions();
    createMenus();
    createToolBars();
    createStatusBar();
    clipboard = QApplication::clipboard();

    for (QObject *watched : std::initializer_list<QObject *>{textEdit, textEditV, statusBar(), logLinkLabel,
                                                               statusLabel, qApp})
        watched->installEventFilter(this);

    placeOnScreen();
    setAppdir(programPath);
    getSpaceGroups();

    refDialog = new refForm(this, userDir + QLatin1String("userrefs.txt"),
                            appDir + QLatin1String("user/vexarefs.txt"));
    // The journal abbreviations the reference checker knows, for the author
    // to look up while writing references.
    refDialog->setJournalAbbr(refChecker->abbreviations);

    connect(textEdit, &QTextEdit::cursorPositionChanged, this, &cifedit::textEdit_cursorPositionChanged);
    connect(textEdit->document(), &QTextDocument::contentsChanged, this, &cifedit::documentWasModified);
    connect(textEdit->document(), &QTextDocument::contentsChange, this, &cifedit::cifContentsChange);
    dataNames = new dataNameFinder(this);
    dataNames->follow(textEdit->document());
    connect(textEditV, &QTextEdit::cursorPositionChanged, this, &cifedit::textEditV_cursorPositionChanged);
    connect(textEditV->document(), &QTextDocument::contentsChange, this, &cifedit::preprintContentsChange);
    connect(textEditV->document(), &QTextDocument::undoCommandAdded, this, &cifedit::preprintStepAdded);
    geometryTables = new geometrySlices(textEditV->document(), &htmInsertGuard, this);
    // Every piece of HTML the pane takes in passes the guard.
    const auto guard = [this](const QString &html) { return guardedPage(html, pageGuard::Exit::Pane); };
    geometryTables->guardHtml = guard;
    textEditV->guardHtml = guard;
    // The long tables are written as the preprint pane comes to them, and
    // wherever a copy or a search reads them before.
    geometryTables->watch(textEditV);
    textEditV->setFiller([this](int from, int to) { return geometryTables->completeWithin(from, to); });
    // The figure frame holds the captions of all figures: Select All takes one.
    textEditV->setSelectAllRange([this](const QTextCursor &at, QTextCursor *range) { return captionAt(at, range); });
    geometryLoopRows = new geometryRows(this);
    tableFrameRows = new tableRows(&htmInsertGuard);
    geometryLoopRows->follow(textEdit->document());
    // Beside the status texts, which the cursor position replaces at every move.
    auto *filling = new QLabel(tr("Writing the geometry tables into the preprint..."), statusBar());
    statusBar()->addPermanentWidget(filling);
    filling->hide();
    connect(geometryTables, &geometrySlices::filling, filling, &QLabel::setVisible);
    connect(textEdit->verticalScrollBar(), &QScrollBar::valueChanged, this, &cifedit::textEdit_scrolled);
    connect(textEditV->verticalScrollBar(), &QScrollBar::sliderReleased, textEditV->viewport(),
            QOverload<>::of(&QWidget::repaint));
    connect(textEdit->verticalScrollBar(), &QScrollBar::sliderReleased, textEdit->viewport(),
            QOverload<>::of(&QWidget::repaint));
    preprintUpdateTimer = new QTimer(this);
    connect(preprintUpdateTimer, &QTimer::timeout, this, &cifedit::updatePreprint);
    mmViewTimer = new QTimer(this);
    mmViewTimer->setSingleShot(true);
    mmViewTimer->setInterval(400);
    connect(mmViewTimer, &QTimer::timeout, this, &cifedit::rebuildMmView);
    autoSaveTimer = new QTimer(this);
    connect(autoSaveTimer, &QTimer::timeout, this, &cifedit::autoSave);
    htmToCifWorker = new hcThread(this);
    // A character that the CIF cannot hold is named in the log once while
    // the log shows it; the background converter's note is logged on the
    // window's thread. The note goes in as it is: ASCII words and quotes
    // (which the log shows as plain text, escaped or not) and the one
    // character beyond ASCII that it names, which is no markup anywhere.
    unwrittenCharacter = [this](const QString &note) { logmsgOnce(note, 1); };
    textEdit->writeLike(*this);
    htmToCifWorker->unwrittenCharacter = [this](const QString &note) {
        QMetaObject::invokeMethod(this, [this, note] { unwrittenCharacter(note); }, Qt::QueuedConnection);
    };
    fragmentWorker = new chThread(this);
    for (chThreadm *&worker : frameWorkers)
        worker = new chThreadm(this);
    connect(htmToCifWorker, &hcThread::itsdone, this, &cifedit::updateCif);
    connect(fragmentWorker, &chThread::itsdone, this, &cifedit::writeFragment);
    for (chThreadm *worker : frameWorkers)
        connect(worker, &chThreadm::itsdone, this, &cifedit::writeFragmentM);
    setTextEdit(textEdit->document());
    // A jump from the log moves the CIF cursor while the log has the focus:
    // the status line follows it all the same.
    connect(logWindow, &logForm::hrefclicked, this, [this](const QString &target) {
        gotoCifItem(target);
        showCifCursorPosition(true);
    });
    connect(logWindow, &logForm::lineclicked, this, [this](int line) {
        gotoCifLineNumber(line);
        showCifCursorPosition(true);
    });
    connect(logWindow, &logForm::lineposclicked, this, [this](int position) {
        gotoCifPosNumber(position);
        showCifCursorPosition(true);
    });
    connect(logWindow, &logForm::logchanged, this, &cifedit::showStatusLogMsg);
    connect(textEdit, &cifTextEdit::showCifPopup, this, &cifedit::execCifPopupMenu);
    connect(textEditV, &htmTextEdit::showHtmPopup, this, &cifedit::execHtmPopupMenu);

    setWindowTitle(tr("Kestrow"));
    inputWizOpen = false;
    defaultSplitterState = splitter->saveState();
    navigationMode = -1;
    splitState = 1;
    inHouseMode = false;

    connect(refChecker, &cifRefUtil::logMessage, logWindow, &logForm::addMessage);
    connect(refChecker, &trovRefs::kestrowRefsDone, this, &cifedit::refCheckResults);
    connect(refChecker, &trovRefs::trovRefsDone, this, &cifedit::referenceCheckFinished);
}

void cifedit::showStartupInfo()
{
    const struct {
        const char *page;
        QTextEdit *pane;
    } pages[] = {{"py/cifinfo.htm", textEdit}, {"py/htminfo.htm", textEditV}};
    for (const auto &start : pages) {
        QFile file(appDir + QLatin1String(start.page));
        if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            QTextStream in(&file);
            in.setCodec("UTF-8");
            start.pane->setHtml(in.readAll().replace(QLatin1String("APPDIR"), appDir));
        }
        start.pane->setReadOnly(true);
    }
}
