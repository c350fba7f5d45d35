#ifndef KESTROW_TROVAUTHORS_WORDTOOLBUTTON_H
#define KESTROW_TROVAUTHORS_WORDTOOLBUTTON_H

#include <QLabel>
#include <QPixmap>

// An image button of the helper's windows: the active image while the
// pointer is over it (it fixes the size), clicked() on any button release.
class wordToolButton : public QLabel
{
    Q_OBJECT

public:
    wordToolButton(const QString &active, const QString &normal, QWidget *parent);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QPixmap activePixmap;
    QPixmap normalPixmap;
};

#endif
