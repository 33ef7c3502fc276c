/*
 * Draws the preview into an offscreen opaque white image and then copies it to the screen. When
 * the window text is non-empty and the temporary font is loaded, the window text fills the top
 * half, the capitals the third quarter and the small letters with digits the last quarter. Each is
 * fitted to its band less 10 pixels, and faded lines mark the band borders. The bevel is drawn
 * either way.
 */
#include "app/fonts/FontPreviewWnd.h"

#include "controls/ControlDraw.h"
#include "graphics/HlsColor.h"
#include "graphics/ReportError.h"
#include "scene/FtLib.h"
#include "scene/UiText.h"

void FontPreviewWnd::Draw(CDC* dc, const CRect& rect) {
    const int w = rect.Width(), h = rect.Height();
    SImage si;
    VERIFY_CALL_T("si.Create(dx,dy,RGB_MAKE(255,255,255))",
                  si.Create(w, h, 0xFF000000 | RGB_MAKE(255, 255, 255)));
    const std::string text = GetWindowText();
    if (!text.empty() && FtLib::IsFont("TMP_FONT")) {
        // For example, h = 200 gives h2 = 100 and h3 = 150, so the bands span 0–100, 100–150 and
        // 150–200, and the texts are fitted to heights of 90, 40 and 40.
        const int h2 = h / 2, h3 = 3 * h / 4;
        UiText ut(text, 0);
        ut.SetFont("TMP_FONT");
        ut.FitTo(CSize(w - 20, h2 - 10));
        const CRect r1(0, 0, w, h2);
        VERIFY_STATUS_T("ut.Render(si,r1,KXT_CENTER)", ut.Render(si, r1, KXT_CENTER));
        UiText ut2("ABCDEFGHIJKLMNOPQRSTUVWXYZ", 0);
        ut2.SetFont("TMP_FONT");
        ut2.SetColor(0x646464, 1);
        ut2.FitTo(CSize(w - 20, h3 - h2 - 10));
        const CRect r2(0, h2, w, h3);
        VERIFY_STATUS_T("ut2.Render(si,r2,KXT_CENTER)", ut2.Render(si, r2, KXT_CENTER));
        UiText ut3("abcdefghijklmnopqrstuvwxyz-1234567890", 0);
        ut3.SetFont("TMP_FONT");
        ut3.SetColor(0x646464, 1);
        ut3.FitTo(CSize(w - 20, h - h3 - 10));
        const CRect r3(0, h3, w, h);
        VERIFY_STATUS_T("ut3.Render(si,r3,KXT_CENTER)", ut3.Render(si, r3, KXT_CENTER));
        si.FadeHLine(w, h2, 0x00000000, 0x64000000, 1);
        si.FadeHLine(w, static_cast<int32_t>(0.75f * static_cast<float>(h)), 0x00000000, 0x64000000, 1);
    }
    // The bevel is drawn with the rectangle passed in, which matches the image only when rect
    // starts at (0,0).
    si.DrawBevel(rect, 50, 2, 15);
    ImageToScreen(si, dc);
}
