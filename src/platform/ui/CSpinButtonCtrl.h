#pragma once

#include "platform/ui/Wnd.h"

#include <QObject>
#include <QPointer>

inline constexpr DWORD UDS_SETBUDDYINT = 0x0002;
inline constexpr DWORD UDS_ALIGNRIGHT = 0x0004;
inline constexpr DWORD UDS_AUTOBUDDY = 0x0010;
inline constexpr DWORD UDS_ARROWKEYS = 0x0020;
inline constexpr DWORD UDS_NOTHOUSANDS = 0x0080;

// The up-down control, our own: two arrows that step a position within its
// range (clamped), with a buddy window. UDS_AUTOBUDDY takes the window
// created just before it as buddy; UDS_ALIGNRIGHT sits at the buddy's right
// edge, narrowing it; UDS_SETBUDDYINT writes the position into the buddy's
// text ("%d") and reads the text back before a step, so text the user typed
// outside the range stays as typed until the next step; UDS_ARROWKEYS lets
// the Up and Down keys in the buddy step. A step sends WM_VSCROLL
// (SB_THUMBPOSITION, the position in the high word) to the parent.
// Holding an arrow down repeats its step, after kRepeatDelayMs every
// kRepeatRateMs, while the cursor stays on that arrow; the release or a
// lost capture (disabling drops it too) ends it.
class CSpinButtonCtrl : public Wnd {
public:
    static constexpr UINT kRepeatDelayMs = 500;
    static constexpr UINT kRepeatRateMs = 50;

    void SetRange32(int lower, int upper);
    void SetRange(int lower, int upper) { SetRange32(lower, upper); }
    void GetRange32(int& lower, int& upper) const {
        lower = lower_;
        upper = upper_;
    }
    // Answers the previous position.
    int SetPos(int pos);
    int GetPos() const;
    Wnd* SetBuddy(Wnd* buddy);
    Wnd* GetBuddy() const { return buddy_; }
    // One step up (+1) or down (-1), as a click on an arrow.
    void Step(int direction);

    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    void WriteBuddy();
    int ReadBuddy() const;
    int Clamp(int v) const;
    // The arrow under a client point: +1 upper, -1 lower.
    int ArrowAt(int y) const;
    void EndPress();

    int lower_ = 0;
    int upper_ = 100;
    int pos_ = 0;
    int pressed_ = 0;    // +1 upper arrow, -1 lower arrow, while the button is down
    bool onArrow_ = false; // the cursor is on the pressed arrow
    bool repeating_ = false;
    Wnd* buddy_ = nullptr;
    QPointer<QObject> arrowKeys_; // the buddy's key filter, owned by our widget
};
