#pragma once

#include "graphics/SImage.h"
#include "platform/ui/Wnd.h"

#include <cstdint>
#include <string>

class CDC;

// The base of the owner-drawn controls: a child window that turns mouse,
// timer and paint messages into notifications posted to its parent and calls
// of the virtual operations below. Derived controls draw into an image of
// the client size and copy it to the window.
class BaseButton : public Wnd {
  public:
    SImage icon;
    int32_t showicon = 1; // the derived Draw shows icon
    SImage* bsi = nullptr; // the parent's background, not owned
    float fx = 0, fy = 0;  // cursor in the client area while captured, 0..1
    int32_t hover = 0, hoverDrawn = 0;
    int32_t pressed = 0, pressedDrawn = 0;
    int32_t captured = 0;
    int32_t param1 = 0, param2 = 0; // creation parameters; each control gives them its meaning
    int32_t created = 0;
    int32_t autorepeat = 0; // a held left button repeats WM_BUTTON_CLICK
    int32_t enabled = 1;
    uintptr_t rtimer = 0; // the repeat timer while it runs
    uint32_t rticks = 0;
    int32_t forced = -1; // not -1: drawn as both hover and pressed state
    std::string wclass;
    CPoint lastpt; // screen cursor at the previous drag notification

    static constexpr uintptr_t kRepeatTimer = 1;

    BaseButton();
    ~BaseButton() override;

    // The window class for Create: style plus CS_HREDRAW | CS_VREDRAW, the
    // cursor (the arrow when 0).
    void RegisterClass(UINT classStyle, HCURSOR cursor);
    BOOL Create(Wnd* parent, const CRect& rect, UINT id, int32_t p1 = 0, int32_t p2 = 0);
    // The named interface image, at 150/256 of its opacity; null keeps all.
    int LoadIcon(const char* name);
    int ShowIcon(int32_t flag);
    int Enable(int32_t flag);
    // The part of bsi under the control into dst at (0, 0).
    int DrawBackground(SImage& dst);

    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

    // The operations derived controls override; a non-zero result of the six
    // mouse operations redraws the control at once.
    virtual void Draw(CDC* dc, const CRect& rect);
    virtual int OnMouseLeave();
    virtual int OnMouseMove(WPARAM flags, int x, int y);
    virtual int OnLButtonDown(WPARAM flags, int x, int y);
    virtual int OnLButtonDblClk(WPARAM flags, int x, int y);
    virtual int OnLButtonUp(WPARAM flags, int x, int y);
    virtual int OnRButtonDown(WPARAM flags, int x, int y);
    virtual void OnDrag(int dx, int dy);
    virtual void OnTimer(uintptr_t id);

    // Repaints the whole control at once (invalidate, erase, update now).
    void RedrawNow();

  private:
    void Notify(UINT msg, LPARAM lParam = 0);
    void TrackDrag(int start, int x, int y);
    void StopRepeat();
};
