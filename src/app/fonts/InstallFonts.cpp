/*
 * Lists the installed TrueType families for one charset, previews the selected family in the
 * chosen style, and records it in the profile on request. Refresh is the hub. A charset change
 * re-enumerates the families through EnumFontProc while the progress box shows each name. Style,
 * text and list changes only reload the preview font and redraw it. InstallFont writes the
 * previewed face to the profile and installs the temporary font. The initialised flag keeps
 * Refresh from running before the preview window exists.
 */
#include "app/fonts/InstallFonts.h"

#include "app/fonts/FontProgress.h"
#include "graphics/ReportError.h"
#include "platform/core/Charsets.h"
#include "platform/core/CodePage.h"
#include "platform/core/FileMessage.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Profile.h"
#include "platform/ui/CButton.h"
#include "platform/ui/CEdit.h"
#include "platform/ui/CharsRefused.h"
#include "scene/FtLib.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>

namespace {

struct StyleEntry {
    const char* text;
    int weight;
    bool italic;
};
// The index into this table is what gets saved as "style", and index 0 adds no suffix to the face
// name in InstallFont.
constexpr StyleEntry kStyles[] = {
    {"Regular", FW_NORMAL, false}, {"Italic", FW_NORMAL, true}, {"Bold", FW_BOLD, false}, {"Bold Italic", FW_BOLD, true}};

constexpr int kNumStyles = static_cast<int>(std::size(kStyles));

} // namespace

