#pragma once

#include <QWidget>

class Wnd;

// The Qt widget of a window: turns Qt's events into messages for its Wnd
// and shows the window's backing image.
class WndHost : public QWidget {
public:
    WndHost(Wnd* wnd, QWidget* parent, Qt::WindowFlags flags);
    ~WndHost() override;
    void Detach() { wnd_ = nullptr; }

    // Key flags (MK_*) of the current buttons and modifiers.
    static uintptr_t KeyFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods);
    // WM_MOUSEWHEEL's wParam for a wheel event: the delta and the key flags.
    static uintptr_t WheelParam(const class QWheelEvent* e);
    // The virtual key of a Qt key; 0 when there is none.
    static uintptr_t VirtualKey(int qtKey);
    // Whether Qt is painting one of the hosts (it cannot paint another then).
    static bool Painting() { return painting_ > 0; }

protected:
    bool event(QEvent* e) override;

private:
    bool Mouse(QEvent* e);
    // The point of a mouse event that came to this widget on widget to.
    QPoint Local(const class QMouseEvent* e, const QWidget* to) const;
    void Paint();

    Wnd* wnd_;
    static int painting_;
};
