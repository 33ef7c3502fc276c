#pragma once

#include "platform/core/CRect.h"
#include "platform/core/WinMessages.h"
#include "platform/ui/Icon.h"

#include <QImage>
#include <QPointer>
#include <QScrollBar>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CDC;
class CFont;

// Cursor handles: the standard cursors by their identifiers.
using HCURSOR = int; // 0 = none
inline constexpr HCURSOR IDC_ARROW = 1;
inline constexpr HCURSOR IDC_HAND = 2;
inline constexpr HCURSOR IDC_SIZEWE = 3;
inline constexpr HCURSOR IDC_SIZENS = 4;
inline constexpr HCURSOR IDC_SIZENWSE = 5;
inline constexpr HCURSOR IDC_WAIT = 6;
inline constexpr HCURSOR IDC_CROSS = 7;
inline HCURSOR LoadStandardCursor(HCURSOR id) { return id; }
// Shows cursor over the window the mouse is on (the one last asked with
// WM_SETCURSOR); answers the cursor shown before.
HCURSOR SetCursor(HCURSOR cursor);

// The wait cursor over every window while the object lives.
class CWaitCursor {
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
};

// Registers a window class with its class style, cursor (IDC_ARROW when 0)
// and icon (shown by its top-level windows; none when null) and answers its
// name; the same style, cursor and icon give the same name.
std::string AfxRegisterWndClass(UINT classStyle, HCURSOR cursor = 0, HICON icon = nullptr);

// A proposed place of a window (WM_WINDOWPOSCHANGING): the handler may
// change x, y, cx and cy, which are then applied.
struct WINDOWPOS {
    Wnd* hwnd = nullptr;
    const Wnd* hwndInsertAfter = nullptr;
    int x = 0, y = 0, cx = 0, cy = 0;
    UINT flags = 0;
};

// Size limits of a window (WM_GETMINMAXINFO); a track size of 0 sets no
// limit.
struct MINMAXINFO {
    CPoint ptReserved, ptMaxSize, ptMaxPosition, ptMinTrackSize, ptMaxTrackSize;
};

// A window: a C++ object separate from the Qt widget that hosts it. The
// widget exists from Create to DestroyWindow; every input, paint, size and
// timer event of the host reaches WindowProc as a message. Before a mouse
// move or press that no capture holds, the window under the mouse gets
// WM_SETCURSOR (itself, MAKELONG(HTCLIENT, the mouse message)); by default
// a child offers it to its parent first, then shows its class cursor.
// WM_MOUSEWHEEL goes to the window under the mouse; by default a child
// passes it on to its parent. A standard control takes the wheel only while
// it has the focus; otherwise its parent gets WM_MOUSEWHEEL.
class Wnd {
public:
    Wnd();
    virtual ~Wnd();
    Wnd(const Wnd&) = delete;
    Wnd& operator=(const Wnd&) = delete;

    // Creates the window of a registered class (empty: the default class).
    // WS_CHILD windows live in the parent's client area; other windows are
    // top-level, owned by the parent (a tool window when WS_EX_TOOLWINDOW, or
    // WS_POPUP with an owner; a WS_POPUP window without WS_CAPTION has no
    // frame). Sends WM_CREATE; answers FALSE when it is refused.
    BOOL CreateEx(DWORD exStyle, const std::string& className, const std::string& windowName, DWORD style,
                  const CRect& rect, Wnd* parent, UINT id);
    BOOL Create(const std::string& className, const std::string& windowName, DWORD style, const CRect& rect,
                Wnd* parent, UINT id) {
        return CreateEx(0, className, windowName, style, rect, parent, id);
    }
    // Destroys the window and its children (WM_DESTROY to each), then calls
    // PostNcDestroy, or from inside a message to the window once that
    // message's handling has returned. Safe from inside the window's own
    // handler: the host widget goes later. Posted messages to it are dropped
    // from now on.
    BOOL DestroyWindow();

