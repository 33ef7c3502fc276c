#pragma once

#include "platform/ui/Wnd.h"

inline constexpr DWORD UDS_SETBUDDYINT = 0x0002;
inline constexpr DWORD UDS_ALIGNRIGHT = 0x0004;
inline constexpr DWORD UDS_AUTOBUDDY = 0x0010;
inline constexpr DWORD UDS_ARROWKEYS = 0x0020;
inline constexpr DWORD UDS_NOTHOUSANDS = 0x0080;
inline constexpr WPARAM SB_THUMBPOSITION = 4;

// The up-down control, our own: two arrows that step a position within its
// range (clamped), with a buddy window. UDS_AUTOBUDDY takes the window
// created just before it as buddy; UDS_ALIGNRIGHT sits at the buddy's right
// edge, narrowing it; UDS_SETBUDDYINT writes the position into the buddy's
// text ("%d") and reads the text back before a step, so text the user typed
// outside the range stays as typed until the next step; UDS_ARROWKEYS lets
// the Up and Down keys in the buddy step. A step sends WM_VSCROLL
// (SB_THUMBPOSITION, the position in the high word) to the parent.
class CSpinButtonCtrl : public Wnd {
public:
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

    int lower_ = 0;
    int upper_ = 100;
    int pos_ = 0;
    int pressed_ = 0; // +1 upper arrow, -1 lower arrow
    Wnd* buddy_ = nullptr;
};
