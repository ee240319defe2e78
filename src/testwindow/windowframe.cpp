// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "windowframe.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMargins>
#include <QWidget>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>

// The build defines ZENTRAV_HAVE_XCB where it links the X11 client library.
#if defined(ZENTRAV_HAVE_XCB) && QT_CONFIG(xcb)
#    define WINDOWFRAME_X11 1
#    include <xcb/xcb.h>
#else
// Without X11 the property code below drops out: outerSize() falls back to Qt's frame geometry and
// the event filter passes everything on.
#    define WINDOWFRAME_X11 0
#endif

namespace {

#if WINDOWFRAME_X11
// Null before the application object exists and on a platform other than X11, where Qt has no such
// interface to hand out, so callers must test the result.
xcb_connection_t *x11Connection()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// xcb allocates replies with malloc(), so the unique_ptrs that own them must release them with
// free() and not with delete.
struct FreeReply
{
    void operator()(void *reply) const { std::free(reply); }
};

// The extents (left, right, top, bottom, in device pixels) that the window manager published
// on the window, if it published any.
std::optional<QMargins> publishedExtents(xcb_window_t window, xcb_atom_t atom)
{
    xcb_connection_t *connection = x11Connection();
    if (!connection || !window || !atom)
        return std::nullopt;
    // Offset and length count 32-bit units: this asks for four values from the start, the 16 bytes
    // tested below.
    const xcb_get_property_cookie_t cookie
            = xcb_get_property(connection, 0, window, atom, XCB_ATOM_CARDINAL, 0, 4);
    // Waits for the server's answer. A failed request, for instance on a window that has gone,
    // gives null and ends as nullopt.
    const std::unique_ptr<xcb_get_property_reply_t, FreeReply> reply(
            xcb_get_property_reply(connection, cookie, nullptr));
    // A property that is not set comes back with type None and format 0, so it is turned away here
    // before its value is read.
    if (!reply || reply->type != XCB_ATOM_CARDINAL || reply->format != 32
        || xcb_get_property_value_length(reply.get()) != 4 * 4)
        return std::nullopt;
    const auto *v = static_cast<const quint32 *>(xcb_get_property_value(reply.get()));
    // The property's order is left, right, top, bottom while QMargins takes left, top, right,
    // bottom: 1, 2, 30, 4 becomes QMargins(1, 30, 2, 4).
    return QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));
}
#endif

} // namespace

WindowFrame::WindowFrame(QWidget *window)
    : QObject(window)
    , m_window(window)
{
#if WINDOWFRAME_X11
    if (xcb_connection_t *connection = x11Connection()) {
        static const char name[] = "_NET_FRAME_EXTENTS";
        // The 0 has the server create the atom if nobody has yet, so a window manager that starts
        // later is still matched. The length leaves out the terminating null.
        const xcb_intern_atom_cookie_t cookie
                = xcb_intern_atom(connection, 0, sizeof name - 1, name);
        const std::unique_ptr<xcb_intern_atom_reply_t, FreeReply> reply(
                xcb_intern_atom_reply(connection, cookie, nullptr));
        if (reply) {
            m_extentsAtom = reply->atom;
            // Qt asks for property changes of its top-level windows: their notices pass here.
            QCoreApplication::instance()->installNativeEventFilter(this);
        }
    }
#endif
}

// The base QAbstractNativeEventFilter takes the filter off the application when it is destroyed.
WindowFrame::~WindowFrame() = default;

QSize WindowFrame::outerSize() const
{
#if WINDOWFRAME_X11
    // internalWinId() does not force a native window into being; it is 0 until there is one, and
    // the lookup then yields nothing.
    if (const std::optional<QMargins> extents
        = publishedExtents(xcb_window_t(m_window->internalWinId()), m_extentsAtom)) {
        // Device pixels, while the window's size is in device-independent ones.
        const qreal ratio = m_window->devicePixelRatioF();
        // Opposite sides are added before rounding, so the error is at most half a pixel per axis:
        // 3 + 3 at a ratio of 1.5 gives 4.
        const QSize frame(int(std::lround((extents->left() + extents->right()) / ratio)),
                          int(std::lround((extents->top() + extents->bottom()) / ratio)));
        return m_window->size() + frame;
    }
#endif
    return m_window->frameGeometry().size();
}

bool WindowFrame::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
#if WINDOWFRAME_X11
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    // The top bit marks events sent by another client; masking it lets both kinds match.
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto *notify = reinterpret_cast<const xcb_property_notify_event_t *>(event);
    if (notify->atom == m_extentsAtom && m_window->internalWinId()
        && notify->window == xcb_window_t(m_window->internalWinId()))
        Q_EMIT changed();
#else
    Q_UNUSED(eventType);
    Q_UNUSED(message);
#endif
    // False lets Qt handle the event as well, which it needs to do for its own record of the
    // window.
    return false;
}
