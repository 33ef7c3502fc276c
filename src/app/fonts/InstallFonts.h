#pragma once

#include "app/fonts/FontPreviewWnd.h"
#include "platform/core/InstalledFonts.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/CListBox.h"
#include "platform/ui/CStatic.h"

#include <cstdint>
#include <string>
#include <vector>

inline constexpr int IDD_INSTALL_FONTS = 147;
inline constexpr int IDC_FINST_LIST = 1001;
inline constexpr int IDC_FINST_STYLE = 1003;
inline constexpr int IDC_FINST_CHARSET = 1004;
inline constexpr int IDC_FINST_TEST = 1034;
inline constexpr int IDC_FINST_INSTALL = 1088;
inline constexpr int IDC_FINST_PLACE = 1240;
inline constexpr int IDC_FINST_LISTTITLE = 1242;
inline constexpr int IDC_FINST_TITLE = 1244;
inline constexpr UINT IDC_FINST_PREVIEW = 1353;

// "Install Additional Fonts": lists the installed font families of a chosen
// character set that the font loader opens, previews the selected one in a
// chosen style and installs it as a working font, kept in the profile.
class InstallFonts : public CDialog {
  public:
    static const DialogTemplate kTemplate;
    static constexpr int kMaxFonts = 10000;

    std::string face;     // the family being previewed
    int32_t style = 0;    // 0 regular, 1 italic, 2 bold, 3 bold italic
    int32_t charset = 1;  // of the chosen list entry
    int32_t codepage = -1;
    FontPreviewWnd preview;
    int32_t initialised = 0;
    std::vector<std::string> swfont; // the families of the last listing
    CListBox m_wf;
    CComboBox m_style;
    CStatic m_place;
    CComboBox m_cs;

    explicit InstallFonts(Wnd* parent = nullptr) : CDialog(&kTemplate, parent) {}

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // Takes style and character set from the lists, lists the families anew
    // when enumerate is set, and previews the selected one.
    void Refresh(bool enumerate);
    // Installs the previewed font and records it in the profile.
    void InstallFont();

  protected:
    void DoDataExchange(CDataExchange* dx) override;

  private:
    // One enumerated family: listed when it is TrueType in the wanted
    // character set, new, and the font loader opens it. 0 ends the listing.
    int EnumFontProc(const LOGFONT& lf, int fontType, int wanted, Wnd& progress);
};

// Runs the font installation over parent (the edit tool window's "Text"
// menu opens it with "Install Fonts..."). Returns the dialog's result.
intptr_t RunInstallFonts(Wnd* parent);
