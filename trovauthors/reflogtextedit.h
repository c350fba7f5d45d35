#ifndef KESTROW_TROVAUTHORS_REFLOGTEXTEDIT_H
#define KESTROW_TROVAUTHORS_REFLOGTEXTEDIT_H

#include <QPointer>
#include <QTextEdit>

class QAction;
namespace trovauthors {
class findRepForm;
}

// The reference log's editable pane, with a "Find..." action (context menu
// and the standard Find shortcut) that opens the find/replace dialog.
class reflogTextEdit : public QTextEdit
{
    Q_OBJECT

public:
    explicit reflogTextEdit(QWidget *parent = nullptr);
    trovauthors::findRepForm *findDialog() const { return dialog; }

public slots:
    void findreplace();

protected:
    void closeEvent(QCloseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    QPointer<trovauthors::findRepForm> dialog;
    QAction *findAction = nullptr;
};

#endif
