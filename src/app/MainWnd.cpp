/*
 * Sets up the main window and its child controls, lays them out for each client size and
 * dispatches the messages that children, menus and dialogs send to it. Create makes every child
 * with an empty rectangle and only then sets created, so SizeControls, run on each WM_SIZE and
 * WM_MOVE, places them once they all exist. WindowProc sends commands to the menu, file and edit
 * handlers and refreshes the canvas and edit buttons after scene changes. PreTranslateMessage
 * turns keyboard shortcuts into the same scene operations before ordinary key handling sees them.
 */
#include "app/MainWnd.h"

#include "app/MainWndIds.h"
#include "app/MenuCommands.h"
#include "app/SceneOps.h"
#include "app/dialogs/StyleDlg.h"
#include "controls/ControlMessages.h"
#include "controls/OpenWebPage.h"
#include "controls/SMenu.h"
#include "graphics/ReportError.h"
#include "platform/core/CodePage.h"
#include "platform/core/PathText.h"
#include "platform/ui/CEdit.h"
#include "scene/KxGroup.h"

#include <QWidget>

namespace {

constexpr const char* kAppName = "Vumo Zore Vovazuve";
// The icons of the menu-bar buttons and their captions.
constexpr const char* inames[3] = {"folder.png", "image_edit.png", "lightbulb.png"};
constexpr const char* bnames[3] = {"File", "Edit", "Help"};

constexpr int kMinWidth = 750, kMinHeight = 500;

} // namespace

// The canvas gets pointers to its scroll bars and rulers before any of those windows exist. They
// are members of this object, so the pointers refer to them for as long as the window object
// lives.
MainWnd::MainWnd() : mmenu(std::make_unique<SMenu>()) {
    view.hscr = &hscr;
    view.vscr = &vscr;
    view.hrul = &hrul;
    view.vrul = &vrul;
}

// The zoom list and the menu-bar drop-down go before the window itself is destroyed; the drop-down
// is closed first.
MainWnd::~MainWnd() {
    mscale.reset();
    if (mmenu) mmenu->Close();
    mmenu.reset();
    if (IsWindowAlive()) DestroyWindow();
}

int MainWnd::Create(HCURSOR cursor, HICON icon) {
    const std::string cls = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW, cursor, icon);
    const DWORD style = WS_CLIPCHILDREN | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME |
                        WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
    // On failure no child is made and created stays 0, so SizeControls does nothing.
    if (!VERIFY_CALL_T("CreateEx(0,cls,\"Vumo Zore Vovazuve\",...)",
                       CreateEx(0, cls, kAppName, style, CRect(0, 0, kMinWidth, kMinHeight), nullptr, 0)))
        return 0;
    const CRect none;
    VERIFY_CALL_T("view.Create(this,CRect(0,0,0,0),IDC_MVIEW)", view.Create(this, none, IDC_MVIEW));
    // The canvas's neighbours report to the canvas.
    if (VERIFY_CALL_T("hscr.Create(this,CRect(),IDC_VIEW_HSCR,0)", hscr.Create(this, none, IDC_VIEW_HSCR, 0)))
        hscr.SetOwner(&view);
    if (VERIFY_CALL_T("vscr.Create(this,CRect(),IDC_VIEW_VSCR,1)", vscr.Create(this, none, IDC_VIEW_VSCR, 1)))
        vscr.SetOwner(&view);
    if (VERIFY_CALL_T("hrul.Create(this,CRect(),IDC_VIEW_HRUL,0)", hrul.Create(this, none, IDC_VIEW_HRUL, 0)))
        hrul.SetOwner(&view);
    if (VERIFY_CALL_T("vrul.Create(this,CRect(),IDC_VIEW_VRUL,1)", vrul.Create(this, none, IDC_VIEW_VRUL, 1)))
        vrul.SetOwner(&view);
    for (int n = 0; n < 3; ++n) {
        VERIFY_CALL_T("bbar[n].LoadIcon(inames[n])", bbar[n].LoadIcon(inames[n]));
        if (VERIFY_CALL_T("bbar[n].Create(this,CRect(),IDC_BARBTN0+n)",
                          bbar[n].Create(this, none, IDC_BARBTN0 + n)))
            bbar[n].SetWindowText(bnames[n]);
    }
    if (VERIFY_CALL_T("vscale.Create(this,CRect(),IDC_SCALEBTN0,0)",
                      vscale.Create(this, none, IDC_SCALEBTN0, ScaleButton::kValue))) {
        vscale.SetWindowText("100%");
        VERIFY_CALL_T("vscale.LoadIcon(\"magnifier_2.png\")", vscale.LoadIcon("magnifier_2.png"));
    }
    VERIFY_CALL_T("scale1.Create(this,CRect(),IDC_SCALEBTN1,1)",
                  scale1.Create(this, none, IDC_SCALEBTN1, ScaleButton::kZoomIn));
    VERIFY_CALL_T("scale2.Create(this,CRect(),IDC_SCALEBTN2,2)",
                  scale2.Create(this, none, IDC_SCALEBTN2, ScaleButton::kZoomOut));
    sgrip.RegisterClass(0, LoadStandardCursor(IDC_SIZENWSE));
    VERIFY_CALL_T("sgrip.Create(this,CRect(),IDC_SIZE_GRIP)", sgrip.Create(this, none, IDC_SIZE_GRIP));
    VERIFY_CALL_T("zore.Create(this,CRect(),IDC_TMP_ZORE2)", zore.Create(this, none, IDC_TMP_ZORE2));
    // created is set last, so a WM_SIZE that arrives while the window and its children are being
    // made is ignored by SizeControls.
    created = 1;
    return 1;
}

