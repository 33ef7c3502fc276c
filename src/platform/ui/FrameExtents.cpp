#include "platform/ui/FrameExtents.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QThread>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

constexpr int kAnswerWaitMs = 200;
const char* const kKept = "vzExpectedFrame";

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    const auto cookie = xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> r(
        xcb_intern_atom_reply(c, cookie, nullptr), &std::free);
    return r ? r->atom : XCB_ATOM_NONE;
}

// The CARDINAL values of a window's property; empty when it has none.
std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> Cardinals(xcb_connection_t* c, xcb_window_t w,
                                                                          xcb_atom_t property) {
    const auto cookie = xcb_get_property(c, 0, w, property, XCB_ATOM_CARDINAL, 0, 1024);
    return {xcb_get_property_reply(c, cookie, nullptr), &std::free};
}

// Whether the window manager lists atom among what it supports.
bool Supported(xcb_connection_t* c, xcb_window_t root, xcb_atom_t atom) {
    const auto cookie = xcb_get_property(c, 0, root, Atom(c, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 0, 4096);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> r(
        xcb_get_property_reply(c, cookie, nullptr), &std::free);
    if (!r || r->format != 32) return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(r.get()));
    for (int i = 0; i < xcb_get_property_value_length(r.get()) / 4; ++i)
        if (atoms[i] == atom) return true;
    return false;
}

} // namespace

std::optional<QMargins> ExpectedFrame(QWidget* w) {
    if (!w || !w->isWindow()) return std::nullopt;
    // Asked once: the answer, or that none came, stays with the widget.
    const QVariant kept = w->property(kKept);
    if (kept.metaType() == QMetaType::fromType<QMargins>()) return kept.value<QMargins>();
    if (kept.isValid()) return std::nullopt;
    w->setProperty(kKept, false);
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c) return std::nullopt;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const xcb_atom_t request = Atom(c, "_NET_REQUEST_FRAME_EXTENTS");
    if (!Supported(c, root, request)) return std::nullopt;
    const xcb_atom_t extents = Atom(c, "_NET_FRAME_EXTENTS");
    // The window exists, with its type and decorations, before it is shown.
    // It is made without QWidget::winId, which would make every child widget
    // of its owner a native window too.
    w->createWinId();
    if (!w->windowHandle()) return std::nullopt;
    const auto window = static_cast<xcb_window_t>(w->windowHandle()->winId());
    xcb_client_message_event_t ask{};
    ask.response_type = XCB_CLIENT_MESSAGE;
    ask.format = 32;
    ask.window = window;
    ask.type = request;
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&ask));
    xcb_flush(c);
    // The manager answers by setting the window's property: left, right, top, bottom.
    const QDeadlineTimer deadline(kAnswerWaitMs);
    for (;;) {
        auto r = Cardinals(c, window, extents);
        if (r && r->format == 32 && xcb_get_property_value_length(r.get()) == 16) {
            const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(r.get()));
            const QMargins m(static_cast<int>(v[0]), static_cast<int>(v[2]), static_cast<int>(v[1]),
                             static_cast<int>(v[3]));
            w->setProperty(kKept, QVariant::fromValue(m));
            return m;
        }
        if (deadline.hasExpired()) return std::nullopt;
        QThread::msleep(2);
    }
}
