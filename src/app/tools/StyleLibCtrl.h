#pragma once

#include "controls/BaseButton.h"
#include "graphics/SImage.h"

#include <cstdint>
#include <memory>

class KxObj;
class SMenu;

// The sample grid of the styles library window: colour variants of one
// library entry in cells of at least 40 x 40 pixels, the hue changing by row
// and the lightness by column. A press on a sample applies it to the
// selected shapes and texts, or offers to make a new shape or text with it.
class StyleLibCtrl : public BaseButton {
  public:
    static constexpr int kMinCell = 40;

    int32_t cachew = 0, cacheh = 0; // client size of img
    int32_t cachedEntry = -1;       // entry of img; -1 forces a rebuild
    int32_t entry = 0;              // the library entry shown
    int32_t columns = 0, rows = 0;
    int32_t hoverCol = -1, hoverRow = -1;
    float cellw = 0, cellh = 0;
    SImage img; // the samples, transparent around them
    std::unique_ptr<SMenu> menu;
    std::unique_ptr<KxObj> held; // the variant of the last press until used

    StyleLibCtrl();
    ~StyleLibCtrl() override;

    // The cell {column, row} holding the client point; false when none.
    bool CellAt(CPoint pt, int& column, int& row) const;
    CRect CellRect(int column, int row) const;

    void Draw(CDC* dc, const CRect& rect) override;
    int OnMouseMove(WPARAM flags, int x, int y) override;
    int OnLButtonDown(WPARAM flags, int x, int y) override;
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

  private:
    void BuildSamples(int w, int h);
    void MenuCommand(int id);
};
