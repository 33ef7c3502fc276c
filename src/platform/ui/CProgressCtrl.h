#pragma once

#include "platform/ui/Wnd.h"

// The progress bar (range 0 to 100 until set).
class CProgressCtrl : public Wnd {
public:
    void SetRange(int lower, int upper);
    // Answers the previous position.
    int SetPos(int pos);
    int GetPos() const;

protected:
    QWidget* CreateWidget(QWidget* parent) override;
};
