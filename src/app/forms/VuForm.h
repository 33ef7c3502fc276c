#pragma once

#include "app/forms/FcCtrl.h"
#include "platform/core/GdiObjects.h"
#include "platform/ui/CDialog.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// A style page: a scrolling child dialog whose rows of form controls are
// bound to dotted property keys of the document. Values are read from the
// selection through KxScene::GetProp and every change the user makes is
// written straight back through KxScene::SetProp. Pages derive from it,
// lay out their rows in BuildPage and react to changes in OnChange.
class VuForm : public CDialog {
  public:
    static constexpr int kMaxCtrls = 100;
    static const DialogTemplate kTemplate;

    FcCtrl* ctrl[kMaxCtrls] = {}; // owned
    int32_t nctrl = 0;
    int32_t hcur = 10; // visible height in pixels
    int32_t hmax = 10; // height of the whole page: the scroll range
    int32_t margin = 0;
    int32_t rowunit = 0;
    int32_t rowtop = 0, rowh = 0;
    int32_t szx = 0; // client width when the page was built
    std::unique_ptr<CFont> font1; // the page font; null when it could not be made
    // Control ids for every window of every page of the run; never reused.
    static int32_t cid;

    VuForm();
    ~VuForm() override;

    // Makes the page under parent and builds its rows. 1 on success.
    int Create(Wnd* parent);

    virtual void BuildPage() {}
    // A row's value changed: name is the last part of its key; user is 1 for
    // a change the user made, 0 for a value loaded from the scene.
    virtual void OnChange(const std::string& name, PropValue value, int user);

    // Starts a row n row units high below the last one; the page grows.
    void NextRow(int n);
    // Places c (owned from now on) in the current row, width in dialog units
    // (0: to the right edge), bound to key; shows the scene's value. 1 when
    // placed.
    int AddCtrl(FcCtrl* c, int width, const char* key);
    // Every bound row shows the scene's value again; OnChange hears each.
    void LoadValues();
    FcCtrl* FindCtrl(std::string_view name) const;
    PropValue GetCtrlValue(std::string_view name);
    // Shows value in the named row and writes it into the scene.
    void ApplyCtrl(std::string_view name, PropValue value);
    // Enables or disables the rows named in a comma-separated list.
    void EnableCtrls(std::string_view list, int flag);
    void NotifyMainWnd();
    // Offers a notification to every control; 0 when one took it.
    int DispatchCommand(UINT id, UINT code);

    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

  private:
    void Scroll(WPARAM code, int track);
};