int MainWnd::SizeControls() {
    if (!created) return 1;
    CRect rc;
    GetClientRect(&rc);
    // Example for a 1000 x 700 client area: the canvas sits at (20, 60) and is 960 x 620. The
    // horizontal scroll bar is at y 680 with width 980, the vertical one is at x 980 from y 40
    // with height 640, and the grip fills the 20 x 20 corner at (980, 680).
    const int w = rc.Width(), h = rc.Height();
    view.MoveWindow(20, 60, w - 40, h - 80);
    hscr.MoveWindow(0, h - 20, w - 20, 20);
    vscr.MoveWindow(w - 20, 40, 20, h - 60);
    hrul.MoveWindow(20, 40, w - 40, 20);
    vrul.MoveWindow(0, 40, 20, h - 60);
    sgrip.MoveWindow(w - 20, h - 20, 20, 20);
    for (int n = 0; n < 3; ++n)
        bbar[n].MoveWindow(2 + 103 * n, 5, 100, 30);
    vscale.MoveWindow(330, 5, 70, 30);
    scale1.MoveWindow(400, 5, 15, 15);
    scale2.MoveWindow(400, 20, 15, 15);
    zore.bgi = &bgi;
    // The logo button sits at (w - 110, 3), and bgpt is the negative of that corner; for a width
    // of 1000 that is (-890, -3).
    zore.bgpt = CPoint(110 - w, -3);
    VERIFY_CALL_T("zore.SetImage(\"vumo.png\")", zore.SetImage("vumo.png"));
    zore.MoveWindow(w - 110, 3, 90, 34);
    PlaceMinimised(w, h);
    return 1;
}

QString MainWnd::Caption() const {
    return QString::fromLatin1(kAppName) + QStringLiteral(": ") +
           (fpath.empty() ? QStringLiteral("New Project") : PathToQString(ftitle));
}

void MainWnd::ShowCaption() {
    const QString caption = Caption();
    SetWindowText(QStringToAnsi(caption));
    if (widget()) widget()->setWindowTitle(caption);
}

