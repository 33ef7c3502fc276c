/*
 * Keeps an up-down position within a range and can mirror it into the text of a buddy window.
 * Steps come from three places: a mouse press on a painted arrow, which steps at once and then
 * repeats on a timer; Up and Down keys caught in the buddy by ArrowKeys; and direct calls to Step.
 * Each step reads the buddy back, clamps, writes it and sends WM_VSCROLL to the parent. pressed_,
 * onArrow_ and repeating_ track one press from WM_LBUTTONDOWN to EndPress. SetBuddy installs the
 * key filter and aligns the two windows only when both already have widgets.
 */
#include "platform/ui/CSpinButtonCtrl.h"

#include "platform/core/SysColors.h"
#include "platform/ui/ImageDC.h"

#include <QKeyEvent>
#include <QObject>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

// One timer id serves both the first delay and the repeat, so calling SetTimer again with it
// changes the period of the same timer.
constexpr uintptr_t kRepeatTimer = 1;

// Steps the up-down control for the Up and Down keys of its buddy.
class ArrowKeys : public QObject {
public:
    // The filter's parent is the spin control's widget, so Qt deletes the filter along with it;
    // spin_ is not owned.
    ArrowKeys(CSpinButtonCtrl* spin, QObject* parent) : QObject(parent), spin_(spin) {}
    // Up and Down presses are eaten so the buddy does not act on them too; for example Up calls
    // Step(1). Every other event passes through.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return false;
        int key = static_cast<QKeyEvent*>(e)->key();
        if (key != Qt::Key_Up && key != Qt::Key_Down) return false;
        spin_->Step(key == Qt::Key_Up ? 1 : -1);
        return true;
    }

private:
    CSpinButtonCtrl* spin_;
};

} // namespace

// Either order of ends works: with lower_ 100 and upper_ 0 the bounds become 0..100, so Clamp(150)
// gives 100.
int CSpinButtonCtrl::Clamp(int v) const {
    int lo = std::min(lower_, upper_), hi = std::max(lower_, upper_);
    return std::clamp(v, lo, hi);
}

// The ends are stored as given, in either order; pos_ is not touched here.
void CSpinButtonCtrl::SetRange32(int lower, int upper) {
    lower_ = lower;
    upper_ = upper;
}

void CSpinButtonCtrl::WriteBuddy() {
    // The position is written in plain decimal, and only with UDS_SETBUDDYINT.
    if (buddy_ && (GetStyle() & UDS_SETBUDDYINT)) buddy_->SetWindowText(std::to_string(pos_));
}

// Text that is empty or has characters after the number, such as "12a", gives back pos_. Leading
// blanks are skipped by strtol, so "  7" reads as 7. The result is not clamped to the range.
int CSpinButtonCtrl::ReadBuddy() const {
    if (!buddy_ || !(GetStyle() & UDS_SETBUDDYINT)) return pos_;
    std::string t = buddy_->GetWindowText();
    char* end = nullptr;
    long v = std::strtol(t.c_str(), &end, 10);
    if (t.empty() || (end && *end != '\0')) return pos_;
    return static_cast<int>(std::clamp<long>(v, INT32_MIN, INT32_MAX));
}

// The value returned is the stored pos_ before the call, not the buddy's text.
int CSpinButtonCtrl::SetPos(int pos) {
    int old = pos_;
    pos_ = Clamp(pos);
    WriteBuddy();
    return old;
}

// Reads the buddy, so a value the user typed counts, even when it lies outside the range.
int CSpinButtonCtrl::GetPos() const { return ReadBuddy(); }

// The previous buddy is returned on every path; without widgets the new buddy is only recorded.
Wnd* CSpinButtonCtrl::SetBuddy(Wnd* buddy) {
    Wnd* old = buddy_;
    buddy_ = buddy;
    if (!buddy || !buddy->widget() || !widget()) return old;
    // One key filter, on the current buddy only: setting the buddy again
    // (a form does at every resize) does not pile them up.
    delete arrowKeys_;
    // The filter lives under this control's widget but watches the buddy's widget.
    if (GetStyle() & UDS_ARROWKEYS) {
        arrowKeys_ = new ArrowKeys(this, widget());
        buddy->widget()->installEventFilter(arrowKeys_);
    }
    // The buddy loses the spin's width and the spin takes the freed right edge at the buddy's
    // height. For example, a buddy at x 10 with width 100 and a spin 16 wide gives a buddy 84 wide
    // and the spin at x 94.
    if (GetStyle() & UDS_ALIGNRIGHT) {
        QRect b = buddy->widget()->geometry();
        int w = widget()->width();
        buddy->MoveWindow(b.x(), b.y(), std::max(b.width() - w, 0), b.height());
        MoveWindow(b.x() + std::max(b.width() - w, 0), b.y(), w, b.height());
    }
    return old;
}

