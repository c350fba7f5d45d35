#ifndef KESTROW_DIALOGS_XTLIZEFM_H
#define KESTROW_DIALOGS_XTLIZEFM_H

#include "common/cifloop.h"
#include "convert/ciffromhtm.h"
#include "common/dicdataitem.h"

#include <QDialog>
#include <QList>
#include <QString>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidgetItem;
class cifTableDelegateX;
class cifTableWidget;

// The crystallization data wizard of a macromolecular CIF: the growth loop
// (one row per crystal), the solutions loop (per crystal) and the
// components loop (per solution), linked by their key data names. The
// growth fields of one crystal are on screen at a time and go back into the
// growth loop when the crystal changes; the two grids hold the rows of all
// crystals and solutions at once and only hide and show them, so nothing out
// of view is lost. OK checks every cell and the three loops' keys and hands
// the loops back; Cancel hands back nothing.
class xtlizeFm : public QDialog, public cifFromHtm
{
    Q_OBJECT

public:
    xtlizeFm(const CifLoop &xtlLoop, const CifLoop &solLoop, const CifLoop &compLoop,
             QList<dicDataItem> &dictionaryItems, QWidget *parent);

    // Rebuilds the solutions and components loops from the grids and checks
    // all three; returns the messages (empty when all is well).
    QString writeCifData(bool *ok);
    void saveXtlData(const QString &newId);

    // The state of the CIF's crystallization data when the wizard opened,
    // kept here for the main window, which compares it before it writes the
    // wizard's loops back over data changed meanwhile.
    void setStartState(const QString &state) { startState = state; }
    QString cifStartState() const { return startState; }

    const CifLoop &growthLoop() const { return xtlLoop; }
    const CifLoop &solutionsLoop() const { return solLoop; }
    const CifLoop &componentsLoop() const { return compLoop; }
    QComboBox *crystalBox() const { return idBox; }
    QComboBox *methodField() const { return methodBox; }
    QLineEdit *temperatureField() const { return tempEdit; }
    QComboBox *temperatureDetailsField() const { return tempDetailsBox; }
    cifTableWidget *solutionsGrid() const { return solTable; }
    cifTableWidget *componentsGrid() const { return compTable; }
    cifTableDelegateX *valueChecker() const { return checker; }

signals:
    void lookupDicitem(QString dataName);
    void finishedXtlizeFm(CifLoop growth, CifLoop solutions, CifLoop components);

public slots:
    void loadXtlData(const QString &id);
    void loadComponentData(QTableWidgetItem *item);
    void loadCompData(const QString &solId);
    void solItemEdited(int row, int column);
    void compItemEdited(int row, int column);
    void dictionaryRequest(const QString &name);
    void helpAclicked();
    void helpBclicked();
    void helpCclicked();
    void dicBclicked();
    void newXtlClicked();
    void okClicked();

private:
    void setupui();
    void connectStuff();
    void fillGrid(cifTableWidget *grid, const CifLoop &loop);
    bool rebuildLoop(cifTableWidget *grid, CifLoop *loop, QString *message);
    void showPreview(const QString &firstParagraph, const CifLoop &loop, const QString &category);

    CifLoop xtlLoop;
    CifLoop solLoop;
    CifLoop compLoop;
    QString currentXtlId;
    QString startState;
    cifTableWidget *compTable;
    cifTableWidget *solTable;
    cifTableDelegateX *checker;
    QComboBox *idBox = nullptr;
    QComboBox *methodBox = nullptr;
    QLineEdit *tempEdit = nullptr;
    QComboBox *tempDetailsBox = nullptr;
    QPushButton *newXtlButton = nullptr;
    QPushButton *dicButton = nullptr;
    QPushButton *helpA = nullptr;
    QPushButton *helpB = nullptr;
    QPushButton *helpC = nullptr;
    QPushButton *okButton = nullptr;
    QPushButton *cancelButton = nullptr;
};

#endif
