/*
 * Paints the parts of the tool window frame (the title bar, the minimise button and the edge
 * strips), each into an off-screen SImage the size of its client area, which ImageToScreen then
 * copies to the window. All three start from a light face colour and finish with DoubleBevel, the
 * shared two-tone frame line. The set of bevel sides each part draws decides which edges of that
 * part show the frame line.
 */
#include "app/tools/ToolFrameParts.h"

#include "controls/ControlDraw.h"
#include "graphics/HlsColor.h"
#include "graphics/ReportError.h"
#include "scene/UiText.h"

#include <numbers>

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// The OR sets the top (alpha) byte to full, so the face is opaque.
constexpr uint32_t kFace = 0xFF000000 | RGB_MAKE(236, 236, 241);

// Packs four 8-bit channels with alpha first: Argb(255, 236, 236, 241) gives 0xFFECECF1.
constexpr uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return a << 24 | r << 16 | g << 8 | b; }

// Bevel side flags.
constexpr int kTop = 1, kBottom = 2, kLeft = 4, kRight = 8, kAll = 15;

// The frame line of the tool windows: dark outside, light one pixel inside.
void DoubleBevel(SImage& si, const CRect& r, int sides) { si.DrawBevel2(r, 100, 2, 3, sides); }

} // namespace

void ToolTitle::Draw(CDC* dc, const CRect& rect) {
    const int w = rect.Width(), h = rect.Height();
    SImage si;
    // If the image cannot be made, nothing is drawn.
    if (!VERIFY_CALL_T("si.Create(dx,dy,RGB_MAKE(236,236,241))", si.Create(w, h, kFace))) return;
    if (icon.buf) VERIFY_CALL_T("si.Overlay(icon,CPoint(10,4),0)", si.Overlay(icon, CPoint(10, 4), 0));
    if (Wnd* prnt = GetParent()) {
        // The caption is the parent window's text, set from x = 30 so that it clears the icon
        // placed at x = 10.
        UiText ut(prnt->GetWindowText(), 2);
        ut.SetColor(RGB_MAKE(50, 50, 50), 1);
        VERIFY_STATUS_T("ut.Render(si,tr,KXT_LEFT)", ut.Render(si, CRect(30, 0, w, h), KXT_LEFT));
    }
    // Restored, only the top and left frame lines are drawn; minimised, all four sides are drawn.
    DoubleBevel(si, rect, restored ? kTop | kLeft : kAll);
    ImageToScreen(si, dc);
}

void ToolMin::Draw(CDC* dc, const CRect& rect) {
    const int w = rect.Width(), h = rect.Height();
    SImage si;
    if (!VERIFY_CALL_T("si.Create(dx,dy,RGB_MAKE(236,236,241))", si.Create(w, h, kFace))) return;
    // Under the mouse, both gradient ends rise by 14 in each channel, so 236 becomes 250 and the
    // highest value, 241, reaches exactly 255.
    const uint32_t t = hoverDrawn ? 14 : 0;
    si.GradientRect(5, 5, w - 10, h - 10, Argb(255, 236 + t, 236 + t, 241 + t), Argb(255, 134 + t, 180 + t, 202 + t),
                    -kPi / 2, 1);
    // Two darkened rows, one pixel apart with the lower one darker, shade the bottom of the inner
    // face.
    si.BrightenHLine(10, w - 10, h - 10, -50);
    si.BrightenHLine(9, w - 9, h - 9, -100);
    si.DrawBevel(CRect(5, 5, w - 5, h - 5), 50, 2, kAll);
    // A gradient from clear to white over the inner face adds the gloss.
    si.GradientRect(7, 7, w - 14, h - 14, 0x00FFFFFF, 0xFFFFFFFF, -kPi / 2, -0.8f);
    DoubleBevel(si, rect, kTop | kRight);
    ImageToScreen(si, dc);
}

void ToolBorder::Draw(CDC* dc, const CRect& rect) {
    const int w = rect.Width(), h = rect.Height();
    SImage si;
    if (!VERIFY_CALL_T("si.Create(dx,dy,RGB_MAKE(134,180,202))",
                       si.Create(w, h, 0xFF000000 | RGB_MAKE(134, 180, 202))))
        return;
    // The frame lines run on past the strip's ends into its neighbours.
    if (param2 == 3) {
        // The bottom strip (param2 3) keeps its plain blue fill and draws only its left, right and
        // bottom lines.
        DoubleBevel(si, CRect(0, -2, w, h), kLeft | kRight | kBottom);
    } else {
        // Each side strip gets a gradient from the face colour to the blue; param2 1 draws the
        // left line, and any other value draws the right one.
        si.GradientRect(0, 0, w, h, 0xFFECECF1, 0xFF86B4CA, kPi / 2, 1);
        DoubleBevel(si, CRect(0, -2, w, h + 2), param2 == 1 ? kLeft : kRight);
    }
    ImageToScreen(si, dc);
}
