#ifndef KESTROW_DIALOGS_SETUPPATHS_H
#define KESTROW_DIALOGS_SETUPPATHS_H

#include <QDialog>
#include <QString>

class QCloseEvent;
class QFileSystemModel;
class QLineEdit;
class QModelIndex;
class QTreeView;

// The user-folder dialog: the user names a folder P, and OK makes P/trovusr/
// with its "tmp" folder, copies the plain files of the source folder into it
// (never over a file that is already there), stores it as "usrfilepath" and
// closes. Every close reports the outcome once through pathSettingsChanged:
// the new folder, the folder stored before (closed without trying), or an
// empty text (closed after a failed attempt). A typed folder that does not
// exist yet is made when the user agrees.
class setupPaths : public QDialog
{
    Q_OBJECT

public:
    setupPaths(const QString &sourceFolder, QWidget *parent);

    QLineEdit *pathEdit() const { return pathLine; }

signals:
    void pathSettingsChanged(QString folder);

public slots:
    void changeSettings();
    void showPath(const QModelIndex &index);
    void showHelp();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void refuse(const QString &message);
    // Asks whether a missing folder should be made; true once it exists.
    bool offerToCreate(const QString &folder);

    QString resultPath;
    QString source;
    QLineEdit *pathLine;
    QFileSystemModel *folders;
    QTreeView *tree;
};

#endif
