#pragma once

#include "platform/ui/Wnd.h"

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <deque>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

class QKeyEvent;

// The state the windows share: which windows exist, the posted-message
// queue, timers, capture, cursor, focus and activation. One instance, made
// on first use (after the application object).
class WndRuntime : public QObject {
public:
    static WndRuntime& Get();

    // Window identity.
    uint64_t Register(Wnd* w);
    void Unregister(Wnd* w);
    bool Alive(const Wnd* w) const { return live_.count(const_cast<Wnd*>(w)) != 0; }
    // The windows whose owner is owner (not its children).
    std::vector<Wnd*> OwnedBy(const Wnd* owner) const;
    void MapWidget(QWidget* widget, Wnd* w) { widgets_[widget] = w; }
    void UnmapWidget(QWidget* widget) { widgets_.erase(widget); }
    Wnd* FromWidget(const QWidget* widget) const;

    // Posting. The queue is the layer's own, so that one window's messages
    // can be taken out of it without delivering the others.
    void Post(Wnd* w, UINT msg, WPARAM wParam, LPARAM lParam);
    void Pump();
    // The first queued message for filter or a window under it (any window
    // when null) whose number lies in [first, last] (all when both are 0);
    // removed from the queue when remove is set.
    bool Peek(MSG* out, const Wnd* filter, UINT first, UINT last, bool remove);
    // Lets Qt do its pending window-system work except user input (showing,
    // exposing, repainting) while every window outside keep is held: its
    // posted messages, timer ticks, close requests and input wait until this
    // returns.
    // With waitMs above 0 it first waits up to that long for an event.
    void ProcessHoldingOthers(const Wnd* keep, int waitMs = 0);
    // Lets the window system show the top-level window top, holding the
    // others, until Qt has it exposed or ms have passed.
    void AwaitExposed(Wnd* top, int ms);
    bool Held(const Wnd* w) const;
    PostRecorder recorder;
    CreateHook createHook;

    // Timers.
    void SetTimer(Wnd* w, uintptr_t id, UINT ms);
    bool KillTimer(Wnd* w, uintptr_t id);
    void KillTimers(Wnd* w);
    void Advance(uint32_t ms);

    // Capture, cursor, leave, activation.
    Wnd* capture = nullptr;
    CPoint cursor;
    Qt::KeyboardModifiers modifiers;
    Wnd* underMouse = nullptr; // the window last asked with WM_SETCURSOR
    HCURSOR shownCursor = 0;
    Wnd* active = nullptr;
    Wnd* mainWnd = nullptr;
    void Activate(Wnd* top, WPARAM how);
    // Ends the capture, telling its holder; answers whether one was held.
    bool DropCapture();
    void PostLeave(Wnd* w);

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    WndRuntime();
    struct Posted {
        Wnd* wnd;
        uint64_t serial;
        UINT msg;
        WPARAM wParam;
        LPARAM lParam;
    };
    // Delivers the message at the front of the queue; false when empty.
    bool DeliverNext();
    struct Timer {
        Wnd* wnd;
        uint64_t serial;
        uintptr_t id;
        UINT interval;
        uint32_t due;
        uint64_t order;
        QObject* qtTimer; // real-time mode only
    };
    struct Seen {
        const QEvent* event = nullptr;
        QPointer<QWidget> widget;
    };
    static bool Propagated(const QEvent* e, QWidget* widget, Seen& last);
    // Whether a window that is none of ours is a dropped list or a modal
    // window of the program (a message box, a file dialog).
    static bool OwnPopupOrModal(const QWidget* window);
    void Fire(uint64_t key);
    bool KeyEvent(QObject* watched, QEvent* e);
    // The shortcut check of Escape in a dropped list: taken, so that the
    // key goes to the list.
    static bool ListEscape(QWidget* widget, QKeyEvent* e);
    bool MousePress(QObject* watched, QEvent* e);
    // A wheel over a standard control: its own only while it has the focus.
    bool ControlWheel(QWidget* widget, QEvent* e);

    std::deque<Posted> queue_;
    size_t wakes_ = 0; // wake events posted and not delivered yet
    bool holding_ = false;
    const Wnd* keep_ = nullptr;
    std::vector<std::pair<QPointer<QObject>, QEvent*>> heldInput_;
    std::unordered_map<Wnd*, uint64_t> live_;
    std::unordered_map<const QWidget*, Wnd*> widgets_;
    std::map<uint64_t, Timer> timers_; // by creation order
    uint64_t nextSerial_ = 1;
    uint64_t nextTimer_ = 1;
    bool filtering_ = false;
    Seen lastKey_;
    Seen lastPress_;
};

// The event that wakes the queue: one per posted message, each delivering
// the message at the front (if any is left).
inline const QEvent::Type kPostedMessage = static_cast<QEvent::Type>(QEvent::User + 0x57);