void CSpinButtonCtrl::Step(int direction) {
    // The upper arrow moves towards the upper end of the range.
    int delta = upper_ >= lower_ ? direction : -direction;
    // The buddy is read first, so typed text is the base: with range 0..100 and text "150", 151
    // clamps to 100.
    pos_ = Clamp(ReadBuddy() + delta);
    WriteBuddy();
    // The high word carries the low 16 bits of pos_, so -1 arrives as 0xFFFF; lParam is this
    // control.
    if (GetParent())
        GetParent()->SendMessage(WM_VSCROLL, SB_THUMBPOSITION | (static_cast<WPARAM>(pos_ & 0xFFFF) << 16),
                                 reinterpret_cast<LPARAM>(this));
}

// With a client height of 20, y below 10 is the upper arrow and y of 10 or more is the lower one.
int CSpinButtonCtrl::ArrowAt(int y) const {
    CRect r;
    GetClientRect(&r);
    return y < r.Height() / 2 ? 1 : -1;
}

void CSpinButtonCtrl::EndPress() {
    if (!pressed_) return;
    pressed_ = 0; // first: releasing the capture comes back as WM_CAPTURECHANGED
    KillTimer(kRepeatTimer);
    // Capture is released only while this control still holds it.
    if (GetCapture() == this) ReleaseCapture();
    RedrawWindow();
}

LRESULT CSpinButtonCtrl::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_CREATE:
        // The buddy is the sibling just before this one in the parent's child list; the first
        // child gets none.
        if (GetStyle() & UDS_AUTOBUDDY) {
            // The sibling created just before this control.
            const auto& sib = GetParent() ? GetParent()->children() : std::vector<Wnd*>();
            auto it = std::find(sib.begin(), sib.end(), this);
            Wnd* before = (it != sib.end() && it != sib.begin()) ? *(it - 1) : nullptr;
            if (before) SetBuddy(before);
        }
        return 0;
    // Claims the erase because WM_PAINT fills the whole client rectangle itself.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
        CPaintDC dc(this);
        CRect r;
        GetClientRect(&r);
        dc.FillSolidRect(r, GetSysColor(COLOR_BTNFACE));
        CBrush frame(GetSysColor(COLOR_BTNSHADOW));
        // With an odd height the lower arrow gets the extra pixel row.
        CRect up(r.left, r.top, r.right, r.top + r.Height() / 2), down(r.left, up.bottom, r.right, r.bottom);
        for (int k = 0; k < 2; ++k) {
            CRect b = k == 0 ? up : down;
            // An arrow shows as sunken only while it is the pressed one and the cursor is on it.
            if (onArrow_ && pressed_ == (k == 0 ? 1 : -1)) dc.DrawEdge(b, EDGE_SUNKEN, BF_RECT);
            else dc.FrameRect(b, &frame);
            CPen pen(PS_SOLID, 1, IsWindowEnabled() ? GetSysColor(COLOR_BTNTEXT) : GetSysColor(COLOR_GRAYTEXT));
            CPen* old = dc.SelectObject(&pen);
            int cx = (b.left + b.right) / 2, cy = (b.top + b.bottom) / 2;
            // Three rows of width 1, 3 and 5 make each arrow. LineTo leaves out its end point,
            // hence cx + i + 1. The up arrow widens downwards from cy - 1 and the down arrow
            // widens upwards from cy + 1.
            for (int i = 0; i < 3; ++i) {
                int y = k == 0 ? cy - 1 + i : cy + 1 - i;
                dc.MoveTo(cx - i, y);
                dc.LineTo(cx + i + 1, y);
            }
            // The old pen goes back before this iteration's pen is destroyed.
            dc.SelectObject(old);
        }
        return 0;
    }
    // Capture keeps moves and the release coming once the cursor leaves the control; the first
    // step happens now, and the timer waits kRepeatDelayMs before repeating.
    case WM_LBUTTONDOWN:
        pressed_ = ArrowAt(GET_Y_LPARAM(lParam));
        onArrow_ = true;
        repeating_ = false;
        SetCapture();
        SetTimer(kRepeatTimer, kRepeatDelayMs);
        Step(pressed_);
        RedrawWindow();
        return 0;
    // The control redraws only when the cursor crosses onto or off the pressed arrow.
    case WM_MOUSEMOVE:
        if (pressed_) {
            CRect r;
            GetClientRect(&r);
            CPoint p(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            bool on = r.PtInRect(p) && ArrowAt(p.y) == pressed_;
            if (on != onArrow_) {
                onArrow_ = on;
                RedrawWindow();
            }
        }
        return 0;
    // The first tick switches the timer to kRepeatRateMs. Ticks keep coming while the cursor is
    // away but do not step, so returning to the arrow resumes stepping.
    case WM_TIMER:
        if (wParam != kRepeatTimer || !pressed_) return 0;
        if (!repeating_) {
            repeating_ = true;
            SetTimer(kRepeatTimer, kRepeatRateMs);
        }
        if (onArrow_) Step(pressed_);
        return 0;
    case WM_LBUTTONUP: EndPress(); return 0;
    // A lost capture ends the press just as a release does; the capture change caused by
    // EndPress's own ReleaseCapture stops at its pressed_ guard.
    case WM_CAPTURECHANGED: EndPress(); return 0;
    default: return Wnd::WindowProc(msg, wParam, lParam);
    }
}
