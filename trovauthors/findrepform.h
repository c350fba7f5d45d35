#ifndef KESTROW_TROVAUTHORS_FINDREPFORM_H
#define KESTROW_TROVAUTHORS_FINDREPFORM_H

#include <QDialog>
#include <QTextCursor>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTextEdit;

namespace trovauthors {

// The main program has a find/replace dialog of the same name and another
// design; this one lives in the helper's namespace.
//
// The non-modal find/replace dialog of the reference log: find next with
// wrap-around, replace the selection, replace all; plain text or a minimal
// regular expression, with or without regard to case.
class findRepForm : public QDialog
{
    Q_OBJECT

public:
    findRepForm(QTextEdit *edit, const QString &findText, QWidget *parent);
    void setFindText(const QString &text);

    QLineEdit *findField = nullptr;
    QLineEdit *replaceField = nullptr;
    QCheckBox *matchCase = nullptr;
    QCheckBox *matchRegExp = nullptr;

signals:
    void replacementMade(int position);

public slots:
    void findStr();
    void repStr();
    void repAllStr();

private:
    QTextCursor findFrom(int position) const;
    QString replacementText() const;
    QRegExp expression() const;
    // The text that replaces a match: with an expression, the match's text
    // with the expression's matches replaced (groups filled).
    QString replacementFor(const QString &matched, const QString &replacement) const;

    QTextEdit *textEdit;
    QPushButton *findButton = nullptr;
    QPushButton *replaceButton = nullptr;
    QPushButton *replaceAllButton = nullptr;
};

} // namespace trovauthors

#endif
