#ifndef KESTROW_TROVAUTHORS_WORDWEBWIDGET_H
#define KESTROW_TROVAUTHORS_WORDWEBWIDGET_H

#include "trovauthors/pagewindow.h"

class wordToolButton;

// A plain page window of the helper (search, symbols, information, splash).
// Options: "transparent" (no white content panel), "infobutton" (a help
// button that emits infoRequested()).
class wordWebWidget : public pageWindow
{
    Q_OBJECT

public:
    explicit wordWebWidget(QString options, QWidget *parent = nullptr);

    wordToolButton *closeButton = nullptr;
    wordToolButton *infoButton = nullptr;
    const QString options;

signals:
    void infoRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
};

#endif
