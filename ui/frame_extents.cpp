// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/frame_extents.h"

#include <QWidget>

#if defined(TSIF_HAVE_XCB)
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QThread>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace {

xcb_atom_t Atom(xcb_connection_t* c, const char* name)
{
    xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(r);
    return atom;
}

// The CARDINAL or ATOM values of a property, at most max of them.
int Values(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property, xcb_atom_t type, uint32_t* out, int max)
{
    xcb_get_property_reply_t* r =
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, property, type, 0, uint32_t(max)), nullptr);
    int n = 0;
    if (r && r->format == 32 && r->type == type) {
        n = qMin(max, xcb_get_property_value_length(r) / 4);
        std::memcpy(out, xcb_get_property_value(r), size_t(n) * 4);
    }
    std::free(r);
    return n;
}

bool Supported(xcb_connection_t* c, xcb_window_t root, xcb_atom_t wanted)
{
    xcb_get_property_reply_t* r =
        xcb_get_property_reply(c, xcb_get_property(c, 0, root, Atom(c, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 0, 4096), nullptr);
    bool found = false;
    if (r && r->format == 32) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(r));
        for (int i = 0; i < xcb_get_property_value_length(r) / 4 && !found; ++i)
            found = atoms[i] == wanted;
    }
    std::free(r);
    return found;
}

} // namespace

QMargins FrameExtentsBeforeMapping(QWidget* window)
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c)
        return {};
    const xcb_window_t w = xcb_window_t(window->winId());   // the native window, not mapped yet
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_atom_t request = Atom(c, "_NET_REQUEST_FRAME_EXTENTS");
    const xcb_atom_t extents = Atom(c, "_NET_FRAME_EXTENTS");
    if (!screen || request == XCB_ATOM_NONE || extents == XCB_ATOM_NONE || !Supported(c, screen->root, request))
        return {};

    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = w;
    message.type = request;
    xcb_send_event(c, 0, screen->root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(c);

    // The manager answers by setting the property, usually within a millisecond; a manager
    // that lists the request but never answers costs this wait once, at start-up.
    QElapsedTimer waited;
    waited.start();
    uint32_t v[4] = {};
    while (Values(c, w, extents, XCB_ATOM_CARDINAL, v, 4) < 4) {
        if (waited.elapsed() > 100)
            return {};
        QThread::usleep(500);
    }
    return QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));   // left, right, top, bottom
}

#else

QMargins FrameExtentsBeforeMapping(QWidget*)
{
    return {};
}

#endif
