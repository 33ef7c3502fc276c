#pragma once

#include "controls/BaseButton.h"

// A logo link: an interface image over the owner's background, shown at half
// saturation and pulsing while the mouse is over it.
class ImgLinkButton : public BaseButton {
  public:
    static constexpr uintptr_t kAnimTimer = 10;

    SImage* bgi = nullptr; // the owner's background, not owned
    CPoint bgpt;           // where bgi lands in the button's image
    SImage img1;           // the image as loaded
    SImage img2;           // the frame shown
    intptr_t atimer = -1;  // the animation timer once the first paint started it
    int32_t astarted = 0;
    uint32_t astart = 0; // time of the first tick of the current pulse, ms

    // Reads the named image and shows a copy at half saturation. Returns 1.
    int SetImage(const char* name);
    void Draw(CDC* dc, const CRect& rect) override;
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
};
