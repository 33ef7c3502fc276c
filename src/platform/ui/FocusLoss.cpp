/*
 * Attaches a focus-out filter to a control's widget that sends the given notification code to the
 * control's parent.
 */
#include "platform/ui/FocusLoss.h"

#include "platform/ui/StdControl.h"

#include <QFocusEvent>
#include <QWidget>

namespace {

class FocusLoss : public QObject {
  public:
    // The filter's parent is the widget, so it is deleted with the widget, and it installs itself.
    FocusLoss(Wnd* control, QWidget* widget, UINT code) : QObject(widget), control_(control), code_(code) {
        widget->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override {
        // A focus loss to a popup is skipped, and so is one arriving after the control has stopped
        // being a window.
        if (e->type() == QEvent::FocusOut && static_cast<QFocusEvent*>(e)->reason() != Qt::PopupFocusReason &&
            IsWindow(control_))
            NotifyParent(control_, code_);
        return false;
    }

  private:
    Wnd* control_;
    UINT code_;
};

} // namespace

void NotifyFocusLoss(Wnd* control, QWidget* widget, UINT code) {
    // The object is owned by widget through its Qt parent.
    new FocusLoss(control, widget, code);
}
