#ifndef KESTROW_TROVAUTHORS_TROVAUTHORSWIDGET_H
#define KESTROW_TROVAUTHORS_TROVAUTHORSWIDGET_H

#include "trovauthors/pagewindow.h"

class wordToolButton;

// The author editor window: its page, and the buttons that update the
// document, open the symbols and help windows and close the editor.
class trovAuthorsWidget : public pageWindow
{
    Q_OBJECT

public:
    explicit trovAuthorsWidget(QWidget *parent = nullptr);

    wordToolButton *closeButton = nullptr;
    wordToolButton *updateButton = nullptr;
    wordToolButton *symbolButton = nullptr;
    wordToolButton *infoButton = nullptr;

signals:
    void showcharmap();
    void showinfo(const QString &page);

public slots:
    void doneClicked();
    void charmapClicked();
    void infoClicked();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLinearGradient shadowGradient;
};

#endif
