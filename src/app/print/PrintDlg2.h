#pragma once

#include "app/print/PagePrevCtrl.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CDialog.h"

#include <cstdint>
#include <string>

class KxScene;

// The "Print Image..." dialog: the printed size and place of the picture on
// the page in inches, centimetres or printer pixels, with a live preview of
// the page; "Print..." sends the picture to the printer held in the print
// settings. Sizes and places are kept in printer pixels.
class PrintDlg2 : public CDialog {
  public:
    static const DialogTemplate kTemplate;
    static constexpr int IDC_LEFT = 1357, IDC_TOP = 1358, IDC_WIDTH = 1359, IDC_HEIGHT = 1360,
                         IDC_UNITS = 1361, IDC_PRINT = 1362, IDC_FIT = 1363, IDC_PREVIEW = 1364,
                         IDC_LEFT_UNIT = 1365, IDC_TOP_UNIT = 1366, IDC_WIDTH_UNIT = 1367,
                         IDC_HEIGHT_UNIT = 1368;
    static constexpr uintptr_t kReadTimer = 1; // re-reads the four fields
    // Largest printed width or height, in printer pixels.
    static constexpr float kMaxPrintSide = 65000;

    CComboBox m_units;
    PagePrevCtrl m_preview;
    KxScene* scene = nullptr;
    int32_t iw = 0, ih = 0;     // picture size at scale 1
    float lw = 0, lh = 0;       // printed size
    float lx = 0, ly = 0;       // picture's top-left on the printable page
    float hre = 0, vre = 0;     // printable page size
    float dpi = 0, dpcm = 0;    // printer pixels an inch, a centimetre
    std::string tw, th, tx, ty; // the width, height, left and top texts last seen

    explicit PrintDlg2(Wnd* parent);

    // "Print...": chooses the printer unless one is held, refuses one that
    // cannot take device-independent bitmaps (and asks again), reads its page
    // and runs the dialog. Returns 1.
    int Print(Wnd* parent, KxScene* scene);
    // "Print Setup...": drops the held printer and asks for one in setup
    // mode; none is held after a cancel. Returns 1.
    int Setup(Wnd* parent);

    // Printer pixels from text in unit 0 inches, 1 cm, 2 pixels.
    float ParseUnits(const std::string& text, int unit) const;
    std::string FormatUnits(float value, int unit) const;
    // Writes the size and place in the current unit into the fields and the
    // stored texts. Returns 1, 0 without a valid unit.
    int SetData();
    int Redraw();

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnTimer();
    void OnFitToPage();
    void OnUnitsChange();
    void PrintScene();

  protected:
    void DoDataExchange(CDataExchange* dx) override;

  private:
    std::string Field(int id) const;
    void SetField(int id, const std::string& text);
};
