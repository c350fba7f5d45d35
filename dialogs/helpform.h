#ifndef KESTROW_DIALOGS_HELPFORM_H
#define KESTROW_DIALOGS_HELPFORM_H

#include <QDialog>
#include <QString>

class QTextBrowser;

// The help browser: the page under the folder in the given font. Created
// hidden. The index beside the page, printing and the web links of the full
// browser come in place.
class helpForm : public QDialog
{
    Q_OBJECT

public:
    helpForm(QWidget *parent, const QString &folder, const QString &page, const QString &fontFamily,
             const int &fontSize);

    QTextBrowser *browser() const { return pageView; }

private:
    QTextBrowser *pageView;
};

#endif
