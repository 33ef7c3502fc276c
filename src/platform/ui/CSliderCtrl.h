#pragma once

#include "platform/ui/Wnd.h"

inline constexpr DWORD TBS_VERT = 0x0002;
inline constexpr WPARAM TB_THUMBTRACK = 5;
inline constexpr WPARAM TB_ENDTRACK = 8;

// The track bar. A move by the user sends WM_HSCROLL (WM_VSCROLL when
// vertical) to the parent with the control as lParam; SetPos sends nothing.
class CSliderCtrl : public Wnd {
public:
    void SetRange(int minimum, int maximum, BOOL redraw = FALSE);
    int GetRangeMin() const;
    int GetRangeMax() const;
    void SetPos(int pos);
    int GetPos() const;

protected:
    QWidget* CreateWidget(QWidget* parent) override;

private:
    bool quiet_ = false;
};