    // The window itself while it exists, else null.
    Wnd* GetSafeHwnd() const { return IsWindowAlive() ? const_cast<Wnd*>(this) : nullptr; }
    bool IsWindowAlive() const;
    Wnd* GetParent() const { return GetSafeHwnd() ? parent_ : nullptr; }
    Wnd* GetOwner() const { return owner_ ? owner_ : parent_; }
    void SetOwner(Wnd* owner) { owner_ = owner; }
    Wnd* GetTopLevelParent();
    UINT GetDlgCtrlID() const { return id_; }
    void SetDlgCtrlID(UINT id) { id_ = id; }
    Wnd* GetDlgItem(int id) const;
    // The text of child id read as a decimal number: leading and trailing
    // blanks skipped, a '-' taken when isSigned. Answers 0 with *translated
    // FALSE for a missing child, other text or a number out of range.
    UINT GetDlgItemInt(int id, BOOL* translated = nullptr, BOOL isSigned = TRUE) const;
    void SetDlgItemInt(int id, UINT value, BOOL isSigned = TRUE);
    const std::vector<Wnd*>& children() const { return children_; }
    DWORD GetStyle() const { return style_; }
    DWORD GetExStyle() const { return exStyle_; }
    UINT GetClassStyle() const { return classStyle_; }

    // Geometry: the window rectangle in screen coordinates (a top-level
    // window's frame, as the desktop draws it around the client area), the
    // client rectangle at (0, 0); positions of children are relative to the
    // parent's client area, those of top-level windows are their frames'. Moving and sizing offer the new place first with
    // WM_WINDOWPOSCHANGING; by default a top-level window without WS_POPUP,
    // or any window with WS_THICKFRAME, keeps its size within the track
    // sizes it answers to WM_GETMINMAXINFO (the minimum also holds for the
    // user's sizing).
    void GetClientRect(CRect* r) const;
    void GetWindowRect(CRect* r) const;
    BOOL MoveWindow(int x, int y, int w, int h, BOOL repaint = TRUE);
    BOOL MoveWindow(const CRect& r, BOOL repaint = TRUE) {
        return MoveWindow(r.left, r.top, r.Width(), r.Height(), repaint);
    }
    BOOL SetWindowPos(const Wnd* after, int x, int y, int w, int h, UINT flags);
    void ClientToScreen(CPoint* p) const;
    void ClientToScreen(CRect* r) const;
    void ScreenToClient(CPoint* p) const;
    void ScreenToClient(CRect* r) const;

    // SW_SHOWMAXIMIZED leaves a top-level window at the size the window
    // manager gives it (waiting at most kMapWaitMs for it).
    BOOL ShowWindow(int cmd);
    BOOL IsWindowVisible() const;
    virtual void SetWindowText(const std::string& text);
    virtual std::string GetWindowText() const;
    void SetFont(CFont* font, BOOL redraw = TRUE);

    // Enabling is the window's own flag: a disabled window gets no mouse or
    // key input and is repainted; its children and owned windows keep their
    // own state.
    BOOL EnableWindow(BOOL enable = TRUE);
    BOOL IsWindowEnabled() const { return enabled_; }

    // reason says how the focus moves: after a move by Tab or Shift+Tab
    // (Qt::TabFocusReason, Qt::BacktabFocusReason) the window shows where
    // the focus is, as after the keyboard's use.
    Wnd* SetFocus(Qt::FocusReason reason = Qt::OtherFocusReason);
    static Wnd* GetFocus();
    static Wnd* GetActiveWindow();
    // Makes this top-level window the active one (WM_ACTIVATE WA_INACTIVE to
    // the one before, WA_ACTIVE to this); answers the one before.
    Wnd* SetActiveWindow();
    static Wnd* FromWidget(const QWidget* w);

    // A device context over the client area, and its release (answers 1 for
    // a context this window gave out, else 0).
    CDC* GetDC();
    int ReleaseDC(CDC* dc);

