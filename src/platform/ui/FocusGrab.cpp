/*
 * Watches X focus events through a native event filter and records whether the last keyboard
 * focus-out came with a grab; a later keyboard focus-in clears the flag. Watch creates the filter
 * on its first call and installs it only on xcb, so on other platforms grabbed stays false.
 */
#include "platform/ui/FocusGrab.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>

#include <xcb/xcb.h>

namespace {

class FocusGrabWatch : public QAbstractNativeEventFilter {
public:
    bool grabbed = false;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        const auto* e = static_cast<const xcb_generic_event_t*>(message);
        // The high bit of response_type marks events sent with SendEvent; masking it off lets
        // those count as well.
        switch (e->response_type & 0x7F) {
        case XCB_FOCUS_OUT: {
            const auto* f = reinterpret_cast<const xcb_focus_out_event_t*>(e);
            // The pointer's own focus events say nothing about the keyboard.
            if (f->detail != XCB_NOTIFY_DETAIL_POINTER)
                grabbed = f->mode == XCB_NOTIFY_MODE_GRAB || f->mode == XCB_NOTIFY_MODE_WHILE_GRABBED;
            break;
        }
        case XCB_FOCUS_IN: {
            const auto* f = reinterpret_cast<const xcb_focus_in_event_t*>(e);
            if (f->detail != XCB_NOTIFY_DETAIL_POINTER) grabbed = false;
            break;
        }
        default: break;
        }
        // No event is consumed, so Qt still handles every one.
        return false;
    }
};

FocusGrabWatch* Watch() {
    static FocusGrabWatch* watch = [] {
        auto* w = new FocusGrabWatch; // lives as long as the application
        if (QGuiApplication::platformName() == QLatin1String("xcb"))
            QCoreApplication::instance()->installNativeEventFilter(w);
        return w;
    }();
    return watch;
}

} // namespace

// The first call here also starts the watch.
bool FocusGrabbed() { return Watch()->grabbed; }

void WatchFocusGrabs() { Watch(); }