const DialogTemplate InstallFonts::kTemplate = {
    "Install Additional Fonts",
    0,
    0,
    316,
    189,
    WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_SETFONT,
    WS_EX_TOOLWINDOW,
    "MS Sans Serif",
    8,
    {
        {"Edit", IDC_FINST_TEST, "", 44, 115, 127, 14, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
        {"Static", -1, "Test String", 7, 118, 33, 8, WS_CHILD | WS_VISIBLE},
        {"Static", IDC_FINST_PLACE, "Static", 7, 18, 164, 90, WS_CHILD | WS_VISIBLE | SS_SUNKEN},
        {"Static", IDC_FINST_TITLE, "Font Preview", 7, 7, 164, 8, WS_CHILD | WS_VISIBLE},
        {"Button", IDC_FINST_INSTALL, "Install Selected Font...", 74, 133, 97, 14,
         WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON},
        {"Static", IDC_FINST_LISTTITLE, "Select from installed fonts:", 185, 7, 107, 8,
         WS_CHILD | WS_VISIBLE},
        {"ListBox", IDC_FINST_LIST, "", 185, 19, 122, 90,
         WS_CHILD | WS_VISIBLE | LBS_SORT | LBS_NOTIFY | WS_VSCROLL | WS_BORDER | LBS_NOINTEGRALHEIGHT | WS_TABSTOP},
        {"Static", -1, "Font Style:", 186, 123, 32, 8, WS_CHILD | WS_VISIBLE},
        {"ComboBox", IDC_FINST_STYLE, "", 226, 120, 83, 131,
         WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP},
        {"Static", -1, "Charset:", 186, 138, 26, 8, WS_CHILD | WS_VISIBLE},
        {"ComboBox", IDC_FINST_CHARSET, "", 226, 135, 83, 116,
         WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP},
        {"Button", IDCANCEL, "Close", 227, 168, 82, 14, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON},
        {"Static", -1, "", 7, 158, 302, 1, WS_CHILD | WS_VISIBLE | SS_SUNKEN},
    },
};

void InstallFonts::DoDataExchange(CDataExchange* dx) {
    DDX_Control(dx, IDC_FINST_LIST, m_wf);
    DDX_Control(dx, IDC_FINST_STYLE, m_style);
    DDX_Control(dx, IDC_FINST_PLACE, m_place);
    DDX_Control(dx, IDC_FINST_CHARSET, m_cs);
}

BOOL InstallFonts::OnInitDialog() {
    CDialog::OnInitDialog();
    // Combo indices must stay equal to table indices, so neither combo sorts its items.
    for (const CharsetEntry& c : kCharsets)
        m_cs.AddString(c.text);
    for (const StyleEntry& s : kStyles)
        m_style.AddString(s.text);
    m_cs.SetCurSel(0);
    m_style.SetCurSel(0);
    GetDlgItem(IDC_FINST_TEST)->SetWindowText("Custom Test String");

    CRect r0;
    m_place.GetWindowRect(&r0);
    ScreenToClient(&r0);
    // The preview takes the hidden placeholder's rectangle.
    m_place.ShowWindow(SW_HIDE);
    VERIFY_CALL_T("preview.Create(this,r0,IDC_FINST_PREVIEW)", preview.Create(this, r0, IDC_FINST_PREVIEW));
    // Notifications raised by the SetCurSel and SetWindowText calls above arrive while this is
    // still 0, so Refresh ignores them.
    initialised = 1;
    Refresh(true);
    return TRUE;
}

BOOL InstallFonts::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam), code = HIWORD(wParam);
    if (id == IDC_FINST_CHARSET && code == CBN_SELCHANGE) {
        Refresh(true);
        return TRUE;
    }
    if ((id == IDC_FINST_STYLE && code == CBN_SELCHANGE) || (id == IDC_FINST_TEST && code == EN_CHANGE) ||
        (id == IDC_FINST_LIST && code == LBN_SELCHANGE)) {
        Refresh(false);
        return TRUE;
    }
    if (id == IDC_FINST_INSTALL && code == BN_CLICKED) {
        InstallFont();
        return TRUE;
    }
    auto* test = dynamic_cast<CEdit*>(GetDlgItem(IDC_FINST_TEST));
    if (id == IDC_FINST_TEST && code == EN_REFUSED && test) {
        CRect r;
        test->GetClientRect(&r);
        // The refused characters are reported below the edit's bottom-left corner, in terms of the
        // current face and code page.
        TellCharsRefused(*test, CPoint(0, r.bottom), test->RefusedChars(), face, codepage);
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

int InstallFonts::EnumFontProc(const LOGFONT& lf, int fontType, int wanted, Wnd& progress) {
    // Returning 0 stops the enumeration once kMaxFonts families are kept; returning 1 continues
    // it.
    if (static_cast<int>(swfont.size()) >= kMaxFonts) return 0;
    // Skips fonts that are not TrueType, symbol fonts, and fonts in any charset other than the one
    // wanted.
    if (fontType != TRUETYPE_FONTTYPE || lf.lfCharSet == SYMBOL_CHARSET || lf.lfCharSet != wanted) return 1;
    const std::string name(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE));
    // A family name already kept is skipped, so each name appears once.
    if (std::find(swfont.begin(), swfont.end(), name) != swfont.end()) return 1;
    // A nonzero result means the font could not be loaded, and it is left out of the list.
    if (FtLib::AddFont(&lf, nullptr, true, 0) != 0) return 1;
    swfont.push_back(name);
    if (Wnd* edit = progress.GetDlgItem(IDC_FPROGRESS_FONT)) edit->SetWindowText(name);
    // Paints at once, because the enumeration is still running inside this call.
    progress.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    return 1;
}