    // The window's vertical scroll bar (WS_VSCROLL; SB_HORZ is refused). It
    // takes SM_CXVSCROLL pixels at the right edge of the window, outside the
    // client area, while its range is larger than its page; a change of
    // that sends WM_SIZE with the new client size. It starts with the range
    // 0 to 100. The user's actions reach the window as WM_VSCROLL with the
    // scroll code (the 16-bit thumb position in the high word for
    // SB_THUMBTRACK and SB_THUMBPOSITION) and lParam 0; the thumb stays
    // where the window puts it, except while it is dragged.
    BOOL SetScrollInfo(int bar, SCROLLINFO* info, BOOL redraw = TRUE);
    BOOL GetScrollInfo(int bar, SCROLLINFO* info, UINT mask = SIF_ALL);
    // Answer the position before, and the position.
    int SetScrollPos(int bar, int pos, BOOL redraw = TRUE);
    int GetScrollPos(int bar) const;
    // Moves every child by (dx, dy) and repaints the window.
    void ScrollWindow(int dx, int dy);

    // Messages. WM_CHAR brings a typed character as bytes in the ANSI code
    // page, one message each, or to a Unicode window as UTF-16 code units (a
    // surrogate pair in two messages).
    virtual bool IsWindowUnicode() const { return false; }
    virtual LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT DefWindowProc(UINT msg, WPARAM wParam, LPARAM lParam);
    virtual BOOL PreTranslateMessage(MSG* msg);
    BOOL PostMessage(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
    LRESULT SendMessage(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);

    // Timers deliver WM_TIMER with the id; the same id again restarts it.
    uintptr_t SetTimer(uintptr_t id, UINT elapseMs, void* unused = nullptr);
    BOOL KillTimer(uintptr_t id);

    // Mouse capture: the capture window gets every mouse message.
    Wnd* SetCapture();

    // Painting. RDW_UPDATENOW and UpdateWindow paint an invalid window at
    // once (WM_ERASEBKGND when asked, WM_PAINT) and put it on the screen
    // with its controls, also while no event loop runs; a hidden window
    // stays invalid until it is shown.
    void Invalidate(BOOL erase = TRUE);
    BOOL RedrawWindow(const CRect* r = nullptr, void* region = nullptr,
                      UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    void UpdateWindow();

    // The host widget, and the image the window paints into (RGB32, one
    // pixel per screen pixel); tests read it.
    QWidget* widget() const { return widget_; }
    QImage& backing();
    // True while WM_ERASEBKGND and WM_PAINT run for a repaint.
    bool painting() const { return painting_; }

protected:
    // Called after the window is destroyed; a window that owns itself
    // deletes itself here.
    virtual void PostNcDestroy() {}
    // Held over a call on the window that may run the event loop: a window
    // destroyed meanwhile gets PostNcDestroy (which may delete it) once the
    // outermost such call, or message, has returned.
    class Call {
    public:
        explicit Call(Wnd& w) : w_(w) { ++w_.calls_; }
        ~Call();
        Call(const Call&) = delete;
        Call& operator=(const Call&) = delete;

    private:
        Wnd& w_;
    };
    // Makes the host widget; standard controls make their Qt control here.
    virtual QWidget* CreateWidget(QWidget* parent);
    // Whether the control's own widget answers WS_VSCROLL (a combo box's
    // dropped list, a list box, a multi-line edit); the window scroll bar is
    // made only for the others.
    virtual bool OwnScrollBar() const { return false; }

private:
    friend class WndHost;
    friend class WndRuntime;
    friend class CPaintDC;

    void Detach();
    void PaintNow(bool erase);
    // Waits (at most kMapWaitMs) until the window system has shown this
    // top-level window after it was shown from hidden; once per showing.
    // Events are handled meanwhile: the window may be gone afterwards.
    void WaitMapped();
    static constexpr int kMapWaitMs = 2000;
    bool SizeLimited() const;
    MINMAXINFO GetMinMaxInfo();
    // Offers a new place; false when the window went meanwhile.
    bool PosChanging(WINDOWPOS& wp);
    // Moves and/or sizes the host widget (a top-level window by its frame).
    void Place(int x, int y, int w, int h, bool move, bool size);
    // Sizes the client area of a top-level window.
    void Resize(QSize client);
    // The scroll bar: made with the window when it has WS_VSCROLL, shown
    // while it scrolls anything, placed at the right edge.
    void MakeScrollBar();
    // Gives the enabled state to a standard control's Qt control.
    void ShowEnabled();
    void PlaceScrollBar();
    void ScrollAction(int action);
    int ScrollWidth() const;

    QPointer<QWidget> widget_;
    QImage backing_;
    QPointer<QScrollBar> vbar_;
    SCROLLINFO vsi_;
    bool vbarShown_ = false;
    Wnd* parent_ = nullptr;
    Wnd* owner_ = nullptr;
    std::vector<Wnd*> children_;
    UINT id_ = 0;
    DWORD style_ = 0;
    DWORD exStyle_ = 0;
    UINT classStyle_ = 0;
    HCURSOR cursor_ = 0;
    uint64_t serial_ = 0; // identity of the current window; 0 when none
    bool enabled_ = true;
    bool invalid_ = false;
    bool eraseNeeded_ = false;
    bool trackLeave_ = false;
    bool destroying_ = false;
    bool painting_ = false;
    QSize minTrack_;                // the frame's minimum for the user's sizing
    QRect placed_;                  // the frame last asked for before the real one was known
    QMargins guessed_;              // the frame it was measured with then
    bool placedSize_ = false;       // whether that placement sized it, or only moved it
    int calls_ = 0;                 // calls and messages running on this window
    bool ncDestroyPending_ = false; // PostNcDestroy waits for them
    bool mapping_ = false;          // shown, and not yet waited for the window system
    std::shared_ptr<int> lifetime_ = std::make_shared<int>(0); // expires with the object

public:
    // Set by TrackMouseEvent; cleared when WM_MOUSELEAVE is posted.
    void RequestLeave();
};

// Leave tracking for one window (only TME_LEAVE).
struct TRACKMOUSEEVENT {
    DWORD dwFlags = 0;
    Wnd* hwndTrack = nullptr;
};
BOOL TrackMouseEvent(TRACKMOUSEEVENT* tme);

BOOL ReleaseCapture();
Wnd* GetCapture();
// Whether w is a window that exists; w may be a window already deleted.
BOOL IsWindow(const Wnd* w);
// The last cursor position the layer saw, in screen coordinates.
BOOL GetCursorPos(CPoint* p);
void SetCursorPos(int x, int y);
// Whether VK_SHIFT, VK_CONTROL or VK_MENU is down (bit 15 set) as of the
// key or mouse event the layer is handling or handled last.
int16_t GetAsyncKeyState(int vk);

// The main window of the application (the owner of the report dialog).
// Destroying it ends the message loop: PostQuitMessage(0).
Wnd* AfxGetMainWnd();
void AfxSetMainWnd(Wnd* w);
// Runs the application's message loop until PostQuitMessage; answers its
// exit code.
int RunMessageLoop();
// Ends the message loop of RunMessageLoop with exitCode once the events
// queued before are handled; outside it nothing happens.
void PostQuitMessage(int exitCode);

// Hook for tests: sees every PostMessage call (before it is queued).
using PostRecorder = std::function<void(const MSG&)>;
void SetPostRecorder(PostRecorder recorder);

// Hook for tests, as the system's window-creation hook: asked before each
// window is made, with its class and window names; false fails the creation
// (CreateEx returns FALSE and no window exists).
using CreateHook = std::function<bool(const std::string& className, const std::string& windowName)>;
void SetCreateHook(CreateHook hook);

// Delivers the messages posted so far (and those they post), in order.
void PumpMessages();

// Looks at the posted messages for wnd and the windows under it (any window
// when null) with numbers in [filterMin, filterMax] (all when both are 0)
// and answers the oldest in msg, taking it off the queue with PM_REMOVE.
// The other windows' messages stay queued in their order. When nothing is
// left for a top-level wnd, Qt first shows and repaints what is pending
// (so that a window served this way during a long operation stays painted)
// while all input, and the other windows' messages, timer ticks and close
// requests, wait.
inline constexpr UINT PM_NOREMOVE = 0x0000;
inline constexpr UINT PM_REMOVE = 0x0001;
BOOL PeekMessage(MSG* msg, Wnd* wnd, UINT filterMin, UINT filterMax, UINT removeMsg);
// Hands a message to its window; answers what the window answered.
LRESULT DispatchMessage(const MSG* msg);

// Advances the test clock by ms, firing every due timer in order of its due
// time and delivering the posted messages after each tick.
void AdvanceTestClock(uint32_t ms);
