#ifndef KESTROW_DIALOGS_INPUTWIZFORM_H
#define KESTROW_DIALOGS_INPUTWIZFORM_H

#include "common/cifdataitem.h"
#include "dialogs/inputwizfm.h"

#include <QDialog>
#include <QString>

class QCloseEvent;
class QShowEvent;

// The single-value input wizard: one value of the open CIF, entered with the
// help of its dictionary definition, checked, and handed to the main window,
// which writes it into the CIF. Free-text values entered are remembered for
// next time in a file per data name in the user folder.
class inputWizForm : public QDialog, public Ui::inputWizFm
{
    Q_OBJECT

public:
    // userFolder and appFolder end with a separator; the wizard appends file
    // names to them.
    inputWizForm(QWidget *parent, CifDataItem &item, const QString &userFolder, const QString &appFolder);

    // Checks the value box against the definition. With *accepted true the
    // result is the value as it is to be written into the CIF; with false it
    // is the reasons, as HTML paragraphs.
    QString checkInput(const dicDataItem &definition, const CifDataItem &item, bool *accepted);
    QString specialCheck(const QString &dataName, const QString &value);
    static QString specialInfo(const QString &dataName);
    static QString wrapAtEighty(const QString &text);

    QString valuesFilePath() const { return valuesFile; }

signals:
    void inputWizFinished(QString dataName, QString blockName, QString value);
    void lookupDic(QString dataName);

public slots:
    void showHelp();
    void okClicked();
    void showDic();
    void closeEvent(QCloseEvent *event) override;
    // Escape does what Cancel does: the wizard closes and says so.
    void reject() override;
    void storeValue(int index);
    void changeValue(const QString &pick);

protected:
    // The wizard opens as the active window, so that its keys (Escape
    // among them) reach it.
    void showEvent(QShowEvent *event) override;

private:
    bool listComesWithProgram() const;
    void rememberValue();

    QString dataName;
    QString cifBlockName;
    CifDataItem wizItem;
    QString valuesFile;
    QString lastText;
};

#endif