void MainWnd::DragSize() {
    CRect r;
    GetWindowRect(&r);
    CPoint p;
    GetCursorPos(&p);
    // The bottom-right corner follows the cursor while the top-left corner stays put. A cursor
    // left of or above the top-left corner gives an empty rectangle, and then nothing moves.
    r.right = p.x;
    r.bottom = p.y;
    if (r.IsRectEmpty()) return;
    MoveWindow(r);
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
}

LRESULT MainWnd::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_CLOSE:
        // Returning without the default handling keeps the window open.
        if (SavePrompt() == IDCANCEL) return 1;
        return Wnd::WindowProc(msg, wParam, lParam);
    case WM_MOVE:
    case WM_SIZE:
        VERIFY_CALL_T("SizeControls()", SizeControls());
        return 0;
    case WM_ERASEBKGND:
        return EraseTopBar(reinterpret_cast<CDC*>(wParam));
    case WM_GETMINMAXINFO: {
        auto* mmi = reinterpret_cast<MINMAXINFO*>(lParam);
        // Interactive resizing stops at 750 x 500, the size the window is created with.
        mmi->ptMinTrackSize = CPoint(kMinWidth, kMinHeight);
        return 0;
    }
    case WM_BUTTON_CLICK:
        // For the zoom step buttons, the direction is the button's id minus IDC_SCALEBTN1; the
        // zoom-in button, created with that id, gives 0.
        if (wParam >= IDC_BARBTN0 && wParam < IDC_BARBTN0 + 3)
            VERIFY_CALL_T("MainMenu(wParam,0)", MainMenu(static_cast<UINT>(wParam), 0));
        else if (wParam == IDC_SCALEBTN0)
            VERIFY_CALL_T("ScaleMenu()", ScaleMenu());
        else if (wParam == IDC_SCALEBTN1 || wParam == IDC_SCALEBTN2)
            VERIFY_CALL_T("ScaleAdd(wParam-IDC_SCALEBTN1)",
                          ScaleAdd(static_cast<int>(wParam - IDC_SCALEBTN1)));
        else if (wParam == IDC_TMP_ZORE2)
            OpenWebPage("home");
        return 0;
    case WM_BUTTON_HOVER:
        if (wParam >= IDC_BARBTN0 && wParam < IDC_BARBTN0 + 3)
            VERIFY_CALL_T("MainMenu(wParam,1)", MainMenu(static_cast<UINT>(wParam), 1));
        return 0;
    case WM_MENU_COMMAND:
        MenuCommand(wParam, lParam);
        return 0;
    case WM_BUTTON_DRAG:
        if (wParam == IDC_SIZE_GRIP) DragSize();
        return 0;
    case WM_SEL_CHANGED:
        ShowEditButtons();
        return 0;
    case WM_CANVAS_CLICK:
        tedit.HideMenu();
        return 0;
    case WM_SCENE_CHANGED:
        ShowEditButtons();
        // A non-zero wParam, posted by NewProject and OpenProject, marks a different document: the
        // zoom returns to 100% and the caption is refreshed. A zero wParam only refreshes the
        // buttons, the canvas and the edit tool.
        if (wParam) {
            nscale = 100;
            ShowScale(100);
            SetSceneZoom(1.0f);
        }
        view.Reset(wParam != 0);
        if (wParam) ShowCaption();
        tedit.FollowScene(); // from the objects as just drawn, their bounds up to date
        return 0;
    case WM_STYLE_DIALOG: {
        // With nothing selected there is nothing it could edit. The dialog
        // deletes itself when its window goes; one that could not be made
        // goes at once.
        if (KxGroup::CountSelected() == 0) return 0;
        // wParam is the page to open; Ctrl+S passes -1.
        auto* dlg = new StyleDlg(this, static_cast<int32_t>(wParam));
        if (!dlg->IsWindowAlive()) delete dlg;
        return 0;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) != ID_HELP) return Wnd::WindowProc(msg, wParam, lParam);
        // Without a help handler, F1 and ID_HELP do nothing.
        if (help) help();
        return 0;
    case WM_MENU_FILE:
        VERIFY_CALL_T("MenuFile(wParam)", MenuFile(static_cast<int>(wParam), lParam != 0));
        return 0;
    case WM_MENU_EDIT:
        VERIFY_CALL_T("MenuEdit(wParam)", MenuEdit(static_cast<int>(wParam)));
        return 0;
    case WM_LIB_CLICK:
        VERIFY_CALL_T("LibControl(LOWORD(wParam),HIWORD(wParam))",
                      LibControl(LOWORD(wParam), HIWORD(wParam)));
        return 0;
    case WM_SAVE_STYLE_TEMPLATE:
        VERIFY_CALL_T("SaveStyleTemplate()", SaveStyleTemplate());
        return 0;
    case WM_DESTROY:
        // The owned tool windows go with their owner.
        for (Wnd* tool : {static_cast<Wnd*>(&tobjs), static_cast<Wnd*>(&tedit), static_cast<Wnd*>(&tstyles)})
            if (tool->GetSafeHwnd()) tool->DestroyWindow();
        return Wnd::WindowProc(msg, wParam, lParam);
    default:
        return Wnd::WindowProc(msg, wParam, lParam);
    }
}

