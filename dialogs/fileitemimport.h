#ifndef KESTROW_DIALOGS_FILEITEMIMPORT_H
#define KESTROW_DIALOGS_FILEITEMIMPORT_H

#include "common/cifblock.h"

#include <QDialog>
#include <QList>
#include <QString>

class QCloseEvent;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The tool window of "Add refinement details": the user picks a structure
// block and a file, and "Insert file" hands the file's whole text with the
// block and data name to the main window through replaceFileItem. It never
// changes the CIF itself and stays open for the next structure.
class FileItemImport : public QDialog
{
    Q_OBJECT

public:
    // Lists the blocks of *blocks marked as structures, after an empty entry.
    FileItemImport(QList<Cifblock> *blocks, const QString &dataName, QWidget *parent);

    QComboBox *blockBox() const { return blockCombo; }
    QLineEdit *fileField() const { return fileLine; }

signals:
    void replaceFileItem(QString dataName, QString block, QString text);

public slots:
    void okClicked();
    void showHelp();
    void browse();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void setupUI();

    QLabel *introLabel;
    QLabel *blockLabel;
    QLabel *fileLabel;
    QLineEdit *fileLine;
    QPushButton *closeButton;
    QPushButton *helpButton;
    QPushButton *insertButton;
    QPushButton *browseButton;
    QComboBox *blockCombo;
    QString itemName;
};

#endif
