#ifndef KESTROW_SERVICES_HELDCLOSES_H
#define KESTROW_SERVICES_HELDCLOSES_H

#include <QtGlobal>

// The window system's request to close a window that a modal question
// blocks (the close button of its title bar, pressed while a question of
// the program is open) never reaches the window: Qt drops it, and the window
// would stay once the question is answered, a second close needed. The
// request is kept here instead and made, once the window is no longer
// blocked, as a close of the program's own (QWidget::close), which the
// window handles as any close: the main window, say, waits for the work
// that asked the question.
//
// The request is known in the X window system's form, the window manager's
// WM_DELETE_WINDOW message, seen before Qt reads it; on another window
// system nothing is kept.
namespace heldCloses
{

// The atoms that name the request on a display: the message's type
// (WM_PROTOCOLS) and the protocol it asks for (WM_DELETE_WINDOW); zero for
// none.
struct closeMessage {
    quint32 protocols = 0;
    quint32 deleteWindow = 0;
};

// Watches for the request on the display the program runs on, whose atoms
// it asks the display for; once, however often it is called.
void install();
// The same with the atoms given (none: nothing is kept any more).
void install(const closeMessage &atoms);

} // namespace heldCloses

#endif
