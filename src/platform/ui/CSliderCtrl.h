#pragma once

#include "platform/ui/Wnd.h"

inline constexpr DWORD TBS_VERT = 0x0002;
inline constexpr WPARAM TB_THUMBTRACK = 5;
inline constexpr WPARAM TB_ENDTRACK = 8;

// The track bar. A move by the user sends WM_HSCROLL (WM_VSCROLL when
// vertical) to the parent with the control as lParam; SetPos sends nothing.
// Its keys: Left and Up a line (1) down, Right and Down a line up, Page Up
// and Page Down a page (a fifth of the range) down and up, Home and End to
// the ends.
class CSliderCtrl : public Wnd {
public:
    // Sets the page to a fifth of the range, at least 1.
    void SetRange(int minimum, int maximum, BOOL redraw = FALSE);
    int GetRangeMin() const;
    int GetRangeMax() const;
    void SetPos(int pos);
    int GetPos() const;
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    QWidget* CreateWidget(QWidget* parent) override;

private:
    bool quiet_ = false;
};
