/*
 * Lets the user choose where the program keeps its user data, and prepares that folder. The
 * constructor reads the stored path and proposes its parent, or the home folder, in both the path
 * line and the tree; a click in the tree fills the line, and OK works from the line's text alone.
 * The steps share resultPath: it starts as the stored path, changeSettings() replaces it, refuse()
 * empties it, and closeEvent() sends out what it holds by then. The setting is stored last, once
 * the folder is made and filled.
 */
#include "dialogs/setuppaths.h"

#include "common/filewrite.h"
#include "services/cifeditsettings.h"
#include "dialogs/helpbutton.h"
#include "services/prompter.h"

#include <QCloseEvent>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <QWhatsThis>

setupPaths::setupPaths(const QString &sourceFolder, QWidget *parent)
    : QDialog(parent), source(sourceFolder), pathLine(new QLineEdit(this)), folders(new QFileSystemModel(this)),
      tree(new QTreeView(this))
{
    folders->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    // The model reads nothing until a root path is set; the empty one covers the whole file
    // system, so that a folder on another drive can be picked too.
    folders->setRootPath(QString());
    tree->setModel(folders);
    for (int column = 1; column < folders->columnCount(); ++column)
        tree->hideColumn(column);
    tree->header()->setSectionResizeMode(QHeaderView::Stretch);
    connect(tree, &QTreeView::clicked, this, &setupPaths::showPath);

    auto *explanation = new QLabel(tr("Specify a directory (e.g. your 'home' directory) in which to store user "
                                      "data (e.g. author names and addresses)"),
                                   this);
    explanation->setWordWrap(true);
    auto *ok = new QPushButton(tr("OK"), this);
    auto *cancel = new QPushButton(tr("Cancel"), this);
    QPushButton *help = makeHelpButton(this);
    connect(help, &QPushButton::clicked, this, &setupPaths::showHelp);
    connect(ok, &QPushButton::clicked, this, &setupPaths::changeSettings);
    // Cancel goes through close(), so closeEvent() runs and reports resultPath as it stands.
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(explanation);
    layout->addWidget(tree);
    auto *pathRow = new QHBoxLayout;
    pathRow->addWidget(new QLabel(tr("Path to Kestrow user directory:"), this));
    pathRow->addWidget(pathLine);
    layout->addLayout(pathRow);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    layout->addLayout(buttons);
    setWindowTitle(tr("Kestrow setup - user file path"));
    setWindowFlags(Qt::Dialog);
    setWindowFlags(Qt::Tool);
    resize(400, 300);

    // The stored user folder is shown as the folder it was made in; with
    // none stored (or one whose folder is gone) the home folder is proposed,
    // so that OK alone gives a usable user folder.
    resultPath = cifeditSettings::usrfilepath();
    QString shown = resultPath;
    if (shown.endsWith(QLatin1Char('/')))
        shown.chop(1);
    // Eight characters are cut from the stored text, not from the shortened copy:
    // "/home/u/trovusr/" becomes "/home/u/", and "/home/u/trovusr" becomes "/home/u". resultPath
    // itself stays whole for closeEvent().
    if (shown.endsWith(QLatin1String("trovusr")))
        shown = resultPath.left(resultPath.size() - 8);
    if (shown.isEmpty() || !QFileInfo(shown).isDir())
        shown = QDir::homePath();
    tree->expand(folders->index(0, 0));
    if (QFileInfo(shown).isDir()) {
        pathLine->setText(shown);
        // Every ancestor is opened, so that the folder shows in the tree.
        QString prefix;
        const QStringList parts = shown.split(QLatin1Char('/'));
        // For "/home/u" the parts are "", "home" and "u", so the prefix runs through "", "/home"
        // and "/home/u"; the empty first one stands for the root "/".
        for (int part = 0; part < parts.size(); ++part) {
            prefix += (part ? QLatin1String("/") : QLatin1String("")) + parts.at(part);
            tree->expand(folders->index(prefix.isEmpty() ? QStringLiteral("/") : prefix));
        }
        const QModelIndex index = folders->index(shown);
        tree->setCurrentIndex(index);
        tree->scrollTo(index);
    }
}

void setupPaths::showHelp()
{
    // The arg() call binds to the third piece alone, so a "%1" added to another piece would stay
    // unfilled.
    QWhatsThis::showText(
        QCursor::pos(),
        tr("The Kestrow 'wizards' can store author names and addresses, as well as certain CIF data values "
           "extracted from CIFs that you open. These data can then be used in other CIFs.") +
            tr("<br><br>Please specify a directory in which to store such data, ") +
            tr("e.g. your 'home' directory (%1) for personal use, or a shared directory for 'public' use.")
                .arg(QDir::homePath()) +
            tr("<br><br>A directory called 'trovusr' will then be created at that location."));
}

void setupPaths::showPath(const QModelIndex &index)
{
    const QString path = folders->filePath(index);
    if (!path.isEmpty())
        pathLine->setText(path);
}

// Leaves the dialog open, so the user can correct the line and press OK again; closing instead
// reports the emptied resultPath.
void setupPaths::refuse(const QString &message)
{
    resultPath.clear();
    QWhatsThis::showText(QCursor::pos(), message);
}

void setupPaths::changeSettings()
{
    const QString chosen = pathLine->text().trimmed();
    resultPath = chosen;
    if (!QFileInfo(chosen).isDir() && !offerToCreate(chosen))
        return refuse(QLatin1String("The directory ") + chosen + QLatin1String(" does not exist"));
    // Both "/home/u" and "/home/u/" give "/home/u/trovusr".
    QString folder = chosen + (chosen.endsWith(QLatin1Char('/')) ? "trovusr" : "/trovusr");
    if (!QDir().mkpath(folder))
        return refuse(QLatin1String("Unable to make the directory ") + folder);
    QDir().mkpath(folder + QLatin1String("/tmp"));
    // The final slash is needed below, where file names are appended directly, and it becomes part
    // of the stored path.
    folder += QLatin1Char('/');
    resultPath = folder;
    const QFileInfoList entries =
        QDir(source).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &entry : entries) {
        if (!entry.isFile())
            continue;
        const QString target = folder + entry.fileName();
        // A non-empty result of copy() counts as failure and ends the loop before the setting is
        // stored. Files copied by then stay, and a second OK passes over them.
        if (!QFile::exists(target) && !fileWrite::copy(entry.filePath(), target).isEmpty())
            return refuse(QLatin1String("Unable to write to the directory ") + folder);
    }
    cifeditSettings::setUsrfilepath(folder);
    close();
}

// An empty text, or a path taken by something that exists, gets no question; changeSettings() then
// refuses it. mkpath() also makes missing parents, and is not reached when the user says no.
bool setupPaths::offerToCreate(const QString &folder)
{
    // A typed folder that is not there yet is made on request, rather than
    // sending the user off to make it elsewhere first.
    if (folder.isEmpty() || QFileInfo(folder).exists())
        return false;
    const bool create = prompter::instance()->yesNo(
        this, QMessageBox::Question, tr("Kestrow"),
        tr("The directory %1 does not exist.\nCreate it?").arg(QDir::toNativeSeparators(folder)));
    return create && QDir().mkpath(folder);
}

void setupPaths::closeEvent(QCloseEvent *event)
{
    emit pathSettingsChanged(resultPath);
    event->accept();
}
