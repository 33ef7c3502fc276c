#pragma once

#include "platform/ui/CButton.h"

#include <cstdint>
#include <string>

class CFont;

// The horizontal integer slider of the style forms and the gradient editor:
// an owner-drawn button with a track, a triangular pointer and an optional
// caption showing the value. Mouse drags report every move to the owner
// (WM_COMMAND, then WM_BUTTON_CLICK); arrow keys and typed digits report
// each change of the value the same way. The value is minimum + step x
// position.
class Slider2 : public CButton {
  public:
    int32_t captured = 0;
    int32_t step = 1; // value units per position step: 1, 2, 5 or 10
    int32_t pos = 0;
    int32_t rangeset = 0;
    int32_t minv = 0, maxv = 100;
    CFont* font = nullptr; // the caption's font; no caption while null
    uint32_t keytime = 0;  // timeGetTime of the last digit typed
    int32_t typed = 0;     // the number being typed

    // Stores the range and the caption font and picks the step for the width
    // of rect, or of the window when rect is null (the caption then becomes
    // the window text). Neither moves the pointer nor redraws.
    void SetRange(const CRect* rect, const std::string& caption, int32_t minimum, int32_t maximum, CFont* f);
    // Shows value (in steps, truncated) at once; reports nothing.
    void SetPos(int32_t value);
    int32_t GetValue() const { return minv + step * pos; }
    // The caption for a value: "%d" gives the value and "%%" a percent sign
    // when the text holds "%d"; otherwise the text as it stands.
    static std::string Caption(const std::string& text, int32_t value);

    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void DrawItem(DRAWITEMSTRUCT* dis) override;

  private:
    void Redraw();
    void Track(int x);
    // Posts WM_COMMAND and WM_BUTTON_CLICK to the owner.
    void Report();
    void Digit(int d);
};
