/*
 * Shows one tool-tip note at a time for a window and reports its text. ShowBalloonTip keeps the
 * single TipLabel held by Shown while it belongs to the same widget and top-level window;
 * otherwise it deletes that label and makes a new one. TipLabel::Show sizes the label, keeps it on
 * the screen and starts its hide timer. An event filter on the whole application hides the label.
 */
#include "platform/ui/BalloonTip.h"

#include "platform/ui/Wnd.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QToolTip>
#include <QWindow>

namespace {

// Caps the label's width in pixels, so long text wraps onto more lines instead of widening the
// note.
constexpr int kMaxWidth = 420;

// The note: a label in a tool-tip window over the window it is shown for.
// Clicks go through it to what lies under it, and the first one anywhere
// hides it.
class TipLabel : public QLabel {
  public:
    TipLabel(QWidget* owner, QWidget* top)
        : QLabel(top, Qt::ToolTip | Qt::FramelessWindowHint), owner_(owner) {
        setAttribute(Qt::WA_ShowWithoutActivating);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setPalette(QToolTip::palette());
        setForegroundRole(QPalette::ToolTipText);
        setBackgroundRole(QPalette::ToolTipBase);
        setAutoFillBackground(true);
        setFrameStyle(QFrame::Box | QFrame::Plain);
        setMargin(4);
        setWordWrap(true);
        setMaximumWidth(kMaxWidth);
        timer_.setSingleShot(true);
        QObject::connect(&timer_, &QTimer::timeout, this, &QWidget::hide);
        qApp->installEventFilter(this);
    }
    QWidget* owner() const { return owner_; }
    void Show(QPoint at, const QString& text) {
        setText(text);
        adjustSize();
        if (const QScreen* screen = QGuiApplication::screenAt(at)) {
            const QRect room = screen->availableGeometry();
            // The note is pushed back onto the screen's free area, e.g. room right 1919 and width
            // 300 turn an x of 1800 into 1619.
            at.setX(qBound(room.left(), at.x(), room.right() - width()));
            at.setY(qBound(room.top(), at.y(), room.bottom() - height()));
        }
        move(at);
        show();
        // Qt's X platform lets clicks through only when the flag comes
        // after its window is made.
        if (QWindow* win = windowHandle()) win->setFlag(Qt::WindowTransparentForInput);
        raise();
        // Restarting the timer on every Show gives a replaced text the full kBalloonTipMs.
        timer_.start(kBalloonTipMs);
    }

  protected:
    // Installed on qApp, this sees events for every object; it consumes none, since it returns the
    // base result.
    bool eventFilter(QObject* watched, QEvent* e) override {
        if ((e->type() == QEvent::Hide && watched == parent()) || e->type() == QEvent::MouseButtonPress) hide();
        return QLabel::eventFilter(watched, e);
    }

  private:
    QPointer<QWidget> owner_;
    QTimer timer_;
};

// The one note for the program; the QPointer turns null when the label is deleted, including with
// its parent window.
QPointer<TipLabel>& Shown() {
    static QPointer<TipLabel> tip;
    return tip;
}

} // namespace

void ShowBalloonTip(Wnd& wnd, CPoint client, const QString& text) {
    QWidget* w = wnd.widget();
    if (!w) return;
    QPointer<TipLabel>& tip = Shown();
    // The label is a child of the top-level window, so a note for another widget or another
    // top-level window is rebuilt rather than moved.
    if (tip && (tip->owner() != w || tip->parentWidget() != w->window())) delete tip.data();
    if (!tip) tip = new TipLabel(w, w->window());
    tip->Show(w->mapToGlobal(QPoint(client.x, client.y)), text);
}

QString BalloonTipText(const Wnd* wnd) {
    const TipLabel* tip = Shown();
    // A null wnd matches a note owned by any window.
    if (!tip || !tip->isVisible() || (wnd && tip->owner() != wnd->widget())) return QString();
    return tip->text();
}
