#ifndef KESTROW_TROVAUTHORS_DRAGHANDLE_H
#define KESTROW_TROVAUTHORS_DRAGHANDLE_H

#include <QLabel>
#include <QPoint>

// The bar that moves a frameless window while the left button drags it.
class dragHandle : public QLabel
{
    Q_OBJECT

public:
    explicit dragHandle(QWidget *parent = nullptr);
    void setContainer(QWidget *window) { container = window; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QWidget *container = nullptr;
    QPoint pressPos;
    bool pressed = false;
};

// The bar under a frameless window's page that resizes the window.
class resizeHandle : public QLabel
{
    Q_OBJECT

public:
    explicit resizeHandle(QWidget *parent = nullptr);
    void setContainer(QWidget *window) { container = window; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QWidget *container = nullptr;
    int widthOffset = 0;
    int heightOffset = 0;
    bool pressed = false;
};

#endif
