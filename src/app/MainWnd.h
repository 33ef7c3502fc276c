#pragma once

#include "app/MainView.h"
#include "app/tools/ToolEdit.h"
#include "app/tools/ToolObjects.h"
#include "app/tools/ToolStyles.h"
#include "controls/BarButton.h"
#include "controls/ImgLinkButton.h"
#include "controls/Ruler.h"
#include "controls/ScaleButton.h"
#include "controls/SizeGrip.h"
#include "controls/ViewScroll.h"
#include "graphics/SImage.h"
#include "platform/ui/Wnd.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class SMenu;

// The program's one top-level window: the top bar with the menu-bar buttons,
// the zoom display with its step buttons and the logo link; below it the
// canvas area framed by two rulers, two scroll bars and the size grip. It
// keeps the project file's path and title and receives the messages of the
// windows that change the scene.
class MainWnd : public Wnd {
  public:
    // The zoom list, in percent.
    static constexpr int32_t kScales = 10;
    static constexpr int32_t scales[kScales] = {10, 25, 50, 75, 100, 150, 200, 400, 800, 1500};

    int32_t created = 0; // layout runs only once the children exist
    ToolObjects tobjs;
    ToolEdit tedit;
    ToolStyles tstyles;
    std::string fpath;   // the project file; empty while the project has none
    std::string ftitle;  // its name without folder and extension
    SImage bgi;          // the top bar, 40 pixels high
    int32_t barw = -1;   // the client width bgi was built for
    ImgLinkButton zore;
    ScaleButton vscale, scale1, scale2;
    int32_t nscale = 100; // the zoom in percent
    SizeGrip sgrip;
    ViewScroll hscr, vscr;
    Ruler hrul, vrul;
    MainView view; // the canvas
    BarButton bbar[3];
    std::unique_ptr<SMenu> mmenu;  // the menu-bar drop-down
    int32_t nmenu = -1;            // which one: 0 File, 1 Edit, 2 Help
    std::unique_ptr<SMenu> mscale; // the zoom list, from its first opening
    std::function<void()> help;    // where the help command ID_HELP ends

    MainWnd();
    ~MainWnd() override;

    // The window (750 x 500 at (0, 0)) with the cursor and icon (none when
    // null), and its children. Returns 1, or 0 when the window could not be
    // made.
    int Create(HCURSOR cursor, HICON icon);
    // Places the children in the client area. Returns 1.
    int SizeControls();
    // The floating tool windows, once, after the window is shown.
    void CreateToolWindows();
    // Enables or disables the window, the tool windows and the canvas.
    void EnableAll(BOOL flag);
    // The tool windows and this window repaint what is invalid at once.
    void RedrawTools();

    // Opens the drop-down of a menu-bar button; a hover opens it only while
    // another one is shown. Returns 1.
    int MainMenu(UINT id, int hover);
    // Opens the zoom list under the zoom display. Returns 1.
    int ScaleMenu();
    // A menu item of the drop-down or the zoom list was clicked (from: the
    // command's lParam, the opening it came from). Returns 1.
    int MenuCommand(WPARAM id, LPARAM from);
    // One zoom step in (0) or out (1) on the leading digit. Returns 1.
    int ScaleAdd(int direction);
    // Shows percent in the zoom display and zooms the scene to it. Returns 1.
    int ScaleClick(int percent);
    // The scene's zoom; its caches go when it changes. Returns 1.
    int SetSceneZoom(float factor);
    // "Vumo Zore Vovazuve: " and the project's title, "New Project" without a
    // file; the title is the file's name read as text.
    QString Caption() const;
    // Shows the caption: the window's title in full, its 8-bit text as far
    // as the code page has the characters.
    void ShowCaption();

    // The commands of the "File", "Edit" and "Help" menus by item id; other
    // numbers do nothing. Return 1. A file command asked for by a step that
    // has already asked the save question does not ask it again.
    int MenuFile(int command, bool saveAsked = false);
    int MenuEdit(int command);
    int MenuHelp(int command);
    // Offers to save a modified project: IDCANCEL when the command must stop
    // (also after a save that did not happen), else IDNO.
    int SavePrompt();
    // An objects-library click: the selected shapes take the library outline,
    // or a new shape with it is added. Returns 1.
    int LibControl(int category, int item);
    // Asks for a name and adds the selection's styles to the styles library.
    // Returns 1.
    int SaveStyleTemplate();
    // "Template Library...": the library runs modally over this window; a
    // template it applied starts a project without a file. Returns 1.
    int TemplateLibrary();

    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* msg) override;

  private:
    LRESULT EraseTopBar(CDC* dc);
    // Where the tool windows' minimised bars go for a client area w x h.
    void PlaceMinimised(int w, int h);
    // The edit tool's buttons shown while something is selected.
    void ShowEditButtons();
    void DragSize();
    void ShowScale(int percent);
    // "Save Project" and "Save Project As...": true once the file is written.
    bool SaveProject();
    bool SaveProjectAs();
    void SaveImageAs();
    void NewProject(bool saveAsked);
    void OpenProject(bool saveAsked);
    void ImportImageFile();
    void CopyImage();
};
