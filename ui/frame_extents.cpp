// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/frame_extents.h"

#include <QWidget>

#if defined(TSIF_HAVE_XCB)
#include <QGuiApplication>
#include <QThread>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The connection of Qt's X11 platform; none where Qt draws without X11.
struct Xcb {
    // Borrowed from Qt, which opened it and closes it; nothing here may disconnect it.
    xcb_connection_t* c = nullptr;

    // False when there is no application object yet or its platform isn't X11; c is then null and
    // the other methods must not be called.
    bool Load()
    {
        auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        c = x11 ? x11->connection() : nullptr;
        return c != nullptr;
    }

    // Waits for the server's reply. The 0 for only_if_exists has the server create an unknown
    // name, so XCB_ATOM_NONE comes back when the request itself fails.
    xcb_atom_t Atom(const char* name) const
    {
        xcb_intern_atom_reply_t* r =
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t atom = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(r);
        return atom;
    }

    // The 32-bit values of a property of the given type, at most max of them.
    int Values(xcb_window_t w, xcb_atom_t property, xcb_atom_t type, uint32_t* out, int max) const
    {
        xcb_get_property_reply_t* r =
            xcb_get_property_reply(c, xcb_get_property(c, 0, w, property, type, 0, uint32_t(max)), nullptr);
        int n = 0;
        // A property that isn't set replies with type None and format 0, so it counts as no values
        // and out stays untouched.
        if (r && r->format == 32 && r->type == type) {
            // The length comes in bytes: a 16-byte reply holds 4 values.
            n = qMin(max, xcb_get_property_value_length(r) / 4);
            std::memcpy(out, xcb_get_property_value(r), size_t(n) * 4);
        }
        std::free(r);
        return n;
    }

    bool Supported(xcb_window_t root, xcb_atom_t wanted) const
    {
        std::vector<uint32_t> atoms(4096);
        const int n = Values(root, Atom("_NET_SUPPORTED"), XCB_ATOM_ATOM, atoms.data(), int(atoms.size()));
        return std::find(atoms.begin(), atoms.begin() + n, wanted) != atoms.begin() + n;
    }
};

}   // namespace

void FrameExtentsQuery::Ask(QWidget* topLevel)
{
    Xcb x;
    if (!x.Load())
        return;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x.c)).data;
    const xcb_atom_t request = x.Atom("_NET_REQUEST_FRAME_EXTENTS");
    const xcb_atom_t extents = x.Atom("_NET_FRAME_EXTENTS");
    // Returning here leaves window as it was, 0 on a first call, and Answer then returns empty
    // margins without waiting.
    if (!screen || request == XCB_ATOM_NONE || extents == XCB_ATOM_NONE || !x.Supported(screen->root, request))
        return;
    // winId creates the native window if there is none yet; the request has to name it.
    const xcb_window_t w = xcb_window_t(topLevel->winId());   // the native window, not mapped yet

    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = w;
    message.type = request;
    xcb_send_event(x.c, 0, screen->root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    // xcb buffers its requests, and without the flush this one could stay in the process while the
    // window is being built.
    xcb_flush(x.c);
    window = w;
    property = extents;
    // The limit in Answer counts from here, not from the call to Answer: called 40 ms later, it
    // waits about 60 ms more at most.
    asked.start();
}

QMargins FrameExtentsQuery::Answer(const QWidget* topLevel)
{
    Xcb x;
    // internalWinId, unlike winId, creates nothing, so a window that was made anew or is gone just
    // fails the comparison.
    if (!window || topLevel->internalWinId() != window || !x.Load())
        return {};
    // The manager answers by setting the property; one that lists the request but never
    // answers costs this wait once, at start-up.
    uint32_t v[4] = {};
    // The property is read before the clock is checked, so an answer that has already come is
    // taken however late Answer is called.
    while (x.Values(window, property, XCB_ATOM_CARDINAL, v, 4) < 4) {
        if (asked.elapsed() > 100)
            return {};
        QThread::usleep(200);
    }
    // QMargins takes left, top, right, bottom, hence the swapped middle indexes: 1, 1, 20, 5
    // becomes QMargins(1, 20, 1, 5).
    return QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));   // left, right, top, bottom
}

#else

void FrameExtentsQuery::Ask(QWidget*)
{}

QMargins FrameExtentsQuery::Answer(const QWidget*)
{
    return {};
}

#endif