void InstallFonts::Refresh(bool enumerate) {
    if (!initialised) return;
    style = m_style.GetCurSel();
    // Out-of-range selections fall back to the first entry.
    if (style < 0 || style >= kNumStyles) style = 0;
    int csi = m_cs.GetCurSel();
    if (csi < 0 || csi >= kNumCharsets) csi = 0;
    // The previous code page is kept so the test text can be decoded as it was written.
    const int was = codepage;
    charset = kCharsets[csi].charset;
    codepage = kCharsets[csi].codepage;

    if (enumerate) {
        LOGFONT lf;
        lf.lfCharSet = static_cast<uint8_t>(charset);
        FontProgress dlg;
        VERIFY_CALL_T("dlg.Create(IDD_FONT_PROGRESS,this)", dlg.Create(&FontProgress::kTemplate, this));
        // Cleared first, so that the list holds only families of the new charset.
        swfont.clear();
        const int wanted = charset;
        EnumFontFamiliesEx(
            lf, [&](const LOGFONT& f, int type) { return EnumFontProc(f, type, wanted, dlg); });
        dlg.DestroyWindow();
        m_wf.ResetContent();
        for (const std::string& name : swfont)
            VERIFY_CALL_T("m_wf.AddString(swfont[n])>=0", m_wf.AddString(name) >= 0);
        char title[64];
        std::snprintf(title, sizeof title, "Select from installed fonts (%d):",
                      static_cast<int>(swfont.size()));
        GetDlgItem(IDC_FINST_LISTTITLE)->SetWindowText(title);
        // The family itself, never one whose name merely begins with it.
        int sel = face.empty() ? 0 : m_wf.FindStringExact(-1, face);
        // A face not found falls back to the first item. On an empty list SetCurSel fails and face
        // keeps its old value.
        m_wf.SetCurSel(sel < 0 ? 0 : sel);
    }

    // The test string is written in the charset's code page, as the preview
    // reads it; what that code page lacks shows as it is kept.
    if (auto* test = dynamic_cast<CEdit*>(GetDlgItem(IDC_FINST_TEST)); test && enumerate) {
        const QString shown = CodePageToQString(was, test->GetWindowText());
        test->SetCodePage(codepage);
        const std::string kept = QStringToCodePage(codepage, shown);
        if (CodePageToQString(codepage, kept) != shown) test->SetWindowText(kept);
    }
    const std::string csname = m_cs.GetWindowText();
    const int sel = m_wf.GetCurSel();
    if (sel >= 0) m_wf.GetText(sel, face);
    if (!face.empty()) {
        LOGFONT lf;
        lf.lfCharSet = static_cast<uint8_t>(charset);
        lf.lfWeight = kStyles[style].weight;
        lf.lfItalic = kStyles[style].italic ? 1 : 0;
        SetFaceName(lf, face);
        // The font is loaded again on every refresh, so style and charset changes reach the
        // preview.
        FtLib::AddFont(&lf, nullptr, true, codepage);
    }
    const std::string title = "Font Preview (" + face + "," + csname + ")";
    preview.SetWindowText(GetDlgItem(IDC_FINST_TEST)->GetWindowText());
    preview.RedrawNow();
    GetDlgItem(IDC_FINST_TITLE)->SetWindowText(title);
}

void InstallFonts::InstallFont() {
    const std::string name = FtLib::GetFontName(TMP_FONT);
    // An empty name means there is no temporary font to install.
    if (name.empty()) return;
    // The face asked for: the listed family in the chosen style.
    const std::string asked = face + (style == 0 ? "" : std::string(" ") + kStyles[style].text);
    // Face names are 8-bit text; messages read UTF-8.
    const std::string shown = AnsiToQString(asked).toStdString();
    if (!FtLib::IsFont("TMP_FONT")) {
        AfxMessageBox("The font and/or charset is not supported: " + shown, MB_ICONERROR);
        return;
    }
    // A name that already has a font file counts as installed.
    if (!FtLib::GetFontFile(name).empty()) {
        AfxMessageBox("The font is already installed: " + AnsiToQString(name).toStdString(), MB_ICONERROR);
        return;
    }
    // The section first and the count last: no section past the count is
    // loaded, and a font the profile cannot keep is not installed.
    const int n = std::clamp(GetProfileInt("wFonts", "num", 0), 0, INT_MAX - 1);
    char section[32];
    std::snprintf(section, sizeof section, "wFont%d", n);
    if (!WriteProfileString(section, "font", face.c_str()) || !WriteProfileInt(section, "style", style) ||
        !WriteProfileInt(section, "cs1", charset) || !WriteProfileInt(section, "cs2", codepage) ||
        !WriteProfileInt("wFonts", "num", n + 1)) {
        // errno is read straight after the failure, before the message box can change it.
        const int err = errno;
        AfxMessageBox(FileFailureText("The font " + shown + " could not be installed: ", ProfilePath(), err),
                      MB_ICONERROR);
        return;
    }
    // The font is installed only after every profile write has succeeded.
    VERIFY_STATUS_T("FtLib::InstallTmpFont()", FtLib::InstallTmpFont());
    AfxMessageBox("The font " + shown + " has been installed successfully");
    // Redraws the preview without listing the families again.
    Refresh(false);
}

intptr_t RunInstallFonts(Wnd* parent) {
    InstallFonts dlg(parent);
    // The dialog lives only for this call, and the caller receives DoModal's result.
    return dlg.DoModal();
}
