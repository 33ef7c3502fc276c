#pragma once

#include "platform/ui/CDialog.h"

#include <string>

// A modal prompt for a name with "Save" and "Cancel": a preset name in the
// gradient editor, a style name in the main window. After "Save" text holds
// what was typed. The name is kept in the ANSI code page: characters it
// lacks are refused as they come, with a note.
class GradName : public CDialog {
  public:
    static const DialogTemplate kTemplate;
    static constexpr int IDC_NAME = 1343, IDC_LABEL = 1352;

    std::string caption;
    std::string text;
    std::string label;

    GradName(Wnd* parent, const std::string& caption, const std::string& label);

    BOOL OnInitDialog() override;

  protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};
