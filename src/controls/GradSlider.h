#pragma once

#include "controls/BaseButton.h"
#include "graphics/GradDef.h"

#include <cstdint>
#include <vector>

// A stop slider of the gradient editor: one marker per stop of a list (an
// arrowhead and a box in the stop's colour or opacity grey). A press on a
// marker selects that stop, a press elsewhere adds a stop there; dragging
// moves the selected stop. The selected stop blinks. A double-click on the
// colour kind opens the colour picker on every selected stop.
class GradSlider : public BaseButton {
  public:
    static constexpr uintptr_t kBlinkTimer = 2;

    int32_t margin = 5;
    int32_t blinking = 0;                   // the blink timer runs
    int32_t phase = 0;                      // blink phase, 0 or 1
    std::vector<GradStop>* stops = nullptr; // the edited list, not owned
    int32_t kind = 0;                       // 0 colour stops, 1 opacity stops

    BOOL Create(Wnd* parent, const CRect& rect, std::vector<GradStop>* list, int32_t stopKind, UINT id);

    // The x of a stop's marker on a slider w pixels wide.
    int MarkerX(const GradStop& s, int w) const;

    void Draw(CDC* dc, const CRect& rect) override;
    int OnMouseMove(WPARAM flags, int x, int y) override;
    int OnMouseLeave() override;
    int OnLButtonDown(WPARAM flags, int x, int y) override;
    int OnLButtonDblClk(WPARAM flags, int x, int y) override;
    void OnTimer(uintptr_t id) override;

  private:
    int ClientWidth() const;
    // The position for client x, unclamped; false when the slider has no
    // room between its margins.
    bool PositionAt(int x, float& f) const;
    // The first stop whose marker is within the margin of x, or -1.
    int StopAt(int x) const;
};
