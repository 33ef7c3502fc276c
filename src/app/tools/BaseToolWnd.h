#pragma once

#include "app/tools/ToolFrameParts.h"
#include "platform/ui/Wnd.h"

#include <cstdint>
#include <string>

// Border modes: which edges the user may drag.
inline constexpr int32_t BSZ_NONE = 0;
inline constexpr int32_t BSZ_ALL = 3; // bit 0 the width, bit 1 the height

// The frame of the floating tool windows: a borderless popup owned by the
// main window with a title bar, a minimise button and three edge strips.
// Dragging the title moves it, the right and bottom strips size it (as the
// border mode allows); minimised it becomes a title-only bar at minrect.
// Children are placed by anchor rectangles whose negative coordinates count
// from the right or bottom edge.
class BaseToolWnd : public Wnd {
  public:
    static constexpr int kMaxChildren = 20;
    struct Child {
        CRect anchor;
        Wnd* wnd = nullptr; // not owned
        int32_t frame = 0;  // 1: anchor in client coordinates; 0: in the content area
    };

    std::string wndcls;
    Child children[kMaxChildren];
    int32_t nchild = 0;
    CRect rrect;                   // screen rectangle before minimising
    CRect minrect{0, 0, 10, 10};   // screen rectangle of the minimised bar
    int32_t restored = 1;
    int32_t minw = 0, minh = 0;
    int32_t maxw = 4000, maxh = 3000;
    ToolTitle ttl;
    ToolMin tmn;
    ToolBorder tb1, tb2, tb3;
    int32_t bsz = BSZ_NONE;

    ~BaseToolWnd() override;

    // The window at rect (screen) owned by parent, with its five frame parts.
    // Returns 1.
    int Create(Wnd* parent, const std::string& caption, const CRect& rect, int32_t borderMode, const char* iconName);
    // Registers child for the layout and puts its rectangle for the current
    // client size into out. A full table refuses the child (reported) and
    // returns 0; out is still computed.
    int AddChild(CRect& out, const CRect& anchor, Wnd* child, int32_t frame);
    // The child's rectangle in a client area w x h.
    static CRect GetPlacementRect(const Child& c, int w, int h);
    // Between the full window and the minimised bar. Returns 1.
    int ToggleMinimize();

    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

  private:
    void Layout(int w, int h);
    void Drag(UINT id, LPARAM delta);
};
