#pragma once

#include "graphics/SImage.h"
#include "platform/ui/Wnd.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class KxObj;
class KxText;
class Ruler;
class SMenu;
class ViewScroll;

// The canvas: the document StBase::gscene drawn at the current zoom over a
// page on the pasteboard, double-buffered, with the mouse and keyboard
// editing of the selection and the text. It drives the main window's scroll
// bars and rulers through the pointers the main window gives it.
class MainView : public Wnd {
  public:
    ViewScroll* hscr = nullptr;
    ViewScroll* vscr = nullptr;
    Ruler* hrul = nullptr;
    Ruler* vrul = nullptr;
    int32_t blink = 0; // 0..9, advanced by the timer
    SImage si;         // the composed view image
    SImage bi;         // the cached background
    // What bi was built for.
    float bks = 0, bkx = 0, bky = 0;
    CRect bkpage;
    CPoint zpos; // where the scene's origin lies in the view

    // Editing state.
    int32_t captured = 0;
    int32_t tracking = 0;
    int32_t dragmode = -1; // -1 no press, 0 pressed, 1 moving, 2 rubber band
    CPoint ppress;         // the press point
    CPoint pband;          // the moving corner of the rubber band
    std::unique_ptr<SMenu> menu;
    std::vector<KxObj*> under; // the objects listed at the end of the context menu, not owned

    static constexpr UINT kTimer = 2;

    MainView();
    ~MainView() override;

    BOOL Create(Wnd* parent, const CRect& rect, UINT id);
    // Repaints at once; a new document also drops the background, the
    // scene's caches and the scroll positions.
    void Reset(int newDocument);
    // Composes si for a dx x dy client area. Returns 1.
    int DrawToBuf(int dx, int dy);
    // Gives a ruler the scale of zoom z with the scene's origin at o.
    void UpdateRulers(Ruler* ruler, float z, int o);
    // Builds bi, or keeps it when nothing it shows changed. Returns 1.
    int MakeBackground(int dx, int dy, CPoint pos);

    // Input. OnMouseMove and OnLButtonUp answer whether to repaint.
    void OnLButtonDown(WPARAM flags, CPoint pt);
    int OnMouseMove(WPARAM flags, CPoint pt);
    int OnLButtonUp(WPARAM flags, CPoint pt);
    void ContextMenu(CPoint pt);
    void OnMenuCommand(int id);
    // 1 when the key went to the current text or stepped to another.
    int OnKey(UINT msg, WPARAM key);

    // Characters come as UTF-16 code units, so that a text takes them in
    // its own code page.
    bool IsWindowUnicode() const override { return true; }
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

  private:
    static std::string wclass;

    void Paint();
    void RepaintNow();
    void CloseMenu();
    void PostToParent(UINT msg, WPARAM wParam, LPARAM lParam = 0);
    void MoveMarkers(CPoint pt);
    // The style page a double-click or "Edit Styles..." opens.
    static WPARAM StylesPage();
    // A code unit typed into text: the character goes in written in the
    // text's code page; one the code page lacks is refused and the user told
    // why. 1 when the text changed.
    int TypeChar(KxText& text, char16_t unit);

    char16_t highSurrogate = 0; // the first half of a character typed
};
