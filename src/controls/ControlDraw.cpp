#include "controls/ControlDraw.h"

#include "controls/BaseButton.h"
#include "graphics/ReportError.h"
#include "graphics/SImage.h"

void ImageToScreen(const SImage& si, CDC* dc, const char* scope) {
    VERIFY_CALL_T(scope, si.ToDevice(dc, 0, 0));
}

void DrawButtonIcon(const BaseButton& b, SImage& si, CPoint pos, const char* scope) {
    if (b.icon.buf && b.showicon) VERIFY_CALL_T(scope, si.Overlay(b.icon, pos, 0));
}
