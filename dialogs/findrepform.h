#ifndef KESTROW_DIALOGS_FINDREPFORM_H
#define KESTROW_DIALOGS_FINDREPFORM_H

#include <QDialog>
#include <QList>
#include <QString>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTextEdit;
class QTextFrame;

// The find/replace tool window of one text pane. "Find" selects the next
// occurrence of the plain text from the cursor, wrapping round to the top;
// "Replace" replaces the selected match and finds the next. Given a list of
// frames (the preprint's editable sections), it replaces only inside those
// frames or their direct children and refuses elsewhere. Each replacement is
// reported so that the main window can carry it to the other pane.
class findRepForm : public QDialog
{
    Q_OBJECT

public:
    findRepForm(QWidget *parent, QTextEdit *pane, const QString &title, QList<QTextFrame *> &frames,
                const QString &firstText);

    QLineEdit *findField() const { return findText; }
    QLineEdit *replaceField() const { return repText; }
    QCheckBox *matchCase() const { return caseBox; }

signals:
    void replacementMade(int position);
    void replacementMadeInFrame(QTextFrame *frame);

public slots:
    void findStr();
    void repStr();

private:
    QLineEdit *findText;
    QPushButton *findButton;
    QLineEdit *repText;
    QPushButton *repButton;
    QCheckBox *caseBox;
    QTextEdit *textEdit; // not owned
    QList<QTextFrame *> allowedFrames;
};

#endif
