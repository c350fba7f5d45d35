#ifndef KESTROW_APP_WAITCURSOR_H
#define KESTROW_APP_WAITCURSOR_H

#include <QApplication>
#include <QCursor>

// The wait cursor for the length of one command, restored on every way out.
class waitCursor
{
public:
    waitCursor() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~waitCursor() { QApplication::restoreOverrideCursor(); }
    waitCursor(const waitCursor &) = delete;
    waitCursor &operator=(const waitCursor &) = delete;
};

#endif