BOOL MainWnd::PreTranslateMessage(MSG* msg) {
    // Only key presses are examined; every other message takes the normal path.
    if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN) return Wnd::PreTranslateMessage(msg);
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_F1) {
        SendMessage(WM_COMMAND, ID_HELP, 0);
        return TRUE;
    }
    // Keys typed into a text field belong to it.
    if (dynamic_cast<const CEdit*>(msg->hwnd) || dynamic_cast<const CEdit*>(GetFocus()))
        return Wnd::PreTranslateMessage(msg);
    // The high bit of GetAsyncKeyState is set while the key is held, so these read the modifiers
    // at the moment of the check, not when the message was queued.
    const bool alt = GetAsyncKeyState(VK_MENU) & 0x8000;
    const bool ctrl = GetAsyncKeyState(VK_CONTROL) & 0x8000;
    const WPARAM key = msg->wParam;
    // Alt+R and Alt+T are consumed without an action.
    if (alt && (key == 'R' || key == 'T')) return TRUE;
    if (alt && key == 'S') {
        VERIFY_CALL_T("SaveStyleTemplate()", SaveStyleTemplate());
        return TRUE;
    }
    if (!ctrl) return Wnd::PreTranslateMessage(msg);
    // Ctrl combinations that act on the scene set op and leave the switch. The others return at
    // once, and any unlisted key goes to the normal handling.
    void (*op)() = nullptr;
    switch (key) {
    case 'C': op = DoMoveForward; break;
    case 'F': op = DoMoveBackward; break;
    case 'G': op = DoGroup; break;
    case 'U': op = DoUngroup; break;
    case 'D': op = DoDuplicate; break;
    case VK_DELETE: op = DoRemove; break;
    // The message is posted rather than sent, so the style dialog opens after this key message has
    // been handled.
    case 'S': PostMessage(WM_STYLE_DIALOG, static_cast<WPARAM>(-1), 0); return TRUE;
    case 'Z': VERIFY_CALL_T("MenuEdit(4)", MenuEdit(kEditUndo)); return TRUE;
    case 'Y': VERIFY_CALL_T("MenuEdit(5)", MenuEdit(kEditRedo)); return TRUE;
    case '0':
    // Ctrl+0 and Ctrl+1 are consumed with no action.
    case '1': return TRUE;
    default: return Wnd::PreTranslateMessage(msg);
    }
    // The edit tool's sliders start from the objects as they are now.
    tedit.HideMenu();
    op();
    // The canvas is reset for the changed objects. Only a delete also posts a selection change, so
    // the edit buttons are updated for the removed selection.
    view.Reset(0);
    if (key == VK_DELETE) PostMessage(WM_SEL_CHANGED, 0, 0);
    return TRUE;
}
