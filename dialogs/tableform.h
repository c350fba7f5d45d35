#ifndef KESTROW_DIALOGS_TABLEFORM_H
#define KESTROW_DIALOGS_TABLEFORM_H

#include <QDialog>
#include <QString>
#include <QStringList>

class QLineEdit;
class QPlainTextEdit;
class QTableWidget;

// The custom-table editor: a grid of free text with a heading, a headnote
// and a footnote, handed back as the CIF loop of an extra table.
//
// Least form: the grid, the three texts and the hand-over; the full
// custom-table wizard takes its place.
class tableForm : public QDialog
{
    Q_OBJECT

public:
    // An empty grid of columns by rows.
    tableForm(QWidget *parent, const QString &tableId, const QString &blockName, const int &columns, const int &rows);
    // The grid filled from a loop in list form (number of columns, the
    // column names, the values row by row).
    tableForm(QWidget *parent, const QString &tableId, const QString &blockName, const QStringList &loopList,
              const QString &head, const QString &headnote, const QString &footnote);

    QTableWidget *grid() const { return table; }
    QLineEdit *headField() const { return head; }
    QPlainTextEdit *headnoteField() const { return headnote; }
    QPlainTextEdit *footnoteField() const { return footnote; }

signals:
    void tableFinished(QString tableId, QString blockName, QString loopText, QString head, QString headnote,
                       QString footnote);

public slots:
    void okClicked();

private:
    void build();

    QString tableId;
    QString blockName;
    QTableWidget *table;
    QLineEdit *head;
    QPlainTextEdit *headnote;
    QPlainTextEdit *footnote;
};

#endif
