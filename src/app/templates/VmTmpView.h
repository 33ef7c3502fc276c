#pragma once

#include "controls/BaseButton.h"
#include "scene/TemplateFile.h"

#include <cstdint>
#include <string>

class ViewScroll;

// The template library's grid: the templates of one category rendered as
// thumbnails in 4, 3 or 2 columns over the dialog's background, scrolled by
// the dialog's scroll bar. A press picks the template under it.
class VmTmpView : public BaseButton {
  public:
    ViewScroll* scr = nullptr; // the dialog's scroll bar, set before creation
    SImage* bgi = nullptr;     // the dialog's background, not owned
    CPoint bgpt;               // minus the view's place in the dialog
    SImage ibg;                // the cell background at the cell size
    TemplateFile tmp;
    int32_t cols = 4;
    int32_t gap = 5;
    int32_t margin = 10;
    int32_t imargin = 0; // inset of the hit rectangle in a cell
    float cellw = 0;
    int32_t cellh = 0;
    int32_t hover = -1;   // the template under the mouse
    int32_t picked = -1; // the template under the last left press

    // Loads tmpf/<key>.dat of the program folder and lays the grid out with
    // the column count (-1 keeps it). Returns 1.
    int LoadCategory(const std::string& key, int columns);
    // Cell sizes for the column count (-1 keeps it), the cell background and
    // the scroll range; back to the top and redrawn. Returns 1.
    int Layout(int columns);
    // The pressed template's scene becomes the document. 1 when one was
    // pressed, else 0.
    int ApplyTemplate();
    // Template i's cell at the current scroll position.
    CRect CellRect(size_t i) const;
    // The template whose hit rectangle holds the client point, or -1.
    int32_t HitTest(CPoint pt) const;

    void Draw(CDC* dc, const CRect& rect) override;
    int OnMouseLeave() override;
    int OnMouseMove(WPARAM flags, int x, int y) override;
    int OnLButtonDown(WPARAM flags, int x, int y) override;
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

  private:
    // Renders template i fitted into cell r of si.
    void DrawTemplate(SImage& si, TmpScene& t, const CRect& r);
};
