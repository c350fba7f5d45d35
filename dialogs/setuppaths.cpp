#include "dialogs/setuppaths.h"

#include "app/cifeditsettings.h"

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
    connect(ok, &QPushButton::clicked, this, &setupPaths::changeSettings);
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
    layout->addLayout(buttons);
    setWindowTitle(tr("Kestrow setup - user file path"));
    setWindowFlags(Qt::Dialog);
    setWindowFlags(Qt::Tool);
    resize(400, 300);

    // The stored user folder is shown as the folder it was made in.
    resultPath = cifeditSettings::usrfilepath();
    QString shown = resultPath;
    if (shown.endsWith(QLatin1Char('/')))
        shown.chop(1);
    if (shown.endsWith(QLatin1String("trovusr")))
        shown = resultPath.left(resultPath.size() - 8);
    if (!shown.isEmpty() && QFileInfo(shown).isDir()) {
        pathLine->setText(shown);
        const QModelIndex index = folders->index(shown);
        tree->setCurrentIndex(index);
        tree->scrollTo(index);
    }
}

void setupPaths::showPath(const QModelIndex &index)
{
    const QString path = folders->filePath(index);
    if (!path.isEmpty())
        pathLine->setText(path);
}

void setupPaths::refuse(const QString &message)
{
    resultPath.clear();
    QWhatsThis::showText(QCursor::pos(), message);
}

void setupPaths::changeSettings()
{
    const QString chosen = pathLine->text().trimmed();
    resultPath = chosen;
    if (!QFileInfo(chosen).isDir())
        return refuse(QLatin1String("The directory ") + chosen + QLatin1String(" does not exist"));
    QString folder = chosen + (chosen.endsWith(QLatin1Char('/')) ? "trovusr" : "/trovusr");
    if (!QDir().mkpath(folder))
        return refuse(QLatin1String("Unable to make the directory ") + folder);
    QDir().mkpath(folder + QLatin1String("/tmp"));
    folder += QLatin1Char('/');
    resultPath = folder;
    const QFileInfoList entries =
        QDir(source).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &entry : entries) {
        if (!entry.isFile())
            continue;
        const QString target = folder + entry.fileName();
        if (!QFile::exists(target) && !QFile::copy(entry.filePath(), target))
            return refuse(QLatin1String("Unable to write to the directory ") + folder);
    }
    cifeditSettings::setUsrfilepath(folder);
    close();
}

void setupPaths::closeEvent(QCloseEvent *event)
{
    emit pathSettingsChanged(resultPath);
    event->accept();
}
