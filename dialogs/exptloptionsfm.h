#ifndef KESTROW_DIALOGS_EXPTLOPTIONSFM_H
#define KESTROW_DIALOGS_EXPTLOPTIONSFM_H

#include "paper/exptloptionsview.h"

#include <QDialog>
#include <QStringList>

class QWebView;

// The options of the comparison table of several structures, edited in a
// page that the table builder writes. The page's Apply button calls
// Kestrow.optionsDone; the dialog then closes and hands the options on.
// A closed dialog deletes itself: its holder keeps a guarded pointer and
// makes a new one when needed.
class exptlOptionsFm : public exptlOptionsView
{
    Q_OBJECT

public:
    exptlOptionsFm(const QString &html, QWidget *parent);

    // Replaces the page; whether the dialog is shown is unchanged.
    void setOptions(const QString &html) override;
    QWebView *view() const { return webView; }

signals:
    void exptlOptionsDone(const QStringList &blocks, const QString &headeritem, const QStringList &supitems,
                          const int &cols, const int &useheadnotes);

public slots:
    void optionsDone(const QString &blocks, const QString &headeritem, const QString &supitems, const QString &cols,
                     const QString &useheadnotes);
    void pageLoaded(bool OK);

private:
    QWebView *webView;
};

#endif
