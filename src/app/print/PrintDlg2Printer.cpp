#include "app/print/PrintDlg2.h"
#include "app/print/PrintSettings.h"

#include "graphics/ReportError.h"
#include "platform/ui/MessageBox.h"

#include <string>

namespace {

constexpr const char* kCaption = "Print Error";

// The fields every print dialog call sets; the record's others stay.
void Prepare(Wnd* owner, DWORD flags) {
    g_printDlg.lStructSize = 66;
    g_printDlg.Flags = flags;
    g_printDlg.hwndOwner = owner;
    g_printDlg.nFromPage = 1;
    g_printDlg.nToPage = 1;
    g_printDlg.nCopies = 1;
}

// Holds a printer that takes device-independent bitmaps, asking the user
// for one when none is held; false when the user gives none.
bool ChoosePrinter(Wnd* parent) {
    for (;;) {
        if (!g_printDlg.hDC) {
            InitPrintDlgGlobal();
            Prepare(parent, PD_RETURNDC);
            if (!PrintDlg(&g_printDlg)) {
                if (const DWORD error = CommDlgExtendedError())
                    MessageBox(parent, "Common dialog function PrintDlg failed: " + std::to_string(error),
                               kCaption, MB_OK | MB_ICONERROR);
                return false;
            }
            if (!g_printDlg.hDC) return false;
        }
        if (g_printDlg.hDC->GetDeviceCaps(RASTERCAPS) & RC_DIBTODEV) return true;
        MessageBox(parent,
                   "Device doesn't support bits copying (RC_DIBTODEV), please choose different printer",
                   kCaption, MB_OK | MB_ICONERROR);
        FreePrinterDC();
    }
}

} // namespace

int PrintDlg2::Print(Wnd* parent, KxScene* s) {
    scene = s;
    if (!ChoosePrinter(parent)) return 1;
    CDC* dc = g_printDlg.hDC;
    hre = static_cast<float>(dc->GetDeviceCaps(HORZRES));
    vre = static_cast<float>(dc->GetDeviceCaps(VERTRES));
    dpi = static_cast<float>(dc->GetDeviceCaps(LOGPIXELSX));
    dpcm = dpi / 2.54f;
    // A page without size or resolution has nothing to place the picture on.
    if (!VERIFY_CALL_T("hre>0&&vre>0&&dpi>0", hre > 0 && vre > 0 && dpi > 0)) return 1;
    DoModal();
    return 1;
}

int PrintDlg2::Setup(Wnd* parent) {
    FreePrinterDC();
    Prepare(parent, PD_RETURNDC | PD_PRINTSETUP);
    if (!PrintDlg(&g_printDlg)) g_printDlg.hDC = nullptr;
    return 1;
}
