#include "services/heldcloses.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QByteArray>
#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>

namespace
{

// Waits on one window for the end of the block, and closes it then. A close
// that reaches the window before makes it needless: Qt let the request
// through, the window was not blocked after all.
class heldClose : public QObject
{
public:
    // The name that finds the one held close of a window among its children.
    static constexpr const char *name = "heldClose";

    explicit heldClose(QWidget *window) : QObject(window), window(window)
    {
        setObjectName(QLatin1String(name));
        // The block is the window system's window's; the close, the widget's.
        window->windowHandle()->installEventFilter(this);
        window->installEventFilter(this);
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (done || (event->type() != QEvent::WindowUnblocked && event->type() != QEvent::Close))
            return false;
        done = true;
        // Not from here: the question's dialog is still being hidden.
        if (event->type() == QEvent::WindowUnblocked)
            QMetaObject::invokeMethod(window, "close", Qt::QueuedConnection);
        deleteLater();
        return false;
    }

private:
    QWidget *window;
    bool done = false;
};

// A window that a modal window of the program blocks: any but the modal
// window and the windows it holds.
bool blocked(QWidget *window)
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal)
        return false;
    for (QWidget *up = window; up; up = up->parentWidget()) {
        if (up == modal)
            return false;
    }
    return true;
}

class closeRequests : public QAbstractNativeEventFilter
{
public:
    heldCloses::closeMessage atoms;

    bool nativeEventFilter(const QByteArray &eventType, void *message, long *) override
    {
        if (atoms.protocols == 0 || eventType != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        if ((event->response_type & 0x7F) != XCB_CLIENT_MESSAGE)
            return false;
        const auto *request = static_cast<const xcb_client_message_event_t *>(message);
        if (request->format != 32 || request->type != atoms.protocols ||
            request->data.data32[0] != atoms.deleteWindow)
            return false;
        QWidget *window = QWidget::find(WId(request->window));
        if (window && window->isWindow() && window->windowHandle() && blocked(window) &&
            !window->findChild<QObject *>(QLatin1String(heldClose::name), Qt::FindDirectChildrenOnly))
            new heldClose(window);
        // Qt reads the request too, and drops it.
        return false;
    }
};

closeRequests *watching()
{
    static closeRequests *filter = nullptr;
    if (!filter) {
        filter = new closeRequests;
        QCoreApplication::instance()->installNativeEventFilter(filter);
    }
    return filter;
}

// The atoms of the display that the program's windows are on, asked of the
// display itself (atoms are the display's, the same on every connection).
heldCloses::closeMessage displayAtoms()
{
    heldCloses::closeMessage atoms;
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return atoms;
    xcb_connection_t *display = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(display)) {
        xcb_disconnect(display);
        return atoms;
    }
    const auto atom = [display](const char *name) -> quint32 {
        xcb_intern_atom_reply_t *reply =
            xcb_intern_atom_reply(display, xcb_intern_atom(display, 1, quint16(qstrlen(name)), name), nullptr);
        const quint32 found = reply ? reply->atom : 0;
        std::free(reply);
        return found;
    };
    atoms.protocols = atom("WM_PROTOCOLS");
    atoms.deleteWindow = atom("WM_DELETE_WINDOW");
    xcb_disconnect(display);
    return atoms;
}

} // namespace

void heldCloses::install()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    install(displayAtoms());
}

void heldCloses::install(const closeMessage &atoms)
{
    watching()->atoms = atoms;
}
