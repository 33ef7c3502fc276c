#pragma once

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QTimer>

#include <functional>
#include <memory>

// Runs what once the modal window up is a file dialog the window system
// made active, then closes whatever is still up.
class OnFileDialog {
  public:
    explicit OnFileDialog(std::function<void(QFileDialog*)> what) : what_(std::move(what)) { Poll(); }
    ~OnFileDialog() { *alive_ = false; }
    bool ran() const { return ran_; }

  private:
    void Poll() {
        if (ran_) return;
        std::shared_ptr<bool> alive = alive_;
        QTimer::singleShot(10, [this, alive] {
            if (*alive) Poll();
        });
        auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dlg || QApplication::activeWindow() != dlg) return;
        ran_ = true;
        what_(dlg);
        if (auto* up = qobject_cast<QDialog*>(QApplication::activeModalWidget())) up->reject();
    }
    std::function<void(QFileDialog*)> what_;
    bool ran_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
