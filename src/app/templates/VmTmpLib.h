#pragma once

#include "app/templates/VmTmpView.h"
#include "controls/DlgButton.h"
#include "controls/ImgLinkButton.h"
#include "controls/TmcButton.h"
#include "controls/ViewScroll.h"
#include "platform/ui/CDialog.h"

#include <cstdint>
#include <string>

inline constexpr int IDD_TMP_LIB = 148;
inline constexpr UINT IDC_TMP_VIEW = 1369;
inline constexpr UINT IDC_TMP_SCROLL = 1370;
inline constexpr UINT IDC_TMP_SCALE1 = 1371; // 4 columns
inline constexpr UINT IDC_TMP_SCALE2 = 1372; // 3 columns
inline constexpr UINT IDC_TMP_SCALE3 = 1373; // 2 columns
inline constexpr UINT IDC_TMP_NEW = 1374;
inline constexpr UINT IDC_TMP_LOAD = 1375;
inline constexpr UINT IDC_TMP_CAT1 = 1376; // the first category button
inline constexpr UINT IDC_TMP_ZORE = 1400;

// "Vumo Zore Vovazuve: Templates": the modal template library. The category
// buttons on the left choose the template file, three buttons the column
// count; a click on a thumbnail makes that template the document. It ends
// with 1 when a template was applied, else 0.
class VmTmpLib : public CDialog {
  public:
    static const DialogTemplate kTemplate;
    static constexpr int kMaxCats = 20;

    DlgButton scale1, scale2, scale3;
    DlgButton newprj, loadprj;
    VmTmpView view;
    ViewScroll scr;
    SImage bgi; // the dialog's background at the client size
    int32_t topm = 10, titleh = 35, bottomh = 50, panelw = 200;
    TmcButton bcat[kMaxCats];
    ImgLinkButton zore;
    std::string ctitles[kMaxCats];
    std::string ckeys[kMaxCats];
    int32_t ncats = 0;

    explicit VmTmpLib(Wnd* parent = nullptr);

    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    // Marks the column button of count (4, 3 or 2), stores it and lays the
    // grid out again.
    void SetColumns(int count);

  private:
    // The steps of OnInitDialog, in order: the window's size and place, the
    // grid and its scroll bar in the client (W x H), the stored category
    // and column count (the category is returned), then the buttons.
    void PlaceWindow();
    void CreateGrid(int W, int H);
    int LoadChosen();
    void CreateColumnButtons(int W, int H);
    void CreateProjectButtons(int H);
    void CreateCategoryButtons(int H, int cat);
    void CreateZoreLink(int H);
    // Rebuilds bgi when the client size changed and copies it to dc.
    LRESULT OnEraseBkgnd(CDC* dc);
    LRESULT OnButtonClick(UINT id, WPARAM wParam, LPARAM lParam);
    void BuildBackground(int w, int h);
};
