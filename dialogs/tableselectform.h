#ifndef KESTROW_DIALOGS_TABLESELECTFORM_H
#define KESTROW_DIALOGS_TABLESELECTFORM_H

#include <QDialog>
#include <QList>
#include <QString>

class QCloseEvent;
class QComboBox;
class QRadioButton;
struct Cifblock;

// The table chooser: which kind of table to edit (a standard geometry loop
// or a custom table) and in which data block. It only checks the choice and
// reports it; the main window opens the editor.
class tableSelectForm : public QDialog
{
    Q_OBJECT

public:
    // One entry per block after an empty first one; a block counts as
    // holding atom sites when it holds atom-site or geometry data.
    tableSelectForm(QList<Cifblock> *blocks, QWidget *parent);

    // The kinds in order: bonds, contacts, angles, torsion angles,
    // hydrogen bonds, custom.
    QRadioButton *kindButton(int kind) const { return kinds[kind]; }
    QComboBox *blockList() const { return blockBox; }

signals:
    void launchTableWizard(QString dataName, QString blockName);
    void launchExtraTableWizard(QString blockName);

public slots:
    void okClicked();
    void showHelp();
    void closeEvent(QCloseEvent *event) override;

private:
    void setupUI();

    QRadioButton *kinds[6];
    QComboBox *blockBox;
};

#endif
