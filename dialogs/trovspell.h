#ifndef KESTROW_DIALOGS_TROVSPELL_H
#define KESTROW_DIALOGS_TROVSPELL_H

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class QCloseEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTextEdit;
class spellThread;

// The spelling dialog of the CIF pane: walks the pane line by line, skips
// the lines that are not prose (data names with their values, atom rows,
// comments), and stops at each word the engine rejects, selected in the pane
// with its suggestions. Ignore, Ignore all, Change, Change all and Add to
// dictionary each go on to the next word. When the user leaves for the main
// window the dialog pauses; "Continue" resumes from the pane's cursor.
// Closing writes the user's word list.
class trovSpell : public QDialog
{
    Q_OBJECT

public:
    // atomLabels: an alternation in parentheses of the CIF's atom labels,
    // beginning with an empty alternative, e.g. "(|C1|O1)".
    trovSpell(QWidget *parent, QTextEdit *pane, const QString &title, const QString &userFolder,
              const QString &atomLabels, const QStringList &names, const QStringList &programNames);
    ~trovSpell() override;

    // The search for the next misspelt word from the pane's cursor.
    void searchText();

    // True when the engine could not be started; the dialog then checks
    // nothing and says so.
    bool failedToStart() const { return engineFailed; }
    QString currentWord() const { return current; }
    QLineEdit *wordField() const { return wordEdit; }
    QListWidget *suggestionList() const { return wordList; }
    spellThread *engine() const { return checker; }
    // Whether a line is skipped as not being prose.
    bool skipsLine(const QString &line) const;

signals:
    void wordReplaced(int position);
    void wordsReplaced(QList<int> positions);

public slots:
    void ignoreWord();
    void ignoreAll();
    void changeWord();
    void changeWordAll();
    void storeWord();
    void selectWord(QListWidgetItem *item);
    void quitspelling();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setActionsEnabled(bool on);
    // "Continue" (true) or "Quit" (false) to a question of the search.
    bool askContinue(const QString &text);
    bool selectionIsCurrentWord() const;

    QLineEdit *wordEdit;
    QListWidget *wordList;
    QPushButton *ignoreButton;
    QPushButton *ignoreAllButton;
    QPushButton *changeButton;
    QPushButton *changeAllButton;
    QPushButton *storeButton;
    QLabel *infoLabel;
    QPushButton *closeButton;

    spellThread *checker = nullptr;
    bool quitFlag = false;
    bool engineFailed = false;
    bool closed = false; // the user's word list was written at closing
    QString current;
    QString labels;
    int startingPoint = 0;
    int lastBlock = 0;
    bool nearStart = true;
    QTextEdit *textEdit;
};

#endif
