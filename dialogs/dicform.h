#ifndef KESTROW_DIALOGS_DICFORM_H
#define KESTROW_DIALOGS_DICFORM_H

#include <QDialog>
#include <QString>
#include <QStringList>

// The dictionary browser of one dictionary file. For now it only indexes
// the dictionary's block and save-frame headers, which is what the category
// look-up needs; the tree, the pages and the definition look-ups come with
// the browser itself.
class dicForm : public QDialog
{
    Q_OBJECT

public:
    // Reads the dictionary at path (nothing when path is empty); the window
    // stays hidden. A file that cannot be read leaves an empty index.
    dicForm(QWidget *parent, const QString &path);

    // The dictionary's file name, such as "cif_core.dic".
    QString cifdicName() const { return dicFileName; }
    // Why the dictionary file could not be read; empty when it was read.
    QString readError() const { return readErrorText; }

    // The names of the save frames whose name, less "save_", begins with the
    // prefix and is longer than it; lower case, in file order.
    QStringList getDatanamesInCategory(const QString &category) const;

private:
    bool loadDic(const QString &path);

    QString dicFileName;
    QStringList headerNames; // block and frame header tokens, in file order
    QString readErrorText;
};

#endif
