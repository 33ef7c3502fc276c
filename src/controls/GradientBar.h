#pragma once

#include "controls/ColorBtn2.h"
#include "controls/GradSlider.h"
#include "controls/GradView.h"
#include "controls/Slider2.h"
#include "graphics/GradDef.h"
#include "graphics/GradPreset.h"
#include "platform/core/GdiObjects.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CDialog.h"

#include <cstdint>

inline constexpr int IDC_GRAD_PRESETS = 1320, IDC_GRAD_SAVE = 1321, IDC_GRAD_DELETE = 1325,
                     IDC_GRAD_CLRPLACE = 1326, IDC_GRAD_OPACPLACE = 1327, IDC_GRAD_BARPLACE = 1328,
                     IDC_GRAD_STYLE = 1329, IDC_GRAD_HUEPLACE = 1330, IDC_GRAD_CLR = 1331,
                     IDC_GRAD_OPAC = 1332, IDC_GRAD_OPSL = 1333, IDC_GRAD_CLSL = 1334, IDC_GRAD_GRV = 1335,
                     IDC_GRAD_HUE = 1336, IDC_GRAD_STOPLABEL = 1337, IDC_GRAD_OK = 1036;

// The "Gradient Tool" dialog: edits one gradient in place. The colour and
// opacity stops sit on two sliders around a live preview; the selected
// colour stop's colour is edited with a colour button, the selected opacity
// stop's opacity with a slider; "Shift Colors" turns the hue of every colour
// stop; presets come from the presets file. Every change is posted to the
// owner as WM_VALUE_CHANGED; "Cancel" puts the gradient back as it was.
class GradientBar : public CDialog {
  public:
    static const DialogTemplate kTemplate;

    GradSlider ops; // opacity stops
    GradSlider cls; // colour stops
    GradView view;
    Slider2 hue;
    ColorBtn2 cbtn;
    Slider2 opac;
    CFont font; // the sliders' captions
    BOOL fontMade = FALSE;
    GradDef* gd = nullptr;
    GradDef saved;
    Wnd* owner = nullptr;
    GradPresetList presets;
    int32_t mode = 0; // 0 colour stops, 1 opacity stops
    int32_t lastShift = 0;
    CComboBox m_presets;
    CComboBox m_style;

    explicit GradientBar(Wnd* parent = nullptr);

    // Runs the dialog on g (kept, not owned) for ownerWnd; answers IDOK or
    // IDCANCEL (IDCANCEL at once without a gradient).
    intptr_t Edit(GradDef* g, Wnd* ownerWnd);

    // Reads the presets file into the list; a file that cannot be read is
    // told with its reason and the list stays as it was.
    void LoadPresets();
    // Asks for a name and adds the gradient as a preset under it.
    void SavePresetAs();

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnCancel() override;
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* msg) override;

  protected:
    void DoDataExchange(CDataExchange* dx) override;

  private:
    std::vector<GradStop>& Stops() { return mode ? gd->opacs : gd->colors; }
    CRect PlaceOf(int id);
    void Reset();
    // Makes sure a stop of the current list is selected, then copies the
    // edited value into it (toStop) or shows its value; tells the owner.
    void Update(bool toStop, bool markCustom);
    void OnControl(int id);
    // Asks first, then removes the preset the list shows from the file.
    void DeletePreset();
    // Lists the presets in memory, then "Custom", which is selected.
    void FillPresetList();
};
