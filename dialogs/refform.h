#ifndef KESTROW_DIALOGS_REFFORM_H
#define KESTROW_DIALOGS_REFFORM_H

#include "common/cifstringf.h"

#include <QDialog>
#include <QString>
#include <QStringList>

class QComboBox;
class QLineEdit;
class QTextEdit;

// The standard-reference tool window: the program's list of references in
// CIF form and the user's own list ("userrefs.txt"), searchable by keywords.
// Clicking a reference copies it to the clipboard for pasting into the CIF.
// Both lists are read once, at construction; closing only hides the window.
//
// List files: references separated by empty lines, a reference may run over
// several lines and may end with a note in square brackets, which the
// display puts on a line of its own ("#INFO: [note]#").
class refForm : public QDialog, public cifStringF
{
    Q_OBJECT

public:
    refForm(QWidget *parent, const QString &userReferences, const QString &standardReferences);

    // Rebuilds the reference list from the two files; a file that cannot be
    // read is skipped.
    void getMyRefs();
    // Shows the references found for the search text, entries citing the
    // refinement program's paper first; false (and "... not found" shown)
    // when none is found.
    bool searchRefs(const QString &searchText);
    void setSearchText(const QString &text);
    // Appends the abbreviations to the journal-abbreviation box.
    void setJournalAbbr(const QStringList &abbreviations);
    // Writes the user's own references back to the user's list file, in the
    // form they were read, whatever the window shows. False (after a
    // warning) when the file cannot be written.
    bool saveRefs();

    // The display form of one entry: a final bracketed note on its own line.
    static QString displayForm(const QString &entry);
    // The list text split into entries: every entry but the first begins with
    // the line feed that separated it from the one before.
    static QStringList splitEntries(const QString &text);
    // The search expression for a search text (whitespace already collapsed).
    static QString searchExpression(const QString &searchText);

    QTextEdit *referenceView() const { return refEdit; }
    QLineEdit *searchField() const { return findText; }
    QComboBox *abbreviationBox() const { return abbrevBox; }
    QStringList references() const { return referenceList; }

    QString userReferenceFile;
    QString standardReferenceFile;

public slots:
    void showAllRefs();
    void findrefs();
    void refEdit_cursorPositionChanged();
    void showHelp();

private:
    void showEntries(const QStringList &entries);
    static QString readList(const QString &path, bool *readable);
    static QString normalised(const QString &text);

    QTextEdit *refEdit;
    QLineEdit *findText;
    QComboBox *abbrevBox;
    QStringList referenceList;
    // The user's own list as read (blank lines normalised): what saveRefs
    // writes, so that a search shown in the window never replaces it.
    QString userListText;
};

#endif
