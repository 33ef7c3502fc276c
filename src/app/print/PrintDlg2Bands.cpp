#include "app/print/PrintDlg2.h"
#include "app/print/PrintSettings.h"
#include "app/print/PrintingDlg.h"

#include "graphics/HlsColor.h"
#include "graphics/IRound.h"
#include "graphics/ReportError.h"
#include "graphics/SImage.h"
#include "graphics/Truncate.h"
#include "platform/core/FileMessage.h"
#include "platform/core/MulDiv.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/PrintDlg.h"
#include "scene/KxScene.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <functional>

namespace {

// Renders the picture at scale band by band, about a million pixels a band,
// composed over background, and sends it to dc with its top-left at
// (ox, oy). Only the part that lands on the printable page is rendered.
// False when a band could not be made or rendered in full.
bool SendBands(CDC* dc, KxScene& scene, uint32_t background, float scale, int64_t ox, int64_t oy) {
    const CRect r = scene.GetExportRect(scale);
    const int64_t left = std::max<int64_t>(ox, 0), top = std::max<int64_t>(oy, 0);
    const int64_t right = std::min<int64_t>(ox + r.Width(), dc->GetDeviceCaps(HORZRES));
    const int64_t bottom = std::min<int64_t>(oy + r.Height(), dc->GetDeviceCaps(VERTRES));
    if (left >= right || top >= bottom) return true;
    const CRect part(r.left + static_cast<int32_t>(left - ox), r.top + static_cast<int32_t>(top - oy),
                     r.left + static_cast<int32_t>(right - ox), r.top + static_cast<int32_t>(bottom - oy));
    const int32_t w = part.Width(), h = part.Height();
    const int bands = MulDiv(w, h, 1000000) + 1;
    const float rows = static_cast<float>(h) / static_cast<float>(bands);
    int32_t y = static_cast<int32_t>(top);
    for (int k = 0; k < bands; ++k) {
        const CRect r1(part.left, part.top + IROUND(rows * static_cast<float>(k)), part.right,
                       part.top + IROUND(rows * static_cast<float>(k + 1)));
        if (r1.IsRectEmpty()) continue;
        SImage img;
        VERIFY_CALL_T("img.Create(r1.Width(),r1.Height())", img.Create(r1.Width(), r1.Height()));
        if (!img.buf) return false;
        if (VERIFY_STATUS_T("scene->ExportRender(img,-r1.TopLeft(),scale)",
                            scene.ExportRender(img, -r1.TopLeft(), scale)))
            return false;
        img.Flatten(background);
        VERIFY_CALL_T(
            "::SetDIBitsToDevice(pd.hDC,ox,oy,r1.Width(),r1.Height(),0,0,0,r1.Height(),img.buf,&bmi,"
            "DIB_RGB_COLORS)",
            dc->SetDIBitsToDevice(static_cast<int>(left), y, img.w, img.h, img.buf));
        y += r1.Height();
    }
    return true;
}

// A print-job call on dc in a checking scope for expression. A failure of
// the file the job prints to is the file's, told to the user with its
// reason; one the user cancelled is not told; any other is reported.
bool JobCall(Wnd* owner, CDC* dc, const char* expression, const std::function<int()>& call) {
    const VerifyScope scope(expression, __FILE__, __LINE__);
    errno = 0;
    if (call() > 0) return true;
    const int code = errno;
    const auto* printer = dynamic_cast<const CPrinterDC*>(dc);
    if (printer && printer->cancelled()) return false;
    if (printer && printer->fileError() != 0)
        MessageBox(owner,
                   FileFailureText("The document could not be printed to the file: ",
                                   printer->target().pdfPath, printer->fileError()),
                   "Print Error", MB_OK | MB_ICONERROR);
    else
        ReportError(expression, code);
    return false;
}

} // namespace

void PrintDlg2::PrintScene() {
    CDC* dc = g_printDlg.hDC;
    PrintingDlg pdlg(this);
    {
        CWaitCursor wait;
        DOCINFO di;
        di.lpszDocName = "Vumo Document";
        // Without a job or a page nothing can go out.
        const bool job = JobCall(this, dc, "StartDoc(pd.hDC,&di)>0", [&] { return StartDoc(dc, &di); });
        const bool page = job && VERIFY_CALL_T("StartPage(pd.hDC)>0", StartPage(dc) > 0);
        bool complete = true;
        if (page && scene) {
            const uint32_t background = scene->transparent ? 0xFFFFFFFFu : PackRgb(HlsToRgb(scene->bkcolor));
            const float scale =
                (iw > 0 && ih > 0) ? (lw / static_cast<float>(iw) + lh / static_cast<float>(ih)) * 0.5f : 0;
            if (scale > 0 && std::isfinite(scale))
                complete = SendBands(dc, *scene, background, scale, static_cast<int64_t>(TruncateTo<int32_t>(lx)) + 1,
                                     static_cast<int64_t>(TruncateTo<int32_t>(ly)) + 1);
        }
        // A page missing part of the picture is not printed.
        if (!complete) {
            AbortDoc(dc);
        } else {
            if (page) VERIFY_CALL_T("EndPage(pd.hDC)>0", EndPage(dc) > 0);
            if (job) JobCall(this, dc, "EndDoc(pd.hDC)>0", [&] { return EndDoc(dc); });
        }
    }
    VERIFY_CALL_T("pdlg.DestroyWindow()", pdlg.DestroyWindow());
    EndDialog(IDOK);
}
